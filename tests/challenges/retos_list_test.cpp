// The challenge list: entries rebuilt at every showing, and the detail panel.
#include "challenges/retos_list.h"

#include <gtest/gtest.h>

#include "support/game_harness.h"

namespace {

// Opens the challenge list through the game's own menu commands and reads what its entries and
// detail panel show. Entries and List reach the list through the harness, and the entries are
// fetched anew after each showing because the list rebuilds them. A tap on an entry fills the
// panel, and starting from there must put the game into challenge mode with that entry's
// challenge.
std::vector<engine::GameObject*> Entries(GameHarness& h) {
  return h.Entries(h.ui().challenges.list->listRoot);
}

RetosList& List(GameHarness& h) { return *h.ui().challenges.list; }

TEST(ChallengeList, OneEntryPerChallengeEveryTimeWithChecksForTheCompletedOnes) {
  GameHarness h;
  h.gm().progress().MarcarRetoSuperado(4);
  for (int visit = 0; visit < 2; ++visit) {
    h.gm().MenuRetos();
    h.Tick(2);
    auto entries = Entries(h);
    ASSERT_EQ(entries.size(), 12u);
    for (int k = 0; k < 12; ++k) {
      auto* entry = entries[static_cast<std::size_t>(k)]->GetComponent<RetoButton>();
      EXPECT_EQ(entry->nivel->text, std::to_string(k + 1));
      EXPECT_EQ(entry->checker->enabled, k == 4);
    }
    EXPECT_EQ(Entries(h)[0]->GetComponent<RetoButton>()->dificultad->text, "Easy");
    h.gm().MenuPrincipal();
    h.Tick();
  }
}

TEST(ChallengeList, ThePanelTellsGoalTimeAndColourAndStartsTheChallenge) {
  GameHarness h;
  h.gm().progress().showTutorial = false;
  h.gm().MenuRetos();
  h.Tick(2);
  RetosList& list = List(h);

  h.Tap(*Entries(h)[4]);  // a kind-2 challenge: every cake counts
  EXPECT_TRUE(list.todosLosCapCakes->enabled);
  EXPECT_FALSE(list.cakeExterior->enabled);

  h.Tap(h.ui().challenges.cancel);
  h.Tap(*Entries(h)[1]);
  const Reto& reto = h.data.retos.GetReto(1);
  EXPECT_FALSE(list.todosLosCapCakes->enabled);
  EXPECT_TRUE(list.cakeInterior->enabled);
  EXPECT_EQ(list.cakeExterior->color, h.data.colors.GetColorScheme(reto.cakeColor).colorCerezas);
  EXPECT_EQ(list.rellena->text, "Fill " + std::to_string(reto.goalCount));
  EXPECT_EQ(list.enTiempo->text, "in 34 seconds");

  list.JuagarReto();
  EXPECT_EQ(h.gm().estadoJuego, GameManager::estado::ARCADE);
  EXPECT_TRUE(h.gm().challengeMode);
  EXPECT_EQ(h.gm().retoActual->iD, 1);
}

// The panel's title names the challenge with the number of its entry, and keeps it while shown.
TEST(ChallengeList, ThePanelsTitleNumbersTheChallengeInEitherLanguage) {
  struct Case {
    const char* language;
    std::vector<int> opened;  // entries in view tapped in turn; the last one's panel stays
    const char* title;
  };
  const Case cases[] = {
      {"English", {1}, "Challenge 2"},
      {"English", {0, 5}, "Challenge 6"},
      {"Spanish", {4}, "Reto 5"},
      {"Spanish", {2, 3}, "Reto 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    GameHarness::Setup setup;
    setup.language = c.language;
    GameHarness h(setup);
    h.gm().MenuRetos();
    h.Tick(2);
    for (int entry : c.opened) {
      if (h.Visible(h.ui().challenges.cancel)) {
        h.Tap(h.ui().challenges.cancel);
        h.Tick(40);
      }
      h.Tap(*Entries(h)[static_cast<std::size_t>(entry)]);
    }
    h.Tick(40);  // the panel is in and its texts have started
    EXPECT_EQ(List(h).titulo->text, c.title);
  }
}

// The first challenge's panel says what a challenge asks; the others' keep to their numbers.
TEST(ChallengeList, TheFirstChallengeExplainsChallenges) {
  GameHarness h;
  h.gm().MenuRetos();
  h.Tick(2);
  RetosList& list = List(h);
  for (int i : {0, 1, 4, 0}) {
    SCOPED_TRACE(i);
    h.Tap(*Entries(h)[static_cast<std::size_t>(i)]);
    EXPECT_EQ(list.regla->enabled, i == 0);
    h.Tap(h.ui().challenges.cancel);
    h.Tick(40);
  }
  EXPECT_EQ(list.regla->text, "Only the dispenser's colour counts;\nother colours cost points.");
}

TEST(ChallengeList, TimesAreWrittenAsTheirShortestForm) {
  EXPECT_EQ(DefaultFloatText(30), "30");
  EXPECT_EQ(DefaultFloatText(12.5f), "12.5");
  // The float nearest 0.1 is really about 0.100000001, and those extra digits must not show.
  EXPECT_EQ(DefaultFloatText(0.1f), "0.1");
}

}  // namespace
