// The device settings in a running game: read at start, kept through a damaged file, switched in
// Options, and the vibrations that follow the switch.
#include "presentation/player_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "challenges/retos_list.h"
#include "engine/core/log.h"
#include "playfield/cake.h"
#include "playfield/challenge_symbol.h"
#include "playfield/object_pool.h"
#include "presentation/haptic_feedback.h"
#include "support/game_harness.h"
#include "support/param_name.h"
#include "support/run_numbers.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink = engine::SetLogSink([this](std::string_view line) { log << line << "\n"; });
  }
  void TearDown() override { engine::SetLogSink(previousSink); }
  GameHarness::Setup In() const {
    GameHarness::Setup setup;
    setup.dataDir = dir;
    return setup;
  }
  fs::path File() const { return dir / "settings.json"; }
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  engine::Json Read() const { return engine::LoadJsonFile(File().string()); }
  int AsideCopies() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
      n += entry.path().filename().string().starts_with("settings.json.damaged-");
    return n;
  }

  // A folder no other test program shares: test runs of other build trees go on at the same time.
  const support::ScratchFolder folder{"frostingline-settings-game"};
  const fs::path& dir = folder.path();
  std::ostringstream log;
  engine::LogSink previousSink;
};

TEST_F(Settings, AFirstStartWritesTheDefaults) {
  GameHarness h(In());
  EXPECT_EQ(h.game.playerSettings->values(), persistence::Settings{});
  // The file must exist right after the start, with the defaults written out in full, including
  // both records at zero.
  EXPECT_EQ(Read(), (engine::Json{{"cakeSymbols", false},
                                  {"haptics", true},
                                  {"records", {{"bestLevelRun", 0}, {"bestChallengeRun", 0}}}}));
  EXPECT_NE(log.str().find("settings.json: none in the data folder yet"), std::string::npos)
      << log.str();
}

TEST_F(Settings, ADamagedFileIsKeptAsideAndTheGameStartsWithTheDefaults) {
  // The text breaks off in the middle of a value, as a write cut short would leave it.
  Write("{\"cakeSymbols\": tr");
  GameHarness h(In());
  h.Tick(2);
  EXPECT_EQ(h.gm().estadoJuego, GameManager::estado::MENU);
  EXPECT_EQ(h.game.playerSettings->values(), persistence::Settings{});
  // The damaged text moves to a single copy, and the settings file itself is readable again with
  // the defaults.
  EXPECT_EQ(AsideCopies(), 1);
  EXPECT_EQ(Read()["haptics"], true);
  EXPECT_NE(log.str().find("kept the damaged file as"), std::string::npos) << log.str();
}

TEST_F(Settings, AWrongValueIsMendedAndUnknownKeysSurviveIt) {
  // "off" is a text where a boolean belongs, so haptics falls back to its default of true.
  // cakeSymbols is valid and keeps its value, which differs from the default.
  Write(R"({"cakeSymbols": true, "haptics": "off", "later": [1]})");
  GameHarness h(In());
  EXPECT_TRUE(h.game.playerSettings->values().cakeSymbols);
  EXPECT_TRUE(h.game.playerSettings->values().haptics);
  // The mended file keeps the unknown "later" entry and gains the records it lacked. The file
  // could still be parsed, so no copy is set aside.
  EXPECT_EQ(Read(), (engine::Json{{"cakeSymbols", true},
                                  {"haptics", true},
                                  {"later", engine::Json{1}},
                                  {"records", {{"bestLevelRun", 0}, {"bestChallengeRun", 0}}}}));
  EXPECT_EQ(AsideCopies(), 0);
}

TEST_F(Settings, TheOptionsSwitchesAreKeptForTheNextStart) {
  {
    // The inner block ends the first game before the second one starts on the same folder.
    GameHarness h(In());
    h.gm().OptionMenu();
    h.Tick(2);
    // One click flips each switch from its default, so symbols go on and vibration goes off. The
    // restarted game must show both changes.
    h.Click(h.ui().options.symbols);
    h.Click(h.ui().options.vibration);
    EXPECT_EQ(h.ui().options.symbols.icon->sprite.path, "ui/icon_symbols_on.svg");
    EXPECT_EQ(h.ui().options.vibration.icon->sprite.path, "ui/icon_vibration_off.svg");
  }
  GameHarness again(In());
  EXPECT_TRUE(again.game.playerSettings->values().cakeSymbols);
  EXPECT_FALSE(again.game.playerSettings->values().haptics);
}

