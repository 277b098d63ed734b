// Setting a run up in both modes, the belt direction, the count-down, next level, remote tuning
// and the special-cake draw.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/log.h"

#include "playfield/cake_collector.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"
#include "presentation/score_counter.h"
#include "presentation/time_counter_ui.h"
#include "services/file_remote_config.h"
#include "support/game_harness.h"
#include "support/run_numbers.h"

using estado = GameManager::estado;

TEST(RunSetup, LevelModeReadsTheCurvesAtTheSavedLevel) {
  GameHarness h;
  GameManager& gm = h.gm();
  gm.progress().showTutorial = false;
  gm.remoteSpeed = 0.5f;
  gm.progress().puntosTotales = 1234;  // as if saved; run setup reloads it from the stored form
  gm.progress().lastLevel = 25;
  gm.SalvarDatos();
  int reclaims = h.scene.application().reclaimRequests();

  gm.IniciarPartida(false, 0);

  EXPECT_EQ(gm.level, 25);
  EXPECT_EQ(gm.estadoJuego, estado::ARCADE);
  EXPECT_FLOAT_EQ(gm.rules.TimeLeft(), h.data.curvaTiempo.Evaluate(25));
  EXPECT_EQ(gm.rules.GoalLeft(),
            static_cast<int>(std::trunc(h.data.cakesAmountCurve.Evaluate(25))));
  EXPECT_FLOAT_EQ(gm.cakeSpeed, h.data.curva.Evaluate(2.5f) + 0.5f);  // a tenth of the level
  EXPECT_EQ(gm.rules.Score(), 1234);
  EXPECT_EQ(h.ui().hud.scoreCounter->scoreText->text, "1234");
  EXPECT_EQ(h.ui().hud.runNumber->text, "25");
  EXPECT_EQ(h.scene.application().reclaimRequests(), reclaims + 1);
  EXPECT_TRUE(h.Visible(h.ui().hud.stagePanel));
  EXPECT_FALSE(h.Visible(h.ui().hud.challengePanel));
  EXPECT_TRUE(h.Visible(h.ui().hud.screen));

  nlohmann::json start = h.TraceLines().back();
  EXPECT_EQ(start["event"], "run_start");
  EXPECT_EQ(start["mode"], "level");
  EXPECT_EQ(start["level"], 25);
  EXPECT_EQ(start["goal"], gm.rules.GoalLeft());
  EXPECT_EQ(start["direction"], 1);
}

TEST(RunSetup, GoalIsTheWholePartOfTheCurve) {
  GameHarness h;
  h.gm().progress().showTutorial = false;
  h.game.dispensador->cakesAmountCurve = engine::Curve({{0, 7.9f}});
  h.gm().IniciarPartida(false, 0);
  EXPECT_EQ(h.gm().rules.GoalLeft(), 7);
}

TEST(RunSetup, ChallengeModeTakesTheRecordWithoutTheRemoteOffset) {
  GameHarness h;
  GameManager& gm = h.gm();
  gm.progress().showTutorial = false;
  gm.remoteSpeed = 0.5f;
  const Reto& reto = h.data.retos.listaDeRetos.at(2);

  gm.IniciarPartida(true, 2);

  EXPECT_EQ(gm.retoActual, &reto);
  EXPECT_FLOAT_EQ(gm.rules.TimeLeft(), reto.goalTime);
  EXPECT_EQ(gm.rules.GoalLeft(), reto.goalCount);
  EXPECT_FLOAT_EQ(gm.cakeSpeed, reto.cakeSpeed);
  EXPECT_EQ(h.ui().hud.runNumber->text, "3");
  EXPECT_EQ(h.game.dispensador->interior.color,
            h.data.colors.GetColorScheme(reto.cakeColor).ColorCopas);
  EXPECT_TRUE(h.Visible(h.ui().hud.challengePanel));
  EXPECT_FALSE(h.Visible(h.ui().hud.stagePanel));
  EXPECT_EQ(h.TraceLines().back()["mode"], "challenge");
}

// One call of Direccion: the level, the direction held before it and the one expected after it.
// Odd levels give 1, even ones -1, and level 0 keeps what was there.
struct DirectionCase {
  int level;
  float before;
  float after;
};

class LevelDirection : public testing::TestWithParam<DirectionCase> {};

