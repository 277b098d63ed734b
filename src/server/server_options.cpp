#include "server/server_options.h"

#include <functional>
#include <map>

#include "server/utc_time.h"
#include "server/whole_number.h"

namespace server {

const char* const kServerUsage =
    "usage: frostingline-server [--listen ADDR:PORT] [--data DIR | --database URL]\n"
    "                           [--config FILE] [--web-root DIR] [--rate-limit N] [--threads N]\n"
    "                           [--trusted-proxy ADDR] [--header-timeout MS] [--body-timeout MS]\n"
    "                           [--connections-per-address N] [--log-format text|json]\n"
    "                           [--scores verified|reported] [--replay-queue N]\n"
    "       frostingline-server events [--since TIME] [--data DIR | --database URL]\n"
    "\n"
    "  --listen ADDR:PORT  where to listen (default 127.0.0.1:8787; port 0 picks a free one)\n"
    "  --data DIR          folder of the SQLite database (default frostingline-data)\n"
    "  --database URL      a postgresql:// connection URL instead of SQLite\n"
    "  --config FILE       remote tuning values, a JSON object; read again on SIGHUP\n"
    "  --web-root DIR      serve the web build's files from DIR at /\n"
    "  --rate-limit N      requests per minute per player or address (default 600; 0: off)\n"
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
    "  --since TIME        events received at or after TIME, e.g. 2026-12-24T00:00:00Z\n";

namespace {

// "ADDR:PORT", the address possibly in brackets ([::1]:8787).
bool ReadListen(std::string_view text, ServerOptions& options) {
  const auto colon = text.rfind(':');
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

ParsedOptions ParseServerOptions(std::span<const std::string_view> args) {
  ServerOptions options;
  if (!args.empty() && args.front() == "events") {
    options.listEvents = true;
    args = args.subspan(1);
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
    const bool forEvents = name == "--since" || name == "--data" || name == "--database";
    if (option == ValueOptions().end() || (options.listEvents && !forEvents) ||
        (!options.listEvents && name == "--since")) {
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
