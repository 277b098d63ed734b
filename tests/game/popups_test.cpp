// Popups hold the screen while open, the back button closes them first, and nothing of a run
// stays on screen into the next one.
#include <gtest/gtest.h>

#include "app/dispenser_presenter.h"
#include "challenges/retos_list.h"
#include "playfield/dispensador.h"
#include "presentation/texto_level_done.h"
#include "support/game_harness.h"
#include "support/param_name.h"

namespace {

using estado = GameManager::estado;

// Throws instead of using ASSERT, which works only in functions returning void. GoogleTest reports
// the exception as a failure of the test, and front() is not reached on an empty list.
engine::GameObject& FirstChallengeEntry(GameHarness& h) {
  auto entries = h.Entries(h.ui().challenges.list->listRoot);
  if (entries.empty()) throw std::runtime_error("the challenge list is empty");
  return *entries.front();
}

engine::PanelAnimator& ChallengeDetails(GameHarness& h) { return *h.ui().challenges.details; }

// Captureless lambdas convert to these function pointers. Each takes the harness or its UI as an
// argument, since neither exists yet when the table is built.
struct PopupCase {
  const char* name;
  void (*open)(GameHarness&);
  engine::PanelAnimator& (*panel)(GameHarness&);
  const ButtonHandle& (*buttonBeneath)(const GameUi&);  // reachable when the popup is closed
  estado state;  // where the popup was opened, and stays after it closes
};

const PopupCase kPopups[] = {
    {"CreditsFromOptions",
     [](GameHarness& h) {
       h.Tick();  // the first frame lays the screens out
       h.gm().OptionMenu();
       h.Advance(0.5f);  // the card settles where the player sees its buttons
       h.Click(h.ui().options.credits);
     },
     [](GameHarness& h) -> engine::PanelAnimator& { return *h.ui().options.creditsPanel; },
     [](const GameUi& ui) -> const ButtonHandle& { return ui.options.mainMenu; }, estado::OPTION},
    {"CreditsFromPause",
     [](GameHarness& h) {
       h.StartPlaying();
       h.PressCancel();
       h.Advance(0.5f);
       h.Click(h.ui().options.credits);
     },
     [](GameHarness& h) -> engine::PanelAnimator& { return *h.ui().options.creditsPanel; },
     [](const GameUi& ui) -> const ButtonHandle& { return ui.options.resume; }, estado::PAUSED},
    {"ChallengeDetails",
     [](GameHarness& h) {
       h.gm().MenuRetos();
       // The list gets two frames before an entry is looked up and tapped.
       h.Tick(2);
       h.Tap(FirstChallengeEntry(h));
     },
     ChallengeDetails, [](const GameUi& ui) -> const ButtonHandle& { return ui.challenges.back; },
     estado::MENURETOS},
};

class Popups : public ::testing::TestWithParam<PopupCase> {};

TEST_P(Popups, HoldEveryPressBeneathAndCloseFirstOnBack) {
  GameHarness h;
  const PopupCase& popup = GetParam();
  popup.open(h);
  h.Advance(0.5f);
  ASSERT_TRUE(popup.panel(h).shown());

  // If this click got through, the state would change: each of these buttons leaves the screen the
  // popup was opened on. An unchanged state together with a panel still shown proves that the
  // press was held.
  h.Click(popup.buttonBeneath(h.ui()));
  EXPECT_EQ(h.gm().estadoJuego, popup.state);
  EXPECT_TRUE(popup.panel(h).shown());

  h.PressCancel();
  EXPECT_FALSE(popup.panel(h).shown());
  EXPECT_EQ(h.gm().estadoJuego, popup.state);
  // Half a second passes after closing, as after opening, before the next press is made.
  h.Advance(0.5f);

  h.PressCancel();  // now the back button acts on the state
  EXPECT_NE(h.gm().estadoJuego, popup.state);
}

INSTANTIATE_TEST_SUITE_P(Each, Popups, ::testing::ValuesIn(kPopups), support::ParamName());

// MenuPrincipal() is called directly, so nothing closes the popup first. The panel has to
// disappear along with its screen, and the click on play then shows that it no longer holds back
// presses.
TEST(ChallengeDetailsPanel, BelongsToTheChallengeScreenAndLeavesWithIt) {
  GameHarness h;
  h.gm().MenuRetos();
  h.Tick(2);
  h.Tap(FirstChallengeEntry(h));
  h.Advance(0.5f);
  h.gm().MenuPrincipal();  // e.g. the back button of a phone that skips the popup
  h.Tick();
  EXPECT_FALSE(ChallengeDetails(h).gameObject().activeInHierarchy());
  h.Click(h.ui().mainMenu.play);
  EXPECT_EQ(h.gm().estadoJuego, estado::ARCADE);
}

// The options screen serves both OPTION and PAUSED. Resume belongs to a paused run, so it has to
// stay hidden when the way here led from the main menu.
TEST(MoreGamesScreen, ItsBackButtonReturnsToTheOptionsWithoutTheResumeButton) {
  GameHarness h;
  h.gm().OptionMenu();
  h.Click(h.ui().options.moreGames);
  ASSERT_EQ(h.gm().estadoJuego, estado::MOREGAMES);
  h.Click(h.ui().moreGames.back);
  EXPECT_EQ(h.gm().estadoJuego, estado::OPTION);
  EXPECT_TRUE(h.Visible(h.ui().options.screen));
  EXPECT_FALSE(h.Visible(h.ui().moreGames.screen));
  EXPECT_FALSE(h.Visible(h.ui().options.resume));
}

TEST(MoreGamesScreen, OpensOnlyFromTheOptionsOrPauseScreen) {
  GameHarness h;
  h.gm().MoreGames();
  EXPECT_EQ(h.gm().estadoJuego, estado::MENU);
  EXPECT_FALSE(h.Visible(h.ui().moreGames.screen));
}

TEST(NextRun, ANormalStageAfterAChallengeHasTheDispenserInItsOwnColours) {
  GameHarness h;
  h.gm().progress().showTutorial = false;
  const engine::Color ownInterior = h.game.dispensador->interior.color;
  const engine::Color ownExterior = h.game.dispensador->exterior.color;
  h.gm().IniciarPartida(true, 1);
  ASSERT_FALSE(h.game.dispensador->interior.color == ownInterior);
  h.gm().MenuPrincipal();
  h.gm().Jugar();
  EXPECT_EQ(h.game.dispensador->interior.color, ownInterior);
  EXPECT_EQ(h.game.dispensador->exterior.color, ownExterior);
}

TEST(PraiseMessage, ReadsPerfectUntilTheFirstJudgementAndKeepsThatJudgement) {
  GameHarness h;
  TextoLevelDone& praise = *h.game.dispenserView->praise;
  h.ui().levelDone.screen->SetActive(true);
  h.Tick();
  EXPECT_EQ(praise.texto->text, "Perfect!");
  h.ui().levelDone.screen->SetActive(false);

  GameHarness second;
  TextoLevelDone& judged = *second.game.dispenserView->praise;
  judged.CambiarMensaje(4);
  const std::string wellDone = judged.texto->text;
  second.ui().levelDone.screen->SetActive(true);  // the first showing comes after it
  second.Tick();
  EXPECT_EQ(judged.texto->text, wellDone);
}

}  // namespace
