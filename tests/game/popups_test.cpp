// Popups hold the screen while open, the back button closes them first, and nothing of a run
// stays on screen into the next one.
#include <gtest/gtest.h>

#include "challenges/retos_list.h"
#include "game/menu_manager.h"
#include "playfield/dispensador.h"
#include "presentation/texto_level_done.h"
#include "support/game_harness.h"
#include "support/param_name.h"

namespace {

using estado = GameManager::estado;

engine::GameObject& FirstChallengeEntry(GameHarness& h) {
  for (auto* child : h.Find("Challenge List Content").transform().children()) {
    if (!child->gameObject().destroyed()) return child->gameObject();
  }
  throw std::runtime_error("the challenge list is empty");
}

engine::PanelAnimator& ChallengeDetails(GameHarness& h) {
  return *h.Find("Challenge List").GetComponent<RetosList>()->panel;
}

struct PopupCase {
  const char* name;
  void (*open)(GameHarness&);
  engine::PanelAnimator& (*panel)(GameHarness&);
  const char* buttonBeneath;  // reachable when the popup is closed
  estado state;               // where the popup was opened, and stays after it closes
};

const PopupCase kPopups[] = {
    {"CreditsFromOptions",
     [](GameHarness& h) {
       h.Tick();  // the first frame lays the screens out
       h.gm().OptionMenu();
       h.Click("Credits Button");
     },
     [](GameHarness& h) -> engine::PanelAnimator& { return *h.gm().menuManager->creditsPanel; },
     "Main Menu Button", estado::OPTION},
    {"CreditsFromPause",
     [](GameHarness& h) {
       h.StartPlaying();
       h.PressCancel();
       h.Click("Credits Button");
     },
     [](GameHarness& h) -> engine::PanelAnimator& { return *h.gm().menuManager->creditsPanel; },
     "Resume Button", estado::PAUSED},
    {"ChallengeDetails",
     [](GameHarness& h) {
       h.gm().MenuRetos();
       h.Tick(2);
       h.Tap(FirstChallengeEntry(h));
     },
     ChallengeDetails, "Back Button", estado::MENURETOS},
};

class Popups : public ::testing::TestWithParam<PopupCase> {};

TEST_P(Popups, HoldEveryPressBeneathAndCloseFirstOnBack) {
  GameHarness h;
  const PopupCase& popup = GetParam();
  popup.open(h);
  h.Advance(0.5f);
  ASSERT_TRUE(popup.panel(h).shown());

  h.Click(popup.buttonBeneath);
  EXPECT_EQ(h.gm().estadoJuego, popup.state);
  EXPECT_TRUE(popup.panel(h).shown());

  h.PressCancel();
  EXPECT_FALSE(popup.panel(h).shown());
  EXPECT_EQ(h.gm().estadoJuego, popup.state);
  h.Advance(0.5f);

  h.PressCancel();  // now the back button acts on the state
  EXPECT_NE(h.gm().estadoJuego, popup.state);
}

INSTANTIATE_TEST_SUITE_P(Each, Popups, ::testing::ValuesIn(kPopups),
                         support::ParamName());

TEST(ChallengeDetailsPanel, BelongsToTheChallengeScreenAndLeavesWithIt) {
  GameHarness h;
  h.gm().MenuRetos();
  h.Tick(2);
  h.Tap(FirstChallengeEntry(h));
  h.Advance(0.5f);
  h.gm().MenuPrincipal();  // e.g. the back button of a phone that skips the popup
  h.Tick();
  EXPECT_FALSE(ChallengeDetails(h).gameObject().activeInHierarchy());
  h.Click("Play Button");
  EXPECT_EQ(h.gm().estadoJuego, estado::ARCADE);
}

TEST(MoreGamesScreen, ItsBackButtonReturnsToTheOptionsWithoutTheResumeButton) {
  GameHarness h;
  h.gm().OptionMenu();
  h.Click("More Games Button");
  ASSERT_EQ(h.gm().estadoJuego, estado::MOREGAMES);
  h.Click("Back Button");
  EXPECT_EQ(h.gm().estadoJuego, estado::OPTION);
  EXPECT_TRUE(h.Visible("Options"));
  EXPECT_FALSE(h.Visible("More Games"));
  EXPECT_FALSE(h.Visible("Resume Button"));
}

TEST(MoreGamesScreen, OpensOnlyFromTheOptionsOrPauseScreen) {
  GameHarness h;
  h.gm().MoreGames();
  EXPECT_EQ(h.gm().estadoJuego, estado::MENU);
  EXPECT_FALSE(h.Visible("More Games"));
}

TEST(NextRun, ANormalStageAfterAChallengeHasTheDispenserInItsOwnColours) {
  GameHarness h;
  h.gm().showTutorial = false;
  const engine::Color ownInterior = h.gm().dispensador->interior->color;
  const engine::Color ownExterior = h.gm().dispensador->exterior->color;
  h.gm().IniciarPartida(true, 1);
  ASSERT_FALSE(h.gm().dispensador->interior->color == ownInterior);
  h.gm().MenuPrincipal();
  h.gm().Jugar();
  EXPECT_EQ(h.gm().dispensador->interior->color, ownInterior);
  EXPECT_EQ(h.gm().dispensador->exterior->color, ownExterior);
}

TEST(PraiseMessage, ReadsPerfectUntilTheFirstJudgementAndKeepsThatJudgement) {
  GameHarness h;
  TextoLevelDone& praise = *h.game.dispensador->mensajeFinal;
  h.gm().menuManager->levelDoneScreen->SetActive(true);
  h.Tick();
  EXPECT_EQ(praise.texto->text, "Perfect!");
  h.gm().menuManager->levelDoneScreen->SetActive(false);

  GameHarness second;
  TextoLevelDone& judged = *second.game.dispensador->mensajeFinal;
  judged.CambiarMEnsaje(4);
  const std::string wellDone = judged.texto->text;
  second.gm().menuManager->levelDoneScreen->SetActive(true);  // the first showing comes after it
  second.Tick();
  EXPECT_EQ(judged.texto->text, wellDone);
}

}  // namespace
