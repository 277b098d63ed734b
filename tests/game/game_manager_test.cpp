// Start-up, the back button, the run count-down and the sound and music switches.
#include "game/game_manager.h"

#include <gtest/gtest.h>

#include "game/menu_manager.h"
#include "playfield/controlador.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"
#include "presentation/time_counter_ui.h"
#include "support/game_harness.h"
#include "support/param_name.h"
#include "support/run_numbers.h"

using estado = GameManager::estado;

TEST(GameManagerStartUp, EndsOnTheMainMenuWithTheNewSaveShown) {
  GameHarness h;
  EXPECT_EQ(h.gm().estadoJuego, estado::MENU);
  EXPECT_EQ(h.scene.application().targetFrameRate(), -1);
  EXPECT_EQ(h.scene.application().sleepTimeout(), -1);
  EXPECT_EQ(h.ui().mainMenu.totalScore->text, "0");
  EXPECT_EQ(h.ui().mainMenu.bestStage->text, "0");
  EXPECT_EQ(h.ui().mainMenu.version->text, "1.06");
  EXPECT_TRUE(h.Visible(h.ui().mainMenu.screen));
  EXPECT_FALSE(h.Visible(h.ui().hud.screen));
  EXPECT_TRUE(h.game.musicManager->audioSource->clip == h.data.canciones[0]);
  EXPECT_TRUE(h.game.musicManager->audioSource->isPlaying());
  EXPECT_EQ(h.gm().Language(), "English");

  auto lines = h.TraceLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], (nlohmann::json{{"frame", 0}, {"event", "state"}, {"state", "MENU"}}));
}

TEST(GameManagerStartUp, SpanishDeviceLoadsTheSpanishTable) {
  GameHarness h({.language = "Spanish", .remoteConfig = "", .dataDir = {}});
  EXPECT_EQ(h.gm().Language(), "Spanish");
  h.Tick();  // localized labels fill themselves before their first frame
  EXPECT_EQ(h.ui().mainMenu.play.caption->text, "Jugar");
}

// A replay plays a scene of its own beside the game's: the buttons and the app's events of each
// scene reach that scene's controller, whichever scene was made last and whether or not a frame
// is running.
TEST(GameManagerWiring, EachScenesButtonsAndAppEventsReachItsOwnController) {
  GameHarness first;
  GameHarness second;
  first.Click(first.ui().mainMenu.options);
  EXPECT_EQ(first.gm().estadoJuego, estado::OPTION);
  EXPECT_EQ(second.gm().estadoJuego, estado::MENU);

  first.Click(first.ui().options.mainMenu);
  first.StartPlaying();
  second.StartPlaying();
  first.scene.application().focusLost.Raise();  // between frames
  EXPECT_EQ(first.gm().estadoJuego, estado::PAUSED);
  EXPECT_EQ(second.gm().estadoJuego, estado::ARCADE);
}

// Puts the game into `state` through the commands a player would use.
void Reach(GameHarness& h, estado state) {
  switch (state) {
    case estado::MENU:
      break;
    case estado::ARCADE:
      h.StartPlaying();
      break;
    case estado::PAUSED:
      h.StartPlaying();
      h.gm().Pausa();
      break;
    case estado::GAMEOVER:
      h.StartPlaying();
      support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.timeLeft = 0.1f; });
      h.Tick();
      h.Advance(1.1f);
      break;
    case estado::LEVELDONE:
      h.StartPlaying();
      support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.goalLeft = 0; });
      h.gm().StartRoutine(h.gm().GameOver());
      h.Advance(8);
      break;
    case estado::OPTION:
      h.gm().OptionMenu();
      break;
    case estado::MOREGAMES:
      h.gm().OptionMenu();
      h.gm().MoreGames();
      break;
    case estado::THEMES:
      h.gm().AbrirTienda();
      break;
    case estado::MENURETOS:
      h.gm().MenuRetos();
      break;
  }
  ASSERT_EQ(h.gm().estadoJuego, state);
}

// visibleAfter is a function rather than an object because the parameters are made before the test
// body builds the harness that owns the screens.
struct BackCase {
  estado from;
  estado to;
  engine::GameObject* (*visibleAfter)(const GameUi&);
};

