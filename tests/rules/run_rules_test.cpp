// The run's rules without a scene: the clock, scoring by mode, the end test and the grade, with a
// listener that writes down what a presenter would be told.
#include "rules/run_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/param_name.h"

namespace {

class Heard : public RunListener {
 public:
  void TimeChanged(float t) override { said.push_back("time " + std::to_string(int(t * 10))); }
  void TimeRunningOut(float) override { said.push_back("running out"); }
  void TimeUp() override { said.push_back("time up"); }
  void GoalChanged(int g) override { said.push_back("goal " + std::to_string(g)); }
  void ScoreChanged(int s) override { said.push_back("score " + std::to_string(s)); }
  void PointsScored(int p) override { said.push_back("points " + std::to_string(p)); }
  std::vector<std::string> said;
};

RunSetup Level(float time = 30, int goal = 5, int start = 100) {
  return RunSetup{.number = 4, .timeLimit = time, .goal = goal, .startScore = start};
}

TEST(RunRules, TheClockWarnsOnceAtTenSecondsAndEndsTheRunOnceBelowAFifth) {
  Heard heard;
  RunRules rules(Level(10.95f), &heard);
  EXPECT_FALSE(rules.Tick(0.5f));  // 10.45: the warning comes with the first step below 11
  EXPECT_FALSE(rules.Tick(0.5f));  // 9.95
  EXPECT_EQ(heard.said, (std::vector<std::string>{"running out", "time 104", "time 99"}));
  heard.said.clear();
  EXPECT_FALSE(rules.Tick(9.7f));  // 0.25 left
  EXPECT_TRUE(rules.Tick(0.1f));   // 0.15: up
  EXPECT_TRUE(rules.TimeIsUp());
  EXPECT_FALSE(rules.Tick(0.1f));  // once a run
  EXPECT_EQ(heard.said, (std::vector<std::string>{"time 2", "time up", "time 0"}));
  EXPECT_EQ(rules.LossReason(), RunEndReason::TimeUp);
}

struct FillCase {
  const char* name;
  bool challenge;
  bool goalTime;
  bool matchingColour;
  bool scored;
  int scoreChange;
  int goalChange;
};

class RunRulesFill : public testing::TestWithParam<FillCase> {};

TEST_P(RunRulesFill, AFillScoresAndCountsByTheMode) {
  const FillCase& c = GetParam();
  RunSetup setup = Level();
  setup.challenge = c.challenge;
  setup.goalTime = c.goalTime;
  setup.colour = 3;
  Heard heard;
  RunRules rules(setup, &heard);

  EXPECT_EQ(rules.FillCake(15, c.matchingColour ? 3 : 4), c.scored);

  EXPECT_EQ(rules.Score() - setup.startScore, c.scoreChange);
  EXPECT_EQ(rules.Won(), c.scoreChange);
  EXPECT_EQ(rules.GoalLeft() - setup.goal, c.goalChange);
  std::vector<std::string> told;
  if (c.goalChange) told.push_back("goal 4");
  if (c.scoreChange) told.insert(told.end(), {"score 115", "points 15"});
  EXPECT_EQ(heard.said, told);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunRulesFill,
    testing::Values(FillCase{"level_mode_any_colour", false, false, false, true, 15, -1},
                    FillCase{"challenge_colour", true, false, true, true, 15, -1},
                    FillCase{"challenge_other_colour", true, false, false, false, 0, 0},
                    FillCase{"time_goal_scores_every_colour", true, true, false, true, 15, 0},
                    FillCase{"time_goal_keeps_the_goal", true, true, true, true, 15, 0}),
    support::ParamName());

TEST(RunRules, FakeCakesCostTenAndTheScoreSaturatesInsteadOfWrapping) {
  Heard heard;
  RunRules rules(Level(30, 5, 0), &heard);
  rules.FakeCake();
  rules.FakeCake();
  EXPECT_EQ(rules.Score(), -20);
  EXPECT_EQ(heard.said,
            (std::vector<std::string>{"score -10", "points -10", "score -20", "points -10"}));
  RunRules top(Level(30, 5, std::numeric_limits<int>::max() - 5), nullptr);
  top.AddPoints(100);
  EXPECT_EQ(top.Score(), std::numeric_limits<int>::max());
}

TEST(RunRules, OnlyTheChallengesColourCountsForTheGoal) {
  RunSetup challenge = Level();
  challenge.challenge = true;
  challenge.colour = 2;
  EXPECT_TRUE(RunRules(challenge, nullptr).CountsForGoal(2));
  EXPECT_FALSE(RunRules(challenge, nullptr).CountsForGoal(3));
  EXPECT_FALSE(RunRules(Level(), nullptr).CountsForGoal(0));  // a level run asks for no colour
}

TEST(RunRules, ADropGoneEndsTheRunWithTheGoalMetOrTheCreamGone) {
  struct Case {
    int goal;
    int cream;
    bool dropsFalling;
    bool ends;
  };
  for (const Case& c :
       {Case{0, 5, true, true}, Case{-1, 5, false, true}, Case{3, 0, false, true},
        Case{3, -1, false, true}, Case{3, 0, true, false}, Case{3, 5, false, false}}) {
    RunRules rules(Level(30, c.goal), nullptr);
    rules.SetCream(c.cream);
    EXPECT_EQ(rules.EndsWhenDropGone(c.dropsFalling), c.ends)
        << c.goal << " " << c.cream << " " << c.dropsFalling;
  }
}

TEST(RunRules, ALostRunNamesTheCreamWhenTimeWasLeft) {
  RunRules rules(Level(30, 5), nullptr);
  rules.Tick(29.7f);
  EXPECT_EQ(rules.LossReason(), RunEndReason::OutOfCream);
  EXPECT_FALSE(rules.GoalMet());
}

TEST(RunRules, TheGradeWeighsShotsAgainstCakes) {
  struct Case {
    int shots;
    int cakes;
    Grade grade;
  };
  for (const Case& c :
       {Case{6, 6, Grade::Perfect}, Case{7, 6, Grade::Good}, Case{9, 6, Grade::Good},
        Case{10, 6, Grade::Poor}, Case{5, 6, Grade::Poor}, Case{0, 0, Grade::Perfect}}) {
    EXPECT_EQ(RunRules::GradeFor(c.shots, c.cakes), c.grade) << c.shots << "/" << c.cakes;
  }
}

TEST(RunRules, ResumingTakesTheNumbersAsTheyAreAndTellsNobody) {
  Heard heard;
  RunRules rules(Level(30, 5), &heard);
  RunNumbers numbers = rules.Numbers();
  numbers.timeLeft = 0.3f;
  numbers.goalLeft = 0;
  rules.Resume(numbers);
  EXPECT_TRUE(heard.said.empty());
  EXPECT_TRUE(rules.GoalMet());
  EXPECT_TRUE(rules.Tick(0.2f));
}

}  // namespace
