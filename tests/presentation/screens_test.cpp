// Which screens each game state shows, reached through the commands the buttons call.
#include <map>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "presentation/localization_manager.h"
#include "presentation/switch_icon.h"
#include "support/game_harness.h"
#include "support/param_name.h"
#include "support/run_numbers.h"

namespace {

using estado = GameManager::estado;

void GameOver(GameHarness& h) {
  h.StartPlaying();
  support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.timeLeft = 0.1f; });
  h.Tick();
  h.Advance(1.1f);
}

void LevelDone(GameHarness& h) {
  h.StartPlaying();
  support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.goalLeft = 0; });
  h.gm().StartRoutine(h.gm().GameOver());
  h.Advance(8);
}

// One row of the table: a path to a state and what must be on show there. The last three members
// have defaults, so a row that doesn't open the options screen can stop after fader. The paths are
// plain function pointers, so a lambda given here can't capture anything.
struct ScreensCase {
  const char* name;
  void (*reach)(GameHarness&);
  estado state;
  // Spell these as the keys of Screens(). A name that matches no key is not looked up, and the
  // screen it was meant for is then expected to be hidden.
  std::set<std::string> visible;  // of the eight screens below
  bool fader;
  // Null skips the checks of both the title and menuButtonX.
  const char* title = nullptr;  // of the options screen, when it is shown
  float menuButtonX = 0;        // of the options screen's main-menu button, when it is shown
  // Checked for every row, so leaving it out asserts that the resume button is hidden.
  bool resume = false;
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages; without
// it the struct would come out as raw bytes.
void PrintTo(const ScreensCase& c, std::ostream* os) { *os << c.name; }

std::map<std::string, engine::GameObject*> Screens(const GameUi& ui) {
  return {{"mainMenu", ui.mainMenu.screen},   {"HUD", ui.hud.screen},
          {"levelDone", ui.levelDone.screen}, {"gameOver", ui.gameOver.screen},
          {"options", ui.options.screen},     {"moreGames", ui.moreGames.screen},
          {"shop", ui.shop.screen},           {"menuRetos", ui.challenges.screen}};
}

class ScreensByState : public testing::TestWithParam<ScreensCase> {};

TEST_P(ScreensByState, ShowsItsScreensAndHidesTheOthers) {
  const ScreensCase& c = GetParam();
  GameHarness h;
  c.reach(h);
  ASSERT_EQ(h.gm().estadoJuego, c.state);
  const GameUi& ui = h.ui();
  for (const auto& [name, screen] : Screens(ui)) {
    EXPECT_EQ(screen->activeInHierarchy(), c.visible.count(name) == 1) << name;
  }
  EXPECT_EQ(ui.overlay.screen->activeInHierarchy(), c.fader) << "fader";
  EXPECT_EQ(ui.options.resume.object().activeInHierarchy(), c.resume) << "resume button";
  if (c.title) {
    EXPECT_EQ(ui.options.title->text, c.title);
    EXPECT_EQ(ui.options.mainMenu.rect().anchoredPosition, (engine::Vec2{c.menuButtonX, -604}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ScreensByState,
    testing::Values(
        ScreensCase{"start_up", [](GameHarness&) {}, estado::MENU, {"mainMenu"}, true},
        ScreensCase{
            "playing", [](GameHarness& h) { h.StartPlaying(); }, estado::ARCADE, {"HUD"}, false},
        ScreensCase{"paused",
                    [](GameHarness& h) {
                      h.StartPlaying();
                      h.gm().Pausa();
                    },
                    estado::PAUSED,
                    {"options"},
                    true,
                    "Pause",
                    163,
                    true},
        ScreensCase{"resumed",
                    [](GameHarness& h) {
                      h.StartPlaying();
                      h.gm().Pausa();
                      h.gm().Pausa();
                    },
                    estado::ARCADE,
                    {"HUD"},
                    false},
        ScreensCase{"game_over", GameOver, estado::GAMEOVER, {"gameOver"}, true},
        ScreensCase{"level_done", LevelDone, estado::LEVELDONE, {"levelDone"}, true},
        ScreensCase{"options",
                    [](GameHarness& h) { h.gm().OptionMenu(); },
                    estado::OPTION,
                    {"options"},
                    true,
                    "Options",
                    286},
        // The pause screen moved the button and showed the resume button; the menu undoes both.
        ScreensCase{"options_after_quitting_a_paused_run",
                    [](GameHarness& h) {
                      h.StartPlaying();
                      h.gm().Pausa();
                      h.gm().MenuPrincipal();
                      h.gm().OptionMenu();
                    },
                    estado::OPTION,
                    {"options"},
                    true,
                    "Options",
                    286},
        ScreensCase{"paused_after_the_options_screen",
                    [](GameHarness& h) {
                      h.gm().OptionMenu();
                      h.gm().MenuPrincipal();
                      h.StartPlaying();
                      h.gm().Pausa();
                    },
                    estado::PAUSED,
                    {"options"},
                    true,
                    "Pause",
                    163,
                    true},
        ScreensCase{"more_games",
                    [](GameHarness& h) {
                      h.gm().OptionMenu();
                      h.gm().MoreGames();
                    },
                    estado::MOREGAMES,
                    {"moreGames"},
                    true},
        ScreensCase{
            "shop", [](GameHarness& h) { h.gm().AbrirTienda(); }, estado::THEMES, {"shop"}, true},
        ScreensCase{"challenges",
                    [](GameHarness& h) { h.gm().MenuRetos(); },
                    estado::MENURETOS,
                    {"menuRetos"},
                    true},
        ScreensCase{"menu_after_game_over",
                    [](GameHarness& h) {
                      GameOver(h);
                      h.gm().MenuPrincipal();
                    },
                    estado::MENU,
                    {"mainMenu"},
                    true},
        ScreensCase{"menu_after_level_done",
                    [](GameHarness& h) {
                      LevelDone(h);
                      h.gm().MenuPrincipal();
                    },
                    estado::MENU,
                    {"mainMenu"},
                    true},
        ScreensCase{"menu_after_the_shop",
                    [](GameHarness& h) {
                      h.gm().AbrirTienda();
                      h.gm().MenuPrincipal();
                    },
                    estado::MENU,
                    {"mainMenu"},
                    true}),
    support::ParamName());

TEST(ScreensByStateInSpanish, TheOptionsTitleIsLocalized) {
  GameHarness h({.seed = 1, .language = "Spanish", .remoteConfig = "", .dataDir = {}});
  h.gm().OptionMenu();
  const std::string options = h.ui().options.title->text;
  h.gm().MenuPrincipal();
  h.StartPlaying();
  h.gm().Pausa();
  const std::string pause = h.ui().options.title->text;
  const LocalizationManager* texts = &h.texts();
  EXPECT_EQ(options, texts->GetLocalizedValue("options"));
  EXPECT_EQ(pause, texts->GetLocalizedValue("pause"));
  EXPECT_NE(options, "Options");
  EXPECT_NE(pause, options);
}

}  // namespace

// Every switch shows its state at a glance, and follows it when pressed: the knob right on a lit
// track and the "on" icon while on, left on a dimmed track with the "off" icon while off.
TEST(OptionSwitches, ShowOnOrOffAtAGlanceAndFollowAPress) {
  GameHarness h;
  h.gm().OptionMenu();
  h.Tick();
  const OptionsUi& ui = h.ui().options;
  for (const ButtonHandle* handle : {&ui.sound, &ui.music, &ui.symbols, &ui.vibration}) {
    auto* state = handle->object().GetComponent<SwitchIcon>();
    ASSERT_NE(state, nullptr);
    for (int press = 0; press < 3; ++press) {
      const bool off = state->isOff();
      SCOPED_TRACE(handle->object().name + (off ? " off" : " on"));
      EXPECT_EQ(state->knob->anchoredPosition, off ? state->knobOff : state->knobOn);
      EXPECT_EQ(state->track->color, off ? state->trackOff : state->trackOn);
      EXPECT_EQ(handle->icon->sprite.path, off ? state->off.path : state->on.path);
      h.Click(*handle);
      h.Tick();
      EXPECT_NE(state->isOff(), off);
    }
  }
  const SwitchIcon& one = *ui.sound.object().GetComponent<SwitchIcon>();
  EXPECT_NE(one.knobOn.x, one.knobOff.x);
  EXPECT_FALSE(one.trackOn == one.trackOff);
}
