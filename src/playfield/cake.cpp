#include "playfield/cake.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/scene.h"
#include "playfield/contact_tag.h"
#include "playfield/playfield_run.h"
#include "presentation/player_settings.h"

namespace {
// Room in a renderer's sprite path for every sprite it may take, so a ride allocates nothing.
void ReserveFor(engine::SpriteRenderer& renderer,
                std::initializer_list<const std::vector<engine::Sprite>*> lists) {
  std::size_t longest = 0;
  for (const auto* list : lists) {
    for (const engine::Sprite& sprite : *list) longest = std::max(longest, sprite.path.size());
  }
  renderer.sprite.path.reserve(longest);
}
}  // namespace

Cake::Cake(const Deps& deps)
    : cakeRendererCentro(deps.centre),
      cakeRendererExterior(deps.exterior),
      cupRenderer(deps.cup),
      equis(deps.cross),
      simbolo(deps.symbol),
      efecto(deps.specialEffect),
      squash(deps.squash),
      flash(deps.flash),
      run_(deps.run),
      colours_(deps.colours),
      settings_(deps.settings),
      rg(deps.body),
      col(deps.collider) {}

void Cake::Awake() {
  ReserveFor(cakeRendererCentro, {&cakeBasesCentro, &fakeCakeCentro});
  ReserveFor(cakeRendererExterior, {&cakeBasesExterior, &fakeCakeExterior});
  ReserveFor(cupRenderer, {&cakeCups});
  for (const CakeColor& scheme : colours_.listaColores) {
    simbolo.sprite.path.reserve(scheme.simbolo.size());
  }
  cakes = {tipoCake(10, {1, 1}), tipoCake(15, {0.75f, 0.75f}), tipoCake(20, {0.5f, 0.5f})};
  levelEnd_ = engine::Subscription(run_.OnLevelEnd, [this] { DestruirCake(); });
  symbolsSwitched_ = engine::Subscription(settings_.changed, [this] { MostrarSimbolo(); });
}

void Cake::OnEnable() {
  engine::Random& random = scene().random();
  fakeCake = false;
  velocidad = run_.cakeSpeed;
  col.size = {run_.remoteColliderSize, kColliderHeight};

  auto base = static_cast<std::size_t>(random.RangeInclusive(0, 2));
  cakeRendererCentro.sprite = cakeBasesCentro[base];
  cakeRendererExterior.sprite = cakeBasesExterior[base];
  const CakeColor& scheme = colours_.GetColorScheme(cakeColor);
  cakeRendererExterior.color = scheme.colorCerezas;
  cakeRendererCentro.color = scheme.ColorCopas;
  MostrarSimbolo();
  cupRenderer.sprite = cakeCups[static_cast<std::size_t>(
      random.RangeExclusive(0, static_cast<int>(cakeCups.size())))];
  cupRenderer.enabled = false;

  direccion = run_.direccion;
  // The first step already rides the belt's way: whether the cake's own update runs in the frame
  // it is handed out depends on the scene's past (a cake never started waits for its Start), and
  // a run must play the same in a scene whose cakes have ridden before as in a fresh one.
  Ride();
  float s = random.Value(sizeCurve.Evaluate(static_cast<float>(run_.level)), 1);
  transform().localScale = {s, s};
  NivelCake();
  full = false;
  equis.enabled = false;
  run_.activeCakes += 1;

  if (run_.ProbabilidadEspecial()) {
    puntos = kSpecialPoints;
    especial = true;
    efecto.SetActive(true);
  }
  int h = random.RangeExclusive(0, run_.remoteFakeProbMax);
  int t = static_cast<int>(std::trunc(fakeCakeCurve.Evaluate(static_cast<float>(run_.level))));
  if (!especial && h <= t) {
    cakeRendererCentro.sprite = fakeCakeCentro[base];
    cakeRendererExterior.sprite = fakeCakeExterior[base];
    puntos = 0;
    fakeCake = true;
  }
  run_.NextCake(cakeRendererCentro.sprite, cakeRendererCentro.color, cakeRendererExterior.sprite,
                cakeRendererExterior.color);
}

void Cake::NivelCake() {
  const int level = run_.level;
  int types = level < 5 ? 1 : level < 15 ? 2 : 3;
  puntos = cakes[static_cast<std::size_t>(scene().random().RangeExclusive(0, types))]._puntos;
}

void Cake::Update() { Ride(); }

void Cake::Ride() {
  rg.velocity = run_.pause ? engine::Vec2{0, 0} : engine::Vec2{velocidad * direccion, 0};
}

void Cake::OnDisable() {
  rg.velocity = {0, 0};
  cupRenderer.enabled = false;
  especial = false;
  full = false;
  run_.activeCakes -= 1;
  if (efecto.activeSelf()) efecto.SetActive(false);
  flash.gameObject().SetActive(false);
}

void Cake::OnTriggerEnter2D(engine::BoxCollider2D& other) {
  if (other.gameObject().HasTag(ContactTag::CakeCollector)) gameObject().SetActive(false);
}

void Cake::CakeTocado() {
  if (full) return;
  squash.SetTrigger(kSquashTrigger);
  run_.lastHitAt = cupRenderer.transform().position();
  if (fakeCake || (run_.challengeMode && !run_.CheckCakeCorrect(cakeColor))) {
    FakeCake();
  } else {
    LlenarCake();
  }
}

void Cake::LlenarCake() {
  cupRenderer.enabled = true;
  if (especial) flash.Play();
  run_.FillCake(puntos, especial, cakeColor);
  full = true;
}

void Cake::FakeCake() {
  equis.enabled = true;
  run_.FakeCake();
}

void Cake::DestruirCake() { gameObject().SetActive(false); }

void Cake::MostrarSimbolo() {
  simbolo.sprite.path = colours_.GetColorScheme(cakeColor).simbolo;
  simbolo.enabled = settings_.values().cakeSymbols;
}
