// The balance simulator on tiny runs: the tables' shape, repeatability, and plays judged as the
// game judges them.
#include "app/balance.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/balance_table.h"
#include "support/param_name.h"

namespace {

// Loads the real designer data afresh for each test. `data` is a plain member, not shared or
// const, so a test can replace curves in it without affecting the next one.
class Balance : public testing::Test {
 protected:
  Balance() : data(DesignerData::Load(FROSTING_ASSETS_DIR)), resources(FROSTING_ASSETS_DIR) {}

  // Two stages and one challenge at two skills make 6 batches, and 3 plays in each make 18 plays.
  // The tests below count on these numbers.
  static BalanceSetup Tiny() {
    BalanceSetup setup;
    setup.firstStage = 0;
    setup.lastStage = 1;
    setup.challenges = {0};
    setup.skills = {0.5f, 0.9f};
    setup.plays = 3;
    setup.seed = 7;
    return setup;
  }

  // Simulates anew on each call, so comparing two results compares two runs and not one table with
  // itself.
  std::string Csv(const BalanceSetup& setup) {
    std::ostringstream out;
    WriteBalanceCsv(out, RunBalance(data, resources, setup));
    return out.str();
  }

  DesignerData data;
  engine::TextResources resources;
};

TEST_F(Balance, PlaysEveryRunAtEverySkillInOrder) {
  std::vector<BalanceBatch> batches = RunBalance(data, resources, Tiny());
  struct Expected {
    bool challenge;
    int number;
    float skill;
  };
  // Stages come before challenges, and the skills vary fastest. The challenge given as index 0 in
  // the setup is reported as number 1.
  const Expected expected[] = {{false, 0, 0.5f}, {false, 0, 0.9f}, {false, 1, 0.5f},
                               {false, 1, 0.9f}, {true, 1, 0.5f},  {true, 1, 0.9f}};
  ASSERT_EQ(batches.size(), std::size(expected));
  for (std::size_t i = 0; i < batches.size(); ++i) {
    EXPECT_EQ(batches[i].challenge, expected[i].challenge) << i;
    EXPECT_EQ(batches[i].number, expected[i].number) << i;
    EXPECT_EQ(batches[i].skill, expected[i].skill) << i;
    EXPECT_EQ(batches[i].plays.size(), 3u) << i;
  }
  // A challenge's numbers are its record's; its stock is its goal and five more.
  const Reto& reto = data.retos.listaDeRetos[0];
  EXPECT_EQ(batches[4].timeLimit, reto.goalTime);
  EXPECT_EQ(batches[4].goal, reto.goalCount);
  EXPECT_EQ(batches[4].cream, reto.goalCount + 5);
  EXPECT_EQ(batches[4].speed, reto.cakeSpeed);
}

TEST_F(Balance, TheTablesHaveAColumnPerNumberAndARowPerRun) {
  std::vector<BalanceBatch> batches = RunBalance(data, resources, Tiny());
  std::ostringstream csv;
  WriteBalanceCsv(csv, batches);
  std::istringstream lines(csv.str());
  std::string header;
  std::getline(lines, header);
  EXPECT_EQ(header,
            "kind,number,skill,plays,time_limit,goal,cream,speed,pass_rate,time_used,time_share,"
            "cream_left,grade,lost_to_time,lost_to_cream");
  int rows = 0;
  for (std::string row; std::getline(lines, row); ++rows) {
    // Fourteen commas separate the fifteen columns of the header above.
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), 14) << row;
  }
  // Three runs, stages 0 and 1 and the challenge, times two skills.
  EXPECT_EQ(rows, 6);

  std::ostringstream markdown;
  WriteBalanceMarkdown(markdown, batches);
  const std::string md = markdown.str();
  // Unlike the CSV, this table has one row per run and puts the skills side by side as columns,
  // written with two decimals.
  EXPECT_NE(md.find("| Run | Time | Goal | Cream | Speed | Skill 0.50 | Skill 0.90 |"),
            std::string::npos)
      << md;
  for (const char* run : {"| stage 0 |", "| stage 1 |", "| challenge 1 |"})
    EXPECT_NE(md.find(run), std::string::npos) << run;
}

