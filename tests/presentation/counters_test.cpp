// The HUD counters' number formats, the points label, the praise message and the time blink.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/dispenser_presenter.h"
#include "cosmetics/theme_manager.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "game/game_manager.h"
#include "playfield/dispensador.h"
#include "presentation/goal_counter.h"
#include "presentation/points.h"
#include "presentation/score_counter.h"
#include "presentation/texto_level_done.h"
#include "presentation/time_counter_ui.h"
#include "support/game_harness.h"
#include "support/run_numbers.h"

namespace {

using engine::Color;

// The three counters on labels of their own, with a theme to read the time's colour from.
struct Counters {
  Counters() {
    engine::GameObject& hud = scene.CreateObject("hud");
    time = &hud.AddComponent<TimeCounterUI>();
    time->textoTiempo = &hud.AddComponent<engine::RichTextLabel>();
    time->themeColour = &themeColour;
    engine::GameObject& scoreObject = scene.CreateObject("score");
    score = &scoreObject.AddComponent<ScoreCounter>();
    score->scoreText = &scoreObject.AddComponent<engine::RichTextLabel>();
    engine::GameObject& display = scene.CreateObject("goal display");
    goal = &display.AddComponent<GoalCounter>();
    goal->texto = &display.AddComponent<engine::TextLabel>();
    // The blink runs on a behaviour of the caller's, as the game controller does.
    host = &scene.CreateObject("host").AddComponent<engine::Behaviour>();
    scene.Load();
  }

  // Tells the two phases of the blink apart. It works because kTheme differs from red.
  bool Red() const { return time->textoTiempo->color == Color::Red(); }