TEST_P(LevelDirection, AlternatesByLevelAndMovesBothBeltEnds) {
  GameHarness h;
  GameManager& gm = h.gm();
  gm.direccion = GetParam().before;
  gm.level = GetParam().level;
  float poolX = h.game.cakePull->transform().position().x;
  gm.Direccion();
  EXPECT_EQ(gm.direccion, GetParam().after);
  if (GetParam().level == 0) {
    EXPECT_EQ(h.game.cakePull->transform().position().x, poolX);  // the belt stays as it is
  } else {
    EXPECT_FLOAT_EQ(h.game.cakePull->transform().position().x, GetParam().after * -4.7f);
    EXPECT_FLOAT_EQ(h.game.cakeCollector->transform().position().x, GetParam().after * 4.434f);
  }
}

// From level 1 up, each case begins with the opposite of the expected direction, so leaving the
// value untouched fails. Level 0 is tried from both directions, since there the old value must
// stay.
INSTANTIATE_TEST_SUITE_P(Levels, LevelDirection,
                         testing::Values(DirectionCase{0, 1, 1}, DirectionCase{0, -1, -1},
                                         DirectionCase{1, -1, 1}, DirectionCase{2, 1, -1},
                                         DirectionCase{3, -1, 1}, DirectionCase{30, 1, -1}));

