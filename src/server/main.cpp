// frostingline-server: the game's leaderboard, remote tuning and analytics over HTTP, and the
// `events` command that lists the stored analytics events as JSON lines.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "server/name_generator.h"
#include "server/remote_config.h"
#include "server/server_options.h"
#include "server/service_api.h"
#include "server/storage.h"
#include "server/utc_time.h"

namespace {

using namespace server;

std::string AssetsDir() {
  const char* dir = std::getenv("FROSTING_ASSETS_DIR");
  return dir && *dir ? dir : FROSTING_ASSETS_DIR;
}

std::unique_ptr<Storage> OpenStorage(const ServerOptions& options) {
  if (options.database) return OpenPostgresStorage(*options.database);
  const std::filesystem::path file = std::filesystem::path(options.dataDir) / "services.sqlite3";
  if (options.listEvents && !std::filesystem::exists(file)) {
    throw StorageError(file.string() + ": no database there");
  }
  std::filesystem::create_directories(options.dataDir);
  return OpenSqliteStorage(file.string());
}

int ListEvents(Storage& storage, Micros since) {
  storage.EventsSince(since, [](const StoredEvent& stored) {
    const nlohmann::json line = {{"id", stored.id},
                                 {"player", stored.player},
                                 {"name", stored.event.name},
                                 {"params", nlohmann::json::parse(stored.event.params)},
                                 {"time", FormatUtcTime(stored.event.time)},
                                 {"received", FormatUtcTime(stored.received)}};
    std::cout << line.dump() << '\n';
  });
  std::cout.flush();
  return 0;
}

// SIGHUP reads the tuning file again; SIGINT and SIGTERM stop the server. The signals are
// blocked in every thread and taken here, so the work they do runs on an ordinary thread.
void WaitForSignals(const sigset_t& signals, httplib::Server& http, RemoteConfig& config) {
  for (;;) {
    int signal = 0;
    sigwait(&signals, &signal);
    if (signal != SIGHUP) break;
    const std::string why = config.Reload();
    std::printf(why.empty() ? "tuning read again\n" : "tuning kept: %s\n", why.c_str());
    std::fflush(stdout);
  }
  http.stop();
}

// cpp-httplib 0.11 listens with a backlog of 5: clients connecting at the same moment past
// that wait a second for their kernel to try again. Listening again on the bound socket raises
// it.
bool Bind(httplib::Server& http, ServerOptions& options) {
  int listening = -1;
  http.set_socket_options([&listening](socket_t socket) {
    httplib::default_socket_options(socket);
    listening = socket;
  });
  if (options.port != 0) {
    if (!http.bind_to_port(options.host, options.port)) return false;
  } else {
    options.port = http.bind_to_any_port(options.host);
    if (options.port <= 0) return false;
  }
  return ::listen(listening, SOMAXCONN) == 0;
}

int Serve(ServerOptions options, Storage& storage) {
  const std::string assets = AssetsDir();
  RemoteConfig config(options.configFile, ReadTuningRanges(assets + "/data/game.json"));
  const auto names = NameGenerator::FromFile(assets + "/data/player_names.json");
  ServiceApi api(storage, config, names, options.rateLimit);

  httplib::Server http;
  const int threads = options.threads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http.set_keep_alive_max_count(100000);
  // A response goes out as headers and body in two writes: without this the body would wait
  // for the client's delayed acknowledgement of the headers, some 40 ms.
  http.set_tcp_nodelay(true);
  api.Install(http);
  if (options.webRoot && !http.set_mount_point("/", *options.webRoot)) {
    std::fprintf(stderr, "frostingline-server: --web-root %s is not a folder\n",
                 options.webRoot->c_str());
    return 1;
  }
  if (!Bind(http, options)) {
    std::fprintf(stderr, "frostingline-server: cannot listen on %s:%d\n", options.host.c_str(),
                 options.port);
    return 1;
  }
  std::printf("listening on %s:%d\n", options.host.c_str(), options.port);
  std::fflush(stdout);

  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread waiter(WaitForSignals, std::cref(signals), std::ref(http), std::ref(config));
  const bool served = http.listen_after_bind();
  pthread_kill(waiter.native_handle(), SIGTERM);  // ends the waiter if the server stopped alone
  waiter.join();
  return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  auto parsed = ParseServerOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "frostingline-server: %s\n%s", parsed.error.c_str(), kServerUsage);
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(kServerUsage, stdout);
    return 0;
  }
  try {
    auto storage = OpenStorage(*parsed.options);
    storage->Migrate();
    if (parsed.options->listEvents) return ListEvents(*storage, parsed.options->since);
    return Serve(*parsed.options, *storage);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "frostingline-server: %s\n", error.what());
    return 1;
  }
}