// The cakes riding now and the ones still to come show their colour's symbol while the switch
// is on.
TEST_F(Settings, CakesShowTheirColoursSymbolWhileTheSwitchIsOn) {
  GameHarness h(In());
  h.Tick();
  CakePull& pool = *h.game.cakePull;
  pool.SoltarCake(4);
  const Cake& riding = *pool.cakeList.items()[0]->GetComponent<Cake>();
  EXPECT_FALSE(riding.simbolo.enabled);
  h.game.playerSettings->SetCakeSymbols(true);
  EXPECT_TRUE(riding.simbolo.enabled);
  EXPECT_EQ(riding.simbolo.sprite.path, h.data.colors.GetColorScheme(4).simbolo);
  pool.SoltarCake(7);
  const Cake& next = *pool.cakeList.items()[1]->GetComponent<Cake>();
  EXPECT_TRUE(next.simbolo.enabled);
  EXPECT_EQ(next.simbolo.sprite.path, h.data.colors.GetColorScheme(7).simbolo);
  h.game.playerSettings->SetCakeSymbols(false);
  EXPECT_FALSE(riding.simbolo.enabled);
  EXPECT_FALSE(next.simbolo.enabled);
}

// Where the challenge names its colour (the detail panel, the dispenser during the run) the
// symbol names it too, while the switch is on; a level run shows none.
TEST_F(Settings, TheChallengesColourCarriesItsSymbolWhileTheSwitchIsOn) {
  struct Case {
    const char* name;
    bool switchOn;
    bool challenge;
    bool shown;
  };
  const Case cases[] = {
      {"challenge, on", true, true, true},
      {"challenge, off", false, true, false},
      {"level, on", true, false, false},
  };
  for (const Case& c : cases) {
    GameHarness h;
    h.game.playerSettings->SetCakeSymbols(c.switchOn);
    const int reto = 1;
    const std::string& symbol =
        h.data.colors.GetColorScheme(h.data.retos.GetReto(reto).cakeColor).simbolo;
    RetosList& list = *h.ui().challenges.list;
    h.gm().MenuRetos();
    h.Tick(2);
    list.AbrirPanel(reto);
    if (c.challenge) {
      EXPECT_EQ(list.simbolo->enabled, c.shown) << c.name;
      if (c.shown) {
        EXPECT_EQ(list.simbolo->sprite.path, symbol) << c.name;
      }
      list.JuagarReto();
    } else {
      list.Cancelar();
      h.gm().Jugar();
    }
    h.Advance(5);
    const engine::SpriteRenderer& onDispenser = h.game.challengeSymbol->simbolo();
    EXPECT_EQ(onDispenser.enabled, c.shown) << c.name;
    if (c.shown) {
      EXPECT_EQ(onDispenser.sprite.path, symbol) << c.name;
    }
  }
}

struct HapticCase {
  const char* name;
  bool switchOn;
  bool fill;  // a cake filled, else the run's time ran out
};

// Built on Settings so that each case gets its own data folder and log.
class Haptics : public Settings, public ::testing::WithParamInterface<HapticCase> {};

TEST_P(Haptics, AFillAndARunsEndVibrateOnlyWhileTheSwitchIsOn) {
  const HapticCase& c = GetParam();
  GameHarness h(In());
  h.game.playerSettings->SetHaptics(c.switchOn);
  h.StartPlaying();
  engine::Haptics& device = h.scene.application().haptics;
  device.ClearRequests();
  if (c.fill) {
    h.gm().FillCake(10, false, 0);
  } else {
    support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.timeLeft = 0.1f; });
  }
  h.Tick();
  const engine::Vibration expected = c.fill ? h.data.fillVibration : h.data.runEndVibration;
  if (c.switchOn) {
    ASSERT_EQ(device.requests().size(), 1u);
    EXPECT_EQ(device.requests()[0], expected);
  } else {
    EXPECT_TRUE(device.requests().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Each, Haptics,
                         ::testing::Values(HapticCase{"FillOn", true, true},
                                           HapticCase{"FillOff", false, true},
                                           HapticCase{"RunEndOn", true, false},
                                           HapticCase{"RunEndOff", false, false}),
                         support::ParamName());

// The hook hears each of the kKept + 3 requests, while the stored list drops the oldest. Durations
// count up from 0, so with 0, 1 and 2 gone the first one left is 3.
TEST(HapticsDevice, KeepsOnlyTheLatestRequests) {
  engine::Haptics haptics;
  int felt = 0;
  haptics.vibrateHook = [&felt](const engine::Vibration&) { ++felt; };
  for (std::size_t i = 0; i < engine::Haptics::kKept + 3; ++i)
    haptics.Vibrate({static_cast<float>(i), 1});
  EXPECT_EQ(felt, static_cast<int>(engine::Haptics::kKept) + 3);
  ASSERT_EQ(haptics.requests().size(), engine::Haptics::kKept);
  EXPECT_EQ(haptics.requests().front().seconds, 3.0f);
}

}  // namespace
