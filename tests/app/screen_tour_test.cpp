// Every screen, reached the way --show reaches it, drawn headless: what the player sees there.
#include "app/screen_tour.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/backend/headless/recording_render_target.h"
#include "engine/frame/frame_loop.h"
#include "support/game_harness.h"

namespace {

namespace fs = std::filesystem;

// Runs the tour as the program does, a frame after another; true when it reached its screen.
// The loop stops a frame past the tour's own limit so that a tour that never quits fails here.
bool RunTour(GameHarness& h, const std::string& screen,
             int giveUpFrames = ScreenTour::kGiveUpFrames) {
  ScreenTour tour(h.game, h.data, screen, 4, giveUpFrames);
  for (int frame = 0; frame <= giveUpFrames && !h.scene.application().quitRequested(); ++frame) {
    tour.BeforeFrame(h.scene);
    h.Tick();
  }
  return tour.shown();
}

struct ScreenCase {
  const char* screen;
  const char* language;
  std::vector<std::string> texts;
};

class Screens : public testing::TestWithParam<ScreenCase> {};

TEST_P(Screens, ShowWhatThePlayerNeedsThere) {
  const ScreenCase& c = GetParam();
  GameHarness h({.seed = 4, .language = c.language, .remoteConfig = "", .dataDir = {}});
  ASSERT_TRUE(RunTour(h, c.screen)) << c.screen << " was never reached";
  engine::RecordingRenderTarget frame;
  engine::Draw(h.scene, frame);
  for (const std::string& text : c.texts) {
    EXPECT_TRUE(frame.DrewText(text)) << c.screen << " shows no \"" << text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, Screens,
    testing::Values(
        ScreenCase{"menu", "English", {"Play", "Challenges", "Shop", "Total score", "0", "1.06"}},
        ScreenCase{"menu", "Spanish", {"Jugar", "Retos", "Tienda", "Puntos totales"}},
        ScreenCase{"tutorial", "English", {"How to play", "Close"}},
        ScreenCase{"countdown", "English", {"2", "Stage", "0"}},
        ScreenCase{"playing", "English", {"Stage"}},
        ScreenCase{"pause", "English", {"Pause", "Resume", "Sound", "Music", "Menu"}},
        ScreenCase{"pause", "Spanish", {"Pausa", "Continuar", "Sonido", "Música"}},
        ScreenCase{"options", "English", {"Options", "Credits", "More games", "Privacy policy"}},
        ScreenCase{"credits", "English", {"Credits", "Close"}},
        ScreenCase{"more_games", "English", {"More games", "Take a look"}},
        ScreenCase{"shop", "English", {"Shop", "Back"}},
        ScreenCase{"challenges", "Spanish", {"Retos", "Volver"}},
        ScreenCase{"level_done", "English", {"Stage 0", "Next stage", "Try again", "Menu"}},
        ScreenCase{"level_done", "Spanish", {"Nivel 0", "Siguiente", "Reintentar"}},
        ScreenCase{"challenge_details",
                   "English",
                   {"Challenge", "Fill 6", "Only the dispenser's colour counts", "Play"}},
        ScreenCase{"challenge_details", "Spanish", {"Reto", "Solo vale el color", "Jugar"}},
        ScreenCase{"game_over", "English", {"Game over", "Try again", "Total score", "Next stage"}},
        ScreenCase{"game_over", "Spanish", {"Fin del juego", "Próximo nivel"}},
        ScreenCase{"leaderboard", "English", {"Leaderboard", "Offline", "Back"}}),
    [](const auto& row) { return std::string(row.param.screen) + "_" + row.param.language; });

// A profile that has closed the tutorial once, as most players' profiles have.
class ClosedTutorial : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    // The process id too: test programs of other build trees may run at the same time.
    dir =
        fs::temp_directory_path() / ("frostingline-tour-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    GameHarness first(In());
    first.gm().progress().showTutorial = false;
    first.gm().SaveData();
  }
  void TearDown() override { fs::remove_all(dir); }
  GameHarness::Setup In() const {
    return {.seed = 4, .language = "English", .remoteConfig = "", .dataDir = dir};
  }

  fs::path dir;
};

class ClosedTutorialScreens : public ClosedTutorial,
                              public testing::WithParamInterface<std::string> {};

TEST_P(ClosedTutorialScreens, AreReached) {
  GameHarness h(In());
  ASSERT_FALSE(h.gm().progress().showTutorial);
  EXPECT_TRUE(RunTour(h, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(All, ClosedTutorialScreens, testing::ValuesIn(ScreenTour::Screens()),
                         [](const auto& row) { return row.param; });

TEST_F(ClosedTutorial, TheTutorialIsPicturedAndTheProfileKeepsItClosed) {
  {
    GameHarness h(In());
    ASSERT_TRUE(RunTour(h, "tutorial"));
    engine::RecordingRenderTarget frame;
    engine::Draw(h.scene, frame);
    EXPECT_TRUE(frame.DrewText("How to play"));
  }
  GameHarness again(In());
  EXPECT_FALSE(again.gm().progress().showTutorial);
}

TEST(ScreenTour, GivesUpOnAScreenNotReachedInTime) {
  GameHarness h;
  EXPECT_FALSE(RunTour(h, "level_done", 60 * 10));  // no level is won within ten seconds
  EXPECT_TRUE(h.scene.application().quitRequested());
}

}  // namespace
