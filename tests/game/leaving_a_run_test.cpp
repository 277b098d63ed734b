// Every way out of a run, and every way a run is interrupted, leaves a game whose next run counts
// down, spawns cakes and takes taps.
#include <functional>

#include <gtest/gtest.h>

#include "app/dispenser_presenter.h"
#include "playfield/cake.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"
#include "support/game_harness.h"
#include "support/param_name.h"
#include "support/run_numbers.h"

namespace {

using estado = GameManager::estado;

void LoseFocus(GameHarness& h) {
  h.scene.application().focusLost.Raise();
  h.Tick();
}

// A tap on the play field, clear of every widget.
void TapTheBelt(GameHarness& h) {
  h.scene.input().QueuePointerDown({202, 430});
  h.Tick();
}

// The last unit of cream is in the air.
void FireTheLastDrop(GameHarness& h) {
  h.game.dispensador->currentCreamAmount = 1;
  TapTheBelt(h);
  ASSERT_EQ(h.gm().rules.Cream(), 0);
  ASSERT_TRUE(h.game.dispensador->creamPull.DropsFalling());
}

int DropsInTheAir(GameHarness& h) {
  int falling = 0;
  for (const auto* drop : h.game.dispensador->creamPull.creamList.items())
    falling += drop->activeInHierarchy();
  return falling;
}

// What every path must leave: one run, playing from a clean start.
void ExpectAFreshRunStarts(GameHarness& h) {
  GameManager& gm = h.gm();
  ASSERT_EQ(gm.estadoJuego, estado::ARCADE);
  EXPECT_FALSE(gm.pause);
  const GameUi& ui = h.ui();
  for (const engine::GameObject* screen :
       {ui.mainMenu.screen, ui.options.screen, ui.moreGames.screen, ui.gameOver.screen,
        ui.levelDone.screen, ui.challenges.screen}) {
    EXPECT_FALSE(h.Visible(screen)) << screen->name;
  }
  EXPECT_TRUE(h.Visible(ui.hud.screen));
  EXPECT_FALSE(h.game.dispenserView->bonus->enabled);
  EXPECT_FALSE(h.game.dispensador->creamPull.DropsFalling());
  if (gm.progress().showTutorial) {
    h.Advance(0.5f);
    EXPECT_TRUE(h.ui().tutorial.window->shown());
    h.PressCancel();  // the back button closes the tutorial first
    EXPECT_FALSE(gm.progress().showTutorial);
    EXPECT_EQ(gm.estadoJuego, estado::ARCADE);
  }
  h.Tick();
  EXPECT_TRUE(h.ui().hud.countDown->enabled);
  EXPECT_EQ(h.ui().hud.countDown->text, "3");
  EXPECT_FALSE(h.game.controlador->comenzar);
  h.Advance(4.1f);
  EXPECT_TRUE(h.game.controlador->comenzar);
  EXPECT_FALSE(h.ui().hud.countDown->enabled);
  h.Advance(2.5f);
  EXPECT_GT(gm.activeCakes, 0);
  const int shots = h.game.dispensador->shots;
  TapTheBelt(h);
  EXPECT_EQ(h.game.dispensador->shots, shots + 1);
}

struct WayOut {
  const char* name;
  bool tutorial;                               // a first run, with the tutorial still to close
  std::function<void(GameHarness&)> path;      // from the main menu into a run and out of it
  const ButtonHandle& (*next)(const GameUi&);  // the button that starts the next run
};

const ButtonHandle& PlayButton(const GameUi& ui) { return ui.mainMenu.play; }
const ButtonHandle& RestartAfterGameOver(const GameUi& ui) { return ui.gameOver.restart; }
const ButtonHandle& NextLevel(const GameUi& ui) { return ui.levelDone.nextLevel; }

void Play(GameHarness& h) {
  h.Click(h.ui().mainMenu.play);
  h.Advance(0.5f);
}

void PlayPastCountDown(GameHarness& h) {
  h.StartPlaying();
  h.Advance(0.5f);
}

const WayOut kWaysOut[] = {
    {"PauseThenMainMenu", false,
     [](GameHarness& h) {
       PlayPastCountDown(h);
       h.Click(h.ui().hud.pause);
       h.Click(h.ui().options.mainMenu);
     },
     PlayButton},
    {"PauseMoreGamesBackButtonThenMainMenu", false,
     [](GameHarness& h) {
       PlayPastCountDown(h);
       h.Click(h.ui().hud.pause);
       h.Click(h.ui().options.moreGames);
       h.Click(h.ui().moreGames.back);
       ASSERT_EQ(h.gm().estadoJuego, estado::PAUSED);
       EXPECT_TRUE(h.Visible(h.ui().options.resume));
       h.Click(h.ui().options.mainMenu);
     },
     PlayButton},
    {"PauseCreditsEscapeEscapeEscapeResumesThenPauseAndMenu", false,
     [](GameHarness& h) {
       PlayPastCountDown(h);
       h.PressCancel();  // pause
       h.Click(h.ui().options.credits);
       h.Advance(0.5f);
       h.PressCancel();  // closes the credits, the run stays paused
       ASSERT_EQ(h.gm().estadoJuego, estado::PAUSED);
       EXPECT_FALSE(h.ui().options.creditsPanel->shown());
       h.Advance(0.5f);
       h.PressCancel();  // resumes
       ASSERT_EQ(h.gm().estadoJuego, estado::ARCADE);
       h.PressCancel();
       h.Click(h.ui().options.mainMenu);
     },
     PlayButton},
    {"RunEndsWhilePaused", false,
     [](GameHarness& h) {
       PlayPastCountDown(h);
       FireTheLastDrop(h);
       LoseFocus(h);
       ASSERT_EQ(h.gm().estadoJuego, estado::PAUSED);
       h.Advance(3);  // the drop lands while paused and ends the run
       EXPECT_EQ(h.gm().estadoJuego, estado::GAMEOVER);
       EXPECT_FALSE(h.gm().pause);
       EXPECT_FALSE(h.Visible(h.ui().options.screen));
       EXPECT_TRUE(h.Visible(h.ui().gameOver.screen));
     },
     RestartAfterGameOver},
    {"PauseButtonDuringTheGameOverWait", false,
     [](GameHarness& h) {
       PlayPastCountDown(h);
       support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.timeLeft = 0.1f; });
       h.Tick();
       h.Click(h.ui().hud.pause);
       EXPECT_EQ(h.gm().estadoJuego, estado::GAMEOVER);
       h.Advance(1.1f);
       EXPECT_TRUE(h.Visible(h.ui().gameOver.screen));
     },
     RestartAfterGameOver},
    {"PauseButtonDuringTheLevelDoneBonus", false,
     [](GameHarness& h) {
       PlayPastCountDown(h);
       support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.goalLeft = 0; });
       h.gm().StartRoutine(h.gm().GameOver());
       h.Advance(1);
       h.Click(h.ui().hud.pause);
       EXPECT_EQ(h.gm().estadoJuego, estado::LEVELDONE);
       h.Advance(8);
       EXPECT_TRUE(h.Visible(h.ui().levelDone.screen));
     },
     NextLevel},
    {"FocusLostDuringTheCountDownThenMainMenu", false,
     [](GameHarness& h) {
       h.gm().progress().showTutorial = false;
       Play(h);
       LoseFocus(h);
       ASSERT_EQ(h.gm().estadoJuego, estado::PAUSED);
       h.Advance(5);  // nothing runs on behind the pause screen
       EXPECT_FALSE(h.game.controlador->comenzar);
       EXPECT_FALSE(h.game.dispensador->comenzar);
       h.Click(h.ui().options.mainMenu);
     },
     PlayButton},
    {"FocusLostDuringTheTutorialThenMainMenu", true,
     [](GameHarness& h) {
       Play(h);
       LoseFocus(h);
       ASSERT_EQ(h.gm().estadoJuego, estado::PAUSED);
       EXPECT_FALSE(h.Visible(h.ui().tutorial.window));  // the pause screen is on top
       h.Click(h.ui().options.mainMenu);
       EXPECT_FALSE(h.Visible(h.ui().tutorial.window));
     },
     PlayButton},
};

