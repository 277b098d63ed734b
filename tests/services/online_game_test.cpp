// Whole sessions played by the built-in player with the services server on loopback: the server's
// top list ends up holding the player's total, also when the server was gone for a while.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/autoplay.h"
#include "server/server_process.h"
#include "services/game_services.h"
#include "services/online.h"
#include "services/queued_analytics.h"

namespace {

using namespace online;
using server_test::ServerProcess;
using server_test::TempDir;

TEST(OnlineGame, TheTopListHoldsThePlayersTotal) {
  TempDir serverData;
  ServerProcess server({"--data", serverData.path().string(), "--scores", "reported"});
  GameHarness h(GameHarness::Setup{}, {Url(server.port())});
  ASSERT_TRUE(SignIn(h));
  Autoplay player(h.game, h.data, 7);
  PlayLevels(h, player, 3);
  ASSERT_TRUE(online::Settle(h));
  EXPECT_GT(h.gm().progress().puntosTotales, 0);
  EXPECT_EQ(BestOnTheBoard(server, h.game.services->player()), h.gm().progress().puntosTotales);

  // Every run's start and end reached the server's events too.
  auto* queue = dynamic_cast<QueuedAnalytics*>(h.game.analytics);
  ASSERT_TRUE(TickUntil(h, [queue] { return queue->queued() == 0; }));
  auto listed = server_test::RunServerProgram(
      {"events", "--since", "2000-01-01T00:00:00Z", "--data", serverData.path().string()});
  int starts = 0, levelsDone = 0;
  std::istringstream lines(listed.out);
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line);
    starts += event["name"] == "RunStart";
    levelsDone += event["name"] == "RunEnd" && event["params"]["result"] == "level_done";
  }
  EXPECT_GE(starts, 4);
  EXPECT_GE(levelsDone, 3);
}

// The program itself, headless with --services: the total it saved is the one the server holds.
TEST(OnlineGame, TheProgramPlayingHeadlessReportsTheTotalItSaves) {
  TempDir serverData, gameData, output;
  ServerProcess server({"--data", serverData.path().string(), "--scores", "reported"});
  const std::string log = (output.path() / "log").string();
  const std::string command =
      std::string(FROSTING_BINARY) + " --headless --autoplay --seed 7 --frames 40000 --data-dir " +
      gameData.path().string() + " --services " + Url(server.port()) + " > " + log + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << StoredText(log);
  ASSERT_NE(StoredText(log).find("[leaderboard] update ok"), std::string::npos) << StoredText(log);

  GameHarness next(In(gameData.path()));  // offline: what the next start reads
  const auto credentials =
      nlohmann::json::parse(StoredText(gameData.path() / "services-login.json"));
  EXPECT_GT(next.gm().progress().puntosTotales, 0);
  EXPECT_EQ(BestOnTheBoard(server, credentials["player"]), next.gm().progress().puntosTotales);
}

TEST(OnlineGame, PlaysOnWhileTheServerIsGoneAndReportsWhenItIsBack) {
  TempDir serverData;
  const std::vector<std::string> args{"--data", serverData.path().string(), "--scores", "reported"};
  auto server = std::make_unique<ServerProcess>(args);
  const int port = server->port();
  ServiceLog log;
  GameHarness h(GameHarness::Setup{}, {Url(port), 1000});
  ASSERT_TRUE(SignIn(h));
  Autoplay player(h.game, h.data, 7);
  PlayLevels(h, player, 1);
  ASSERT_TRUE(online::Settle(h));

  server.reset();
  PlayLevels(h, player, 2);
  ASSERT_TRUE(online::Settle(h));
  EXPECT_TRUE(log.Has("[leaderboard] Update Fail"));
  const int totalWhileGone = h.gm().progress().puntosTotales;

  std::vector<std::string> samePort = args;
  samePort.insert(samePort.end(), {"--listen", "127.0.0.1:" + std::to_string(port)});
  server = std::make_unique<ServerProcess>(samePort);
  ASSERT_EQ(server->port(), port);
  EXPECT_LT(BestOnTheBoard(*server, h.game.services->player()), totalWhileGone);
  PlayLevels(h, player, 1);
  ASSERT_TRUE(online::Settle(h));
  EXPECT_EQ(BestOnTheBoard(*server, h.game.services->player()), h.gm().progress().puntosTotales);
}

}  // namespace
