#include "services/online.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "services/game_services.h"

namespace online {

std::string Url(int port) { return "http://127.0.0.1:" + std::to_string(port); }

GameHarness::Setup In(const std::filesystem::path& dataDir) {
  GameHarness::Setup setup;
  setup.dataDir = dataDir;
  return setup;
}

bool SignIn(GameHarness& h) {
  return TickUntil(h, [&h] { return h.game.services->signedIn(); });
}

std::string StoredText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

long long BestOnTheBoard(const server_test::ServerProcess& server, long long player) {
  // Looks at the first 100 entries only: a player ranked lower gives -1, as does a failed request.
  auto answer = server.Client()->Get("/v1/leaderboards/total?limit=100");
  if (!answer || answer->status != 200) return -1;
  const auto board = nlohmann::json::parse(answer->body);
  for (const auto& e : board["entries"])
    if (e["player"] == player) return e["score"];
  return -1;
}

bool TickUntil(GameHarness& h, const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    h.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

bool Settle(GameHarness& h) {
  return TickUntil(h, [&h] { return h.http->pending() == 0; });
}

ServiceLog::ServiceLog() {
  previous_ = engine::SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
}

ServiceLog::~ServiceLog() { engine::SetLogSink(previous_); }

bool ServiceLog::Has(std::string_view wanted) const {
  for (const std::string& line : lines)
    if (line.find(wanted) != std::string::npos) return true;
  return false;
}

StandIn::StandIn(const std::function<void(httplib::Server&)>& routes) {
  routes(server_);
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // A stop that comes before the loop has started is not seen by it, and the join would wait
  // for ever: the stand-in is handed out only once it listens.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StandIn::~StandIn() {
  // Ends the listening call; without it the join would wait forever.
  server_.stop();
  thread_.join();
}

Silent::Silent() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which lets the system pick a free one; getsockname then reads it back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
  ::listen(socket_, 16);
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
}

Silent::~Silent() { ::close(socket_); }

void PlayLevels(GameHarness& h, Autoplay& player, int levels) {
  const int until = h.gm().level + levels;
  for (int frame = 0; frame < 200000 && h.gm().level < until; ++frame) {
    player.BeforeFrame(h.scene);
    h.Tick();
  }
  ASSERT_GE(h.gm().level, until);
}

}  // namespace online
