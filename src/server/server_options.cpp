#include "server/server_options.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <vector>

#include "server/utc_time.h"
#include "server/whole_number.h"

namespace server {

const char* const kServerUsage =
    "usage: frostingline-server [--listen ADDR:PORT] [--data DIR | --database URL]\n"
    "                           [--config FILE] [--web-root DIR] [--rate-limit N] [--threads N]\n"
    "                           [--trusted-proxy ADDR] [--header-timeout MS] [--body-timeout MS]\n"
    "                           [--connections-per-address N] [--log-format text|json]\n"
    "                           [--address-rate-limit N] [--registrations-per-hour N]\n"
    "                           [--event-quota N] [--token-days N] [--retention-days N]\n"
    "                           [--scores verified|reported] [--replay-queue N]\n"
    "       frostingline-server events [--since TIME] [--data DIR | --database URL]\n"
    "       frostingline-server ban|unban|revoke PLAYER [--data DIR | --database URL]\n"
    "       frostingline-server remove-score PLAYER [BOARD] [--data DIR | --database URL]\n"
    "       frostingline-server top [BOARD] [--period all|week|day] [--limit N]\n"
    "                               [--data DIR | --database URL]\n"
    "\n"
    "  --listen ADDR:PORT  where to listen (default 127.0.0.1:8787; port 0 picks a free one)\n"
    "  --data DIR          folder of the SQLite database (default frostingline-data)\n"
    "  --database URL      a postgresql:// connection URL instead of SQLite\n"
    "  --config FILE       remote tuning values, a JSON object; read again on SIGHUP\n"
    "  --web-root DIR      serve the web build's files from DIR at /\n"
    "  --rate-limit N      requests per minute per player (default 600); 0 turns every limit\n"
    "                      and quota below off, for load tests\n"
    "  --address-rate-limit N\n"
    "                      requests per minute per address, players or not (default 3000)\n"
    "  --registrations-per-hour N\n"
    "                      new players per address per hour (default 20)\n"
    "  --event-quota N     analytics events per player per UTC day (default 10000)\n"
    "  --token-days N      days a token lasts unused (default 365); use moves it ahead\n"
    "  --retention-days N  days analytics events are kept (default 365; 0: for ever)\n"
    "  --threads N         worker threads that run requests (default 64); connections are\n"
    "                      read and written apart from them, so an idle one holds none\n"
    "  --header-timeout MS time for a request's whole header, an idle connection's wait\n"
    "                      included (default 10000)\n"
    "  --body-timeout MS   time for a request's body once its header is in (default 10000)\n"
    "  --connections-per-address N\n"
    "                      connections one address may hold open at once (default 256; the\n"
    "                      trusted proxy has no such limit)\n"
    "  --log-format F      the request log on standard error: text (default) or json lines\n"
    "  --scores S          verified (default): the total board holds only the points of runs\n"
    "                      the server replayed (POST /v1/runs); reported: it believes the\n"
    "                      totals clients report, and takes no runs\n"
    "  --replay-queue N    batches of runs waiting to be replayed (default 64); past it a\n"
    "                      batch is answered 503 with Retry-After\n"
    "  --trusted-proxy ADDR\n"
    "                      the load balancer's address: a request from it counts, for the rate\n"
    "                      limit, as from the client its X-Forwarded-For names\n"
    "  --since TIME        events received at or after TIME, e.g. 2026-12-24T00:00:00Z\n"
    "\n"
    "  ban PLAYER          bans a player (by id): the token stops working, the scores leave\n"
    "                      every board; unban lets the player back (scores stay removed)\n"
    "  revoke PLAYER       the player's token stops working (the game registers anew)\n"
    "  remove-score PLAYER [BOARD]\n"
    "                      takes the player's scores off BOARD (every period), or every board\n"
    "  top [BOARD]         the top of a board (default total) with player ids\n";

namespace {

// "ADDR:PORT", the address possibly in brackets ([::1]:8787).
bool ReadListen(std::string_view text, ServerOptions& options) {
  // The last colon splits the text, since an IPv6 address has colons of its own: "[::1]:8787"
  // gives the host "[::1]", then "::1" without its brackets, and the port 8787.
  const auto colon = text.rfind(':');
  // An empty address, as in ":8787", is refused.
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  const auto port = WholeNumber(text.substr(colon + 1), 0, 65535);
  if (!port) return false;
  options.host = std::string(host);
  options.port = *port;
  return true;
}

using Reader = std::function<bool(std::string_view, ServerOptions&)>;

// Takes a pointer to the member to fill, so one reader serves each optional text option; an empty
// value is refused.
Reader Text(std::optional<std::string> ServerOptions::*field) {
  return [field](std::string_view value, ServerOptions& options) {
    if (value.empty()) return false;
    options.*field = std::string(value);
    return true;
  };
}

Reader Count(int ServerOptions::*field, int low, int high) {
  return [=](std::string_view value, ServerOptions& options) {
    const auto number = WholeNumber(value, low, high);
    // The field is written only for an accepted number; a refused one leaves the default in place.
    if (number) options.*field = *number;
    return number.has_value();
  };
}

// Each option with a value: how to read it, and what it takes when it is malformed.
const std::map<std::string_view, std::pair<Reader, const char*>>& ValueOptions() {
  static const std::map<std::string_view, std::pair<Reader, const char*>> options = {
      {"--listen", {ReadListen, "ADDR:PORT with a port from 0 to 65535"}},
      {"--data",
       {[](std::string_view value, ServerOptions& o) {
          o.dataDir = std::string(value);
          return !value.empty();
        },
        "a folder"}},
      {"--database",
       {[](std::string_view value, ServerOptions& o) {
          if (!value.starts_with("postgresql://") && !value.starts_with("postgres://")) {
            return false;
          }
          o.database = std::string(value);
          return true;
        },
        "a postgresql:// URL"}},
      {"--config", {Text(&ServerOptions::configFile), "a file"}},
      {"--web-root", {Text(&ServerOptions::webRoot), "a folder"}},
      {"--rate-limit", {Count(&ServerOptions::rateLimit, 0, 1'000'000), "a number from 0"}},
      {"--threads", {Count(&ServerOptions::threads, 1, 1024), "a number from 1 to 1024"}},
      {"--trusted-proxy", {Text(&ServerOptions::trustedProxy), "an address"}},
      {"--header-timeout",
       {Count(&ServerOptions::headerTimeoutMs, 1, 3'600'000), "milliseconds from 1"}},
      {"--body-timeout",
       {Count(&ServerOptions::bodyTimeoutMs, 1, 3'600'000), "milliseconds from 1"}},
      {"--connections-per-address",
       {Count(&ServerOptions::connectionsPerAddress, 1, 1'000'000), "a number from 1"}},
      {"--scores",
       {[](std::string_view value, ServerOptions& o) {
          if (value != "verified" && value != "reported") return false;
          o.reportedScores = value == "reported";
          return true;
        },
        "verified or reported"}},
      {"--replay-queue", {Count(&ServerOptions::replayQueue, 0, 100'000), "a number from 0"}},
      {"--log-format",
       {[](std::string_view value, ServerOptions& o) {
          if (value != "text" && value != "json") return false;
          o.logFormat = value == "json" ? LogFormat::kJson : LogFormat::kText;
          return true;
        },
        "text or json"}},
      {"--address-rate-limit",
       {Count(&ServerOptions::addressRateLimit, 0, 1'000'000), "a number from 0"}},
      {"--registrations-per-hour",
       {Count(&ServerOptions::registrationsPerHour, 0, 1'000'000), "a number from 0"}},
      {"--event-quota", {Count(&ServerOptions::eventQuota, 0, 100'000'000), "a number from 0"}},
      {"--token-days", {Count(&ServerOptions::tokenDays, 1, 36'500), "days from 1"}},
      {"--retention-days", {Count(&ServerOptions::retentionDays, 0, 36'500), "days from 0"}},
      {"--limit", {Count(&ServerOptions::limit, 1, 1000), "a number from 1 to 1000"}},
      {"--period",
       {[](std::string_view value, ServerOptions& o) {
          o.period = std::string(value);
          return value == "all" || value == "week" || value == "day";
        },
        "all, week or day"}},
      {"--since",
       {[](std::string_view value, ServerOptions& o) {
          const auto time = ParseUtcTime(value);
          if (time) o.since = *time;
          return time.has_value();
        },
        "a UTC time such as 2026-12-24T00:00:00Z"}},
  };
  return options;
}

}  // namespace

namespace {

// An operators' command: whether a PLAYER id follows it, an optional BOARD after that, and the
// options it takes.
struct CommandSpec {
  Command command;
  bool takesPlayer;
  bool takesBoard;
  std::vector<std::string_view> options;
};

const std::map<std::string_view, CommandSpec>& Commands() {
  static const std::vector<std::string_view> store = {"--data", "--database"};
  static const std::map<std::string_view, CommandSpec> commands = {
      {"events", {Command::kEvents, false, false, {"--data", "--database", "--since"}}},
      {"ban", {Command::kBan, true, false, store}},
      {"unban", {Command::kUnban, true, false, store}},
      {"revoke", {Command::kRevoke, true, false, store}},
      {"remove-score", {Command::kRemoveScore, true, true, store}},
      {"top", {Command::kTop, false, true, {"--data", "--database", "--limit", "--period"}}},
  };
  return commands;
}

// The options only an operators' command takes.
bool CommandOnly(std::string_view name) {
  return name == "--since" || name == "--limit" || name == "--period";
}

}  // namespace

ParsedOptions ParseServerOptions(std::span<const std::string_view> args) {
  ServerOptions options;
  const CommandSpec* spec = nullptr;
  if (!args.empty()) {
    const auto found = Commands().find(args.front());
    if (found != Commands().end()) {
      spec = &found->second;
      options.command = spec->command;
      if (spec->takesPlayer) {
        const auto player = args.size() < 2 ? std::nullopt : WholeNumber(args[1], 1, INT32_MAX);
        if (!player) return {std::nullopt, std::string(found->first) + " needs a PLAYER id"};
        options.player = *player;
        args = args.subspan(1);
      }
      args = args.subspan(1);
      if (spec->takesBoard && !args.empty() && !args.front().starts_with("--")) {
        options.board = std::string(args.front());
        args = args.subspan(1);
      }
    }
  }
  bool dataGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    dataGiven = dataGiven || name == "--data";
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    const auto option = ValueOptions().find(name);
    const bool allowed =
        spec ? std::find(spec->options.begin(), spec->options.end(), name) != spec->options.end()
             : !CommandOnly(name);
    if (option == ValueOptions().end() || !allowed) {
      return {std::nullopt, "unknown option " + std::string(name)};
    }
    const auto& [read, takes] = option->second;
    if (i + 1 == args.size()) return {std::nullopt, std::string(name) + " needs " + takes};
    const std::string_view value = args[++i];
    if (!read(value, options)) {
      return {std::nullopt,
              std::string(name) + " takes " + takes + ", not \"" + std::string(value) + "\""};
    }
  }
  if (dataGiven && options.database) {
    return {std::nullopt, "--data and --database each name where the data lives: give one"};
  }
  return {options, ""};
}

}  // namespace server
