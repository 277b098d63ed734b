// Runs recorded in a headless session and played again: an honest record replays to the same
// result, whatever commands it holds, in a fresh scene and in one that has replayed others; a
// doctored record is refused with its reason, and the refusal leaves the replay as it was.
#include "app/run_replay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/autoplay.h"
#include "app/belt_aim.h"
#include "game/run_recorder.h"
#include "playfield/controlador.h"
#include "services/json_remote_config.h"
#include "support/game_harness.h"

namespace {

// A harness whose runs are recorded.
struct RecordedSession {
  explicit RecordedSession(std::uint64_t seed = 1) : h(SetupWith(seed)) {
    h.gm().RecordRunsWith(&recorder);
  }
  static GameHarness::Setup SetupWith(std::uint64_t seed) {
    GameHarness::Setup setup;
    setup.seed = seed;
    return setup;
  }
  std::vector<RunRecord> records;
  RunRecorder recorder{[this](const RunRecord& r) { records.push_back(r); }};
  GameHarness h;
};

// Ten minutes of the built-in player: level runs won and lost, one after another.
const std::vector<RunRecord>& AutoplayRecords() {
  static const std::vector<RunRecord> records = [] {
    RecordedSession s(5);
    Autoplay player(s.h.game, s.h.data, 11, 0.3f);
    for (int frame = 0; frame < 36000; ++frame) {
      player.BeforeFrame(s.h.scene);
      s.h.Tick();
    }
    return s.records;
  }();
  return records;
}

const RunRecord& FirstWith(const char* result) {
  for (const RunRecord& r : AutoplayRecords())
    if (r.result.result == result) return r;
  throw std::runtime_error(std::string("no run ended in ") + result);
}

struct Replayer {
  DesignerData data = DesignerData::Load(FROSTING_ASSETS_DIR);
  engine::TextResources resources{FROSTING_ASSETS_DIR};
  RunReplay replay{data, resources};
};

TEST(RunReplay, AutoplayedRunsReplayToTheirResultsInOneSceneAndInFreshOnes) {
  const std::vector<RunRecord>& records = AutoplayRecords();
  bool won = false, lost = false;
  for (const RunRecord& r : records) {
    won |= r.result.result == "level_done";
    lost |= r.result.result == "game_over";
  }
  ASSERT_TRUE(won && lost) << records.size() << " runs";
  Replayer shared;
  for (const RunRecord& r : records) {
    SCOPED_TRACE(ToLine(r));
    RunReplay::Outcome outcome = shared.replay.Replay(r);
    EXPECT_TRUE(outcome.matches) << outcome.reason;
  }
  Replayer fresh;
  RunReplay::Outcome last = fresh.replay.Replay(records.back());
  EXPECT_TRUE(last.matches) << last.reason;
}

// A level run the game played right after another, with the belt turned the other way: its cakes
// had ridden before, the fresh scene's had not, and it must still replay.
TEST(RunReplay, ARunPlayedAfterAnotherInTheSameSceneReplaysInAFreshOne) {
  const std::string line =
      R"({"commands": [], "direction": -1, "experience": 34.0, "format": 1, "level": 2, "mode": "level", "player_level": 0, "result": {"cream_left": 7, "frames": 1276, "grade": 1, "points": 170, "result": "level_done"}, "rules": 1, "seed": "b16832355c743571", "stage": 2, "taps": [425, 500, 598, 685, 769, 858, 966], "ticket": "MOkp8da0pHiknR3A9YZAl1dxyi9Mw1WYoE-Uyf2Ghrc", "total": 190, "tuning": {"remoteColliderSize": 0.7900000214576721, "remoteFakeProbMax": 100, "remoteSpecialProbMax": 101, "remoteSpeed": 0.0, "showNext": true}, "tutorial": false})";
  std::string error;
  std::optional<RunRecord> r = RunRecordFromLine(line, error);
  ASSERT_TRUE(r) << error;
  Replayer fresh;
  RunReplay::Outcome outcome = fresh.replay.Replay(*r);
  EXPECT_TRUE(outcome.matches) << outcome.reason;
}

// A remote tuning answer far from the designer's values.
struct TuningAnswer : JsonRemoteConfig {
  TuningAnswer() {
    SetValues({{"remoteSpeed", 2.5},
               {"remoteColliderSize", 0.3},
               {"remoteFakeProbMax", 20},
               {"remoteSpecialProbMax", 20},
               {"showNext", true}},
              "the test");
  }
};

// Remote tuning that answers while a run is going, with values far from the designer's: the run
// plays on by the tuning it started with, its record's, and the next run takes the answer.
TEST(RunReplay, ATuningAnswerInTheMiddleOfARunWaitsForTheNextRun) {
  TuningAnswer answer;
  RecordedSession s(3);
  GameManager& gm = s.h.gm();
  Autoplay player(s.h.game, s.h.data, 11, 0.3f);
  bool answered = false;
  for (int frame = 0; s.records.size() < 2 && frame < 60 * 600; ++frame) {
    if (!answered && s.recorder.recording() && s.h.game.controlador->comenzar) {
      const RunTuning inForce = s.recorder.current()->tuning;
      gm.RemoteSettingsUpdated(answer);
      answered = true;
      EXPECT_FLOAT_EQ(gm.remoteSpeed, inForce.remoteSpeed);
      EXPECT_EQ(gm.remoteFakeProbMax, inForce.remoteFakeProbMax);
    }
    player.BeforeFrame(s.h.scene);
    s.h.Tick();
  }
  ASSERT_EQ(s.records.size(), 2u);
  EXPECT_EQ(s.records[1].tuning, (RunTuning{2.5f, 0.3f, 20, 20, true}));
  for (const RunRecord& r : s.records) {
    SCOPED_TRACE(ToLine(r));
    Replayer fresh;
    RunReplay::Outcome outcome = fresh.replay.Replay(r);
    EXPECT_TRUE(outcome.matches) << outcome.reason;
  }
}

// The tutorial closed by its button, a pause and a resume by the buttons, a lost focus between
// frames, two presses of the back button, and taps throughout.
TEST(RunReplay, ARunWithEveryKindOfCommandReplays) {
  RecordedSession s(9);
  GameHarness& h = s.h;
  h.gm().progress().showTutorial = true;
  h.Click(h.ui().mainMenu.play);
  h.Tick(20);
  h.Click(h.ui().tutorial.close);
  h.Tick(70);
  h.Click(h.ui().hud.pause);  // in the count-down, which starts again
  h.Tick(30);
  h.Click(h.ui().options.resume);
  while (!h.game.controlador->comenzar) h.Tick();
  const engine::Vec2 tap = PlayFieldTap(h.scene.application().screenSize);
  for (int frame = 0; s.records.empty() && frame < 60 * 200; ++frame) {
    if (frame % 50 == 0) h.scene.input().QueuePointerDown(tap);
    if (frame == 100) h.scene.application().focusLost.Raise();
    if (frame == 160) h.Click(h.ui().options.resume);
    if (frame == 250 || frame == 280) h.PressCancel();
    h.Tick();
  }
  ASSERT_EQ(s.records.size(), 1u);
  const RunRecord& r = s.records.front();
  EXPECT_TRUE(r.tutorial);
  EXPECT_GE(r.commands.size(), 6u) << ToLine(r);
  Replayer replayer;
  RunReplay::Outcome outcome = replayer.replay.Replay(r);
  EXPECT_TRUE(outcome.matches) << outcome.reason << "\n" << ToLine(r);
}

// The screens a paused run opens (the more-games page from the pause) still belong to the run:
// an answer that comes in there waits for the next run too.
TEST(RunReplay, ATuningAnswerOnAScreenOpenedFromThePauseWaitsForTheNextRun) {
  TuningAnswer answer;
  RecordedSession s(3);
  GameHarness& h = s.h;
  GameManager& gm = h.gm();
  h.StartPlaying();
  while (!h.game.controlador->comenzar) h.Tick();
  const RunTuning inForce = s.recorder.current()->tuning;
  h.Click(h.ui().hud.pause);
  h.Click(h.ui().options.moreGames);
  ASSERT_EQ(gm.estadoJuego, GameManager::estado::MOREGAMES);
  gm.RemoteSettingsUpdated(answer);
  EXPECT_FLOAT_EQ(gm.remoteSpeed, inForce.remoteSpeed);
  EXPECT_FLOAT_EQ(gm.remoteColliderSize, inForce.remoteColliderSize);
  EXPECT_EQ(gm.remoteFakeProbMax, inForce.remoteFakeProbMax);
  gm.IniciarPartida(false, 0);
  EXPECT_FLOAT_EQ(gm.remoteSpeed, 2.5f);
  EXPECT_EQ(gm.remoteFakeProbMax, 20);
}

TEST(RunReplay, DoctoredRecordsAreRefusedWithTheirReasonAndChangeNothing) {
  const RunRecord& won = FirstWith("level_done");
  struct Case {
    const char* what;
    std::function<void(RunRecord&)> doctor;
    const char* reason;  // empty: any reason will do, as long as it is refused
  };
  const Case cases[] = {
      {"a tap moved before the controls open", [](RunRecord& r) { r.taps.front() = 1; },
       "was not taken"},
      {"a tap added after the end", [](RunRecord& r) { r.taps.push_back(r.result.frames + 5); },
       "a tap or command after the run's end"},
      {"a tap taken away", [](RunRecord& r) { r.taps.erase(r.taps.begin() + 1); }, ""},
      {"points raised", [](RunRecord& r) { r.result.points += 50; }, "points, not"},
      {"cream left raised", [](RunRecord& r) { r.result.creamLeft += 3; }, ""},
      {"a lost run claimed as won",
       [](RunRecord& r) {
         r.result.result = "game_over";
         r.result.grade = -1;
       },
       "the run ended in level_done, not game_over"},
      {"an end claimed early", [](RunRecord& r) { r.result.frames -= 30; }, ""},
      {"another seed", [](RunRecord& r) { r.seed ^= 0x9e3779b97f4a7c15ULL; }, ""},
      {"faster cakes", [](RunRecord& r) { r.tuning.remoteSpeed += 0.4f; }, ""},
      {"tuning out of range", [](RunRecord& r) { r.tuning.remoteSpecialProbMax = 1 << 30; },
       "tuning out of range"},
      {"another rules version", [](RunRecord& r) { r.rules = kRulesVersion + 1; },
       "unknown rules version"},
      {"another stage", [](RunRecord& r) { r.stage = r.level = r.level + 6; }, ""},
      {"no such challenge",
       [](RunRecord& r) {
         r.challenge = true;
         r.stage = 999;
       },
       "no such challenge"},
  };
  Replayer replayer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunRecord doctored = won;
    c.doctor(doctored);
    std::string reason;
    std::optional<RunRecord> read = RunRecordFromLine(ToLine(doctored), reason);
    if (read) {
      RunReplay::Outcome outcome = replayer.replay.Replay(*read);
      EXPECT_FALSE(outcome.matches);
      reason = outcome.reason;
    }
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    RunReplay::Outcome honest = replayer.replay.Replay(won);
    EXPECT_TRUE(honest.matches) << "after the refusal: " << honest.reason;
  }
}

