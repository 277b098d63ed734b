// The world the run plays in: camera, kitchen wall, belt, the two collectors and the cake pool
// with the cakes it hands out.
#include <cstdlib>

#include "app/scene_kit.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "playfield/cake.h"
#include "playfield/cake_collector.h"
#include "playfield/cream_collector.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"
#include "playfield/rueda.h"
#include "presentation/scale_camera.h"

using engine::Color;
using engine::GameObject;
using namespace scene_kit;

namespace {

GameObject& CakeTemplate(engine::Scene& s, const DesignerData& d, PlayerSettings& settings,
                         PlayfieldRun& run) {
  const DesignerData::Playfield& pf = d.playfield;
  // The cake art stands this far above its root, at scale 1.
  const float halfHeight = d.layout.Of("cake", "art").at.y;
  GameObject& root = PooledRoot(s, "Cake", ContactTag::Cake);
  // The root sits on the belt surface and the art stands on it, so a cake of any size rests on
  // the belt.
  auto& collider = root.AddComponent<engine::BoxCollider2D>();
  collider.offset = {0, halfHeight};
  // The art squashes about the belt surface without touching the collider, which the root holds.
  GameObject& art = s.CreateObject("Cake Art", &root);
  GameObject& effect = s.CreateObject("Special Effect", &art);
  const Place& glow = d.layout.Of("cake", "specialEffect");
  AddSprite(effect, "playfield/special_effect.svg", glow.size, glow.colour, 9);
  effect.SetActive(false);
  GameObject& exterior = s.CreateObject("Cake Exterior", &art);
  GameObject& centre = s.CreateObject("Cake Centre", &art);
  GameObject& cup = s.CreateObject("Cake Topping", &art);
  GameObject& cross = s.CreateObject("Cake Cross", &art);
  GameObject& flash = s.CreateObject("Cake Flash", &art);
  const Place& flashLook = d.layout.Of("cake", "flash");
  AddSprite(flash, "playfield/cake_flash.svg", flashLook.size, flashLook.colour, 14);
  for (GameObject* part : {&effect, &exterior, &centre, &cross, &flash})
    part->transform().localPosition = {0, halfHeight};
  cup.transform().localPosition = {0, 2 * halfHeight};
  const Place& mark = d.layout.Of("cake", "cross");
  const Place& badge = d.layout.Of("cake", "symbol");
  GameObject& symbol = s.CreateObject("Cake Symbol", &root);
  symbol.transform().localPosition = badge.at;
  auto& squash = art.AddComponent<engine::Animator>();
  squash.clips.push_back({Cake::kSquashTrigger, d.layout.Motion("cakeSquash")});
  auto& cake = root.AddComponent<Cake>(Cake::Deps{
      .run = run,
      .colours = d.colors,
      .settings = settings,
      .body = *root.GetComponent<engine::Rigidbody2D>(),
      .collider = collider,
      .exterior = AddSprite(exterior, "", pf.cakeBasesExterior[0].pixelSize, Color::White(), 10),
      .centre = AddSprite(centre, "", pf.cakeBasesCentro[0].pixelSize, Color::White(), 11),
      .cup = AddSprite(cup, "", pf.cakeCups[0].pixelSize, Color::White(), 12),
      .cross = AddSprite(cross, "playfield/cross.svg", mark.size, mark.colour, 13),
      .symbol = AddSprite(symbol, "", badge.size, Color::White(), 12),
      .specialEffect = effect,
      .squash = squash,
      .flash = OneShotEffect(flash, d.layout.Motion("cakeFlash")),
  });
  cake.cakeBasesCentro = pf.cakeBasesCentro;
  cake.cakeBasesExterior = pf.cakeBasesExterior;
  cake.fakeCakeCentro = pf.fakeCakeCentro;
  cake.fakeCakeExterior = pf.fakeCakeExterior;
  cake.cakeCups = pf.cakeCups;
  cake.sizeCurve = pf.sizeCurve;
  cake.fakeCakeCurve = pf.fakeCakeCurve;
  return root;
}

// The kitchen wall behind the belt. On a screen wider than the design frame more of the wall,
// a shade darker, goes on beside it from the frame's edges ("at" is the first tile's centre), in
// front of the belt's ends, so cakes come and go behind the wall and no belt shows beside the
// frame under the menus' wash.
void Backdrop(Assembly& a) {
  const Place& wall = a.At("playfield", "backdrop");
  const Place& beside = a.At("playfield", "backdropBeside");
  constexpr int kBesideTiles = 2;  // each side: enough for a 21:9 landscape screen
  GameObject& backdrop = a.scene.CreateObject("Backdrop");
  AddSprite(backdrop, "playfield/backdrop.svg", wall.size, wall.colour, -10);
  for (int i = -kBesideTiles; i <= kBesideTiles; ++i) {
    if (i == 0) continue;
    GameObject& tile = a.scene.CreateObject("Backdrop Beside", &backdrop);
    const float side = i < 0 ? -1.0f : 1.0f;
    const auto further = static_cast<float>(std::abs(i) - 1);
    tile.transform().localPosition = {side * (beside.at.x + further * wall.size.x / 100), 0};
    AddSprite(tile, "playfield/backdrop.svg", wall.size, beside.colour, 20);
  }
}

void Belt(Assembly& a) {
  const DesignerData::Playfield& pf = a.data.playfield;
  const Place& look = a.At("playfield", "belt");
  const Place& wheelLook = a.At("playfield", "beltWheel");
  GameObject& belt = a.scene.CreateObject("Belt");
  belt.transform().localPosition = {0, pf.beltY};
  AddSprite(belt, "playfield/belt.svg", look.size, look.colour, 0);
  auto& rueda = belt.AddComponent<Rueda>(a.run);
  rueda.velocidad = pf.wheelSpeed;
  constexpr int kWheels = 4;  // evenly spaced about the belt's middle, "at" apart
  for (int i = 0; i < kWheels; ++i) {
    GameObject& wheel = a.scene.CreateObject("Belt Wheel", &belt);
    wheel.transform().localPosition = {
        (static_cast<float>(i) - (kWheels - 1) / 2.0f) * wheelLook.at.x, 0};
    AddSprite(wheel, "playfield/belt_wheel.svg", wheelLook.size, wheelLook.colour, 1);
    rueda.ruedas.push_back(&wheel);
  }
}

}  // namespace

