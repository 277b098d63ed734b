// Scoring: what filling a cake, hitting a fake one and a drop's disappearance do to the run.
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "game/run_presenter.h"
#include "playfield/dispensador.h"
#include "presentation/goal_counter.h"
#include "presentation/points.h"
#include "presentation/score_counter.h"
#include "support/game_harness.h"
#include "support/param_name.h"
#include "support/run_numbers.h"

namespace {
// One row of the table: the arguments for a FillCake call and the changes it must cause. The last
// three numbers are differences, after minus before, so a row does not depend on the values the
// run starts with.
struct ScoringCase {
  const char* name;
  bool challenge;
  bool goalTime;
  bool matchingColour;
  bool special;
  int points;
  int scoreChange;
  int goalChange;
  int creamChange;
};

class Scoring : public testing::TestWithParam<ScoringCase> {};

TEST_P(Scoring, FillCakeFollowsTheTable) {
  const ScoringCase& c = GetParam();
  GameHarness h;
  GameManager& gm = h.gm();
  Reto reto = h.data.retos.GetReto(0);
  reto.isGoalTime = c.goalTime;
  h.StartPlaying();
  if (c.challenge) {
    gm.challengeMode = true;
    gm.retoActual = &reto;
    RunSetup challenge = gm.rules.Setup();
    challenge.challenge = true;
    challenge.colour = reto.cakeColor;
    challenge.goalTime = reto.isGoalTime;
    gm.rules = RunRules(challenge, h.game.presenter);
  }
  Dispensador& d = *h.game.dispensador;
  d.currentCreamAmount = d.creamAmount - 8;  // room for a reward
  int score = gm.rules.Score(), goal = gm.rules.GoalLeft(), cream = d.currentCreamAmount;
  int colour = c.matchingColour ? reto.cakeColor : reto.cakeColor + 1;

  gm.FillCake(c.points, c.special, colour);

  EXPECT_EQ(gm.rules.Score() - score, c.scoreChange);
  EXPECT_EQ(gm.rules.GoalLeft() - goal, c.goalChange);
  EXPECT_EQ(d.currentCreamAmount - cream, c.creamChange);
  if (c.scoreChange != 0) {
    EXPECT_EQ(h.ui().hud.points->texto->text, std::to_string(c.scoreChange));
  }
}

// Score, goal and cream move independently: with the wrong colour, a special fill of 50 points
// adds no score and leaves the goal, yet gives 5 cream. With a time goal the 50 points and the
// cream are added, but goalRemain stays.
INSTANTIATE_TEST_SUITE_P(
    Table, Scoring,
    testing::Values(ScoringCase{"level_mode", false, false, true, false, 15, 15, -1, 0},
                    ScoringCase{"level_mode_special", false, false, true, true, 50, 50, -1, 5},
                    ScoringCase{"challenge_colour", true, false, true, false, 10, 10, -1, 0},
                    ScoringCase{"challenge_other_colour", true, false, false, false, 10, 0, 0, 0},
                    ScoringCase{"challenge_other_colour_special", true, false, false, true, 50, 0,
                                0, 5},
                    ScoringCase{"time_goal_keeps_the_goal", true, true, true, true, 50, 50, 0, 5}),
    support::ParamName());

TEST(Scoring, FakeCakesCostTenEachTimeAndTheTotalMayGoNegative) {
  GameHarness h;
  h.StartPlaying();
  GameManager& gm = h.gm();
  for (int i = 0; i < 3; ++i) gm.FakeCake();
  EXPECT_EQ(gm.rules.Score(), -30);
  h.Advance(1);  // the label rolls to the new score
  EXPECT_EQ(h.ui().hud.scoreCounter->scoreText->text, "-30");
  EXPECT_EQ(h.ui().hud.points->texto->text, "-10");
  EXPECT_EQ(gm.GetPuntosTotales(), 0);  // the saved total is untouched
}

TEST(Scoring, TheRunEndsWhenADropDisappearsWithTheGoalMetOrNoCream) {
  struct Case {
    int goal;
    int cream;
    bool ends;
  };
  for (Case c : {Case{0, 5, true}, Case{-1, 5, true}, Case{3, 0, true}, Case{3, -1, true},
                 Case{3, 5, false}}) {
    GameHarness h;
    h.StartPlaying();
    GameManager& gm = h.gm();
    support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = c.goal; });
    gm.SetCreamAmount(c.cream);
    gm.OnDropDisable();
    EXPECT_EQ(!h.game.dispensador->comenzar, c.ends) << c.goal << " " << c.cream;
    gm.OnDropDisable();  // a second drop changes nothing once play has stopped
    h.Advance(6);
    int runEnds = 0;
    for (const auto& line : h.TraceLines()) runEnds += line["event"] == "run_end";
    EXPECT_EQ(runEnds, c.ends ? 1 : 0);
  }
}

TEST(Scoring, ThePreviewFollowsNewCakesOnlyWhenRemoteTuningAsksForIt) {
  GameHarness h;
  GameManager& gm = h.gm();
  engine::Sprite a{"a.svg", {1, 1}}, b{"b.svg", {1, 1}};
  const std::string before = h.ui().hud.nextCakeCentre->sprite.path;
  gm.NextCake(a, engine::Color::Red(), b, engine::Color::White());
  EXPECT_EQ(h.ui().hud.nextCakeCentre->sprite.path, before);
  gm.showNext = true;
  gm.NextCake(a, engine::Color::Red(), b, engine::Color::White());
  EXPECT_EQ(h.ui().hud.nextCakeCentre->sprite.path, "a.svg");
  EXPECT_EQ(h.ui().hud.nextCakeExterior->color, engine::Color::White());
}
}  // namespace
