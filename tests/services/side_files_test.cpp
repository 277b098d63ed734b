// Files in the data folder that no version of the game wrote: nested deeper than any document of
// ours, or larger than any. Each one costs a log line and its defaults, never the start: it is set
// aside whole where the game would otherwise read it at every start, and the game plays on.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/scene.h"
#include "engine/data/json_file.h"
#include "playfield/controlador.h"
#include "presentation/player_settings.h"
#include "server/server_process.h"
#include "services/game_services.h"
#include "services/online.h"
#include "support/param_name.h"

namespace {

namespace fs = std::filesystem;
using namespace online;
using server_test::ServerProcess;
using server_test::TempDir;

// 200,000 nested arrays: 400 KB, and a stack overflow for whatever copies or writes it whole.
std::string Deep() { return std::string(200000, '[') + std::string(200000, ']'); }

// A document that would read well, but for its size: its switch must not apply.
std::string Large() {
  return R"({"cakeSymbols": true, "pad": ")" + std::string(engine::kMaxSideFileBytes, 'x') +
         R"("})";
}

struct SideFile {
  const char* name;
  const char* file;
  bool online;      // read only when the game has a services server
  bool deep;        // Deep(), else Large()
  const char* log;  // a part of the log line that says why
  bool setAside;    // false: left where it is, and read again at the next start
};

class SideFiles : public testing::TestWithParam<SideFile> {};

std::vector<fs::path> AsideCopies(const fs::path& dir, const std::string& file) {
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(file + ".damaged-"))
      copies.push_back(entry.path());
  }
  return copies;
}

TEST_P(SideFiles, AreNeverReadWholeAndTheGamePlaysOn) {
  const SideFile& c = GetParam();
  TempDir serverData, gameData;
  const std::string text = c.deep ? Deep() : Large();
  std::ofstream(gameData.path() / c.file, std::ios::binary) << text;
  std::unique_ptr<ServerProcess> server;
  if (c.online)
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--data", serverData.path().string()});
  ServiceLog log;
  GameHarness h(In(gameData.path()), {server ? Url(server->port()) : "", 5000});
  if (server) {
    ASSERT_TRUE(SignIn(h));  // registered anew where the credentials were the file
  }
  h.Tick();

  EXPECT_TRUE(log.Has(c.log));
  const std::vector<fs::path> copies = AsideCopies(gameData.path(), c.file);
  if (c.setAside) {
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(StoredText(copies[0]), text);  // nothing of it is lost
    EXPECT_NE(StoredText(gameData.path() / c.file), text);
  } else {
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(StoredText(gameData.path() / c.file), text);
  }
  EXPECT_FALSE(h.game.playerSettings->values().cakeSymbols);
  h.StartPlaying();
  EXPECT_TRUE(h.game.controlador->comenzar);
}

constexpr const char* kLarger = "larger than 1048576 bytes";

INSTANTIATE_TEST_SUITE_P(
    Files, SideFiles,
    testing::Values(SideFile{"CredentialsDeep", "services-login.json", true, true,
                             "is not a credentials file", true},
                    SideFile{"CredentialsLarge", "services-login.json", true, false, kLarger, true},
                    SideFile{"EventQueueDeep", "analytics-queue.json", true, true,
                             "is not an event queue", true},
                    SideFile{"EventQueueLarge", "analytics-queue.json", true, false, kLarger, true},
                    SideFile{"TuningCacheDeep", "remote-config-cache.json", true, true,
                             "is not a tuning cache", true},
                    SideFile{"TuningCacheLarge", "remote-config-cache.json", true, false, kLarger,
                             true},
                    // A tuning file is put there by hand for testing: a broken one is only logged.
                    SideFile{"TuningFileDeep", "remote-config.json", false, true,
                             "nested deeper than 64 levels; keeping the designer values", false},
                    SideFile{"TuningFileLarge", "remote-config.json", false, false, kLarger, true},
                    SideFile{"SettingsDeep", "settings.json", false, true,
                             "nested deeper than 64 levels", true},
                    SideFile{"SettingsLarge", "settings.json", false, false, kLarger, true}),
    support::ParamName());

}  // namespace
