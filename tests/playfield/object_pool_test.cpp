// The pools: items made once, the lowest free one handed out, all taken back by deactivation.
#include "playfield/object_pool.h"
#include "playfield/dispensador.h"

#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "playfield/cake.h"
#include "support/game_harness.h"
#include "support/run_numbers.h"

namespace {

TEST(CakePool, HandsOutTheLowestFreeCakeAndNothingWhenAllRide) {
  GameHarness h;
  h.Tick();  // the pools fill before their first frame
  CakePull& pool = *h.game.cakePull;
  const auto& cakes = pool.cakeList.items();
  ASSERT_EQ(static_cast<int>(cakes.size()), h.data.playfield.cakeAmount);
  std::size_t objects = h.scene.objects().size();

  pool.SoltarCake(3);
  pool.SoltarCake(5);
  EXPECT_TRUE(cakes[0]->activeSelf());
  EXPECT_TRUE(cakes[1]->activeSelf());
  EXPECT_EQ(cakes[1]->GetComponent<Cake>()->cakeColor, 5);
  EXPECT_EQ(cakes[0]->transform().position(), pool.transform().position());

  cakes[0]->SetActive(false);
  pool.SoltarCake(1);
  EXPECT_TRUE(cakes[0]->activeSelf());  // reused first
  EXPECT_FALSE(cakes[2]->activeSelf());

  for (std::size_t i = 0; i < cakes.size() + 3; ++i) pool.SoltarCake(0);
  for (auto* cake : cakes) EXPECT_TRUE(cake->activeSelf());
  EXPECT_EQ(h.scene.objects().size(), objects);  // nothing made during play
  EXPECT_EQ(h.gm().activeCakes, static_cast<int>(cakes.size()));

  pool.CleanCakes();
  for (auto* cake : cakes) EXPECT_FALSE(cake->activeSelf());
  EXPECT_EQ(h.gm().activeCakes, 0);
}

TEST(CreamPool, TakingBackFallingDropsReportsEachAndTheRunEndsOnce) {
  GameHarness h;
  h.StartPlaying();
  GameManager& gm = h.gm();
  gm.SoltarCrema();
  gm.SoltarCrema();
  auto* pool = h.game.creamPull;
  int falling = 0;
  for (auto* drop : pool->creamList.items()) falling += drop->activeSelf();
  EXPECT_EQ(falling, 2);

  support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = 0; });
  pool->CleanCream();
  for (auto* drop : pool->creamList.items()) EXPECT_FALSE(drop->activeSelf());
  EXPECT_FALSE(h.game.dispensador->comenzar);  // the first report ended play
  h.Advance(8);
  int runEnds = 0;
  for (const auto& line : h.TraceLines()) runEnds += line["event"] == "run_end";
  EXPECT_EQ(runEnds, 1);
}

}  // namespace
