// What the shop marks as chosen (the open tab, the current theme and background) and the theme
// names as the player reads them.
#include <gtest/gtest.h>

#include "cosmetics/fondos_manager.h"
#include "cosmetics/selection_buttons.h"
#include "cosmetics/shop.h"
#include "cosmetics/theme_manager.h"
#include "presentation/localization_manager.h"
#include "support/game_harness.h"

namespace {

// Which entries of a list show their mark, by position.
template <class Entry>
std::vector<bool> Marked(const engine::RectTransform* listRoot) {
  // The result follows the order of the list. Each entry must carry the Entry component, since the
  // pointer is used without a check.
  std::vector<bool> marked;
  for (engine::GameObject* entry : GameHarness::Entries(listRoot))
    marked.push_back(entry->GetComponent<Entry>()->marca->enabled);
  return marked;
}

// The marks expected when a single entry is chosen: Only(4, 1) gives false, true, false, false.
// The chosen position must be below count, as the index is not checked.
std::vector<bool> Only(std::size_t count, std::size_t chosen) {
  std::vector<bool> v(count, false);
  v[chosen] = true;
  return v;
}

TEST(ShopMarks, TheOpenTabAndTheChosenThemeAndBackgroundAreMarkedAndTheMarksMove) {
  GameHarness h;
  const ShopScreenUi& shop = h.ui().shop;
  // The ShopUI component sits on the parent of the tab button, so it is reached from there.
  const ShopUI& shopUi =
      *shop.themesTab.object().transform().parent()->gameObject().GetComponent<ShopUI>();
  h.gm().AbrirTienda();
  h.Tick(2);
  const std::size_t themes = h.data.themes.listaTemas.size();
  EXPECT_TRUE(shopUi.themesTabMark->activeSelf());
  EXPECT_FALSE(shopUi.fondosTabMark->activeSelf());
  // Comparing the whole list, not just one entry, also proves that no second mark is shown.
  EXPECT_EQ(Marked<SelectThemeButton>(shop.themes->listRoot), Only(themes, 0));
  h.Tap(*GameHarness::Entries(shop.themes->listRoot)[3]);
  // Position 3 must have gained the mark and position 0 must have lost it.
  EXPECT_EQ(Marked<SelectThemeButton>(shop.themes->listRoot), Only(themes, 3));

  h.Tap(shop.backgroundsTab);
  EXPECT_FALSE(shopUi.themesTabMark->activeSelf());
  EXPECT_TRUE(shopUi.fondosTabMark->activeSelf());
  const std::size_t backgrounds = h.data.fondos.size();
  // The background list keeps a mark of its own, which the theme chosen above has not moved.
  EXPECT_EQ(Marked<FondoListItem>(shop.backgrounds->listRoot), Only(backgrounds, 0));
  h.Tap(*GameHarness::Entries(shop.backgrounds->listRoot)[1]);
  EXPECT_EQ(Marked<FondoListItem>(shop.backgrounds->listRoot), Only(backgrounds, 1));
}

TEST(ThemeNames, AreShownInTheLanguageAndFallBackToTheSavedName) {
  struct Case {
    const char* language;
    const char* nombre;
    const char* shown;
  };
  const Case cases[] = {
      {"English", "Blueberry", "Blueberry"},
      {"Spanish", "Blueberry", "Arándano"},
      {"Spanish", "Basic", "Básico"},
      {"Spanish", "Caramel", "Caramel"},  // a theme the tables do not name
  };
  for (const Case& c : cases) {
    GameHarness::Setup setup;
    setup.language = c.language;
    GameHarness h(setup);
    h.Tick();
    Theme theme;
    theme.nombre = c.nombre;
    EXPECT_EQ(ShownName(theme, h.texts()), c.shown) << c.language << " " << c.nombre;
  }
}

TEST(ThemeNames, ChoosingATranslatedThemeSavesItsOwnName) {
  GameHarness::Setup setup;
  setup.language = "Spanish";
  GameHarness h(setup);
  h.gm().AbrirTienda();
  h.Tick(2);
  auto entries = GameHarness::Entries(h.ui().shop.themes->listRoot);
  EXPECT_EQ(entries[1]->GetComponent<SelectThemeButton>()->nombre->text, "Menta");
  h.Tap(*entries[1]);
  // The entry reads "Menta", but the saved name is the catalogue's own, so it can still be found
  // when the language changes.
  EXPECT_EQ(h.gm().GetCurrentTemaSaved(), "Mint");
}

}  // namespace