TEST_F(Balance, TheSameSeedGivesTheSameTableAndAnotherSeedAnother) {
  const std::string first = Csv(Tiny());
  // Both runs use the same `data` and `resources`, so a run that left a change behind in them
  // could also show up here.
  EXPECT_EQ(Csv(Tiny()), first);
  BalanceSetup other = Tiny();
  other.seed = 8;
  EXPECT_NE(Csv(other), first);
}

// Designer data made to decide the outcome, whatever the tuning of the day.
struct Outcome {
  const char* name;
  float time;   // limit of every stage
  float goal;   // cakes of every stage
  // May be negative: -2 with a goal of 3 leaves a stock of 1.
  float extra;  // cream beyond the cakes
  bool passed;
  bool outOfCream;
};

// Balance already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BalanceOutcome : public Balance, public testing::WithParamInterface<Outcome> {};

TEST_P(BalanceOutcome, IsTheGames) {
  const Outcome& o = GetParam();
  // Each curve is cut down to a single key with the case's number. Below, only stage 0 is played,
  // at one skill and with no challenges, so exactly one batch comes back.
  data.curvaTiempo = engine::Curve({{0, o.time}});
  data.cakesAmountCurve = engine::Curve({{0, o.goal}});
  data.creamAmountCurve = engine::Curve({{0, o.extra}});
  BalanceSetup setup = Tiny();
  setup.lastStage = 0;
  setup.challenges = {};
  setup.skills = {1.0f};
  std::vector<BalanceBatch> batches = RunBalance(data, resources, setup);
  ASSERT_EQ(batches.size(), 1u);
  const BalanceBatch& batch = batches[0];
  EXPECT_EQ(batch.goal, static_cast<int>(o.goal));
  EXPECT_EQ(batch.cream, static_cast<int>(o.goal + o.extra));
  for (const BalancePlay& play : batch.plays) {
    EXPECT_EQ(play.passed, o.passed);
    EXPECT_EQ(play.outOfCream, o.outOfCream);
    // Holds for lost plays too: the time used must not run past the limit.
    EXPECT_LE(play.timeUsed, o.time);
    if (o.passed) {
      // A perfect player spends one drop a cake: the top grade, the spare cream left.
      EXPECT_EQ(play.grade, 2);
      EXPECT_EQ(play.creamLeft, static_cast<int>(o.extra));
    } else {
      EXPECT_EQ(play.grade, -1);
    }
  }
  BalanceSummary summary = Summarise(batch);
  // All plays of a batch are expected to end the same way, so the shares are exactly 0 or 1 and
  // can be compared without a tolerance.
  EXPECT_EQ(summary.passRate, o.passed ? 1.0 : 0.0);
  // There is a time to report only when some play passed, hence the optional.
  EXPECT_EQ(summary.timeUsed.has_value(), o.passed);
  EXPECT_EQ(summary.lostToCream, !o.passed && o.outOfCream ? 1.0 : 0.0);
  EXPECT_EQ(summary.lostToTime, !o.passed && !o.outOfCream ? 1.0 : 0.0);
}

// GoalMet has 5 drops for 2 cakes and ample time. TimeUpFirst allows 0.1 for 2 cakes, and
// TooFewCakesInTime asks for 20 in 6 with 50 drops in stock, so both lose to time. StockGoneFirst
// has a single drop for 3 cakes and loses to cream.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceOutcome,
                         testing::Values(Outcome{"GoalMet", 60, 2, 3, true, false},
                                         Outcome{"TimeUpFirst", 0.1f, 2, 3, false, false},
                                         Outcome{"TooFewCakesInTime", 6, 20, 30, false, false},
                                         Outcome{"StockGoneFirst", 60, 3, -2, false, true}),
                         support::ParamName());

}  // namespace