class LeavingARun : public ::testing::TestWithParam<WayOut> {};

TEST_P(LeavingARun, TheNextRunStartsClean) {
  GameHarness h;
  const WayOut& way = GetParam();
  h.gm().progress().showTutorial = way.tutorial;
  way.path(h);
  if (HasFatalFailure()) return;
  h.Advance(0.5f);
  h.Click(way.next(h.ui()));
  ExpectAFreshRunStarts(h);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LeavingARun, ::testing::ValuesIn(kWaysOut),
                         support::ParamName());

// Interruptions the player comes back from: the same run goes on, with the count-down again.
TEST(InterruptedRun, FocusLostDuringTheCountDownCountsAgainFromThreeOnResume) {
  GameHarness h;
  h.gm().progress().showTutorial = false;
  Play(h);
  h.Advance(1);
  ASSERT_EQ(h.ui().hud.countDown->text, "2");
  LoseFocus(h);
  EXPECT_FALSE(h.Visible(h.ui().hud.screen));  // the count-down does not run on hidden
  h.Advance(3);
  h.Click(h.ui().options.resume);
  EXPECT_EQ(h.ui().hud.countDown->text, "3");
  h.Advance(2.9f);
  EXPECT_FALSE(h.game.controlador->comenzar);
  h.Advance(1.2f);
  EXPECT_TRUE(h.game.controlador->comenzar);
}

TEST(InterruptedRun, TheTutorialComesBackAfterAPauseAndItsCloseStartsTheCountDown) {
  GameHarness h;
  Play(h);
  LoseFocus(h);
  h.Click(h.ui().options.resume);
  EXPECT_TRUE(h.Visible(h.ui().tutorial.window));
  h.Advance(0.5f);
  h.Click(h.ui().tutorial.close);
  EXPECT_FALSE(h.gm().progress().showTutorial);
  EXPECT_EQ(h.ui().hud.countDown->text, "3");
}

