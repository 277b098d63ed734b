// The cream dispenser over the belt: body, nozzle, gauge, goal display, effects and the pool
// of drops it lets fall.
#include <memory>

#include "app/scene_kit.h"
#include "cosmetics/themed_widgets.h"
#include "engine/physics/box_collider2d.h"
#include "engine/ui/animator.h"
#include "playfield/aim_guide.h"
#include "playfield/challenge_symbol.h"
#include "playfield/cream.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"
#include "playfield/themed_dispenser.h"
#include "presentation/goal_counter.h"

using engine::GameObject;
using namespace scene_kit;

namespace {

GameObject& DropTemplate(engine::Scene& s, const DesignerData& d, PlayfieldRun& run,
                         SoundManager& sounds) {
  const DesignerData::Playfield& pf = d.playfield;
  GameObject& root = PooledRoot(s, "Drop", ContactTag::Drop);
  root.AddComponent<engine::BoxCollider2D>().size = pf.dropCollider;
  AddSprite(root, "playfield/cream_drop.svg", pf.dropPixels,
            d.layout.Of("dispenser", "drop").colour, 14);
  root.AddComponent<Cream>(Cream::Deps{
                               .run = run,
                               .sounds = sounds,
                               .body = *root.GetComponent<engine::Rigidbody2D>(),
                           })
      .velocidad = pf.dropSpeed;
  return root;
}

GoalCounter& GoalDisplay(Assembly& a, GameObject& dispenser) {
  const Place& place = a.At("dispenser", "goalDisplay");
  GameObject& display =
      SpriteObject(a, &dispenser, "Goal Display", place, "playfield/goal_display.svg", 7);
  const Place& text = a.At("dispenser", "goalText");
  auto& goalLabel = display.AddComponent<engine::TextLabel>();
  goalLabel.fontSize = text.font;
  goalLabel.color = text.colour;
  goalLabel.worldSize = text.size;
  goalLabel.sortingOrder = 8;
  auto& goal = display.AddComponent<GoalCounter>();
  goal.texto = &goalLabel;
  display.AddComponent<ThemeTextMachine>(a.themes);
  return goal;
}

// What the dispenser is made holding, made before it: the nozzle's tip where the drops start, the
// gauge, the pop over the gauge when a special cake adds cream, the two particle effects and the
// pool of drops. The effects and the pool join their objects later, where the frame has always
// had them.
struct DispenserParts {
  GameObject& nozzleTip;
  GameObject& gauge;
  GameObject& moreCream;
  std::unique_ptr<engine::ParticleEffect> bubbles;  // in the tank after a shot
  std::unique_ptr<engine::ParticleEffect> celebration;
  std::unique_ptr<CreamPull> creamPull;
};

DispenserParts PartsFirst(Assembly& a, GameObject& dispenser) {
  const DesignerData::Playfield& pf = a.data.playfield;
  GameObject& nozzleTip = a.scene.CreateObject("Nozzle Tip", &dispenser);
  nozzleTip.transform().localPosition = {0, pf.nozzleY - pf.dispenserY};
  // The fill grows from its bottom edge: its pivot object sits at the gauge's foot.
  GameObject& gauge = a.scene.CreateObject("Gauge", &dispenser);
  gauge.transform().localPosition = a.At("dispenser", "gauge").at;
  SpriteObject(a, &gauge, "Gauge Fill", a.At("dispenser", "gaugeFill"), "playfield/gauge_fill.svg",
               7);
  GameObject& moreCream =
      SpriteObject(a, &dispenser, "More Cream Effect", a.At("dispenser", "moreCream"),
                   "playfield/special_effect.svg", 9);
  auto bubbles = std::make_unique<engine::ParticleEffect>();
  bubbles->settings = pf.bubbles;
  auto celebration = std::make_unique<engine::ParticleEffect>();
  celebration->settings = pf.celebration;
  const DesignerData& data = a.data;
  PlayfieldRun& run = a.run;
  SoundManager& sounds = a.sounds;
  auto creamPull = std::make_unique<CreamPull>(
      [&data, &run, &sounds](engine::Scene& s, GameObject*) -> GameObject& {
        return DropTemplate(s, data, run, sounds);
      },
      pf.creamAmount, nozzleTip.transform());
  return DispenserParts{
      .nozzleTip = nozzleTip,
      .gauge = gauge,
      .moreCream = moreCream,
      .bubbles = std::move(bubbles),
      .celebration = std::move(celebration),
      .creamPull = std::move(creamPull),
  };
}

// From the nozzle's tip straight down to the belt, where every drop falls.
void Aim(Assembly& a, GameObject& nozzleTip, Dispensador& d) {
  const DesignerData::Playfield& pf = a.data.playfield;
  Place place = a.At("dispenser", "aimGuide");
  place.size.y = (pf.nozzleY - pf.beltY) * 100;
  place.at = {0, (pf.beltY - pf.nozzleY) / 2};
  GameObject& guide = SpriteObject(a, &nozzleTip, "Aim Guide", place, "playfield/aim_guide.svg", 3);
  engine::SpriteRenderer& line = *guide.GetComponent<engine::SpriteRenderer>();
  line.enabled = false;
  auto& aim =
      guide.AddComponent<AimGuide>(AimGuide::Deps{.run = a.run, .dispensador = d, .line = line});
  aim.shown = a.data.feel.aimGuide;
  a.out.aimGuide = &aim;
}

}  // namespace

