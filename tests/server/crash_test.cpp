// A server killed outright in the middle of a load of score reports loses none it acknowledged:
// after a restart on the same data every best score it answered 200 for is there.
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "backend_fixture.h"

namespace server_test {
namespace {

constexpr int kPlayers = 24;
constexpr int kClients = 4;
constexpr int kReportsPerClient = 20'000;  // far more than are sent before the kill
constexpr int kAcknowledgedBeforeKill = 1000;

class CrashSafety : public BackendTest {
 protected:
  std::mutex guard_;
  std::condition_variable progress_;
  std::map<std::int64_t, std::int64_t> acknowledged_;  // player → highest best acknowledged
  int acks_ = 0;
  int clientsDone_ = 0;
  bool cutOff_ = false;  // some client saw the server go in the middle of its reports

  // One client: reports a seeded sequence of scores for random players until its share is sent
  // or the server is gone, keeping what was acknowledged.
  void Report(int port, const std::vector<SignedIn>& players, unsigned seed) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(30, 0);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> scores(0, 1'000'000);
    int sent = 0;
    for (; sent < kReportsPerClient; ++sent) {
      const SignedIn& player = players[random() % players.size()];
      const std::string body = "{\"score\": " + std::to_string(scores(random)) + "}";
      const auto answer =
          client.Put("/v1/leaderboards/total/score", {{"Authorization", "Bearer " + player.token}},
                     body, "application/json");
      if (!answer) break;
      if (answer->status != 200) continue;
      const auto best = nlohmann::json::parse(answer->body)["best"].get<std::int64_t>();
      std::lock_guard lock(guard_);
      auto& highest = acknowledged_[player.player];
      highest = std::max(highest, best);
      ++acks_;
      progress_.notify_all();
    }
    std::lock_guard lock(guard_);
    cutOff_ = cutOff_ || sent < kReportsPerClient;
    ++clientsDone_;
    progress_.notify_all();
  }
};

TEST_P(CrashSafety, EveryAcknowledgedBestSurvivesSigkill) {
  auto server = Start();
  ASSERT_TRUE(server->running());
  // The request log is drained so the server never waits on a full pipe.
  std::thread log([&server] {
    while (!server->NextLine().empty()) {
    }
  });
  std::vector<SignedIn> players;
  for (int i = 0; i < kPlayers; ++i) players.push_back(Register(*server->Client()));

  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] { Report(server->port(), players, static_cast<unsigned>(i + 1)); });
  }
  {
    std::unique_lock lock(guard_);
    progress_.wait(lock,
                   [&] { return acks_ >= kAcknowledgedBeforeKill || clientsDone_ == kClients; });
  }
  server->Signal(SIGKILL);
  for (auto& client : clients) client.join();
  log.join();
  server->Stop();
  EXPECT_TRUE(cutOff_) << "the load ended before the kill";

  auto restarted = Start();
  ASSERT_TRUE(restarted->running());
  auto reader = restarted->Client();
  for (const SignedIn& player : players) {
    const auto found = acknowledged_.find(player.player);
    if (found == acknowledged_.end()) continue;
    const Answer answer =
        Send(*reader, "GET", "/v1/leaderboards/total/around/me?radius=0", "", player.token);
    ASSERT_EQ(answer.status, 200);
    ASSERT_EQ(answer.body["entries"].size(), 1u) << "player " << player.player << " lost";
    EXPECT_GE(answer.body["entries"][0]["score"].get<std::int64_t>(), found->second)
        << "player " << player.player;
  }
  std::cout << "checked " << acknowledged_.size() << " acknowledged best scores of " << acks_
            << " acknowledged reports after SIGKILL on " << GetParam() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Backends, CrashSafety, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace server_test
