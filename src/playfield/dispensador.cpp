#include "playfield/dispensador.h"

#include <algorithm>
#include <cmath>

#include "engine/core/check.h"
#include "engine/core/scene.h"
#include "playfield/dispenser_view.h"
#include "playfield/object_pool.h"
#include "playfield/playfield_run.h"
#include "presentation/sound_manager.h"
#include "rules/run_rules.h"

namespace {
constexpr int kCakeColours = 9;  // colour indices 0 to 8
constexpr int kCreamReward = 5;
constexpr int kBonusPerCream = 10;
}  // namespace

Dispensador::Dispensador(const Deps& deps)
    : cakePull(deps.cakePull),
      creamPull(deps.creamPull),
      interior(deps.interior),
      exterior(deps.exterior),
      gauge(deps.gauge),
      burbujas(deps.burbujas),
      particulasLevelDone(deps.particulasLevelDone),
      efectoMasCrema(deps.efectoMasCrema),
      run_(deps.run),
      view_(deps.view),
      sounds_(deps.sounds),
      colours_(deps.colours) {}

void Dispensador::Awake() {
  ENGINE_CHECK(!spawnBands.empty(),
               "the scene assembly hands the dispenser its spawn bands before the scene loads");
  colorInterior_ = interior.color;
  colorExterior_ = exterior.color;
}

void Dispensador::Start() { view_.RunMessagesOut(); }

void Dispensador::Update() {
  if (comenzar && !run_.pause) SoltarCakes();
}

void Dispensador::Reiniciar() {
  view_.RunMessagesOut();
  particulasLevelDone.Stop();
  view_.BonusHidden();
  gauge.localScale = {1, 1};
  ReiniciarTiempo();
  creamPull.CleanCream();
  cakePull.CleanCakes();
  shots = 0;
  currentCreamAmount = creamAmount;
}

void Dispensador::IniciarRetoColor(int col) {
  const CakeColor& scheme = colours_.GetColorScheme(col);
  interior.color = scheme.ColorCopas;
  exterior.color = scheme.colorCerezas;
  challengeTint_ = true;
}

void Dispensador::ColoresNormales() {
  interior.color = colorInterior_;
  exterior.color = colorExterior_;
  challengeTint_ = false;
}

void Dispensador::SetOwnColours(engine::Color interiorColour, engine::Color exteriorColour) {
  colorInterior_ = interiorColour;
  colorExterior_ = exteriorColour;
  if (!challengeTint_) ColoresNormales();
}

void Dispensador::Iniciar() {
  particulasLevelDone.Stop();
  view_.BonusHidden();
  int stock;
  if (run_.challengeMode) {
    cakesAmount = run_.GetCakeAmount();
    stock = run_.GetCreamAmount();
  } else {
    cakesAmount =
        static_cast<int>(std::trunc(cakesAmountCurve.Evaluate(static_cast<float>(run_.level))));
    stock =
        cakesAmount +
        static_cast<int>(std::trunc(creamAmountCurve.Evaluate(static_cast<float>(cakesAmount))));
  }
  creamAmount = currentCreamAmount = stock;
  ReiniciarTiempo();
  challengeMode = run_.challengeMode;
  if (challengeMode) challengeColor = run_.GetRetoColor();
  comenzar = true;
  shots = 0;
}

void Dispensador::Detener() { comenzar = false; }

// Draws a new wait along with the zeroed clock, so no time carries over from an earlier run.
void Dispensador::ReiniciarTiempo() {
  contador = 0;
  tiempoDesove = TiempoDesove();
}

float Dispensador::TiempoDesove() {
  const int level = run_.level;
  const SpawnBand* band = &spawnBands.back();
  for (const SpawnBand& b : spawnBands) {
    if (level <= b.upToLevel) {
      band = &b;
      break;
    }
  }
  return scene().random().Value(band->minSeconds, band->maxSeconds);
}

int Dispensador::RandomCakeColor() {
  engine::Random& random = scene().random();
  if (challengeMode && random.Value(0, 1) <= run_.GetRetoNivel()) {
    return challengeColor;
  }
  return random.RangeInclusive(0, kCakeColours - 1);
}

void Dispensador::SoltarCakes() {
  contador += scene().time().deltaTime;
  if (contador < tiempoDesove) return;
  cakePull.SoltarCake(RandomCakeColor());
  contador = 0;
  tiempoDesove = TiempoDesove();
}

void Dispensador::ShowGauge() {
  creamAmountSize = creamAmount != 0
                        ? static_cast<float>(currentCreamAmount) / static_cast<float>(creamAmount)
                        : 0;
  gauge.localScale = {1, creamAmountSize};
}

void Dispensador::SoltarCrema() {
  if (!comenzar) return;
  if (burbujas.isPlaying()) burbujas.Stop();
  creamPull.SoltarCrema(currentCreamAmount > 0);
  currentCreamAmount -= 1;
  run_.SetCreamAmount(currentCreamAmount);
  currentCreamAmount = std::clamp(currentCreamAmount, 0, creamAmount);
  shots += 1;
  ShowGauge();
  burbujas.settings.startLifetime = creamAmountSize;
  burbujas.Play();
}

void Dispensador::SumarCrema() {
  currentCreamAmount += kCreamReward;
  run_.SetCreamAmount(currentCreamAmount);
  RefrescarDeposito();
}

void Dispensador::RefrescarDeposito() {
  currentCreamAmount = std::clamp(currentCreamAmount, 0, creamAmount);
  ShowGauge();
  EfectoSumarCrema();
}

void Dispensador::EfectoSumarCrema() {
  efectoMasCrema.SetActive(true);
  sounds_.PlaySound(SoundManager::kMoreCream);
}

engine::Routine Dispensador::ResumirCrema() {
  bonusPoints = currentCreamAmount * kBonusPerCream;
  view_.BonusShown(bonusPoints);
  run_.SumarPuntos(bonusPoints);
  co_await engine::Seconds(2);
  resto = currentCreamAmount;
  for (int i = 0; i < resto; ++i) {
    currentCreamAmount -= 1;
    ShowGauge();
    co_await engine::Seconds(0.1f);
  }
  co_await engine::Seconds(1);
  view_.LevelDoneMessageOut();
  co_await engine::Seconds(1);
  run_.levelDone = true;
}

// Perfect and good have a praise each; a poor grade draws one of three.
int Dispensador::PraiseFor(Grade grade) {
  if (grade == Grade::Perfect) return 0;
  if (grade == Grade::Good) return 4;
  return scene().random().RangeInclusive(1, 3);
}

int Dispensador::Result() {
  const Grade grade = RunRules::GradeFor(shots, cakesAmount);
  view_.GradeShown(grade, PraiseFor(grade));
  return static_cast<int>(grade);
}

void Dispensador::ActivarParticulasLevelDone() {
  particulasLevelDone.Play();
  sounds_.PlaySound(SoundManager::kCelebration);
}