  static constexpr Color kTheme{0.2f, 0.4f, 0.6f, 1};
  engine::Scene scene;
  Color themeColour = kTheme;  // the current theme's button colour
  TimeCounterUI* time = nullptr;
  ScoreCounter* score = nullptr;
  GoalCounter* goal = nullptr;
  engine::Behaviour* host = nullptr;
};

// One number and the exact text expected for it. It is a template because time is a float while
// the score, the goal and the points are ints.
template <class Value>
struct FormatCase {
  Value value;
  const char* shown;
};

// Time, score and goal read alike: plain digits, no leading zeros; time rounds halves away from
// zero.
TEST(NumberFormats, TimeIsRoundedHalvesAwayFromZero) {
  Counters c;
  const std::vector<FormatCase<float>> cases{
      {59.6f, "60"}, {9.2f, "9"},  {0, "0"},     {0.5f, "1"},       {2.5f, "3"},
      {9.6f, "10"},  {0.49f, "0"}, {120, "120"}, {1000.4f, "1000"},
  };
  for (const auto& [value, shown] : cases) {
    c.time->ActualizarTiempo(value);
    EXPECT_EQ(c.time->textoTiempo->text, shown) << value;
  }
}

TEST(NumberFormats, ScoreAndGoalArePlainWithTheirSign) {
  Counters c;
  const std::vector<FormatCase<int>> cases{
      {7, "7"},
      {-10, "-10"},
      {0, "0"},
      {99999, "99999"},
      {100000, "100000"},
      {123456, "123456"},
      {-123456, "-123456"},
      {INT_MIN, "-2147483648"},
  };
  for (const auto& [value, shown] : cases) {
    c.score->ActualizarContador(value);
    EXPECT_EQ(c.score->scoreText->text, shown) << value;
    c.goal->ActualizarGoal(value);
    EXPECT_EQ(c.goal->texto->text, shown) << value;
  }
}

TEST(PointsLabel, HiddenUntilTheFirstEventThenPlainDecimalWithItsAnimation) {
  GameHarness h;
  Points& points = *h.ui().hud.points;
  h.Tick();
  EXPECT_FALSE(points.texto->enabled);
  EXPECT_FALSE(points.anim->playing());

  ASSERT_FALSE(points.penalty == points.reward);
  for (const auto& [value, shown] : std::vector<FormatCase<int>>{
           {-10, "-10"}, {35, "35"}, {0, "0"}, {1200, "1200"}, {-10, "-10"}}) {
    points.MostrarPuntos(value);
    EXPECT_EQ(points.texto->text, shown);
    EXPECT_TRUE(points.texto->enabled);
    EXPECT_TRUE(points.anim->playing()) << "the show animation starts on every event";
    EXPECT_EQ(points.texto->color, value < 0 ? points.penalty : points.reward)
        << "a penalty reads as a warning";
  }
}

TEST(PraiseMessage, MessageNumbersPickTheirLocalizedTexts) {
  GameHarness h;
  TextoLevelDone& praise = *h.game.dispenserView->praise;
  const std::vector<const char*> shown{"Perfect!", "Cool!", "Great!", "Yeah!", "Well done!"};
  for (int i = 0; i < 5; ++i) {
    praise.CambiarMensaje(i);
    EXPECT_EQ(praise.texto->text, shown[static_cast<std::size_t>(i)]) << i;
  }
}

// At 60 frames a second a quarter second is 15 frames: red 15, theme colour 15 + 1, red again.
constexpr int kHalfFrames = 15;
// One cycle is 31 frames: 0 to 14 are red, 15 to 30 show the theme colour, and frame 31 is red
// again.
constexpr int kPeriodFrames = 2 * kHalfFrames + 1;

TEST(TimeBlink, RedAQuarterSecondThenTheThemeColourAQuarterSecondAndAFrame) {
  Counters c;
  c.time->cambiar = true;
  c.host->StartRoutine(c.time->Parpadear());
  for (int frame = 0; frame <= 2 * kPeriodFrames; ++frame) {
    const bool redExpected = frame % kPeriodFrames < kHalfFrames;
    EXPECT_EQ(c.Red(), redExpected) << "frame " << frame;
    if (!redExpected) {
      EXPECT_EQ(c.time->textoTiempo->color, Counters::kTheme) << "frame " << frame;
    }
    engine::Tick(c.scene, GameHarness::kFrame);
  }
  EXPECT_TRUE(c.time->cambiar) << "the blink never ends by itself";
}

TEST(TimeBlink, ResetearEndsItAtItsNextStepWithoutAnotherRedFrame) {
  // Frames after the start at which the blink is reset: in the red wait, at the switch, in the
  // theme-colour wait, in the extra frame.
  for (int resetAt : {0, 1, kHalfFrames - 1, kHalfFrames, kHalfFrames + 5, 2 * kHalfFrames}) {
    SCOPED_TRACE("reset after frame " + std::to_string(resetAt));
    Counters c;
    c.time->cambiar = true;
    engine::RoutineHandle blink = c.host->StartRoutine(c.time->Parpadear());
    for (int frame = 0; frame < resetAt; ++frame) engine::Tick(c.scene, GameHarness::kFrame);
    c.time->Resetear();
    EXPECT_FALSE(c.time->cambiar);
    EXPECT_EQ(c.time->textoTiempo->color, Counters::kTheme);
    for (int frame = 0; frame < 2 * kPeriodFrames; ++frame) {
      engine::Tick(c.scene, GameHarness::kFrame);
      ASSERT_FALSE(c.Red()) << "frame " << frame << " after the reset";
    }
    EXPECT_FALSE(blink.IsRunning());
  }
}

TEST(TimeBlink, TheThemeColourIsReadAtEveryChange) {
  Counters c;
  c.time->cambiar = true;
  c.host->StartRoutine(c.time->Parpadear());
  const Color chosen{0.9f, 0.8f, 0.1f, 1};
  c.themeColour = chosen;  // a theme chosen while the time is red
  for (int frame = 0; frame < kHalfFrames; ++frame) engine::Tick(c.scene, GameHarness::kFrame);
  EXPECT_EQ(c.time->textoTiempo->color, chosen);

  const Color later{0.1f, 0.9f, 0.3f, 1};
  c.themeColour = later;
  c.time->Resetear();
  EXPECT_EQ(c.time->textoTiempo->color, later);
}

TEST(TimeBlink, TimeOutInTheRedPhaseShowsZeroInTheThemeColour) {
  GameHarness h;
  h.StartPlaying();
  TimeCounterUI& time = *h.ui().hud.timeCounter;
  support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.timeLeft = 10.9f; });
  h.Tick();
  ASSERT_EQ(time.textoTiempo->color, Color::Red());

  support::ChangeRun(h.gm(), [&](RunNumbers& n) {
    n.timeLeft = 0.2f;
  });  // below a fifth of a second on the next frame
  h.Tick();
  ASSERT_TRUE(h.gm().rules.TimeIsUp());
  const Color theme = h.themes().temaActual.fondoBoton;
  for (int frame = 0; frame < 2 * kPeriodFrames; ++frame) {
    EXPECT_EQ(time.textoTiempo->text, "0");
    ASSERT_EQ(time.textoTiempo->color, theme) << "frame " << frame << " after the time-out";
    h.Tick();
  }
}

}  // namespace