engine::GameObject* OptionsScreen(const GameUi& ui) { return ui.options.screen; }
engine::GameObject* HudScreen(const GameUi& ui) { return ui.hud.screen; }
engine::GameObject* MainMenuScreen(const GameUi& ui) { return ui.mainMenu.screen; }

class BackButton : public testing::TestWithParam<BackCase> {};

TEST_P(BackButton, ActsOnTheCurrentState) {
  GameHarness h;
  Reach(h, GetParam().from);
  h.PressCancel();
  EXPECT_EQ(h.gm().estadoJuego, GetParam().to);
  EXPECT_TRUE(h.Visible(GetParam().visibleAfter(h.ui())));
  EXPECT_FALSE(h.scene.application().quitRequested());
}

// MENU is missing because back quits there, which the BackButtonInMenu tests cover. ARCADE and
// PAUSED lead to each other, with the options screen serving as the pause screen, and MOREGAMES
// goes up one step to OPTION instead of to MENU.
INSTANTIATE_TEST_SUITE_P(States, BackButton,
                         testing::Values(BackCase{estado::ARCADE, estado::PAUSED, OptionsScreen},
                                         BackCase{estado::PAUSED, estado::ARCADE, HudScreen},
                                         BackCase{estado::GAMEOVER, estado::MENU, MainMenuScreen},
                                         BackCase{estado::LEVELDONE, estado::MENU, MainMenuScreen},
                                         BackCase{estado::OPTION, estado::MENU, MainMenuScreen},
                                         BackCase{estado::THEMES, estado::MENU, MainMenuScreen},
                                         BackCase{estado::MENURETOS, estado::MENU, MainMenuScreen},
                                         BackCase{estado::MOREGAMES, estado::OPTION,
                                                  OptionsScreen}));

TEST(BackButtonInMenu, QuitsTheApplication) {
  GameHarness h;
  h.PressCancel();
  EXPECT_TRUE(h.scene.application().quitRequested());
}

// A web page: the press goes on to the browser, which leaves the page; the game stays as it was
// (the player may come back to it).
TEST(BackButtonInMenu, HandsThePressToThePlatformWhereItCannotQuit) {
  GameHarness h;
  h.scene.application().canQuit = false;
  int handedOn = 0;
  h.scene.application().leaveHook = [&] { ++handedOn; };
  h.PressCancel();
  EXPECT_EQ(handedOn, 1);
  EXPECT_FALSE(h.scene.application().quitRequested());
  EXPECT_EQ(h.gm().estadoJuego, estado::MENU);
  EXPECT_TRUE(h.Visible(h.ui().mainMenu.screen));

  Reach(h, estado::OPTION);
  h.PressCancel();
  EXPECT_EQ(handedOn, 1) << "back on another screen stays in the game";
}

TEST(BackButtonInMenu, FromMoreGamesReturnsToOptionsNotTheMenu) {
  GameHarness h;
  Reach(h, estado::MOREGAMES);
  h.PressCancel();
  EXPECT_FALSE(h.Visible(h.ui().moreGames.screen));
  EXPECT_FALSE(h.Visible(h.ui().mainMenu.screen));
}

TEST(RunCountDown, BackInTheLastFramePausesBeforeTheTimeIsUp) {
  GameHarness h;
  h.StartPlaying();
  support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.timeLeft = 0.21f; });
  h.PressCancel();
  EXPECT_EQ(h.gm().estadoJuego, estado::PAUSED);
  EXPECT_FLOAT_EQ(h.gm().rules.TimeLeft(), 0.21f);
  EXPECT_FALSE(h.gm().rules.TimeIsUp());
  h.Advance(5);
  EXPECT_FLOAT_EQ(h.gm().rules.TimeLeft(), 0.21f);  // paused time stands still

  h.gm().Pausa();
  h.Tick();
  EXPECT_TRUE(h.gm().rules.TimeIsUp());
}

