// Every screen, reached the way --show reaches it, drawn headless: what the player sees there.
#include "app/screen_tour.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/recording_render_target.h"
#include "support/game_harness.h"

namespace {

struct ScreenCase {
  const char* screen;
  const char* language;
  std::vector<std::string> texts;
};

class Screens : public testing::TestWithParam<ScreenCase> {};

TEST_P(Screens, ShowWhatThePlayerNeedsThere) {
  const ScreenCase& c = GetParam();
  GameHarness h({.seed = 4, .language = c.language, .remoteConfig = "", .dataDir = {}});
  ScreenTour tour(h.game, h.data, c.screen, 4);
  for (int frame = 0; frame < 60 * 120 && !h.scene.application().quitRequested(); ++frame) {
    tour.BeforeFrame(h.scene);
    h.Tick();
  }
  ASSERT_TRUE(h.scene.application().quitRequested()) << c.screen << " was never reached";
  engine::RecordingRenderTarget frame;
  h.scene.Draw(frame);
  for (const std::string& text : c.texts) {
    EXPECT_TRUE(frame.DrewText(text)) << c.screen << " shows no \"" << text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, Screens,
    testing::Values(
        ScreenCase{"menu", "English", {"Play", "Challenges", "Shop", "Total score", "0000", "1.06"}},
        ScreenCase{"menu", "Spanish", {"Jugar", "Retos", "Tienda", "Puntos totales"}},
        ScreenCase{"tutorial", "English", {"How to play", "Close"}},
        ScreenCase{"countdown", "English", {"2", "Stage", "00000"}},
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
        ScreenCase{"game_over", "English", {"Game over", "Try again", "Total score"}}),
    [](const auto& info) { return std::string(info.param.screen) + "_" + info.param.language; });

}  // namespace
