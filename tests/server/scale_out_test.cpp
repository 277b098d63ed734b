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

  for (auto* client : {one.get(), other.get()}) {
    const Answer top = Send(*client, "GET", "/v1/leaderboards/total?limit=10");
    ASSERT_EQ(top.body["entries"].size(), 2u);
    EXPECT_EQ(top.body["entries"][0]["player"], player.player);
    EXPECT_EQ(top.body["entries"][0]["score"], 199);
    EXPECT_EQ(top.body["entries"][1]["rank"], 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ScaleOut, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace server_test