TEST(RunCountDown, CountsOnlyWhileTapsAreAccepted) {
  GameHarness h;
  h.gm().progress().showTutorial = false;
  h.gm().Jugar();
  float limit = h.gm().rules.TimeLeft();
  h.Advance(3.9f);  // the count-down: taps not yet accepted
  EXPECT_FLOAT_EQ(h.gm().rules.TimeLeft(), limit);
  h.Advance(0.2f);
  EXPECT_LT(h.gm().rules.TimeLeft(), limit);
}

struct BlinkCase {
  const char* name;
  float remaining;  // at the first counted frame
  float dt;
  bool blinks;
};

class Blink : public testing::TestWithParam<BlinkCase> {};

TEST_P(Blink, StartsWhenTheWholeSecondsReachTen) {
  GameHarness h;
  h.StartPlaying();
  support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.timeLeft = GetParam().remaining; });
  h.Tick(1, GetParam().dt);
  EXPECT_EQ(h.gm().rules.Numbers().runningOut, GetParam().blinks);
  EXPECT_EQ(h.ui().hud.timeCounter->cambiar, GetParam().blinks);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, Blink,
    testing::Values(BlinkCase{"below_ten_never", 9.9f, GameHarness::kFrame, false},
                    BlinkCase{"between_ten_and_eleven_at_once", 10.5f, GameHarness::kFrame, true},
                    BlinkCase{"eleven_not_yet", 11.5f, GameHarness::kFrame, false},
                    BlinkCase{"a_frame_that_jumps_over_ten_skips_it", 11.05f, 1.2f, false}),
    support::ParamName());

TEST(Blink, TurnsTheTimeRedAndBackEveryHalfSecondAndAFrame) {
  GameHarness h;
  h.StartPlaying();
  support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.timeLeft = 10.9f; });
  h.Tick();
  auto* label = h.ui().hud.timeCounter->textoTiempo;
  EXPECT_EQ(label->color, engine::Color::Red());
  h.Advance(0.25f);
  EXPECT_NE(label->color, engine::Color::Red());
  h.Advance(0.25f);
  h.Tick();
  EXPECT_EQ(label->color, engine::Color::Red());
}

TEST(RunCountDown, TimeIsUpOnceOnTheFirstFrameBelowAFifthOfASecond) {
  GameHarness h;
  h.StartPlaying();
  support::ChangeRun(h.gm(),
                     [&](RunNumbers& n) { n.timeLeft = 0.2f + GameHarness::kFrame * 1.5f; });
  h.Tick();
  EXPECT_FALSE(h.gm().rules.TimeIsUp());
  h.Tick();
  EXPECT_TRUE(h.gm().rules.TimeIsUp());
  EXPECT_FALSE(h.game.controlador->comenzar);
  EXPECT_EQ(h.ui().hud.timeCounter->textoTiempo->text, "0");
  EXPECT_EQ(h.gm().estadoJuego, estado::GAMEOVER);

  float frozen = h.gm().rules.TimeLeft();
  h.Advance(0.9f);
  EXPECT_FALSE(h.Visible(h.ui().gameOver.screen));   // the screen waits a second
  EXPECT_FLOAT_EQ(h.gm().rules.TimeLeft(), frozen);  // no longer counted
  h.Advance(0.2f);
  EXPECT_TRUE(h.Visible(h.ui().gameOver.screen));

  int gameOvers = 0;
  for (const auto& line : h.TraceLines()) gameOvers += line.value("state", "") == "GAMEOVER";
  EXPECT_EQ(gameOvers, 1);
}

TEST(Switches, TrueMeansSilentForSoundsAndMusic) {
  GameHarness h;
  h.gm().SetSoundsMute(true);
  for (auto* source : h.game.soundManager->audioSources) EXPECT_TRUE(source->mute());
  h.gm().SetMusicMute(true);
  EXPECT_TRUE(h.game.musicManager->audioSource->mute());
  EXPECT_FALSE(h.game.musicManager->audioSource->isPlaying());
  h.gm().SetMusicMute(false);
  EXPECT_TRUE(h.game.musicManager->audioSource->isPlaying());
  EXPECT_FALSE(h.game.musicManager->audioSource->mute());
}
