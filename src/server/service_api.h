// The game-services API under /v1: players, leaderboards, remote tuning and analytics events,
// as JSON over HTTP. Every request either does all it says or changes nothing and answers a
// JSON error: {"error": "..."} with its status.
#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "server/name_generator.h"
#include "server/rate_limiter.h"
#include "server/remote_config.h"
#include "server/storage.h"
#include "server/top_cache.h"

namespace server {

inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

class ServiceApi {
 public:
  // rateLimit 0 lets every request through.
  ServiceApi(Storage& storage, RemoteConfig& config, const NameGenerator& names, int rateLimit);

  // Routes /v1 on the server, JSON bodies for its errors, and the request log (no tokens, no
  // query strings: method, path, status, time).
  void Install(httplib::Server& http);

 private:
  struct Call;
  enum class Access { kAnyone, kPlayer };
  using Handler = void (ServiceApi::*)(Call& call);
  httplib::Server::Handler Route(Access access, Handler handler);
  bool Admit(Call& call, Access access);

  void Register(Call& call);
  void ShowPlayer(Call& call);
  void RenamePlayer(Call& call);
  void ReportScore(Call& call);
  void ShowTop(Call& call);
  void ShowAround(Call& call);
  void ShowConfig(Call& call);
  void StoreEvents(Call& call);

  Storage& storage_;
  RemoteConfig& config_;
  const NameGenerator& names_;
  std::optional<RateLimiter> limiter_;
  TopCache topCache_;
};

}  // namespace server
