// Cakes on the belt: what each ride is worth, and what drops do to them.
#include "playfield/cake.h"

#include <gtest/gtest.h>

#include <map>

#include "playfield/cake_collector.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"
#include "presentation/sound_manager.h"
#include "support/game_harness.h"

namespace {

// Rides `count` cakes at `level` and counts the points they are worth; `h` draws no specials.
std::map<int, int> PointsAtLevel(int level, int count, GameHarness& h) {
  GameManager& gm = h.gm();
  gm.level = level;
  CakePull& pool = *h.game.cakePull;
  std::map<int, int> seen;
  for (int i = 0; i < count; ++i) {
    pool.SoltarCake(0);
    Cake* cake = pool.cakeList.items()[0]->GetComponent<Cake>();
    seen[cake->puntos]++;
    pool.CleanCakes();
  }
  return seen;
}

TEST(Cake, WorthGrowsWithTheLevel) {
  GameHarness h(GameHarness::SpecialCakeThreshold(-1));
  h.Tick();
  auto three = PointsAtLevel(3, 300, h);
  three.erase(0);  // the fakes
  EXPECT_EQ(three.size(), 1u);
  EXPECT_TRUE(three.contains(10));
  for (auto* object : h.game.cakePull->cakeList.items())
    object->GetComponent<Cake>()->fakeCakeCurve = engine::Curve({{0, -1}});
  auto five = PointsAtLevel(5, 2000, h);
  EXPECT_EQ(five.size(), 2u);
  EXPECT_NEAR(five[15] / 2000.0, 0.5, 0.05);
  auto fifteen = PointsAtLevel(15, 3000, h);
  ASSERT_EQ(fifteen.size(), 3u);
  for (int p : {10, 15, 20})
    EXPECT_NEAR(fifteen[p] / static_cast<double>(3000 - 0), 1.0 / 3, 0.06) << p;
}

TEST(Cake, SpecialCakesAreWorthFiftyAndNeverFake) {
  GameHarness h(GameHarness::SpecialCakeThreshold(200));  // every cake special
  h.Tick();
  GameManager& gm = h.gm();
  gm.level = 30;
  Cake& cake = *h.game.cakePull->cakeList.items()[0]->GetComponent<Cake>();
  cake.fakeCakeCurve = engine::Curve({{0, 200}});  // and the fake roll always hits
  h.game.cakePull->SoltarCake(0);
  EXPECT_TRUE(cake.especial);
  EXPECT_FALSE(cake.fakeCake);
  EXPECT_EQ(cake.puntos, 50);
  EXPECT_TRUE(cake.efecto.activeSelf());
  h.game.cakePull->CleanCakes();
  EXPECT_FALSE(cake.efecto.activeSelf());
  EXPECT_FALSE(cake.especial);
}

TEST(Cake, FakeRollUsesTheCurveAndTheRemoteBound) {
  GameHarness h(GameHarness::SpecialCakeThreshold(-1));
  h.Tick();
  GameManager& gm = h.gm();
  gm.remoteFakeProbMax = 100;
  for (auto* object : h.game.cakePull->cakeList.items())
    object->GetComponent<Cake>()->fakeCakeCurve = engine::Curve({{0, 10}});
  int fakes = 0;
  constexpr int kRides = 4000;
  for (int i = 0; i < kRides; ++i) {
    h.game.cakePull->SoltarCake(0);
    Cake& cake = *h.game.cakePull->cakeList.items()[0]->GetComponent<Cake>();
    if (cake.fakeCake) {
      ++fakes;
      EXPECT_EQ(cake.puntos, 0);
    }
    h.game.cakePull->CleanCakes();
  }
  EXPECT_NEAR(fakes / static_cast<double>(kRides), 11.0 / 100, 0.015);
}

TEST(Cake, ColliderWidthComesFromRemoteTuningAndTheSizeRollFromTheCurve) {
  GameHarness h;
  h.Tick();
  GameManager& gm = h.gm();
  gm.remoteColliderSize = 0.6f;
  Cake& cake = *h.game.cakePull->cakeList.items()[0]->GetComponent<Cake>();
  cake.sizeCurve = engine::Curve({{0, 0.4f}});
  float smallest = 1;
  for (int i = 0; i < 500; ++i) {
    h.game.cakePull->SoltarCake(0);
    smallest = std::min(smallest, cake.transform().localScale.x);
    EXPECT_GE(cake.transform().localScale.x, 0.4f);
    EXPECT_LE(cake.transform().localScale.x, 1.0f);
    h.game.cakePull->CleanCakes();
  }
  EXPECT_LT(smallest, 0.45f);
  EXPECT_EQ(cake.gameObject().GetComponent<engine::BoxCollider2D>()->size,
            (engine::Vec2{0.6f, 0.79f}));
}

// The dispenser hands out cakes in the middle of a frame, and whether a cake's own update runs
// in that frame depends on the scene's past (a cake never started waits for its Start). The first
// step goes the belt's way whatever that past, or a run played after others in one scene would
// not replay in a fresh one.
TEST(Cake, ItsFirstStepGoesTheBeltsWayOnItsFirstRideAndOnLaterOnes) {
  GameHarness h(GameHarness::SpecialCakeThreshold(-1));
  h.StartPlaying();
  GameManager& gm = h.gm();
  h.game.cakePull->CleanCakes();
  for (float direction : {-1.0f, 1.0f}) {
    gm.direccion = direction;
    h.game.cakePull->Cambiar();
    h.game.cakeCollector->Cambiar();
    const float entry = h.game.cakePull->transform().position().x;
    const float step = direction * gm.cakeSpeed / 60;
    for (int ride = 1; ride <= 2; ++ride) {
      SCOPED_TRACE("direction " + std::to_string(direction) + ", ride " + std::to_string(ride));
      engine::GameObject& first = *h.game.cakePull->cakeList.items()[0];
      for (int frame = 0; frame < 600 && !first.activeSelf(); ++frame) h.Tick();
      ASSERT_TRUE(first.activeSelf());
      EXPECT_FLOAT_EQ(first.transform().position().x, entry + step);
      h.game.cakePull->CleanCakes();
    }
  }
}

// A play field with one cake parked under the nozzle, and drops fired at it for real.
class CakeContacts : public testing::Test {
 protected:
  void SetUp() override {
    h.StartPlaying();
    h.game.dispensador->comenzar = false;  // no spawns of its own; shots are fired by hand
    h.game.cakePull->SoltarCake(0);
    cakeObject = h.game.cakePull->cakeList.items()[0];
    cake = cakeObject->GetComponent<Cake>();
    cakeObject->transform().SetPosition({0, h.data.playfield.cakeY});
    cake->velocidad = 0;
  }
  GameManager& gm() { return h.gm(); }
  // Releases a drop at the nozzle and lets it fall until it is gone, at 30 fps (0.3 units a
  // frame, more than the drop's own height).
  void Drop() {
    h.game.dispensador->comenzar = true;
    h.game.dispensador->SoltarCrema();
    h.game.dispensador->comenzar = false;
    const auto& drops = h.game.creamPull->creamList.items();
    for (int frame = 0; frame < 120 && drops[0]->activeSelf(); ++frame) h.Tick(1, 1.0f / 30);
    ASSERT_FALSE(drops[0]->activeSelf());
  }
  GameHarness h{GameHarness::SpecialCakeThreshold(-1)};  // no cake draws a special
  engine::GameObject* cakeObject = nullptr;
  Cake* cake = nullptr;
};

TEST_F(CakeContacts, OneDropFillsAndFurtherDropsAreLost) {
  int score = gm().rules.Score(), goal = gm().rules.GoalLeft();
  Drop();
  EXPECT_TRUE(cake->full);
  EXPECT_TRUE(cake->cupRenderer.enabled);
  EXPECT_EQ(gm().rules.Score(), score + cake->puntos);
  EXPECT_EQ(gm().rules.GoalLeft(), goal - 1);
  Drop();
  Drop();
  EXPECT_EQ(gm().rules.Score(), score + cake->puntos);
  EXPECT_EQ(gm().rules.GoalLeft(), goal - 1);
  EXPECT_EQ(h.SoundPlays(SoundManager::kFill), 1);
}

TEST_F(CakeContacts, ThreeDropsOnAFakeCakeCostThirty) {
  cake->fakeCake = true;
  int score = gm().rules.Score();
  for (int i = 0; i < 3; ++i) Drop();
  EXPECT_EQ(gm().rules.Score(), score - 30);
  EXPECT_TRUE(cake->equis.enabled);
  EXPECT_FALSE(cake->full);
}

TEST_F(CakeContacts, InAChallengeAnotherColourIsJudgedLikeAFake) {
  Reto reto = h.data.retos.GetReto(0);
  gm().challengeMode = true;
  gm().retoActual = &reto;
  RunSetup challenge = gm().rules.Setup();
  challenge.challenge = true;
  challenge.colour = reto.cakeColor;
  gm().rules = RunRules(challenge, nullptr);
  cake->cakeColor = reto.cakeColor + 1;
  int score = gm().rules.Score();
  Drop();
  EXPECT_EQ(gm().rules.Score(), score - 10);
  EXPECT_FALSE(cake->full);
}

TEST_F(CakeContacts, AMissLandsInTheCreamCollectorWithASplash) {
  cakeObject->SetActive(false);
  int score = gm().rules.Score();
  Drop();
  EXPECT_EQ(gm().rules.Score(), score);
  EXPECT_EQ(h.SoundPlays(SoundManager::kMiss), 1);
  EXPECT_TRUE(h.game.splash->isPlaying());
}

// The squash is only the art's: the size roll and the collider the drops meet stay as they were.
TEST_F(CakeContacts, TheSquashLeavesTheCakesSizeAndColliderAlone) {
  const engine::Vec2 scale = cakeObject->transform().localScale;
  const engine::Vec2 box = cakeObject->GetComponent<engine::BoxCollider2D>()->size;
  cake->CakeTocado();
  EXPECT_TRUE(cake->squash.playing());
  for (int frame = 0; frame < 30; ++frame) {
    h.Tick();
    ASSERT_EQ(cakeObject->transform().localScale, scale) << "frame " << frame;
    ASSERT_EQ(cakeObject->GetComponent<engine::BoxCollider2D>()->size, box) << "frame " << frame;
  }
  EXPECT_EQ(cake->squash.transform().localScale, (engine::Vec2{1, 1}));  // sprung back
}

TEST_F(CakeContacts, ASpecialCakesFlashCutShortDoesNotReplayOnItsNextRide) {
  cake->especial = true;
  cake->CakeTocado();
  EXPECT_TRUE(cake->flash.gameObject().activeSelf());
  gm().OnLevelEnd.Raise();  // the belt clears mid-flash
  h.game.cakePull->SoltarCake(0);
  ASSERT_TRUE(cakeObject->activeSelf());
  EXPECT_FALSE(cake->flash.gameObject().activeSelf());
}

TEST_F(CakeContacts, CakesStandStillWhilePausedAndLeaveAtTheCollector) {
  // SetUp parked the cake with speed 0, so it needs a speed again, or standing still during the
  // pause would prove nothing.
  cake->velocidad = 3;
  cake->direccion = 1;
  gm().pause = true;
  float x = cakeObject->transform().position().x;
  h.Tick(30);
  EXPECT_FLOAT_EQ(cakeObject->transform().position().x, x);
  gm().pause = false;
  h.Advance(3);
  EXPECT_FALSE(cakeObject->activeSelf());  // taken back by the collector at the exit
}

}  // namespace