TEST(Direction, ARestartedLevelKeepsItAndAChallengeDrawsBothWays) {
  GameHarness h;
  GameManager& gm = h.gm();
  gm.progress().showTutorial = false;
  gm.progress().lastLevel = 2;
  gm.SalvarDatos();
  gm.IniciarPartida(false, 0);
  gm.Reiniciar();
  EXPECT_EQ(gm.direccion, -1);

  bool seen[2] = {false, false};
  for (int i = 0; i < 40; ++i) {
    gm.IniciarPartida(true, 0);
    seen[gm.direccion > 0] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(CountDown, ShowsThreeTwoOneGoThenAcceptsTapsAtFourSeconds) {
  GameHarness h;
  h.gm().progress().showTutorial = false;
  h.Click(h.ui().mainMenu.play);
  engine::RichTextLabel* label = h.ui().hud.countDown;
  std::int64_t start = h.scene.time().frameCount;
  EXPECT_TRUE(label->enabled);
  EXPECT_EQ(label->text, "3");
  h.Advance(1);
  EXPECT_EQ(label->text, "2");
  h.Advance(1);
  EXPECT_EQ(label->text, "1");
  EXPECT_FALSE(h.game.dispensador->comenzar);
  h.Advance(1);
  EXPECT_EQ(label->text, "Go!");
  EXPECT_TRUE(h.game.dispensador->comenzar);  // cakes start a second before the taps
  EXPECT_FALSE(h.game.controlador->comenzar);
  h.Tick(59);
  EXPECT_FALSE(h.game.controlador->comenzar);
  h.Tick();
  EXPECT_TRUE(h.game.controlador->comenzar);
  EXPECT_FALSE(label->enabled);
  EXPECT_EQ(h.scene.time().frameCount - start, 240);
}

TEST(CountDown, WaitsForTheTutorialToBeClosed) {
  GameHarness h;
  ASSERT_TRUE(h.gm().progress().showTutorial);  // a new player
  h.Click(h.ui().mainMenu.play);
  EXPECT_TRUE(h.Visible(h.ui().tutorial.window));
  h.Advance(10);
  EXPECT_FALSE(h.ui().hud.countDown->enabled);
  EXPECT_FALSE(h.game.controlador->comenzar);

  h.Advance(0.5f);  // let the window slide in before pressing its button
  h.Click(h.ui().tutorial.close);
  EXPECT_FALSE(h.gm().progress().showTutorial);
  h.Advance(3.95f);
  EXPECT_FALSE(h.game.controlador->comenzar);
  h.Advance(0.1f);
  EXPECT_TRUE(h.game.controlador->comenzar);
}

TEST(NextLevel, SavesFirstThenPlaysTheLevelAfterTheOneCompleted) {
  GameHarness h;
  GameManager& gm = h.gm();
  gm.progress().showTutorial = false;
  gm.IniciarPartida(false, 0);
  support::ChangeRun(
      gm, [&](RunNumbers& n) { n.score = gm.progress().puntosTotales + 500; });  // the run scored
  gm.progress().lastLevel = gm.level + 1;  // as the level-done end leaves it
  int played = gm.level;

  gm.NextLevel();

  EXPECT_EQ(gm.progress().puntosTotales, 500);
  EXPECT_EQ(gm.level, played + 1);
  EXPECT_EQ(gm.rules.Score(), 500);  // the new run starts from the saved total
}

TEST(RemoteTuning, FileSignalsOnceWithDefaultsForMissingKeys) {
  GameHarness h({.seed = 1,
                 .language = "English",
                 .remoteConfig = R"({"remoteSpeed": 0.75, "remoteFakeProbMax": 40})",
                 .dataDir = {}});
  GameManager& gm = h.gm();
  EXPECT_FALSE(gm.showNext);  // the designer values hold until the first update
  h.Tick();
  EXPECT_FLOAT_EQ(gm.remoteSpeed, 0.75f);
  EXPECT_EQ(gm.remoteFakeProbMax, 40);
  EXPECT_FLOAT_EQ(gm.remoteColliderSize, 0.79f);
  EXPECT_EQ(gm.remoteSpecialProbMax, 101);
  EXPECT_TRUE(gm.showNext);

  gm.remoteSpeed = 0;
  h.Tick(10);
  EXPECT_FLOAT_EQ(gm.remoteSpeed, 0);  // one update only
}

// A retuned game.json holds against a remote answer that lacks a key: the key keeps the
// designer's value, not one written into the code.
TEST(RemoteTuning, AKeyTheAnswerLacksKeepsTheDesignersValue) {
  const RunTuning retuned{.remoteSpeed = 0.5f,
                          .remoteColliderSize = 1.1f,
                          .remoteFakeProbMax = 250,
                          .remoteSpecialProbMax = 400,
                          .showNext = false};
  GameHarness h(
      {.seed = 1, .language = "English", .remoteConfig = R"({"remoteSpeed": 0.75})", .dataDir = {}},
      {"", 5000}, [&retuned](DesignerData& d) { d.remote = retuned; });
  GameManager& gm = h.gm();
  EXPECT_EQ(gm.Tuning().remoteDefaults, retuned);
  h.Tick();  // the file is read
  // Other values in force when the answer comes again: the keys it lacks still go back to the
  // designer's.
  gm.remoteColliderSize = 0.6f;
  gm.remoteFakeProbMax = 40;
  gm.remoteSpecialProbMax = 200;
  gm.showNext = true;
  gm.RemoteSettingsUpdated(*h.game.remoteConfig);
  EXPECT_FLOAT_EQ(gm.remoteSpeed, 0.75f);
  EXPECT_FLOAT_EQ(gm.remoteColliderSize, 1.1f);
  EXPECT_EQ(gm.remoteFakeProbMax, 250);
  EXPECT_EQ(gm.remoteSpecialProbMax, 400);
  EXPECT_FALSE(gm.showNext);
}

// The preview box shows in a run only while the preview follows the cakes.
TEST(RemoteTuning, TheNextCakeBoxShowsOnlyWhileShowNextIsOn) {
  struct Case {
    const char* file;
    bool shown;
  };
  for (const Case& c :
       {Case{"", false}, Case{R"({"showNext": false})", false}, Case{R"({"showNext": true})", true},
        Case{R"({"remoteSpeed": 0})", true}, Case{R"({"showNext": 0})", true}}) {
    SCOPED_TRACE(c.file);
    GameHarness h({.seed = 1, .language = "English", .remoteConfig = c.file, .dataDir = {}});
    h.Tick();  // the answer comes in on the menu, before the player presses play
    h.StartPlaying();
    EXPECT_EQ(h.Visible(h.ui().hud.nextCakePanel), c.shown);
  }
}

// Besides the empty setting, one text is cut off in the middle and one is valid JSON but an array,
// not an object. An update would set showNext to its default, true, so its staying false shows
// that no update came at all.
TEST(RemoteTuning, NoFileOrABrokenOneKeepsTheDesignerValues) {
  for (const char* file : {"", "{\"remoteSpeed\": ", "[1, 2]"}) {
    GameHarness h({.seed = 1, .language = "English", .remoteConfig = file, .dataDir = {}});
    h.gm().remoteSpeed = 0.25f;
    h.Tick(3);
    EXPECT_FLOAT_EQ(h.gm().remoteSpeed, 0.25f) << file;
    EXPECT_FALSE(h.gm().showNext) << file;
  }
}

// Collects the remote tuning's log lines while it lives.
class RemoteLog {
 public:
  // While this object lives it replaces the current sink, and lines without the prefix are dropped
  // rather than passed on. Each match is stored as a string of its own, as a string_view does not
  // own its text.
  RemoteLog() {
    previous_ = engine::SetLogSink([this](std::string_view line) {
      if (line.starts_with("[remote-config]")) lines.emplace_back(line);
    });
  }
  // The installed sink holds a pointer to this object, so the earlier one must be put back before
  // the object is gone.
  ~RemoteLog() { engine::SetLogSink(previous_); }
  std::vector<std::string> lines;

 private:
  engine::LogSink previous_;
};

// The expected state after an update. An empty {} in a case table therefore means that each of the
// four keys fell back to its default.
struct RemoteValues {
  float speed = 0;
  float colliderSize = 0.79f;  // the defaults of the keys
  int fakeProbMax = 100;
  int specialProbMax = 101;
};

void ExpectValues(const GameManager& gm, const RemoteValues& expected) {
  EXPECT_FLOAT_EQ(gm.remoteSpeed, expected.speed);
  EXPECT_FLOAT_EQ(gm.remoteColliderSize, expected.colliderSize);
  EXPECT_EQ(gm.remoteFakeProbMax, expected.fakeProbMax);
  EXPECT_EQ(gm.remoteSpecialProbMax, expected.specialProbMax);
}

// Designer values unlike the defaults, so that a refused value is seen to bring the default back.
void SetDesignerValues(GameManager& gm) {
  gm.remoteSpeed = 0.25f;
  gm.remoteColliderSize = 0.5f;
  gm.remoteFakeProbMax = 300;
  gm.remoteSpecialProbMax = 300;
}

TEST(RemoteTuning, HostileFileValuesAreIgnoredWithOneLineAndSaneOnesTaken) {
  struct Case {
    const char* file;
    RemoteValues expected;
    bool refused;
  };
  const Case cases[] = {
      {R"({"remoteSpeed": 1e300})", {}, true},
      {R"({"remoteSpeed": -1e300})", {}, true},
      {R"({"remoteSpeed": 1e30})", {}, true},  // a float, but no belt speed
      {R"({"remoteSpeed": -5})", {}, true},    // the belt would run backwards
      {R"({"remoteSpeed": "0.5"})", {}, true},
      {R"({"remoteSpeed": null})", {}, true},
      {R"({"remoteSpeed": [0.5]})", {}, true},
      {R"({"remoteColliderSize": 0})", {}, true},
      {R"({"remoteColliderSize": -0.79})", {}, true},
      {R"({"remoteColliderSize": 1e9})", {}, true},
      {R"({"remoteColliderSize": false})", {}, true},
      {R"({"remoteFakeProbMax": -100})", {}, true},
      {R"({"remoteFakeProbMax": 0})", {}, true},
      {R"({"remoteFakeProbMax": 4294967336})", {}, true},  // 2^32 + 40: squeezed, it reads 40
      {R"({"remoteFakeProbMax": 9223372036854775807})", {}, true},
      {R"({"remoteSpecialProbMax": 18446744073709551615})", {}, true},
      {R"({"remoteSpecialProbMax": 2147483647})", {}, true},
      {R"({"remoteSpecialProbMax": 150.5})", {}, true},
      {R"({"remoteSpecialProbMax": {"value": 150}})", {}, true},
      {R"({"remoteSpeed": 0.5, "remoteColliderSize": 0.6, "remoteFakeProbMax": 40, "remoteSpecialProbMax": 200})",
       {0.5f, 0.6f, 40, 200},
       false},
      {R"({"remoteSpeed": -1, "remoteColliderSize": 1.6, "remoteFakeProbMax": 20, "remoteSpecialProbMax": 1000})",
       {-1, 1.6f, 20, 1000},
       false},                                                         // the ends of the ranges
      {R"({"remoteColliderSize": 0.2})", {0, 0.2f, 100, 101}, false},  // 0.2 as the float 0.2f
      {R"({"remoteColliderSize": 0.1999999})", {}, true},
      {R"({"remoteSpeed": 3, "remoteSpecialProbMax": 2e2})",
       {3, 0.79f, 100, 101},
       true},  // 2e2 is no integer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    GameHarness h({.seed = 1, .language = "English", .remoteConfig = c.file, .dataDir = {}});
    SetDesignerValues(h.gm());
    RemoteLog log;
    h.Tick();
    ExpectValues(h.gm(), c.expected);
    EXPECT_EQ(log.lines.size(), c.refused ? 1u : 0u);
  }
}

// The default of showNext is true, so reading 0 as false would show here. The wrong kind is
// refused with one line instead.
TEST(RemoteTuning, ABoolOfAnotherKindIsIgnored) {
  GameHarness h(
      {.seed = 1, .language = "English", .remoteConfig = R"({"showNext": 0})", .dataDir = {}});
  RemoteLog log;
  h.Tick();
  EXPECT_TRUE(h.gm().showNext);
  EXPECT_EQ(log.lines.size(), 1u);
}

// 1e400 exceeds the largest double, about 1.8e308, so parsing itself fails, unlike 1e300, which is
// read and then refused for its key alone. The designer values therefore stay, and the valid
// showNext next to it is not applied.
TEST(RemoteTuning, ANumberBeyondADoubleLeavesTheWholeFileUnread) {
  GameHarness h({.seed = 1,
                 .language = "English",
                 .remoteConfig = R"({"remoteSpeed": 1e400, "showNext": true})",
                 .dataDir = {}});
  SetDesignerValues(h.gm());
  RemoteLog log;
  h.Tick();
  ExpectValues(h.gm(), {0.25f, 0.5f, 300, 300});
  EXPECT_FALSE(h.gm().showNext);
  EXPECT_EQ(log.lines.size(), 1u);
}

// A service that hands the same number to every key of a kind, whatever it is.
class FixedRemoteConfig : public RemoteConfig {
 public:
  // The getters ignore both key and fallback, so no default can come from the service; any that
  // appears was put in by the game.
  FixedRemoteConfig(float f, int i) : f_(f), i_(i) {}
  float GetFloat(const std::string&, float) const override { return f_; }
  int GetInt(const std::string&, int) const override { return i_; }
  bool GetBool(const std::string&, bool) const override { return true; }

 private:
  float f_;
  int i_;
};

TEST(RemoteTuning, TheGameChecksWhatAnyServiceDelivers) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float f;
    int i;
    RemoteValues expected;
  };
  const Case cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<int>::min(), {}},
      {kInf, std::numeric_limits<int>::max(), {}},
      {-kInf, -1, {}},
      {std::numeric_limits<float>::max(), 19, {}},
      {0.6f, 150, {0.6f, 0.6f, 150, 150}},
  };
  GameHarness h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    FixedRemoteConfig service(c.f, c.i);
    h.gm().RemoteSettingsUpdated(service);
    ExpectValues(h.gm(), c.expected);
  }
}

