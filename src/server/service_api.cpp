#include "server/service_api.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "server/client_address.h"
#include "server/name_rules.h"
#include "server/period.h"
#include "server/token.h"
#include "server/utc_time.h"
#include "server/whole_number.h"

namespace server {
namespace {

using nlohmann::json;

const std::set<std::string, std::less<>> kBoards = {"total"};
// The game keeps its total in a 32-bit signed integer: no run can score past it.
constexpr std::int64_t kMaxScore = 2147483647;
// kMaxEventName limits parameter names too, since IsIdentifier checks both. It counts bytes, while
// kMaxParamText counts code points.
constexpr std::size_t kMaxEvents = 100, kMaxParams = 10, kMaxEventName = 40, kMaxParamText = 100;
constexpr auto kTopLife = std::chrono::seconds(1);

void Reply(HttpResponse& response, int status, const json& body) {
  response.status = status;
  response.SetContent(body.dump(), "application/json");
}

void Fail(HttpResponse& response, int status, std::string_view message) {
  Reply(response, status, {{"error", message}});
}

const char* StatusMessage(int status) {
  switch (status) {
    case 400:
      return "malformed request";
    case 401:
      return "missing or invalid token";
    case 404:
      return "not found";
    case 429:
      return "too many requests";
    default:
      return "the server failed";
  }
}

// The body as a JSON object; `emptyIsObject` takes an empty body as {}.
std::optional<json> ObjectBody(const HttpRequest& request, bool emptyIsObject = false) {
  if (emptyIsObject && request.body.empty()) return json::object();
  auto body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

// A query parameter's whole number within [low, high], `fallback` when it is absent.
std::optional<int> QueryNumber(const HttpRequest& request, const char* name, int fallback, int low,
                               int high) {
  if (!request.HasParam(name)) return fallback;
  return WholeNumber(request.Param(name), low, high);
}

bool IsIdentifier(const std::string& text) {
  if (text.empty() || text.size() > kMaxEventName) return false;
  for (char c : text) {
    // Plain ASCII ranges, so the result doesn't depend on the locale; a byte of a multi-byte UTF-8
    // letter is refused.
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "é" is C3 A9: C3 masks to C0
  // and counts, A9 masks to 80 and doesn't, so the result is 1.
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

bool AreParams(const json& params) {
  if (!params.is_object() || params.size() > kMaxParams) return false;
  for (const auto& [key, value] : params.items()) {
    // Fractions, booleans, null and nested values are refused, and so is 1.0, which is parsed as
    // floating point.
    const bool valueOk =
        value.is_number_integer() ||
        (value.is_string() && CodePoints(value.get<std::string>()) <= kMaxParamText);
    if (!IsIdentifier(key) || !valueOk) return false;
  }
  return true;
}

// An event of a batch as the game sends it, or nullopt for one that breaks a rule.
std::optional<Event> ReadEvent(const json& item) {
  if (!item.is_object()) return std::nullopt;
  const auto name = item.find("name"), params = item.find("params"), time = item.find("time");
  if (name == item.end() || !name->is_string() || !IsIdentifier(name->get<std::string>())) {
    return std::nullopt;
  }
  // A named object, so that the reference below has something to bind to when the event has no
  // params.
  const json noParams = json::object();
  const json& given = params == item.end() ? noParams : *params;
  if (!AreParams(given) || time == item.end() || !time->is_string()) return std::nullopt;
  const auto when = ParseUtcTime(time->get<std::string>());
  if (!when) return std::nullopt;
  // The parameters are stored as JSON text; an event without any gets "{}".
  return Event{name->get<std::string>(), given.dump(), *when};
}

json EntriesJson(const std::vector<BoardEntry>& entries) {
  json list = json::array();
  for (const auto& entry : entries) {
    list.push_back({{"rank", entry.rank},
                    {"player", entry.player},
                    {"name", entry.name},
                    {"score", entry.score}});
  }
  return list;
}

// The parts of `path` that the `*` parts of `pattern` match; nullopt when it does not match.
std::optional<std::vector<std::string>> Match(std::string_view pattern, std::string_view path) {
  std::vector<std::string> matches;
  while (!pattern.empty() || !path.empty()) {
    if (pattern.empty() || path.empty() || pattern.front() != '/' || path.front() != '/') {
      return std::nullopt;
    }
    pattern.remove_prefix(1);
    path.remove_prefix(1);
    const auto patternPart = pattern.substr(0, pattern.find('/'));
    const auto pathPart = path.substr(0, path.find('/'));
    if (patternPart == "*" && !pathPart.empty()) {
      matches.emplace_back(pathPart);
    } else if (patternPart != pathPart) {
      return std::nullopt;
    }
    pattern.remove_prefix(patternPart.size());
    path.remove_prefix(pathPart.size());
  }
  return matches;
}

// A page from another origin (a static host of the web build) may call the API too: tokens
// travel in a header, never in cookies, so no page gains a player's rights by this.
void AllowOtherOrigins(HttpResponse& response) {
  response.SetHeader("Access-Control-Allow-Origin", "*");
  response.SetHeader("Access-Control-Expose-Headers", "ETag, Retry-After");
}

HttpResponse Preflight() {
  HttpResponse response;
  response.status = 204;
  response.route = "/v1/*";
  AllowOtherOrigins(response);
  response.SetHeader("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH");
  response.SetHeader("Access-Control-Allow-Headers", "Authorization, Content-Type, If-None-Match");
  response.SetHeader("Access-Control-Max-Age", "86400");
  return response;
}

}  // namespace

HttpResponse ErrorResponse(int status, std::string_view message) {
  HttpResponse response;
  Fail(response, status, message);
  return response;
}

struct ServiceApi::Call {
  const HttpRequest& request;
  HttpResponse& response;
  std::vector<std::string> matches;  // what the route's `*` parts matched, in order
  Player player;                     // the caller, on routes for players
};

// One line a route. The API's description in docs/openapi.json lists the same, which a test
// holds it to.
const ServiceApi::Route ServiceApi::kRoutes[] = {
    {"POST", "/v1/players", Access::kAnyone, &ServiceApi::Register},
    {"GET", "/v1/players/me", Access::kPlayer, &ServiceApi::ShowPlayer},
    {"PATCH", "/v1/players/me", Access::kPlayer, &ServiceApi::RenamePlayer},
    {"POST", "/v1/players/me/token", Access::kPlayer, &ServiceApi::RotateToken},
    {"PUT", "/v1/leaderboards/*/score", Access::kPlayer, &ServiceApi::ReportScore},
    {"GET", "/v1/leaderboards/*", Access::kAnyone, &ServiceApi::ShowTop},
    {"GET", "/v1/leaderboards/*/around/me", Access::kPlayer, &ServiceApi::ShowAround},
    {"GET", "/v1/config", Access::kAnyone, &ServiceApi::ShowConfig},
    {"POST", "/v1/events", Access::kPlayer, &ServiceApi::StoreEvents},
    {"POST", "/v1/runs/seed", Access::kPlayer, &ServiceApi::IssueSeed},
    {"POST", "/v1/runs", Access::kPlayer, &ServiceApi::TakeRuns},
    {"GET", "/healthz", Access::kAnyone, &ServiceApi::ShowHealth},
    {"GET", "/readyz", Access::kAnyone, &ServiceApi::ShowReadiness},
    {"GET", "/metrics", Access::kAnyone, &ServiceApi::ShowMetrics},
};

std::vector<std::string> BoardNames() { return {kBoards.begin(), kBoards.end()}; }

std::vector<std::pair<std::string, std::string>> ServiceRoutes() {
  std::vector<std::pair<std::string, std::string>> routes;
  for (const auto& route : ServiceApi::kRoutes) {
    routes.emplace_back(route.method, route.pattern);
  }
  return routes;
}

ServiceApi::ServiceApi(Storage& storage, Leaderboards& leaderboards, RemoteConfig& config,
                       const NameGenerator& names, Metrics& metrics, const ApiLimits& limits,
                       std::optional<std::string> trustedProxy)
    : storage_(storage),
      leaderboards_(leaderboards),
      config_(config),
      names_(names),
      metrics_(metrics),
      limits_(limits),
      trustedProxy_(std::move(trustedProxy)),
      topCache_(kTopLife) {
  if (limits.perPlayerPerMinute > 0) playerLimiter_.emplace(limits.perPlayerPerMinute);
  if (limits.perAddressPerMinute > 0) addressLimiter_.emplace(limits.perAddressPerMinute);
  if (limits.registrationsPerHour > 0) {
    registrationLimiter_.emplace(limits.registrationsPerHour, std::chrono::hours(1));
  }
}

std::optional<HttpResponse> ServiceApi::Handle(const HttpRequest& request) {
  const bool api = request.path == "/v1" || request.path.starts_with("/v1/");
  if (api && request.method == "OPTIONS") return Preflight();
  HttpResponse response;
  const Route* found = nullptr;
  std::vector<std::string> matches;
  for (const auto& route : kRoutes) {
    auto matched = Match(route.pattern, request.path);
    if (!matched) continue;
    if (route.method == request.method) {
      found = &route;
      matches = std::move(*matched);
      break;
    }
  }
  if (!found && !api) return std::nullopt;
  if (api) AllowOtherOrigins(response);
  if (!found) {
    Fail(response, 404, StatusMessage(404));
    return response;
  }
  response.route = found->pattern;
  Call call{request, response, std::move(matches), {}};
  try {
    if (Admit(call, found->access)) (this->*found->handler)(call);
  } catch (const StorageError& error) {
    std::fprintf(stderr, "storage: %s\n", error.what());
    Fail(response, 500, "storage unavailable");
  }
  return response;
}

namespace {

// 0 when the client's bucket lets the request through, else the answer is 429 with the wait.
bool Refused(std::optional<RateLimiter>& limiter, const std::string& client,
             HttpResponse& response) {
  if (!limiter) return false;
  const auto wait = limiter->Take(client, RateLimiter::Clock::now());
  if (wait == 0) return false;
  response.SetHeader("Retry-After", std::to_string(wait));
  Fail(response, 429, StatusMessage(429));
  return true;
}

}  // namespace

// Signs the caller in where the route needs it and counts the request against the caller's
// allowances: its address's always (a player's token does not lift it), and the player's.
bool ServiceApi::Admit(Call& call, Access access) {
  const std::string address = ClientAddress(call.request, trustedProxy_);
  if (Refused(addressLimiter_, address, call.response)) return false;
  if (access == Access::kAnyone) return true;
  const std::string authorization = call.request.Header("Authorization");
  const auto token = BearerToken(authorization);
  const auto hash = token ? HashToken(*token) : std::nullopt;
  auto player = hash ? storage_.FindPlayer(*hash, NowMicros()) : std::nullopt;
  if (!player) {
    Fail(call.response, 401, StatusMessage(401));
    return false;
  }
  if (player->banned) {
    Fail(call.response, 403, "this player is banned");
    return false;
  }
  if (Refused(playerLimiter_, std::to_string(player->id), call.response)) return false;
  // A token in use lives on: its expiry moves a whole life ahead once half of it has passed
  // (a write at most twice a life), so a player who plays is never signed out, and the game
  // need not rotate its token. Tokens of older builds, which had no expiry, get one here.
  const Micros now = NowMicros();
  if (player->tokenExpires == kNeverExpires || player->tokenExpires - now < TokenLife() / 2) {
    storage_.ExtendToken(*hash, now + TokenLife());
  }
  call.player = std::move(*player);
  return true;
}

void ServiceApi::Register(Call& call) {
  const auto body = ObjectBody(call.request, true);
  if (!body || !body->empty()) {
    return Fail(call.response, 400, "the body must be empty or {}");
  }
  if (Refused(registrationLimiter_, ClientAddress(call.request, trustedProxy_), call.response)) {
    return;
  }
  const auto token = IssueToken();
  const Micros expires = TokenExpiry();
  const Player player = storage_.CreatePlayer(token.hash, names_.Next(), expires);
  Reply(call.response, 201,
        {{"player", player.id},
         {"token", token.text},
         {"name", player.name},
         {"expires", FormatUtcTime(expires)}});
}

// A new token for the caller; the one it came with stops working at once.
void ServiceApi::RotateToken(Call& call) {
  const auto token = IssueToken();
  const Micros expires = TokenExpiry();
  if (!storage_.ReplaceToken(call.player.id, token.hash, expires)) {
    return Fail(call.response, 401, StatusMessage(401));
  }
  Reply(call.response, 200,
        {{"player", call.player.id}, {"token", token.text}, {"expires", FormatUtcTime(expires)}});
}

void ServiceApi::ShowPlayer(Call& call) {
  Reply(call.response, 200, {{"player", call.player.id}, {"name", call.player.name}});
}

void ServiceApi::RenamePlayer(Call& call) {
  const auto body = ObjectBody(call.request);
  const auto name = body ? body->find("name") : json::const_iterator{};
  const auto checked = body && name != body->end() && name->is_string()
                           ? CheckedName(name->get<std::string>())
                           : std::nullopt;
  if (!checked) {
    return Fail(call.response, 400,
                "name must be 1 to 24 letters, digits, spaces, '-', '_' or '.', of one script "
                "(or Latin and one other), nothing invisible");
  }
  switch (storage_.RenamePlayer(call.player.id, *checked)) {
    case Renamed::kNoPlayer:
      return Fail(call.response, 401, StatusMessage(401));
    case Renamed::kTaken:
      return Fail(call.response, 409, "another player has that name or one that looks like it");
    case Renamed::kDone:
      break;
  }
  Reply(call.response, 200, {{"player", call.player.id}, {"name", *checked}});
}

void ServiceApi::ReportScore(Call& call) {
  const std::string& board = call.matches[0];
  if (!kBoards.contains(board)) return Fail(call.response, 404, "no such leaderboard");
  const auto body = ObjectBody(call.request);
  const auto score = body ? body->find("score") : json::const_iterator{};
  const bool valid = body && score != body->end() && score->is_number_integer() &&
                     (score->is_number_unsigned() ? score->get<std::uint64_t>() <= kMaxScore
                                                  : score->get<std::int64_t>() >= 0);
  if (!valid) return Fail(call.response, 400, "score must be a whole number from 0 to 2147483647");
  // Where runs are replayed, the total board holds only replayed points.
  if (runs_ && board == kVerifiedBoard &&
      score->get<std::int64_t>() > storage_.VerifiedTotal(call.player.id))
    return Fail(call.response, 409, "the score is above the player's verified total");
  const auto result =
      leaderboards_.Report({board, call.player.id, score->get<std::int64_t>(), NowMicros()});
  topCache_.Invalidate();
  Reply(call.response, 200, {{"best", result.best}, {"rank", result.rank}});
}

namespace {

// The board and period a leaderboard read names, or nullopt after answering the error.
std::optional<BoardPeriod> ReadBoardPeriod(const ServiceApi::Call& call, HttpResponse& response) {
  const HttpRequest& request = call.request;
  const std::string& board = call.matches[0];
  if (!kBoards.contains(board)) {
    Fail(response, 404, "no such leaderboard");
    return std::nullopt;
  }
  const auto period =
      request.HasParam("period") ? ParsePeriod(request.Param("period")) : Period::kAll;
  if (!period) {
    Fail(response, 400, "period must be all, week or day");
    return std::nullopt;
  }
  return BoardPeriod{board, *period, PeriodStart(*period, NowMicros())};
}

json BoardJson(const BoardPeriod& board, const std::vector<BoardEntry>& entries) {
  return {{"board", board.board},
          {"period", PeriodName(board.period)},
          {"entries", EntriesJson(entries)}};
}

}  // namespace

void ServiceApi::ShowTop(Call& call) {
  const auto board = ReadBoardPeriod(call, call.response);
  if (!board) return;
  const auto limit = QueryNumber(call.request, "limit", 10, 1, 100);
  if (!limit) return Fail(call.response, 400, "limit must be a whole number from 1 to 100");
  const std::string key = board->board + " " + std::string(PeriodName(board->period)) + " " +
                          std::to_string(board->start) + " " + std::to_string(*limit);
  const auto now = TopCache::Clock::now();
  auto body = topCache_.Find(key, now);
  if (!body) {
    const auto generation = topCache_.Generation();
    body = BoardJson(*board, leaderboards_.Top(*board, *limit)).dump();
    topCache_.Keep(key, *body, generation, now);
  }
  call.response.SetContent(*body, "application/json");
}

void ServiceApi::ShowAround(Call& call) {
  const auto board = ReadBoardPeriod(call, call.response);
  if (!board) return;
  const auto radius = QueryNumber(call.request, "radius", 5, 0, 50);
  if (!radius) return Fail(call.response, 400, "radius must be a whole number from 0 to 50");
  Reply(call.response, 200,
        BoardJson(*board, leaderboards_.Around(*board, call.player.id, *radius)));
}

void ServiceApi::ShowConfig(Call& call) {
  const auto tuning = config_.Current();
  call.response.SetHeader("ETag", tuning->etag);
  call.response.SetHeader("Cache-Control", "no-cache");
  const std::string wanted = call.request.Header("If-None-Match");
  // A list of tags may come; weak comparison, as If-None-Match asks for.
  if (wanted.find(tuning->etag) != std::string::npos || wanted == "*") {
    call.response.status = 304;
    return;
  }
  call.response.SetContent(tuning->body, "application/json");
}

void ServiceApi::StoreEvents(Call& call) {
  const auto body = ObjectBody(call.request);
  const auto list = body ? body->find("events") : json::const_iterator{};
  if (!body || list == body->end() || !list->is_array() || list->empty() ||
      list->size() > kMaxEvents) {
    return Fail(call.response, 400, "events must be a list of 1 to 100 events");
  }
  std::vector<Event> events;
  for (const auto& item : *list) {
    auto event = ReadEvent(item);
    if (!event) {
      return Fail(call.response, 400,
                  "event " + std::to_string(events.size()) +
                      ": name of 1 to 40 letters, digits or '_', at most 10 params of such "
                      "names with whole numbers or texts up to 100 characters, and a UTC "
                      "ISO-8601 time");
    }
    events.push_back(std::move(*event));
  }
  const Micros now = NowMicros();
  if (limits_.eventsPerDay > 0) {
    const Micros today = PeriodStart(Period::kDay, now);
    if (storage_.CountEvents(call.player.id, today) + static_cast<std::int64_t>(events.size()) >
        limits_.eventsPerDay) {
      const Micros tomorrow = today + 86'400'000'000LL;
      call.response.SetHeader("Retry-After", std::to_string((tomorrow - now) / 1'000'000 + 1));
      return Fail(call.response, 429, "the day's quota of events is used up");
    }
  }
  storage_.AddEvents(call.player.id, events, now);
  Reply(call.response, 202, {{"accepted", events.size()}});
}

}  // namespace server

namespace server {

Micros ServiceApi::TokenLife() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(limits_.tokenLife).count();
}

Micros ServiceApi::TokenExpiry() const { return NowMicros() + TokenLife(); }

void ServiceApi::ShowHealth(Call& call) { Reply(call.response, 200, {{"status", "alive"}}); }

// Ready when the database answers and holds the schema this build serves.
void ServiceApi::ShowReadiness(Call& call) {
  bool ready = false;
  try {
    ready = storage_.SchemaVersion() == kSchemaVersion;
  } catch (const StorageError& error) {
    std::fprintf(stderr, "storage: %s\n", error.what());
  }
  Reply(call.response, ready ? 200 : 503, {{"status", ready ? "ready" : "schema not current"}});
}

void ServiceApi::ShowMetrics(Call& call) {
  call.response.SetContent(metrics_.Render(), "text/plain; version=0.0.4");
}

}  // namespace server

namespace server {

void ServiceApi::IssueSeed(Call& call) {
  if (!runs_) return Fail(call.response, 404, "not found");
  const RunRoutes::Answer answer = runs_->IssueSeed(call.player);
  Reply(call.response, answer.status, answer.body);
}

void ServiceApi::TakeRuns(Call& call) {
  if (!runs_) return Fail(call.response, 404, "not found");
  const RunRoutes::Answer answer = runs_->TakeRuns(call.player, call.request.body);
  if (answer.retryAfter) call.response.SetHeader("Retry-After", std::to_string(*answer.retryAfter));
  if (answer.credited) {
    leaderboards_.Report({kVerifiedBoard, call.player.id, *answer.credited, NowMicros()});
    topCache_.Invalidate();
  }
  Reply(call.response, answer.status, answer.body);
}

}  // namespace server
