// What the two end-of-run screens tell the player: the stars of the grade, the run's points
// against the best run of its mode with its new-best moment, and why a lost run ended.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/json_file.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "presentation/result_panel.h"
#include "support/game_harness.h"
#include "support/param_name.h"
#include "support/run_numbers.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(ResultMoments, StarsFollowTheGrade) {
  struct Case {
    int grade, stars;
  };
  for (const Case& c : {Case{2, 3}, Case{1, 2}, Case{0, 1}}) {
    EXPECT_EQ(StarsForGrade(c.grade), c.stars) << "grade " << c.grade;
  }
}

// A data folder of its own, so that the records in settings.json can be set before a start and
// read after it.
class Records : public testing::Test {
 protected:
  GameHarness::Setup In() const {
    GameHarness::Setup setup;
    setup.dataDir = dir;
    return setup;
  }
  void WriteRecords(const std::string& records) const {
    std::ofstream(dir / "settings.json", std::ios::binary)
        << R"({"cakeSymbols": false, "haptics": true, "records": )" << records << "}";
  }
  engine::Json ReadRecords() const {
    return engine::LoadJsonFile((dir / "settings.json").string())["records"];
  }
  const support::ScratchFolder folder{"frostingline-records"};
  const fs::path& dir = folder.path();
};

// Plays a run of either mode to its level-done screen, winning `won` points on top of the total
// it started from. The goal is met with no cream left, so the bonus adds nothing.
void WinRun(GameHarness& h, bool challenge, int won) {
  GameManager& gm = h.gm();
  gm.progress().showTutorial = false;
  gm.IniciarPartida(challenge, 0);
  while (!h.game.controlador->comenzar) h.Tick();
  support::ChangeRun(gm, [&](RunNumbers& n) { n.score += won; });
  h.game.dispensador->currentCreamAmount = 0;
  support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = 0; });
  gm.OnDropDisable();
  h.Advance(5);
}

struct BestCase {
  const char* name;
  const char* records;  // settings.json's records at the start; empty: no settings file yet
  bool challenge;
  int won;
  int best;  // the best the screen shows
  bool newBest;
  int levelRecord, challengeRecord;  // in the file after the run
};

class NewBest : public Records, public testing::WithParamInterface<BestCase> {};

// The run starts from a saved total, as every run but a first one does: the score shows the total
// the run ended with, the run's own points (what it added) stand beside the best run.
TEST_P(NewBest, IsAnnouncedOnlyWhenTheRunWinsMoreThanTheBestRunOfItsMode) {
  const BestCase& c = GetParam();
  if (*c.records) WriteRecords(c.records);
  GameHarness h(In());
  constexpr int kTotal = 1000;
  support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.score = kTotal; });
  h.gm().SalvarDatos();
  WinRun(h, c.challenge, c.won);

  ASSERT_TRUE(h.Visible(h.ui().levelDone.screen));
  const ResultPanel& result = *h.ui().levelDone.result;
  EXPECT_EQ(h.ui().levelDone.score->text, std::to_string(kTotal + c.won));
  EXPECT_EQ(result.run->text, std::to_string(c.won));
  EXPECT_EQ(result.best->text, std::to_string(c.best));
  EXPECT_EQ(h.Visible(result.newBest), c.newBest);
  EXPECT_EQ(h.gm().GetPuntosTotales(), kTotal + c.won);
  EXPECT_EQ(ReadRecords(), (engine::Json{{"bestLevelRun", c.levelRecord},
                                         {"bestChallengeRun", c.challengeRecord}}));
}

constexpr const char* kLevel500 = R"({"bestLevelRun": 500, "bestChallengeRun": 0})";

