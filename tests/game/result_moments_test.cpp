// What the two end-of-run screens tell the player: the stars of the grade, the score against the
// best with its new-best moment, and why a lost run ended.
#include <string>

#include <gtest/gtest.h>

#include "game/menu_manager.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "presentation/result_panel.h"
#include "support/game_harness.h"
#include "support/param_name.h"

namespace {

TEST(ResultMoments, StarsFollowTheGrade) {
  struct Case {
    int grade, stars;
  };
  for (const Case& c : {Case{2, 3}, Case{1, 2}, Case{0, 1}}) {
    EXPECT_EQ(StarsForGrade(c.grade), c.stars) << "grade " << c.grade;
  }
}

struct BestCase {
  const char* name;
  bool challenge;
  int bestBefore, score;
  int bestAfter;
  bool newBest;
};

class NewBest : public testing::TestWithParam<BestCase> {};

// A run ends with its goal met and no cream left, so the bonus adds nothing to `score`.
TEST_P(NewBest, IsAnnouncedOnlyWhenTheRunBeatsTheSavedBest) {
  const BestCase& c = GetParam();
  GameHarness h;
  GameManager& gm = h.gm();
  gm.puntos = c.bestBefore;
  gm.SalvarDatos();
  gm.showTutorial = false;
  gm.IniciarPartida(c.challenge, 0);
  while (!h.game.controlador->comenzar) h.Tick();
  gm.puntos = c.score;
  gm.dispensador->currenCreamAmount = 0;
  gm.goalRemain = 0;
  gm.OnDropDisable();
  h.Advance(5);

  ASSERT_TRUE(h.Visible(h.ui().levelDone.screen));
  const ResultPanel& result = *h.menu().resultPanel;
  EXPECT_EQ(h.menu().puntosConseguidos->text, std::to_string(c.score));
  EXPECT_EQ(result.best->text, std::to_string(c.bestAfter));
  EXPECT_EQ(h.Visible(result.newBest), c.newBest);
  EXPECT_EQ(gm.GetPuntosTotales(), c.bestAfter);  // the screen shows what was saved
}

INSTANTIATE_TEST_SUITE_P(Runs, NewBest,
                         testing::Values(BestCase{"first_run", false, 0, 120, 120, true},
                                         BestCase{"equal", false, 500, 500, 500, false},
                                         BestCase{"better", false, 500, 650, 650, true},
                                         BestCase{"worse", false, 500, 480, 500, false},
                                         BestCase{"challenge_better", true, 500, 530, 530, true},
                                         BestCase{"challenge_worse", true, 500, 490, 500, false}),
                         support::ParamName{});

TEST(ResultMoments, TheGradeShowsAsEarnedAndMissedStars) {
  GameHarness h;
  h.StartPlaying();
  GameManager& gm = h.gm();
  Dispensador& d = *gm.dispensador;
  d.shots = d.cakesAmount + 2;  // grade 1
  gm.goalRemain = 0;
  gm.OnDropDisable();
  h.Advance(8);
  const ResultPanel& result = *h.menu().resultPanel;
  EXPECT_EQ(result.stars[0]->sprite.path, result.starEarned.path);
  EXPECT_EQ(result.stars[1]->sprite.path, result.starEarned.path);
  EXPECT_EQ(result.stars[2]->sprite.path, result.starMissed.path);
}

TEST(ResultMoments, ALostRunSaysWhetherTimeOrCreamRanOut) {
  struct Case {
    const char* name;
    bool outOfCream;
    const char* said;
  };
  for (const Case& c :
       {Case{"time", false, "Time ran out"}, Case{"cream", true, "The cream ran out"}}) {
    GameHarness h;
    h.StartPlaying();
    GameManager& gm = h.gm();
    gm.goalRemain = 2;
    if (c.outOfCream) {
      gm.creamAmount = 0;
      gm.OnDropDisable();
    } else {
      gm.tiempoRestante = 0.1f;
    }
    h.Advance(1.5f);
    ASSERT_TRUE(h.Visible(h.ui().gameOver.screen)) << c.name;
    EXPECT_EQ(h.menu().gameOverReason->text, c.said) << c.name;
  }
}

}  // namespace
