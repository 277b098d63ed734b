// The game sending its runs to a server that replays them: the board ends up holding the
// replayed total of a whole session, runs played while the server was gone count once the game
// comes back (also after a restart), and the program itself with --services leaves the board
// equal to the total it saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/autoplay.h"
#include "server/server_process.h"
#include "services/game_services.h"
#include "services/online.h"
#include "services/queued_runs.h"

namespace {

using namespace online;
using server_test::ServerProcess;
using server_test::TempDir;

bool RunsSent(GameHarness& h) {
  return TickUntil(h, [&h] { return h.game.runs->queued() == 0 && !h.game.services->signingIn(); });
}

TEST(OnlineRuns, TheBoardHoldsTheReplayedTotalOfASessionAndNoReportedOne) {
  TempDir serverData;
  ServerProcess server({"--data", serverData.path().string()});
  ServiceLog log;
  GameHarness h(GameHarness::Setup{}, {Url(server.port())});
  ASSERT_TRUE(SignIn(h));
  ASSERT_TRUE(TickUntil(h, [&h] { return h.game.runs->serverTakesRuns(); }));
  Autoplay player(h.game, h.data, 7);
  PlayLevels(h, player, 3);
  ASSERT_TRUE(RunsSent(h));
  EXPECT_GT(h.gm().progress().puntosTotales, 0);
  EXPECT_EQ(BestOnTheBoard(server, h.game.services->player()), h.gm().progress().puntosTotales);
  EXPECT_EQ(h.game.runs->verifiedTotal(), h.gm().progress().puntosTotales);
  EXPECT_FALSE(log.Has("[leaderboard] update ok")) << "a total was reported besides the runs";
  EXPECT_FALSE(log.Has("[leaderboard] Update Fail"));
  EXPECT_FALSE(log.Has("[runs] a run was refused")) << testing::PrintToString(log.lines);
}

// A run quit before its end is never sent, so its seed is not spent: the next run plays the same
// cakes. A run that ended and counted frees the player for a new seed.
TEST(OnlineRuns, ARunQuitBeforeItsEndLeavesItsSeedToTheNextRun) {
  TempDir serverData;
  ServerProcess server({"--data", serverData.path().string()});
  ServiceLog log;
  GameHarness h(GameHarness::Setup{}, {Url(server.port())});
  ASSERT_TRUE(SignIn(h));
  auto nextSeed = [&h] {
    std::optional<QueuedRuns::Seed> seed;
    EXPECT_TRUE(TickUntil(h, [&] { return (seed = h.game.runs->TakeSeed()).has_value(); }));
    return seed.value_or(QueuedRuns::Seed{});
  };
  const QueuedRuns::Seed quit = nextSeed();  // a run started with it, then left
  const QueuedRuns::Seed again = nextSeed();
  EXPECT_EQ(again.ticket, quit.ticket);
  EXPECT_EQ(again.value, quit.value);
  ASSERT_TRUE(TickUntil(h, [&h] { return h.game.runs->seedReady(); }));
  Autoplay player(h.game, h.data, 7);
  PlayLevels(h, player, 1);  // plays the quit run's seed to its end
  ASSERT_TRUE(RunsSent(h));
  EXPECT_GT(BestOnTheBoard(server, h.game.services->player()), 0);
  EXPECT_FALSE(log.Has("[runs] a run was refused")) << testing::PrintToString(log.lines);
  EXPECT_NE(nextSeed().ticket, quit.ticket);
}

TEST(OnlineRuns, RunsPlayedWhileTheServerIsGoneCountWhenItIsBackAfterARestart) {
  TempDir serverData, gameData;
  const std::vector<std::string> args{"--data", serverData.path().string()};
  auto server = std::make_unique<ServerProcess>(args);
  const int port = server->port();
  long long player = 0;
  int total = 0;
  ServiceLog log;  // what went wrong, if anything does
  {
    GameHarness h(In(gameData.path()), {Url(port)});
    ASSERT_TRUE(SignIn(h));
    Autoplay autoplay(h.game, h.data, 7);
    PlayLevels(h, autoplay, 1);
    ASSERT_TRUE(RunsSent(h)) << testing::PrintToString(log.lines);
    server.reset();
    PlayLevels(h, autoplay, 2);
    ASSERT_TRUE(Settle(h));
    EXPECT_GE(h.game.runs->queued(), 2u) << testing::PrintToString(log.lines);
    player = h.game.services->player();
    total = h.gm().progress().puntosTotales;
  }
  std::vector<std::string> samePort = args;
  samePort.insert(samePort.end(), {"--listen", "127.0.0.1:" + std::to_string(port)});
  server = std::make_unique<ServerProcess>(samePort);
  ASSERT_EQ(server->port(), port);
  EXPECT_LT(BestOnTheBoard(*server, player), total);
  GameHarness next(In(gameData.path()), {Url(port)});
  ASSERT_TRUE(SignIn(next));
  ASSERT_TRUE(RunsSent(next)) << testing::PrintToString(log.lines);
  EXPECT_EQ(next.gm().progress().puntosTotales, total);
  EXPECT_EQ(BestOnTheBoard(*server, player), total) << testing::PrintToString(log.lines);
}

// The program itself, headless with --services; the runs it had no time to send go with the
// next start.
TEST(OnlineRuns, TheProgramWithServicesLeavesTheBoardAtTheTotalItSaved) {
  TempDir serverData, gameData, output;
  ServerProcess server({"--data", serverData.path().string()});
  const std::string log = (output.path() / "log").string();
  const std::string command =
      std::string(FROSTING_BINARY) + " --headless --autoplay --seed 7 --frames 40000 --data-dir " +
      gameData.path().string() + " --services " + Url(server.port()) + " > " + log + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << StoredText(log);
  GameHarness next(In(gameData.path()), {Url(server.port()), 1000});
  ASSERT_TRUE(SignIn(next));
  ASSERT_TRUE(RunsSent(next));
  EXPECT_GT(next.gm().progress().puntosTotales, 0);
  EXPECT_EQ(BestOnTheBoard(server, next.game.services->player()),
            next.gm().progress().puntosTotales);
}

// No server to send to: the runs wait on disk, the oldest going past the bound, and a queue file
// that is no run queue is set aside while the game goes on.
TEST(OnlineRuns, TheQueueSurvivesARestartKeepsItsBoundAndSetsADamagedFileAside) {
  TempDir gameData;
  online::Silent gone;
  const auto file = gameData.path() / "runs-queue.json";
  {
    GameHarness h(In(gameData.path()), {gone.url(), 200});
    h.game.runs->bound = 2;
    for (int run = 1; run <= 3; ++run) h.game.runs->Add({{"run", run}});
  }
  const auto queued = nlohmann::json::parse(StoredText(file))["runs"];
  EXPECT_EQ(queued, (nlohmann::json{{{"run", 2}}, {{"run", 3}}}));
  {
    GameHarness again(In(gameData.path()), {gone.url(), 200});
    EXPECT_EQ(again.game.runs->queued(), 2u);
  }
  std::ofstream(file) << R"({"runs": [3]})";
  ServiceLog log;
  GameHarness damaged(In(gameData.path()), {gone.url(), 200});
  EXPECT_TRUE(log.Has("is not a run queue"));
  EXPECT_TRUE(std::filesystem::exists(gameData.path() / "runs-queue.json.damaged-1"));
  EXPECT_EQ(damaged.game.runs->queued(), 0u);
  Autoplay player(damaged.game, damaged.data, 7);
  PlayLevels(damaged, player, 1);
  EXPECT_GE(damaged.game.runs->queued(), 1u) << "the runs played since are queued";
}

}  // namespace