// The records in tests/assets/records/ were made by the desktop build and the browser build
// (tools/record_fixtures.sh); every build replays every one of them to the same points.
TEST(RunReplay, TheSharedFixturesReplayInThisBuild) {
  Replayer replayer;
  int replayed = 0;
  for (const char* name : {"desktop.jsonl", "browser.jsonl"}) {
    std::ifstream in(std::string(FROSTING_TEST_RECORDS_DIR) + "/" + name);
    ASSERT_TRUE(in) << name;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      SCOPED_TRACE(std::string(name) + ":" + std::to_string(number));
      std::string error;
      std::optional<RunRecord> r = RunRecordFromLine(line, error);
      ASSERT_TRUE(r) << error;
      RunReplay::Outcome outcome = replayer.replay.Replay(*r);
      EXPECT_TRUE(outcome.matches) << outcome.reason;
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

// Not a test: tools/record_fixtures.sh runs it in the browser build to write that build's share
// of the shared fixtures.
TEST(RunReplay, DISABLED_WriteTheBrowserFixtures) {
  std::ofstream file(std::string(FROSTING_TEST_RECORDS_DIR) + "/browser.jsonl", std::ios::trunc);
  for (const RunRecord& r : AutoplayRecords()) file << ToLine(r) << '\n';
  EXPECT_TRUE(file.flush());
}

}  // namespace
