// The game's services clients against a real frostingline-server on loopback, and against
// stand-ins for a server that is broken, slow or gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "build_settings.h"
#include "persistence/value_encryptor.h"
#include "playfield/controlador.h"
#include "server/server_process.h"
#include "services/game_services.h"
#include "services/leader_board_manager.h"
#include "services/online.h"
#include "services/queued_analytics.h"
#include "support/param_name.h"

namespace {

using namespace online;
using server_test::ServerProcess;
using server_test::TempDir;

// Parsed once, on first use; value() throws if the build setting is not a valid key.
const persistence::ValueKey& BuildKey() {
  static const auto key = persistence::ValueKey::FromText(build_settings::kValueKey).value();
  return key;
}

TEST(SignIn, RegistersOnceThenReusesTheStoredCredentials) {
  TempDir serverData, gameData;
  ServerProcess server({"--data", serverData.path().string(), "--scores", "reported"});
  ServiceLog log;
  long long player = 0;
  {
    GameHarness first(In(gameData.path()), {Url(server.port())});
    ASSERT_TRUE(SignIn(first));
    EXPECT_TRUE(first.ui().mainMenu.leaderboard.button->interactable);
    player = first.game.services->player();
  }
  EXPECT_TRUE(log.Has("[leaderboard] loggin succes"));
  EXPECT_TRUE(log.Has("registered as player " + std::to_string(player)));

  // Owner-only, and the token in it sealed: what opens it is the build's value key.
  const auto file = gameData.path() / "services-login.json";
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  auto stored = nlohmann::json::parse(StoredText(file));
  auto token = persistence::DecryptText(BuildKey(), stored["token"].get<std::string>());
  ASSERT_TRUE(token);
  EXPECT_EQ(token->size(), 43u);
  EXPECT_EQ(StoredText(file).find(*token), std::string::npos);
  for (const auto& line : log.lines) EXPECT_EQ(line.find(*token), std::string::npos) << line;

  log.lines.clear();
  GameHarness again(In(gameData.path()), {Url(server.port())});
  ASSERT_TRUE(SignIn(again));
  EXPECT_EQ(again.game.services->player(), player);
  EXPECT_FALSE(log.Has("registered as player"));
}

TEST(SignIn, ATokenTheServerDoesNotKnowMeansRegisteringAgain) {
  TempDir serverData, gameData;
  ServerProcess server({"--data", serverData.path().string(), "--scores", "reported"});
  nlohmann::json stored{{"server", Url(server.port())},
                        {"player", 77},
                        {"name", "Baker 1"},
                        {"token", persistence::EncryptText(BuildKey(), std::string(43, 'A'))}};
  std::ofstream(gameData.path() / "services-login.json") << stored.dump();
  ServiceLog log;
  GameHarness h(In(gameData.path()), {Url(server.port())});
  ASSERT_TRUE(SignIn(h));
  EXPECT_TRUE(log.Has("unknown to the server; registering again"));
  EXPECT_NE(h.game.services->player(), 77);
}

// Credentials from another server are never sent to this one, and nothing of them is lost.
TEST(SignIn, CredentialsOfAnotherServerAreSetAside) {
  TempDir serverData, gameData;
  ServerProcess server({"--data", serverData.path().string(), "--scores", "reported"});
  nlohmann::json stored{{"server", "http://elsewhere.test"},
                        {"player", 5},
                        {"name", "Baker 5"},
                        {"token", persistence::EncryptText(BuildKey(), std::string(43, 'B'))}};
  std::ofstream(gameData.path() / "services-login.json") << stored.dump();
  GameHarness h(In(gameData.path()), {Url(server.port())});
  ASSERT_TRUE(SignIn(h));
  EXPECT_NE(h.game.services->player(), 5);
  EXPECT_EQ(nlohmann::json::parse(StoredText(gameData.path() / "services-login.json.damaged-1")),
            stored);
}

TEST(Offline, WithoutAnAddressNothingIsSentAndSignInFailsAtOnce) {
  ServiceLog log;
  GameHarness h;
  EXPECT_EQ(h.http, nullptr);
  EXPECT_TRUE(log.Has("[leaderboard] Fail loggin"));
  h.game.leaderBoardManager->AddScoreToLeaderBoard(10);
  h.game.leaderBoardManager->OnShowLeaderBoard();
  h.Tick(60);
  EXPECT_FALSE(log.Has("update ok"));
  EXPECT_FALSE(log.Has("Update Fail"));
  EXPECT_FALSE(std::filesystem::exists(h.dataDir / "services-login.json"));
  EXPECT_FALSE(std::filesystem::exists(h.dataDir / "analytics-queue.json"));
}

// A server that answers badly: the sign-in fails, the game plays on.
class SignInAgainstABrokenServer : public testing::TestWithParam<Answer> {};

TEST_P(SignInAgainstABrokenServer, FailsAndTheGamePlaysOn) {
  const Answer& c = GetParam();
  online::StandIn standIn([&c](httplib::Server& s) {
    auto answer = [&c](const httplib::Request&, httplib::Response& r) {
      r.status = c.status;
      r.set_content(c.body, "application/json");
    };
    s.Get(".*", answer);
    s.Post(".*", answer);
    s.Put(".*", answer);
  });
  ServiceLog log;
  GameHarness h(GameHarness::Setup{}, {standIn.url(), 200});
  ASSERT_TRUE(TickUntil(h, [&log] { return log.Has("[leaderboard] Fail loggin"); }));
  EXPECT_FALSE(h.game.services->signedIn());
  h.StartPlaying();
  EXPECT_TRUE(h.game.controlador->comenzar);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SignInAgainstABrokenServer,
    testing::Values(Answer{"ServerError", 500, R"({"error": "down"})"},
                    Answer{"NotJson", 201, "<html>hello</html>"},
                    Answer{"WrongTypes", 201, R"({"player": "7", "token": 12})"},
                    Answer{"EmptyToken", 201, R"({"player": 7, "token": ""})"},
                    Answer{"TooManyRequests", 429, R"({"error": "slow down"})"},
                    // 200,000 nested arrays: a stack overflow for whatever copies them whole.
                    Answer{"NestedTooDeep", 201,
                           std::string(200000, '[') + std::string(200000, ']')},
                    Answer{"TooLong", 201,
                           R"({"player": 7, "token": ")" + std::string(2 << 20, 'A') + R"("})"}),
    support::ParamName());

TEST(SignIn, AServerThatNeverAnswersTimesOutWithoutHoldingAFrame) {
  online::Silent silent;
  ServiceLog log;
  GameHarness h(GameHarness::Setup{}, {silent.url(), 200});
  // Frames go on being ticked during the wait; a sign-in that blocked inside a tick would hold up
  // this loop.
  ASSERT_TRUE(TickUntil(h, [&log] { return log.Has("[leaderboard] Fail loggin"); }));
  // Tells a timeout apart from an answer that came but could not be used.
  EXPECT_TRUE(log.Has("registration failed: no answer"));
}

TEST(Reports, AreKeptByTheServerWhileSignedInAndSkippedOtherwise) {
  TempDir serverData;
  auto server = std::make_unique<ServerProcess>(
      std::vector<std::string>{"--data", serverData.path().string(), "--scores", "reported"});
  ServiceLog log;
  GameHarness h(GameHarness::Setup{}, {Url(server->port()), 500});
  ASSERT_TRUE(SignIn(h));
  h.game.leaderBoardManager->AddScoreToLeaderBoard(1234);
  ASSERT_TRUE(online::Settle(h));
  EXPECT_TRUE(log.Has("[leaderboard] update ok")) << testing::PrintToString(log.lines);
  EXPECT_EQ(BestOnTheBoard(*server, h.game.services->player()), 1234);

  server.reset();
  h.game.leaderBoardManager->AddScoreToLeaderBoard(1300);
  ASSERT_TRUE(online::Settle(h));
  EXPECT_TRUE(log.Has("[leaderboard] Update Fail"));
}

}  // namespace
