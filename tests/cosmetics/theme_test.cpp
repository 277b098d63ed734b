// Colour themes: restored at start-up, chosen, saved, reported, and followed by every widget.
#include "cosmetics/theme_manager.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "cosmetics/themed_widgets.h"
#include "presentation/sound_manager.h"
#include "support/game_harness.h"

namespace fs = std::filesystem;

namespace {

// Follows a colour theme from the choice to the widgets, the trace and the next start of the game.
// Tests choose through ThemeManager::CargarTema, by catalogue position, and compare widget colours
// with the theme that ThemeNamed looks up. Widgets already started must change at once, even on a
// hidden screen, while those started later take the theme current at that time. The restart test
// runs two games one after the other on the same data folder.
const Theme& ThemeNamed(GameHarness& h, const std::string& name) {
  return h.data.themes.GetTema(name);
}

TEST(Themes, ANewPlayerStartsWithBasic) {
  GameHarness h;
  EXPECT_EQ(h.themes().temaActual.nombre, "Basic");
}

TEST(Themes, ChoosingOneRecoloursShownAndHiddenWidgetsAndSurvivesARestart) {
  const fs::path dir =
      fs::temp_directory_path() / ("frostingline-theme-restart-" + std::to_string(getpid()));
  fs::remove_all(dir);
  {
    GameHarness h({.seed = 1, .language = "English", .remoteConfig = "", .dataDir = dir});
    h.Tick();  // the menu's widgets start
    h.gm().OptionMenu();
    h.Tick();  // so do the options screen's
    h.gm().MenuPrincipal();
    auto* options = h.ui().options.card;
    ASSERT_FALSE(h.Visible(h.ui().options.card));

    h.themes().CargarTema(1);  // "Mint", from the shop
    const Theme& mint = ThemeNamed(h, "Mint");
    EXPECT_EQ(options->fondo->color, mint.Background1);  // hidden, recoloured all the same
    auto* play = h.ui().mainMenu.play.themed;
    EXPECT_EQ(play->fondoBoton->color, mint.fondoBoton);
    EXPECT_EQ(play->icono->color, mint.tituloLetraInterior);
    EXPECT_EQ(h.SoundPlays(SoundManager::kClick), 3u);  // two menu commands and the choice

    bool reported = false;
    for (const auto& line : h.TraceLines()) {
      reported |=
          line["event"] == "analytics" && line["name"] == "Tema" && line["parameters"]["ID"] == 1;
    }
    EXPECT_TRUE(reported);
  }
  {
    GameHarness again({.seed = 1, .language = "English", .remoteConfig = "", .dataDir = dir});
    EXPECT_EQ(again.themes().temaActual.nombre, "Mint");
  }
  fs::remove_all(dir);  // once the game, which may still be writing to it, has closed
}

TEST(Themes, WidgetsStartedLaterTakeTheThemeOfTheirFirstFrame) {
  GameHarness h;
  h.themes().CargarTema(2);
  h.themes().CargarTema(3);  // the last choice wins
  h.gm().OptionMenu();
  h.Tick();
  auto* options = h.ui().options.card;
  EXPECT_EQ(options->borde->color, ThemeNamed(h, "Blueberry").fondoBoton);
}

TEST(Themes, ASavedNameTheCatalogueNoLongerHasFallsBackToBasic) {
  GameHarness h;
  h.gm().SetCurrentTemaToSave("Licorice");
  h.themes().Iniciar();
  EXPECT_EQ(h.themes().temaActual.nombre, "Basic");
}

TEST(ThemedWidgets, OptionalPartsAreLeftAloneAndTextOutlinesAreEightBit) {
  EXPECT_EQ(ToTextRendererColor({1, 0.5f, 0, 1}), (engine::Color{1, 127 / 255.0f, 0, 1}));
  EXPECT_EQ(ToTextRendererColor({1.5f, -1, 0.999f, 1}), (engine::Color{1, 0, 254 / 255.0f, 1}));

  GameHarness h;
  engine::Image* only = nullptr;
  h.scene.Instantiate([&](engine::Scene& s, engine::GameObject*) -> engine::GameObject& {
    engine::GameObject& object = s.CreateObject("Themed Background");
    only = &object.AddComponent<engine::Image>();
    only->color = engine::Color::Black();
    object.AddComponent<ThemeBackGroundColor>(h.themes()).fondo2 = only;
    return object;
  });
  h.Tick();
  EXPECT_EQ(only->color, ThemeNamed(h, "Basic").Background2);
}

}  // namespace