// The draw r is a whole number from 0 to bound - 1 and hits when r is at most the threshold with
// its fraction cut off. The share is the number of hitting values over the bound.
struct SpecialCase {
  float threshold;
  int bound;
  double expectedShare;
};

class SpecialDraw : public testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialDraw, HitsWhenTheDrawIsAtMostTheThreshold) {
  GameHarness h(GameHarness::SpecialCakeThreshold(GetParam().threshold));
  GameManager& gm = h.gm();
  gm.remoteSpecialProbMax = GetParam().bound;
  constexpr int kDraws = 20000;
  int hits = 0;
  for (int i = 0; i < kDraws; ++i) hits += gm.ProbabilidadEspecial();
  EXPECT_NEAR(static_cast<double>(hits) / kDraws, GetParam().expectedShare, 0.01);
}

// In the last case r runs from 0 to 9 and the values 0 to 5 hit, 6 of 10, because a draw equal to
// the threshold counts.
INSTANTIATE_TEST_SUITE_P(Bounds, SpecialDraw,
                         testing::Values(SpecialCase{100, 101, 1.0},      // t >= 100: every cake
                                         SpecialCase{-1, 101, 0.0},       // negative: none
                                         SpecialCase{0, 101, 1.0 / 101},  // only r = 0
                                         SpecialCase{49.9f, 101, 50.0 / 101},  // truncated to 49
                                         SpecialCase{0, 0, 1.0},  // empty range draws 0
                                         SpecialCase{5, 10, 0.6}));