void BuildPlayfield(Assembly& a) {
  const DesignerData::Playfield& pf = a.data.playfield;
  GameObject& camera = a.scene.CreateObject("Main Camera");
  camera.AddComponent<engine::Camera>();
  camera.AddComponent<ScaleCamera>();
  Backdrop(a);
  Belt(a);

  GameObject& creamCollector = a.scene.CreateObject("Cream Collector");
  creamCollector.SetTag(ContactTag::CreamCollector);
  creamCollector.transform().localPosition = {0, pf.creamCollectorY};
  creamCollector.AddComponent<engine::BoxCollider2D>().size =
      a.At("playfield", "creamCollector").size;
  GameObject& splashObject = a.scene.CreateObject("Splash", &creamCollector);
  a.out.splash = &Particles(splashObject, pf.splash);
  // The puff animates about an anchor that follows the drop.
  GameObject& puffAnchor = a.scene.CreateObject("Miss Puff", &creamCollector);
  engine::OneShot& puff =
      OneShotEffect(SpriteObject(a, &puffAnchor, "Miss Puff Art", a.At("playfield", "missPuff"),
                                 "playfield/miss_puff.svg", 21),
                    a.data.layout.Motion("missPuff"));
  creamCollector.AddComponent<CreamCollector>(CreamCollector::Deps{
      .particulas = *a.out.splash, .puff = puff, .puffAt = puffAnchor.transform()});

  GameObject& pool = a.scene.CreateObject("Cake Pool");
  pool.transform().localPosition = {-CakePull::kEntryX, pf.cakeY};
  const DesignerData& data = a.data;
  PlayerSettings& settings = *a.out.playerSettings;
  PlayfieldRun& run = a.run;
  auto& cakePull = pool.AddComponent<CakePull>(
      run,
      [&data, &settings, &run](engine::Scene& s, GameObject*) -> GameObject& {
        return CakeTemplate(s, data, settings, run);
      },
      pf.cakeAmount);

  GameObject& collector = a.scene.CreateObject("Cake Collector");
  collector.transform().localPosition = {CakeCollector::kExitX, pf.cakeY};
  collector.SetTag(ContactTag::CakeCollector);
  collector.AddComponent<engine::BoxCollider2D>().size = a.At("playfield", "cakeCollector").size;
  a.out.cakeCollector = &collector.AddComponent<CakeCollector>(a.run);
  a.out.cakePull = &cakePull;

  BuildDispenser(a);
}