void BuildDispenser(Assembly& a) {
  const DesignerData::Playfield& pf = a.data.playfield;
  GameObject& dispenser = a.scene.CreateObject("Dispenser");
  dispenser.transform().localPosition = {0, pf.dispenserY};
  const std::string sprites = "playfield/dispenser_";
  GameObject& exterior = SpriteObject(a, &dispenser, "Dispenser Exterior",
                                      a.At("dispenser", "exterior"), sprites + "exterior.svg", 4);
  GameObject& interior = SpriteObject(a, &dispenser, "Dispenser Interior",
                                      a.At("dispenser", "interior"), sprites + "interior.svg", 5);
  DispenserParts parts = PartsFirst(a, dispenser);
  auto& d = dispenser.AddComponent<Dispensador>(Dispensador::Deps{
      .run = a.run,
      .view = *a.dispenserView,
      .sounds = a.sounds,
      .colours = a.data.colors,
      .cakePull = *a.out.cakePull,
      .creamPull = *parts.creamPull,
      .interior = *interior.GetComponent<engine::SpriteRenderer>(),
      .exterior = *exterior.GetComponent<engine::SpriteRenderer>(),
      .gauge = parts.gauge.transform(),
      .burbujas = *parts.bubbles,
      .particulasLevelDone = *parts.celebration,
      .efectoMasCrema = parts.moreCream,
  });
  dispenser.AddComponent<ThemedDispenser>(a.themes, d);
  Place nozzlePlace = a.At("dispenser", "nozzle");
  nozzlePlace.at.y += pf.nozzleY - pf.dispenserY;  // the art stands above the tip
  SpriteObject(a, &dispenser, "Nozzle", nozzlePlace, sprites + "nozzle.svg", 6);
  Aim(a, parts.nozzleTip, d);

  SpriteObject(a, &dispenser, "Gauge Back", a.At("dispenser", "gaugeBack"),
               "playfield/gauge_back.svg", 6);
  GameObject& symbol =
      SpriteObject(a, &dispenser, "Challenge Symbol", a.At("dispenser", "symbol"), "", 8);
  a.out.challengeSymbol = &symbol.AddComponent<ChallengeSymbol>(
      ChallengeSymbol::Deps{.run = a.run,
                            .settings = *a.out.playerSettings,
                            .colours = a.data.colors,
                            .simbolo = *symbol.GetComponent<engine::SpriteRenderer>()});
  a.out.goalCounter = &GoalDisplay(a, dispenser);

  GameObject& bubblesObject = a.scene.CreateObject("Bubbles", &dispenser);
  bubblesObject.transform().localPosition = a.At("dispenser", "bubbles").at;
  bubblesObject.AddComponent(std::move(parts.bubbles));
  a.scene.CreateObject("Celebration", &dispenser).AddComponent(std::move(parts.celebration));
  OneShotEffect(parts.moreCream, a.data.layout.Motion("moreCream"));

  a.out.creamPull =
      &a.scene.CreateObject("Cream Pool", &dispenser).AddComponent(std::move(parts.creamPull));
  d.spawnBands = a.data.spawnBands;
  d.cakesAmountCurve = a.data.cakesAmountCurve;
  d.creamAmountCurve = a.data.creamAmountCurve;
  d.curva = a.data.curva;
  a.out.dispensador = &d;
}
