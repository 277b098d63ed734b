// What the tests of the game's online services share: the game against a real frostingline-server
// process or a stand-in on loopback, the services' log lines, and frames run until an answer has
// arrived.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/log.h"
#include "server/server_process.h"
#include "support/game_harness.h"

namespace online {

std::string Url(int port);
GameHarness::Setup In(const std::filesystem::path& dataDir);
bool SignIn(GameHarness& h);
std::string StoredText(const std::filesystem::path& file);  // a file's whole text  // runs frames
                                                            // until the game is signed in
// The best score the server's all-time top list holds for a player; -1 when none.
long long BestOnTheBoard(const server_test::ServerProcess& server, long long player);

// Runs frames, a millisecond of wall time apart so that answers can arrive, until `done` holds;
// false when it never does within `frames`.
bool TickUntil(GameHarness& h, const std::function<bool()>& done, int frames = 20000);

// Runs frames until no request of the game is open any more.
bool Settle(GameHarness& h);

// The built-in player plays until `levels` more levels are done.
void PlayLevels(GameHarness& h, Autoplay& player, int levels);

// A server's answer, a row of a table of cases.
struct Answer {
  std::string name;
  int status;
  std::string body;
};

// Log lines of the services and the leaderboard while it lives.
class ServiceLog {
 public:
  ServiceLog();
  ~ServiceLog();
  bool Has(std::string_view line) const;
  std::vector<std::string> lines;

 private:
  engine::LogSink previous_;
};

// An HTTP server in this process, on a free loopback port, with the routes a test gives it.
class StandIn {
 public:
  explicit StandIn(const std::function<void(httplib::Server&)>& routes);
  ~StandIn();
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// A loopback socket that takes connections and never answers: a server that hangs.
class Silent {
 public:
  Silent();
  ~Silent();
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace online
