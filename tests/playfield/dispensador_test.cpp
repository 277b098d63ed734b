// The dispenser: spawn clock and colours, shots and stock, the cream reward, the grade and the
// level-done bonus.
#include "playfield/dispensador.h"

#include <gtest/gtest.h>

#include <set>

#include "app/dispenser_presenter.h"
#include "playfield/object_pool.h"
#include "support/game_harness.h"

namespace {

TEST(Dispenser, SpawnIntervalsFollowTheLevel) {
  struct Case {
    int level;
    float low, high;
  };
  for (Case c :
       {Case{4, 1.0f, 2.0f}, Case{5, 0.7f, 1.5f}, Case{14, 0.7f, 1.5f}, Case{15, 0.5f, 1.5f}}) {
    GameHarness h;
    h.gm().level = c.level;
    float lo = 10, hi = 0;
    for (int i = 0; i < 3000; ++i) {
      float t = h.game.dispensador->TiempoDesove();
      lo = std::min(lo, t);
      hi = std::max(hi, t);
    }
    EXPECT_GE(lo, c.low) << c.level;
    EXPECT_LE(hi, c.high) << c.level;
    EXPECT_LT(lo, c.low + 0.02f) << c.level;
    EXPECT_GT(hi, c.high - 0.02f) << c.level;
  }
}

TEST(Dispenser, ChallengeColourShareDecidesTheColourDraw) {
  GameHarness h;
  GameManager& gm = h.gm();
  Dispensador& d = *h.game.dispensador;
  Reto reto = h.data.retos.GetReto(0);
  gm.challengeMode = true;
  gm.retoActual = &reto;
  d.challengeMode = true;
  d.challengeColor = 4;

  reto.nivel = 1;
  for (int i = 0; i < 200; ++i) EXPECT_EQ(d.RandomCakeColor(), 4);

  reto.nivel = 0;  // only the 0..8 draw is left, the challenge colour among them
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(d.RandomCakeColor());
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Dispenser, AShotWithAnEmptyStockStillReleasesAndCounts) {
  GameHarness h;
  h.StartPlaying();
  GameManager& gm = h.gm();
  Dispensador& d = *h.game.dispensador;
  d.currentCreamAmount = 1;
  d.SoltarCrema();
  d.SoltarCrema();
  EXPECT_EQ(d.currentCreamAmount, 0);
  EXPECT_EQ(gm.rules.Cream(), -1);  // reported before the clamp
  EXPECT_EQ(d.shots, 2);
  EXPECT_FLOAT_EQ(d.gauge.localScale.y, 0);
  int falling = 0;
  for (auto* drop : h.game.creamPull->creamList.items()) falling += drop->activeSelf();
  EXPECT_EQ(falling, 2);
}

TEST(Dispenser, TheCreamRewardNeverOverfillsButAlwaysShows) {
  GameHarness h;
  h.StartPlaying();
  Dispensador& d = *h.game.dispensador;
  ASSERT_EQ(d.currentCreamAmount, d.creamAmount);
  d.SumarCrema();
  EXPECT_EQ(d.currentCreamAmount, d.creamAmount);
  EXPECT_EQ(h.gm().rules.Cream(), d.creamAmount + 5);  // the controller's copy stays above
  EXPECT_TRUE(d.efectoMasCrema.activeSelf());
}

TEST(Dispenser, GradeOfATwelveCakeLevel) {
  struct Case {
    int shots;
    int grade;
    std::set<std::string> messages;
  };
  const std::set<std::string> soSo{"Cool!", "Great!", "Yeah!"};
  for (const Case& c : {Case{11, 0, soSo}, Case{12, 2, {"Perfect!"}}, Case{13, 1, {"Well done!"}},
                        Case{15, 1, {"Well done!"}}, Case{16, 0, soSo}}) {
    GameHarness h;
    Dispensador& d = *h.game.dispensador;
    d.cakesAmount = 12;
    d.shots = c.shots;
    EXPECT_EQ(d.Result(), c.grade) << c.shots;
    EXPECT_TRUE(c.messages.contains(h.ui().levelDone.praise->text)) << c.shots;
  }
}

TEST(Dispenser, LevelDoneBonusAddsTenPerUnitAndTakesFourSecondsPlusATenthEach) {
  GameHarness h;
  h.StartPlaying();
  GameManager& gm = h.gm();
  Dispensador& d = *h.game.dispensador;
  d.Detener();
  d.currentCreamAmount = 7;
  int score = gm.rules.Score();
  gm.StartRoutine(d.ResumirCrema());
  EXPECT_EQ(gm.rules.Score(), score + 70);
  const engine::TextLabel& bonus = *h.game.dispenserView->bonus;
  EXPECT_TRUE(bonus.enabled);
  EXPECT_EQ(bonus.text, "+70");
  h.Advance(4.65f);
  EXPECT_FALSE(gm.levelDone);
  h.Advance(0.1f);
  EXPECT_TRUE(gm.levelDone);
  EXPECT_EQ(d.currentCreamAmount, 0);
}

}  // namespace
