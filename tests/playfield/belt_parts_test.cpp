// The belt's parts are made holding their run and nothing else: a stand-in run, with no
// controller and no screens, is enough to check their own rules.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "playfield/contact_tag.h"
#include "playfield/continue_token.h"
#include "playfield/cream.h"
#include "playfield/playfield_run.h"
#include "playfield/rueda.h"
#include "presentation/sound_manager.h"
#include "support/recorder.h"

namespace {

// A run that draws nothing and only counts the drops it is told are gone.
class StandInRun : public PlayfieldRun {
 public:
  int dropsGone = 0;

  bool ProbabilidadEspecial() override { return false; }
  bool CheckCakeCorrect(int) const override { return true; }
  void FillCake(int, bool, int) override {}
  void FakeCake() override {}
  void NextCake(const engine::Sprite&, engine::Color, const engine::Sprite&,
                engine::Color) override {}
  void SoltarCrema() override {}
  void OnDropDisable() override { ++dropsGone; }
  void SumarPuntos(int) override {}
  void SetCreamAmount(int) override {}
  int GetCakeAmount() const override { return 0; }
  int GetCreamAmount() const override { return 0; }
  int GetRetoColor() const override { return 0; }
  float GetRetoNivel() const override { return 0; }
};

engine::GameObject& Touchable(engine::Scene& scene, const char* name, engine::Vec2 at) {
  engine::GameObject& object = scene.CreateObject(name);
  object.transform().localPosition = at;
  object.AddComponent<engine::BoxCollider2D>();
  return object;
}

engine::GameObject& Tagged(engine::Scene& scene, const char* name, ContactTag tag,
                           engine::Vec2 at) {
  engine::GameObject& object = Touchable(scene, name, at);
  object.SetTag(tag);
  return object;
}

// A continue token rides at the run's speed and counts as a cake while it rides; a drop that
// reaches it is swallowed (gone, and the run told once), and the cake collector
// takes it off the belt.
TEST(ContinueToken, RidesSwallowsDropsAndLeavesAtTheCollector) {
  StandInRun run;
  run.cakeSpeed = 2;
  SoundManager sounds;  // the drop's, outside the scene
  engine::Scene scene;
  // Untagged: a drop that touches a "Cake" looks for the cake's behaviour.
  engine::GameObject& token = Touchable(scene, "Token", {0, 0});
  auto& body = token.AddComponent<engine::Rigidbody2D>();
  auto& continueToken = token.AddComponent<Continue>(Continue::Deps{.run = run, .body = body});
  engine::GameObject& drop = Tagged(scene, "Drop", ContactTag::Drop, {0, 0.2f});
  drop.AddComponent<Cream>(
      Cream::Deps{.run = run, .sounds = sounds, .body = drop.AddComponent<engine::Rigidbody2D>()});
  engine::GameObject& collector = Tagged(scene, "Collector", ContactTag::CakeCollector, {20, 0});

  scene.Load();
  EXPECT_EQ(run.activeCakes, 1);
  EXPECT_EQ(body.velocity, (engine::Vec2{2, 0}));

  support::TickFrames(scene, 1);
  EXPECT_FALSE(drop.activeSelf());
  EXPECT_EQ(run.dropsGone, 1);
  EXPECT_TRUE(continueToken.full);
  EXPECT_TRUE(token.activeSelf());

  collector.transform().localPosition = token.transform().position();
  support::TickFrames(scene, 1);
  EXPECT_FALSE(token.activeSelf());
  EXPECT_EQ(run.activeCakes, 0);
  EXPECT_EQ(body.velocity, (engine::Vec2{0, 0}));
  EXPECT_FALSE(continueToken.full);
  EXPECT_EQ(run.dropsGone, 1);
}

// The wheels turn while anything rides, against the belt's direction.
TEST(BeltWheels, TurnOnlyWhileSomethingRidesAndFollowTheDirection) {
  struct Case {
    const char* name;
    int riding;
    float direccion;
    float degrees;  // after one frame at 180 degrees per second
  };
  for (const Case& c : {Case{"empty belt", 0, 1, 0}, Case{"to the right", 1, 1, -3},
                        Case{"to the left", 2, -1, 3}}) {
    StandInRun run;
    run.activeCakes = c.riding;
    run.direccion = c.direccion;
    engine::Scene scene;
    engine::GameObject& belt = scene.CreateObject("Belt");
    engine::GameObject& wheel = scene.CreateObject("Wheel", &belt);
    auto& rueda = belt.AddComponent<Rueda>(run);
    rueda.velocidad = 180;
    rueda.ruedas.push_back(&wheel);
    scene.Load();
    support::TickFrames(scene, 1);
    EXPECT_NEAR(wheel.transform().localRotation, c.degrees, 1e-3) << c.name;
  }
}

}  // namespace
