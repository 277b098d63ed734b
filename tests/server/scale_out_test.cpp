// Several server processes on one database, as behind a load balancer: they start together and
// migrate once, a player signed in through one is known to the others, and reports of one
// player through two processes at once keep the higher.
#include <algorithm>
#include <thread>

#include "backend_fixture.h"

namespace server_test {
namespace {

using nlohmann::json;

class ScaleOut : public BackendTest {};

std::string Score(std::int64_t score) { return json{{"score", score}}.dump(); }

TEST_P(ScaleOut, ProcessesOnOneDatabaseServeAsOne) {
  std::unique_ptr<ServerProcess> first, second;
  std::thread starting([&] { first = Start(); });
  second = Start();
  starting.join();
  ASSERT_TRUE(first->running() && second->running());

  auto one = first->Client();
  auto other = second->Client();
  const SignedIn player = Register(*one);
  EXPECT_EQ(Send(*other, "GET", "/v1/players/me", "", player.token).body["name"], player.name);
  const SignedIn rival = Register(*other);
  EXPECT_EQ(Send(*one, "PUT", "/v1/leaderboards/total/score", Score(50), rival.token).status, 200);

  // The same player through both at once, each process sending the other's scores in turn.
  std::vector<std::int64_t> lowest(2, 0);
  auto report = [&](ServerProcess& server, std::size_t side) {
    auto client = server.Client();
    for (std::int64_t i = 0; i < 100; ++i) {
      const std::int64_t score = side == 0 ? i * 2 : 198 - i * 2 + 1;
      const Answer answer =
          Send(*client, "PUT", "/v1/leaderboards/total/score", Score(score), player.token);
      lowest[side] = std::min(lowest[side], answer.body["best"].get<std::int64_t>() - score);
    }
  };
  std::thread reporting(report, std::ref(*first), 0);
  report(*second, 1);
  reporting.join();
  EXPECT_GE(lowest[0], 0) << "an answer's best was below its own report";
  EXPECT_GE(lowest[1], 0) << "an answer's best was below its own report";

  // Each process hears of the other's reports from the database's log a moment later.
  for (auto* client : {one.get(), other.get()}) {
    const Answer top = Settled(*client, "/v1/leaderboards/total?limit=10", [](const json& body) {
      return body["entries"].size() == 2 && body["entries"][0]["score"] == 199;
    });
    ASSERT_EQ(top.body["entries"].size(), 2u);
    EXPECT_EQ(top.body["entries"][0]["player"], player.player);
    EXPECT_EQ(top.body["entries"][0]["score"], 199);
    EXPECT_EQ(top.body["entries"][1]["rank"], 2);
  }
}

// Ranks counted in one process's index and in another's agree once the log has been read:
// reports spread over both, then every player's around-me read through each.
TEST_P(ScaleOut, RanksAgreeAcrossProcesses) {
  auto first = Start(), second = Start();
  auto one = first->Client(), other = second->Client();
  std::vector<SignedIn> players;
  for (int i = 0; i < 12; ++i) players.push_back(Register(i % 2 ? *one : *other));
  for (std::size_t i = 0; i < players.size(); ++i) {
    auto& through = i % 3 ? *one : *other;
    Send(through, "PUT", "/v1/leaderboards/total/score", Score(static_cast<int>(i % 5) * 10),
         players[i].token);
  }
  const Answer last =
      Send(*one, "PUT", "/v1/leaderboards/total/score", Score(1000), players[0].token);
  EXPECT_EQ(last.body["rank"], 1);
  for (const SignedIn& player : players) {
    const std::string path = "/v1/leaderboards/total/around/me?radius=20";
    const Answer here = Settled(
        *one, path, [&](const json& body) { return body["entries"].size() == players.size(); },
        player.token);
    const Answer there = Settled(
        *other, path, [&](const json& body) { return body == here.body; }, player.token);
    EXPECT_EQ(there.body, here.body);
    EXPECT_EQ(here.body["entries"].size(), players.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ScaleOut, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace server_test
