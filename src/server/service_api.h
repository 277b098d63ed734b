// The game-services API under /v1: players, leaderboards, remote tuning and analytics events,
// as JSON over HTTP, and the operators' /healthz, /readyz and /metrics. Every request either
// does all it says or changes nothing and answers a JSON error: {"error": "..."} with its
// status.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "server/http_message.h"
#include "server/leaderboards.h"
#include "server/metrics.h"
#include "server/name_generator.h"
#include "server/rate_limiter.h"
#include "server/remote_config.h"
#include "server/run_routes.h"
#include "server/storage.h"
#include "server/top_cache.h"

namespace server {

inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

// What one client may do; 0 turns a limit off.
struct ApiLimits {
  int perPlayerPerMinute = 600;
  int perAddressPerMinute = 3000;  // every request from one address, players or not
  int registrationsPerHour = 20;   // per address
  int eventsPerDay = 10'000;       // per player, per UTC day, stored
  std::chrono::hours tokenLife{24 * 365};
};

class ServiceApi {
 public:
  // trustedProxy: see ClientAddress.
  ServiceApi(Storage& storage, Leaderboards& leaderboards, RemoteConfig& config,
             const NameGenerator& names, Metrics& metrics, const ApiLimits& limits,
             std::optional<std::string> trustedProxy);

  // The answer of the route the request names; nullopt when no route has its path (a file of
  // the web root, perhaps). Safe to call from several threads at once.
  std::optional<HttpResponse> Handle(const HttpRequest& request);
  // Serves the runs API with these; from then on a reported total cannot rise above the
  // player's verified one. Called before the first request.
  void ServeRuns(RunRoutes& runs) { runs_ = &runs; }

  struct Call;
  enum class Access { kAnyone, kPlayer };
  using Handler = void (ServiceApi::*)(Call& call);
  struct Route {
    std::string_view method;
    std::string_view pattern;  // '/'-separated; a `*` part matches any one part
    Access access;
    Handler handler;
  };
  static const Route kRoutes[];

 private:
  bool Admit(Call& call, Access access);
  Micros TokenLife() const;
  Micros TokenExpiry() const;

  void Register(Call& call);
  void ShowPlayer(Call& call);
  void RenamePlayer(Call& call);
  void RotateToken(Call& call);
  void ReportScore(Call& call);
  void ShowTop(Call& call);
  void ShowAround(Call& call);
  void ShowConfig(Call& call);
  void StoreEvents(Call& call);
  void IssueSeed(Call& call);
  void TakeRuns(Call& call);
  void ShowHealth(Call& call);
  void ShowReadiness(Call& call);
  void ShowMetrics(Call& call);

  Storage& storage_;
  Leaderboards& leaderboards_;
  RemoteConfig& config_;
  const NameGenerator& names_;
  Metrics& metrics_;
  ApiLimits limits_;
  std::optional<RateLimiter> playerLimiter_, addressLimiter_, registrationLimiter_;
  std::optional<std::string> trustedProxy_;
  TopCache topCache_;
  RunRoutes* runs_ = nullptr;  // none: runs are not taken, and reported totals are believed
};

// The names of the leaderboards there are.
std::vector<std::string> BoardNames();

// Every route's method and pattern, for the API's description to be checked against.
std::vector<std::pair<std::string, std::string>> ServiceRoutes();

// The JSON error answer the API and the front give alike.
HttpResponse ErrorResponse(int status, std::string_view message);

}  // namespace server