INSTANTIATE_TEST_SUITE_P(
    Runs, NewBest,
    testing::Values(
        BestCase{"first_run", "", false, 120, 120, true, 120, 0},
        BestCase{"no_points", "", false, 0, 0, false, 0, 0},
        BestCase{"equal", kLevel500, false, 500, 500, false, 500, 0},
        BestCase{"better", kLevel500, false, 650, 650, true, 650, 0},
        BestCase{"worse", kLevel500, false, 480, 500, false, 500, 0},
        BestCase{"challenge_apart_from_level", kLevel500, true, 300, 300, true, 500, 300},
        BestCase{"level_apart_from_challenge", R"({"bestLevelRun": 100, "bestChallengeRun": 900})",
                 false, 200, 200, true, 200, 900},
        BestCase{"challenge_worse", R"({"bestLevelRun": 0, "bestChallengeRun": 400})", true, 350,
                 400, false, 0, 400},
        BestCase{"damaged_record", R"({"bestLevelRun": "lots", "bestChallengeRun": 40})", false, 30,
                 30, true, 30, 40}),
    support::ParamName{});

TEST_F(Records, TheBestRunIsKeptForTheNextStart) {
  {
    GameHarness h(In());
    WinRun(h, false, 200);
    ASSERT_TRUE(h.Visible(h.ui().levelDone.result->newBest));
  }
  GameHarness again(In());
  WinRun(again, false, 150);
  const ResultPanel& result = *again.ui().levelDone.result;
  EXPECT_EQ(again.ui().levelDone.score->text, "350");
  EXPECT_EQ(result.run->text, "150");
  EXPECT_EQ(result.best->text, "200");
  EXPECT_FALSE(again.Visible(result.newBest));
  EXPECT_EQ(again.gm().GetPuntosTotales(), 350);
}

TEST(ResultMoments, TheGradeShowsAsEarnedAndMissedStars) {
  GameHarness h;
  h.StartPlaying();
  GameManager& gm = h.gm();
  Dispensador& d = *h.game.dispensador;
  d.shots = d.cakesAmount + 2;  // grade 1
  support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = 0; });
  gm.OnDropDisable();
  h.Advance(8);
  const ResultPanel& result = *h.ui().levelDone.result;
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
    support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = 2; });
    if (c.outOfCream) {
      gm.SetCreamAmount(0);
      gm.OnDropDisable();
    } else {
      support::ChangeRun(gm, [&](RunNumbers& n) { n.timeLeft = 0.1f; });
    }
    h.Advance(1.5f);
    ASSERT_TRUE(h.Visible(h.ui().gameOver.screen)) << c.name;
    EXPECT_EQ(h.ui().gameOver.reason->text, c.said) << c.name;
  }
}

// Game over names the number under its caption: the stage to play next, or the challenge lost.
TEST(ResultMoments, ALostRunCaptionsTheNextStageOrTheChallenge) {
  struct Case {
    const char* language;
    bool challenge;
    const char* caption;
    const char* number;
  };
  for (const Case& c :
       {Case{"English", false, "Next stage", "3"}, Case{"English", true, "Challenge", "1"},
        Case{"Spanish", false, "Próximo nivel", "3"}, Case{"Spanish", true, "Reto", "1"}}) {
    SCOPED_TRACE(std::string(c.language) + (c.challenge ? " challenge" : " stage"));
    GameHarness h({.seed = 1, .language = c.language, .remoteConfig = "", .dataDir = {}});
    GameManager& gm = h.gm();
    gm.progress().showTutorial = false;
    gm.IniciarPartida(c.challenge, 0);
    while (!h.game.controlador->comenzar) h.Tick();
    gm.progress().lastLevel = 3;  // as if stages 0 to 2 were won
    support::ChangeRun(gm, [](RunNumbers& n) {
      n.goalLeft = 2;
      n.timeLeft = 0.1f;
    });
    h.Advance(1.5f);
    ASSERT_TRUE(h.Visible(h.ui().gameOver.screen));
    EXPECT_EQ(h.ui().gameOver.stageCaption->text, c.caption);
    EXPECT_EQ(h.ui().gameOver.stage->text, c.number);
  }
}

}  // namespace
