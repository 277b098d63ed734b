// frostingline-server: the game's leaderboard, remote tuning and analytics over HTTP, and the
// `events` command that lists the stored analytics events as JSON lines.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "app/designer_data.h"
#include "server/http_server.h"
#include "server/leaderboards.h"
#include "server/metrics.h"
#include "server/name_generator.h"
#include "server/period.h"
#include "server/remote_config.h"
#include "server/retention.h"
#include "server/run_routes.h"
#include "server/run_verifier.h"
#include "server/server_options.h"
#include "server/service_api.h"
#include "server/static_files.h"
#include "server/storage.h"
#include "server/token.h"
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
  if (options.command != Command::kServe && !std::filesystem::exists(file)) {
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

// `ban`, `unban`, `revoke`, `remove-score` and `top`: what they did goes to standard output;
// a player that is not there is exit code 1.
int Operate(const ServerOptions& options, Storage& storage) {
  const Micros now = NowMicros();
  auto done = [](bool found, const std::string& what) {
    std::printf("%s\n", what.c_str());
    return found ? 0 : 1;
  };
  const std::string player = "player " + std::to_string(options.player);
  switch (options.command) {
    case Command::kEvents:
      return ListEvents(storage, options.since);
    case Command::kBan:
      return done(storage.SetBanned(options.player, true, now),
                  player + ": banned, scores removed from every board");
    case Command::kUnban:
      return done(storage.SetBanned(options.player, false, now), player + ": no longer banned");
    case Command::kRevoke:
      return done(storage.ReplaceToken(options.player, IssueToken().hash, kNeverExpires),
                  player + ": token revoked");
    case Command::kRemoveScore: {
      const int removed = storage.RemoveScores(options.player, options.board, now);
      return done(true, player + ": " + std::to_string(removed) + " scores removed from " +
                            (options.board ? *options.board : "every board"));
    }
    case Command::kTop: {
      const auto period = ParsePeriod(options.period).value_or(Period::kAll);
      const BoardPeriod board{options.board.value_or("total"), period, PeriodStart(period, now)};
      std::printf("rank\tplayer\tscore\tname\n");
      for (const auto& entry : storage.Top(board, options.limit)) {
        std::printf("%lld\t%lld\t%lld\t%s\n", static_cast<long long>(entry.rank),
                    static_cast<long long>(entry.player), static_cast<long long>(entry.score),
                    entry.name.c_str());
      }
      return 0;
    }
    case Command::kServe:
      break;
  }
  return 2;
}

ApiLimits Limits(const ServerOptions& options) {
  ApiLimits limits;
  // --rate-limit 0 is for load tests: no limit and no quota at all.
  const bool on = options.rateLimit > 0;
  limits.perPlayerPerMinute = options.rateLimit;
  limits.perAddressPerMinute = on ? options.addressRateLimit : 0;
  limits.registrationsPerHour = on ? options.registrationsPerHour : 0;
  limits.eventsPerDay = on ? options.eventQuota : 0;
  limits.tokenLife = std::chrono::hours(24 * options.tokenDays);
  return limits;
}

// SIGHUP reads the tuning file again; SIGINT and SIGTERM stop the server. The signals are
// blocked in every thread and taken here, so the work they do runs on an ordinary thread.
void WaitForSignals(const sigset_t& signals, HttpServer& http, RemoteConfig& config) {
  for (;;) {
    int signal = 0;
    sigwait(&signals, &signal);
    if (signal != SIGHUP) break;
    const std::string why = config.Reload();
    std::printf(why.empty() ? "tuning read again\n" : "tuning kept: %s\n", why.c_str());
    std::fflush(stdout);
  }
  http.Stop();
}

// A thousand idle clients are a thousand descriptors: the soft limit goes up to the hard one.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// The request log: method, path and status, never a token or a query string, whatever a client
// puts there.
void LogRequest(LogFormat format, const HttpRequest& request, const HttpResponse& response,
                std::chrono::steady_clock::duration took) {
  const double ms = std::chrono::duration<double, std::milli>(took).count();
  const std::string when = FormatUtcTime(NowMicros());
  if (format == LogFormat::kJson) {
    const nlohmann::json line = {{"time", when},
                                 {"method", request.method},
                                 {"path", request.path},
                                 {"status", response.status},
                                 {"ms", ms},
                                 {"address", request.remoteAddress}};
    std::fprintf(stderr, "%s\n",
                 line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return;
  }
  std::fprintf(stderr, "%s %s %s %d %.3fms\n", when.c_str(), request.method.c_str(),
               request.path.c_str(), response.status, ms);
}

int Serve(ServerOptions options, Storage& storage) {
  // Before any thread starts, so that every one inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  const std::string assets = AssetsDir();
  RemoteConfig config(options.configFile, ReadTuningRanges(assets + "/data/game.json"));
  const auto names = NameGenerator::FromFile(assets + "/data/player_names.json");
  Metrics metrics;
  storage.FillNameKeys();  // players from before names had keys
  // Reports through other processes on the same database show here within a tenth of a second.
  Leaderboards leaderboards(storage, std::chrono::milliseconds(100));
  leaderboards.Start(BoardNames(), NowMicros());
  metrics.AddGauge({"frostingline_rank_index_rows", "Board rows held in this process's rank index.",
                    [&leaderboards] { return static_cast<double>(leaderboards.IndexedRows()); }});
  ServiceApi api(storage, leaderboards, config, names, metrics, Limits(options),
                 options.trustedProxy);
  // The runs are replayed with the game's own designer data, on a thread of their own.
  std::optional<RunVerifier> verifier;
  std::optional<RunRoutes> runs;
  if (!options.reportedScores) {
    const DesignerData data = DesignerData::Load(assets);
    verifier.emplace(assets, static_cast<std::size_t>(options.replayQueue));
    runs.emplace(storage, config, *verifier, data.remote, NowMicros);
    api.ServeRuns(*runs);
  }
  Retention retention(storage, options.retentionDays);
  std::optional<StaticFiles> files;
  if (options.webRoot && !(files = StaticFiles::Open(*options.webRoot))) {
    std::fprintf(stderr, "frostingline-server: --web-root %s is not a folder\n",
                 options.webRoot->c_str());
    return 1;
  }

  HttpLimits limits;
  limits.headerTimeout = std::chrono::milliseconds(options.headerTimeoutMs);
  limits.bodyTimeout = std::chrono::milliseconds(options.bodyTimeoutMs);
  limits.maxBodyBytes = kMaxBodyBytes;
  limits.connectionsPerAddress = options.connectionsPerAddress;
  limits.uncappedAddress = options.trustedProxy;
  limits.workers = options.threads;
  auto respond = [&](HttpRequest& request) {
    if (auto answer = api.Handle(request)) return std::move(*answer);
    if (files) return files->Serve(request);
    return ErrorResponse(404, "not found");
  };
  auto observe = [&, format = options.logFormat](const HttpRequest& request,
                                                 const HttpResponse& response,
                                                 std::chrono::steady_clock::duration took) {
    metrics.Observe(response.route, request.method, response.status, took);
    LogRequest(format, request, response, took);
  };
  HttpServer http(limits, respond, observe);
  metrics.AddGauge({"frostingline_open_connections", "Connections open now.",
                    [&http] { return static_cast<double>(http.OpenConnections()); }});
  RaiseDescriptorLimit();
  try {
    options.port = http.Listen(options.host, options.port);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "frostingline-server: cannot listen on %s:%d: %s\n", options.host.c_str(),
                 options.port, error.what());
    return 1;
  }
  std::printf("listening on %s:%d\n", options.host.c_str(), options.port);
  std::fflush(stdout);

  std::thread waiter(WaitForSignals, std::cref(signals), std::ref(http), std::ref(config));
  http.Run();
  pthread_kill(waiter.native_handle(), SIGTERM);  // ends the waiter if the server stopped alone
  waiter.join();
  return 0;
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
    if (parsed.options->command == Command::kServe) return Serve(*parsed.options, *storage);
    return Operate(*parsed.options, *storage);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "frostingline-server: %s\n", error.what());
    return 1;
  }
}
