// Remote tuning from the server with its cache, and the analytics queue, against a real
// frostingline-server on loopback and stand-ins for one that is gone or broken.
#include <gtest/gtest.h>

#include <fstream>

#include "cosmetics/theme_manager.h"
#include "server/server_process.h"
#include "services/game_services.h"
#include "services/online.h"
#include "services/queued_analytics.h"

namespace {

using namespace online;
using server_test::ServerProcess;
using server_test::TempDir;

// Needs a harness whose analytics object is a QueuedAnalytics, as it is in the harnesses here that
// are given a server URL.
QueuedAnalytics& Queue(GameHarness& h) { return *dynamic_cast<QueuedAnalytics*>(h.game.analytics); }

// Read from the file and not from the queue in memory, so it shows what a restart would find, in
// the stored order.
std::vector<std::string> QueuedNames(const std::filesystem::path& file) {
  std::vector<std::string> names;
  const auto queue = nlohmann::json::parse(std::ifstream(file));
  for (const auto& e : queue["events"]) names.push_back(e["name"]);
  return names;
}

TEST(Tuning, TheServersValuesApplyAndStayCachedForAnOfflineStart) {
  TempDir serverData, gameData;
  const auto config = serverData.path() / "tuning.json";
  std::ofstream(config) << R"({"remoteSpeed": 0.5, "remoteFakeProbMax": 40})";
  {
    ServerProcess server({"--data", serverData.path().string(), "--config", config.string()});
    GameHarness h(In(gameData.path()), {Url(server.port())});
    ASSERT_TRUE(TickUntil(h, [&h] { return h.gm().remoteSpeed == 0.5f; }));
    EXPECT_EQ(h.gm().remoteFakeProbMax, 40);
  }
  online::Silent gone;
  GameHarness offline(In(gameData.path()), {gone.url(), 200});
  offline.Tick();
  EXPECT_EQ(offline.gm().remoteSpeed, 0.5f);
  EXPECT_EQ(offline.gm().remoteFakeProbMax, 40);
}

// The second start asks with the cached ETag; a 304, or a broken answer, keeps the cached values.
class TuningCache : public testing::TestWithParam<Answer> {};

TEST_P(TuningCache, HoldsUnlessTheServerSendsNewValues) {
  const Answer& c = GetParam();
  TempDir gameData;
  std::vector<std::string> sentTags;
  bool first = true;
  online::StandIn standIn([&](httplib::Server& s) {
    s.Get("/v1/config", [&](const httplib::Request& request, httplib::Response& r) {
      // Records the tag of each request; a request without the header adds an empty string.
      sentTags.push_back(request.get_header_value("If-None-Match"));
      r.status = first ? 200 : c.status;
      r.set_header("ETag", "\"one\"");
      r.set_content(first ? R"({"remoteSpeed": 0.25})" : c.body, "application/json");
    });
  });
  {
    GameHarness h(In(gameData.path()), {standIn.url(), 500});
    ASSERT_TRUE(TickUntil(h, [&h] { return h.gm().remoteSpeed == 0.25f; }));
  }
  // Changed only after the first game is gone, so that none of its requests can get the second
  // answer.
  first = false;
  GameHarness again(In(gameData.path()), {standIn.url(), 500});
  // Both conditions are needed: two tags show that the server has seen the request, no open
  // request that the game has handled the answer. The latter alone could hold before anything was
  // sent.
  ASSERT_TRUE(TickUntil(again, [&] { return sentTags.size() == 2 && again.http->pending() == 0; }));
  EXPECT_EQ(sentTags, (std::vector<std::string>{"", "\"one\""}));
  EXPECT_EQ(again.gm().remoteSpeed, 0.25f);
}

// A 304 without a body, an error whose body is valid JSON, a 200 that is not JSON, and a 200 whose
// JSON is not an object: none may replace the cached 0.25.
INSTANTIATE_TEST_SUITE_P(Answers, TuningCache,
                         testing::Values(Answer{"NotModified", 304, ""},
                                         Answer{"ServerError", 500, R"({"error": "x"})"},
                                         Answer{"Garbage", 200, "remoteSpeed=9"},
                                         Answer{"NotAnObject", 200, "[1, 2]"}),
                         [](const auto& row) { return row.param.name; });

TEST(Tuning, ADamagedCacheIsSetAsideAndTheDesignerValuesHold) {
  TempDir gameData;
  std::ofstream(gameData.path() / "remote-config-cache.json") << "{\"etag\": ";
  online::Silent gone;
  ServiceLog log;
  GameHarness h(In(gameData.path()), {gone.url(), 200});
  h.Tick();
  EXPECT_TRUE(log.Has("is not a tuning cache"));
  EXPECT_TRUE(std::filesystem::exists(gameData.path() / "remote-config-cache.json.damaged-1"));
  EXPECT_EQ(h.gm().remoteSpeed, h.data.remote.remoteSpeed);
}

TEST(EventQueue, SurvivesARestartAndDropsTheOldestPastItsBound) {
  TempDir gameData;
  online::Silent gone;  // never signed in: everything stays queued
  const auto file = gameData.path() / "analytics-queue.json";
  {
    GameHarness h(In(gameData.path()), {gone.url(), 200});
    Queue(h).bound = 3;
    // With a bound of 3 the fourth event pushes out the oldest: A goes, and B, C, D remain.
    for (std::string name : {"A", "B", "C", "D"}) Queue(h).CustomEvent(name, {{"ID", 1}});
    // Checked while the game still runs: the file follows each event and does not wait for the
    // end.
    EXPECT_EQ(QueuedNames(file), (std::vector<std::string>{"B", "C", "D"}));
  }
  GameHarness again(In(gameData.path()), {gone.url(), 200});
  EXPECT_EQ(Queue(again).queued(), 3u);
  // The lowered bound belonged to the first game's queue. This one has its own, so E joins the
  // three restored events without pushing any out.
  Queue(again).CustomEvent("E", {{"Nombre", "Azul"}});
  EXPECT_EQ(QueuedNames(file), (std::vector<std::string>{"B", "C", "D", "E"}));
}

TEST(EventQueue, ADamagedFileIsSetAsideAndTheGameGoesOn) {
  TempDir gameData;
  const auto file = gameData.path() / "analytics-queue.json";
  // Well-formed JSON with a number where an event's parameters belong, so the content is tested
  // and not just the syntax.
  std::ofstream(file) << R"({"events": [{"name": "Tema", "params": 3}]})";
  online::Silent gone;
  ServiceLog log;
  GameHarness h(In(gameData.path()), {gone.url(), 200});
  // No frame has run yet: the file is read while the scene is built, which is why the log is set
  // up before the harness.
  EXPECT_TRUE(log.Has("is not an event queue"));
  EXPECT_TRUE(std::filesystem::exists(gameData.path() / "analytics-queue.json.damaged-1"));
  EXPECT_EQ(Queue(h).queued(), 0u);
  h.StartPlaying();
  // A new file takes the old name and holds only what came after the damage.
  EXPECT_EQ(QueuedNames(file), std::vector<std::string>{"RunStart"});
}

TEST(EventQueue, ReachesTheServerOnceSignedIn) {
  TempDir serverData, gameData;
  {
    ServerProcess server({"--data", serverData.path().string(), "--scores", "reported"});
    GameHarness h(In(gameData.path()), {Url(server.port())});
    h.themes().CargarTema(2);
    ASSERT_TRUE(TickUntil(h, [&h] { return Queue(h).queued() == 0; }));
  }
  auto listed = server_test::RunServerProgram(
      {"events", "--since", "2000-01-01T00:00:00Z", "--data", serverData.path().string()});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_NE(listed.out.find("\"Tema\""), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("\"ID\":2"), std::string::npos) << listed.out;
}

}  // namespace
