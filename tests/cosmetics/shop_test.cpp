// The shop: its two lists, rebuilt at every opening, and what a tap on an entry does.
#include "cosmetics/shop.h"

#include <gtest/gtest.h>

#include "cosmetics/fondos_manager.h"
#include "cosmetics/selection_buttons.h"
#include "cosmetics/theme_manager.h"
#include "presentation/sound_manager.h"
#include "support/game_harness.h"

namespace {

// Drives the shop through taps and then checks the widgets, the event trace and the save file.
// Themes and Backgrounds return the entries now in each list, and have to be called again after a
// reopening because the lists are rebuilt. Count tallies trace events, which shows that a tap acts
// once and not once per earlier visit.
std::vector<engine::GameObject*> Themes(GameHarness& h) {
  return h.Entries(h.ui().shop.themes->listRoot);
}
std::vector<engine::GameObject*> Backgrounds(GameHarness& h) {
  return h.Entries(h.ui().shop.backgrounds->listRoot);
}

// With an empty name it counts by event alone; otherwise the name must match as well. Each
// matching line adds 1.
int Count(GameHarness& h, const std::string& event, const std::string& name = "") {
  int n = 0;
  for (const auto& line : h.TraceLines())
    n += line["event"] == event && (name.empty() || line["name"] == name);
  return n;
}

TEST(Shop, OpensOnTheThemesInCatalogueOrderAndRebuildsWithoutDuplicates) {
  GameHarness h;
  h.gm().AbrirTienda();
  h.Tick(2);
  auto themes = Themes(h);
  ASSERT_EQ(themes.size(), h.data.themes.listaTemas.size());
  EXPECT_EQ(themes[1]->GetComponent<SelectThemeButton>()->nombre->text, "Mint");

  h.Tap(h.ui().shop.backgroundsTab);
  EXPECT_FALSE(h.Visible(h.ui().shop.themes));
  EXPECT_EQ(Backgrounds(h).size(), h.data.fondos.size());
  h.Tap(h.ui().shop.themesTab);
  h.Tick();
  // A list that was filled again without being cleared would have twice this size.
  EXPECT_EQ(Themes(h).size(), h.data.themes.listaTemas.size());
}

TEST(Shop, ATapOnAThemeAppliesItOnceAndEntriesKeepTheirOwnColours) {
  GameHarness h;
  for (int visit = 0; visit < 3; ++visit) {  // leaving and coming back must not add actions
    h.gm().AbrirTienda();
    h.Tick(2);
    h.gm().MenuPrincipal();
    h.Tick();
  }
  h.gm().AbrirTienda();
  h.Tick(2);
  std::size_t clicks = h.SoundPlays(SoundManager::kClick);
  int saves = Count(h, "save");
  auto entries = Themes(h);
  h.Tap(*entries[2]);  // "Lemon"
  EXPECT_EQ(h.themes().temaActual.nombre, "Lemon");
  EXPECT_EQ(h.SoundPlays(SoundManager::kClick), clicks + 1);
  EXPECT_EQ(Count(h, "analytics", "Tema"), 1);
  EXPECT_EQ(Count(h, "save"), saves + 1);
  EXPECT_EQ(entries[1]->GetComponent<SelectThemeButton>()->fondoBotonUI->color,
            h.data.themes.GetTema(1).fondoBoton);  // Mint's entry is still mint
}

TEST(Shop, ABackgroundIsStoredBeforeTheFileIsWritten) {
  GameHarness h;
  h.Tick();  // the menu's background widget starts
  h.gm().AbrirTienda();
  h.Tick(2);
  h.Tap(h.ui().shop.backgroundsTab);
  h.Tap(*Backgrounds(h)[1]);  // the second picture, in view without scrolling
  EXPECT_EQ(h.game.fondosManager->fondoActual, 1);
  EXPECT_EQ(Count(h, "analytics", "Fondo"), 1);
  h.gm().WaitForSaves();
  auto saved = persistence::save_file::Load(h.dataDir / "data.bin");
  ASSERT_EQ(saved.status, persistence::save_file::Loaded::Status::Loaded);
  EXPECT_EQ(h.gm().progress().encriptador.DecryptInt(saved.save.records.fondoGuardado).value(), 1);
  EXPECT_EQ(h.ui().mainMenu.background->sprite.path, h.data.fondos[1].path);
}

}  // namespace
