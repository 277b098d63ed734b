// The widgets beyond buttons and cards that follow the theme: the frame, the wash, scrollbars,
// challenge rows, button caption outlines and the run's messages, each keeping its opacity.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/dispenser_presenter.h"
#include "challenges/retos_list.h"
#include "cosmetics/theme_manager.h"
#include "cosmetics/themed_widgets.h"
#include "engine/ui/scroll.h"
#include "playfield/dispensador.h"
#include "support/game_harness.h"

namespace {

engine::Color Rgb(engine::Color c) { return {c.r, c.g, c.b, 1}; }

TEST(ThemeEverywhere, TheRestOfTheScreensFollowAThemeChangeKeepingTheirOpacity) {
  GameHarness h;
  h.gm().MenuRetos();  // the challenge rows exist while their list is shown
  h.game.dispenserView->levelDoneMessage->MoveIn();
  h.Tick(2);
  h.themes().CargarTema("Blueberry");
  const Theme& t = h.data.themes.GetTema("Blueberry");
  const OverlayUi& overlay = h.ui().overlay;
  auto image = [](const engine::Component* c) {
    return c->gameObject().GetComponent<engine::Image>();
  };
  const engine::GameObject& row = *GameHarness::Entries(h.ui().challenges.list->listRoot)[0];
  struct Case {
    const char* name;
    engine::Color shown;
    engine::Color expected;
    float alpha;
  };
  const Case cases[] = {
      {"frame", overlay.frame->color, t.fondoBoton, h.data.layout.Of("overlay", "frame").colour.a},
      {"wash", overlay.wash->color, t.Background1, h.data.layout.Of("overlay", "wash").colour.a},
      {"scrollbar", image(h.ui().challenges.list->scrollbar->handle)->color, t.fondoBoton, 1},
      {"challenge row", row.GetComponent<engine::Image>()->color, t.fondoBoton, 1},
      {"caption outline", h.ui().challenges.back.caption->outlineColor,
       ToTextRendererColor(t.bordeBotton), 1},
      {"level done message", image(h.game.dispenserView->levelDoneMessage)->color, t.Background1,
       h.data.layout.Colour("panel").a},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rgb(c.shown), Rgb(c.expected)) << c.name;
    EXPECT_FLOAT_EQ(c.shown.a, c.alpha) << c.name;
  }
}

}  // namespace

// The dispenser wears the theme as the menus do; a challenge's colours win while it runs, and the
// next level run is in the theme's colours again.
TEST(ThemeEverywhere, TheDispenserFollowsTheThemeExceptDuringAChallenge) {
  GameHarness h;
  h.gm().progress().showTutorial = false;
  h.Tick();
  ThemeManager& themes = h.themes();
  Dispensador& d = *h.game.dispensador;
  auto expectTheme = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(d.exterior.color, themes.temaActual.fondoBoton);
    EXPECT_EQ(d.interior.color, themes.temaActual.Background2);
  };
  expectTheme("at start-up");
  themes.CargarTema(1);
  h.Tick();
  expectTheme("after a theme change in the menu");

  h.gm().IniciarPartida(true, 0);
  const engine::Color challengeColour = d.exterior.color;
  EXPECT_FALSE(challengeColour == themes.temaActual.fondoBoton);
  themes.CargarTema(2);
  h.Tick();
  EXPECT_EQ(d.exterior.color, challengeColour) << "the challenge's colour stays";
  h.gm().MenuPrincipal();
  h.gm().Jugar();
  expectTheme("in the next level run");
}

// The logo's rims wear the theme: its deep edge in the theme's dark button colour, its rim in the
// title's rim colour; the white lettering on top keeps its colours.
TEST(ThemeEverywhere, TheLogoRimsFollowTheTheme) {
  GameHarness h;
  h.Tick();
  ThemeManager& themes = h.themes();
  for (int theme : {1, 2, 0}) {
    themes.CargarTema(theme);
    h.Tick();
    SCOPED_TRACE(themes.temaActual.nombre);
    std::map<std::string, engine::Color> layers;
    for (engine::Transform* child : h.ui().mainMenu.logo->transform().children()) {
      const auto* image = child->gameObject().GetComponent<engine::Image>();
      layers[image->sprite.path] = image->color;
    }
    EXPECT_EQ(layers.at("ui/logo_shade.svg"), themes.temaActual.bordeBotton);
    EXPECT_EQ(layers.at("ui/logo_rim.svg"), themes.temaActual.tituloLetraBorde);
    EXPECT_EQ(layers.at("ui/logo.svg"), engine::Color::White());
  }
}
