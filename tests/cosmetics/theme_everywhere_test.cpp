// The widgets beyond buttons and cards that follow the theme: the frame, the wash, scrollbars,
// challenge rows, button caption outlines and the run's messages, each keeping its opacity.
#include <gtest/gtest.h>

#include "challenges/retos_list.h"
#include "cosmetics/theme_manager.h"
#include "cosmetics/themed_widgets.h"
#include "engine/ui/scroll.h"
#include "game/menu_manager.h"
#include "playfield/dispensador.h"
#include "presentation/fader.h"
#include "support/game_harness.h"

namespace {

engine::Color Rgb(engine::Color c) { return {c.r, c.g, c.b, 1}; }

TEST(ThemeEverywhere, TheRestOfTheScreensFollowAThemeChangeKeepingTheirOpacity) {
  GameHarness h;
  h.gm().MenuRetos();  // the challenge rows exist while their list is shown
  h.gm().dispensador->levelDoneText->MoveIn();
  h.Tick(2);
  ThemeManager::Instance()->CargarTema("Blueberry");
  const Theme& t = h.data.themes.GetTema("Blueberry");
  const Fader& fader = *h.menu().fader;
  auto image = [](const engine::Component* c) {
    return c->gameObject().GetComponent<engine::Image>();
  };
  const engine::GameObject& row = *GameHarness::Entries(h.ui().challenges.list->listRoot)[0];
  const Dispensador& d = *h.gm().dispensador;
  struct Case {
    const char* name;
    engine::Color shown;
    engine::Color expected;
    float alpha;
  };
  const Case cases[] = {
      {"frame", fader.marco->color, t.fondoBoton, h.data.layout.Of("overlay", "frame").colour.a},
      {"wash", fader.fader->color, t.Background1, h.data.layout.Of("overlay", "wash").colour.a},
      {"scrollbar", image(h.ui().challenges.list->scrollbar->handle)->color, t.fondoBoton, 1},
      {"challenge row", row.GetComponent<engine::Image>()->color, t.fondoBoton, 1},
      {"caption outline", h.ui().challenges.back.caption->outlineColor,
       ToTextRendererColor(t.bordeBotton), 1},
      {"level done message", image(d.levelDoneText)->color, t.Background1,
       h.data.layout.Colour("panel").a},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rgb(c.shown), Rgb(c.expected)) << c.name;
    EXPECT_FLOAT_EQ(c.shown.a, c.alpha) << c.name;
  }
}

}  // namespace