TEST(InterruptedRun, PauseMoreGamesThenBackTwiceResumesTheRun) {
  GameHarness h;
  PlayPastCountDown(h);
  h.Click(h.ui().hud.pause);
  h.Click(h.ui().options.moreGames);
  ASSERT_EQ(h.gm().estadoJuego, estado::MOREGAMES);
  h.PressCancel();
  EXPECT_EQ(h.gm().estadoJuego, estado::PAUSED);
  EXPECT_TRUE(h.Visible(h.ui().options.screen));
  EXPECT_FALSE(h.Visible(h.ui().moreGames.screen));
  h.PressCancel();
  EXPECT_EQ(h.gm().estadoJuego, estado::ARCADE);
  EXPECT_FALSE(h.gm().pause);
  const int shots = h.game.dispensador->shots;
  TapTheBelt(h);
  EXPECT_EQ(h.game.dispensador->shots, shots + 1);
}

// A drop still falling when the cream runs out may fill the last cake: the run waits for it.
TEST(RunEnd, OutOfCreamWaitsForTheDropsInTheAir) {
  GameHarness h;
  PlayPastCountDown(h);
  h.game.dispensador->currentCreamAmount = 2;
  TapTheBelt(h);
  h.Tick(10);
  TapTheBelt(h);
  ASSERT_EQ(h.gm().rules.Cream(), 0);
  while (DropsInTheAir(h) == 2) h.Tick();  // the first one lands, the second is still falling
  EXPECT_EQ(DropsInTheAir(h), 1);
  EXPECT_EQ(h.gm().estadoJuego, estado::ARCADE);
  h.Advance(3);
  EXPECT_EQ(h.gm().estadoJuego, estado::GAMEOVER);
}

// Drops tapped out of an empty dispenser hold nothing up: a player who keeps tapping loses the
// run to the cream as soon as the last drop fired with cream is gone, long before the time is up.
TEST(RunEnd, TappingOnWithAnEmptyStockIsStillAGameOver) {
  GameHarness h;
  PlayPastCountDown(h);
  GameManager& gm = h.gm();
  h.game.dispensador->currentCreamAmount = 1;
  const float timeAtStart = gm.rules.TimeLeft();
  for (int frame = 0; frame < 60 * 10 && gm.estadoJuego == estado::ARCADE; ++frame) {
    if (frame % 12 == 0) h.scene.input().QueuePointerDown({202, 430});
    h.Tick();
  }
  EXPECT_EQ(gm.estadoJuego, estado::GAMEOVER);
  EXPECT_GT(gm.rules.TimeLeft(), timeAtStart - 2);  // ended by the cream, within a fall or two
  EXPECT_GT(gm.rules.GoalLeft(), 0);
  EXPECT_EQ(h.ui().gameOver.reason->text, "The cream ran out");
}

// The drop that used the last cream is still worth waiting for, whatever was tapped after it.
TEST(RunEnd, TheLastDropFiredWithCreamMayFillTheLastCake) {
  GameHarness h(GameHarness::SpecialCakeThreshold(-1));  // plain cakes: no cream reward
  PlayPastCountDown(h);
  GameManager& gm = h.gm();
  Dispensador& d = *h.game.dispensador;
  d.tiempoDesove = 1e6f;  // an empty belt, but for the cake placed below
  d.cakePull.CleanCakes();
  support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = 1; });
  d.currentCreamAmount = 2;
  TapTheBelt(h);  // falls on the empty belt
  h.Tick(10);
  TapTheBelt(h);  // the last cream
  engine::GameObject* lastWithCream = nullptr;
  for (auto* drop : d.creamPull.creamList.items()) {
    if (drop->activeInHierarchy()) lastWithCream = drop;  // the later one, lower in the pool
  }
  ASSERT_NE(lastWithCream, nullptr);
  TapTheBelt(h);  // two more taps from the empty dispenser
  TapTheBelt(h);
  ASSERT_EQ(DropsInTheAir(h), 4);
  while (DropsInTheAir(h) == 4) h.Tick();  // the first one is gone
  ASSERT_EQ(gm.estadoJuego, estado::ARCADE);

  d.cakePull.SoltarCake(0);
  engine::GameObject& cakeObject = *d.cakePull.cakeList.items()[0];
  Cake& cake = *cakeObject.GetComponent<Cake>();
  cake.fakeCake = false;
  cake.velocidad = 0;  // waits under the drop
  cakeObject.transform().SetPosition(
      {lastWithCream->transform().position().x, cakeObject.transform().position().y});
  const int score = gm.rules.Score();
  while (lastWithCream->activeInHierarchy() && gm.estadoJuego == estado::ARCADE) h.Tick();
  EXPECT_EQ(gm.rules.Score(), score + cake.puntos);
  EXPECT_EQ(gm.rules.GoalLeft(), 0);
  EXPECT_EQ(gm.estadoJuego, estado::LEVELDONE);
}

}  // namespace
