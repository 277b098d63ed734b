// The server's command line: serving (the default) or listing the stored events.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "server/storage.h"

namespace server {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8787;                            // 0: any free port
  std::string dataDir = "frostingline-data";  // where the SQLite file lives
  std::optional<std::string> database;        // a postgresql:// URL instead of SQLite
  std::optional<std::string> configFile;      // remote tuning values
  std::optional<std::string> webRoot;         // the web build, served at /
  int rateLimit = 600;                        // requests per minute per client; 0: no limit
  int threads = 64;                           // workers; a keep-alive connection holds one
  bool listEvents = false;                    // the `events` command
  Micros since = 0;                           // its --since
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
