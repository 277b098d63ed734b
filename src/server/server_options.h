// The server's command line: serving (the default) or listing the stored events.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "server/storage.h"

namespace server {

enum class LogFormat { kText, kJson };

// What the program does: serve (the default), or one of the operators' commands.
enum class Command { kServe, kEvents, kBan, kUnban, kRemoveScore, kTop, kRevoke };

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8787;                            // 0: any free port
  std::string dataDir = "frostingline-data";  // where the SQLite file lives
  std::optional<std::string> database;        // a postgresql:// URL instead of SQLite
  std::optional<std::string> configFile;      // remote tuning values
  std::optional<std::string> webRoot;         // the web build, served at /
  int rateLimit = 600;                        // requests per minute per player; 0: no limits
  int addressRateLimit = 3000;                // requests per minute per address
  int registrationsPerHour = 20;              // per address
  int eventQuota = 10'000;                    // events per player per UTC day
  int tokenDays = 365;                        // a token's life from its issue or rotation
  int retentionDays = 365;                    // events kept; 0: for ever
  std::optional<std::string> trustedProxy;    // the balancer, whose X-Forwarded-For is believed
  int threads = 64;                           // workers that run requests
  // What the total board holds: only points replayed from runs (verified), or whatever a
  // client reports (reported: no replay, for old clients only).
  bool reportedScores = false;
  int replayQueue = 64;  // batches of runs waiting to be replayed; past it a batch is refused
  int headerTimeoutMs = 10'000;     // for a request's whole header, idle time included
  int bodyTimeoutMs = 10'000;       // for its body, once the header is in
  int connectionsPerAddress = 256;  // open at once from one address
  LogFormat logFormat = LogFormat::kText;
  Command command = Command::kServe;
  Micros since = 0;                  // events --since
  PlayerId player = 0;               // ban, unban, remove-score, revoke
  std::optional<std::string> board;  // remove-score's, top's board
  int limit = 10;                    // top --limit
  std::string period = "all";        // top --period
  bool help = false;
};

// The options, or a message saying which argument is wrong and why.
struct ParsedOptions {
  std::optional<ServerOptions> options;
  std::string error;
};
ParsedOptions ParseServerOptions(std::span<const std::string_view> args);

extern const char* const kServerUsage;

}  // namespace server
