/*
 * Answers the HTTP API: Install registers the routes on a cpp-httplib server, and the handlers
 * turn requests into calls on the storage and the tuning configuration. Route wraps each handler:
 * it builds a Call, has Admit sign the caller in and count the request, runs the handler, and
 * turns a StorageError into a 500. Handlers check what the client sent before they use it and
 * answer errors as JSON through Fail. Worker threads share the storage, the limiter and the cache
 * of top lists, which ShowTop fills and ReportScore invalidates.
 */
#include "server/service_api.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "server/name_rules.h"
#include "server/period.h"
#include "server/token.h"
#include "server/utc_time.h"
#include "server/whole_number.h"

namespace server {
namespace {

using nlohmann::json;

// The leaderboards that exist; any other name in a path is answered with 404.
const std::set<std::string, std::less<>> kBoards = {"total"};
// Up to 2^53 a double holds each whole number exactly, so a client that reads JSON numbers as
// doubles gets its score back unchanged.
constexpr std::int64_t kMaxScore = std::int64_t{1} << 53;
// kMaxEventName limits parameter names too, since IsIdentifier checks both. It counts bytes, while
// kMaxParamText counts code points.
constexpr std::size_t kMaxEvents = 100, kMaxParams = 10, kMaxEventName = 40, kMaxParamText = 100;
constexpr auto kTopLife = std::chrono::seconds(1);

void Reply(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& response, int status, std::string_view message) {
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
    case 413:
      return "request body over 64 KiB";
    case 429:
      return "too many requests";
    default:
      return "the server failed";
  }
}

// The body as a JSON object; `emptyIsObject` takes an empty body as {}.
std::optional<json> ObjectBody(const httplib::Request& request, bool emptyIsObject = false) {
  if (emptyIsObject && request.body.empty()) return json::object();
  // With exceptions off, malformed JSON gives a discarded value instead of throwing, so it ends as
  // a 400 and not a 500.
  auto body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

// A query parameter's whole number within [low, high], `fallback` when it is absent.
std::optional<int> QueryNumber(const httplib::Request& request, const char* name, int fallback,
                               int low, int high) {
  // Only an absent parameter gets the fallback. One that is present but malformed or out of range
  // gives nullopt, which the callers answer with 400.
  if (!request.has_param(name)) return fallback;
  return WholeNumber(request.get_param_value(name), low, high);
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

// When the request a worker thread handles came in, for its log line: unset for a request the
// library answered before routing (too long a body, an unreadable request).
thread_local std::optional<std::chrono::steady_clock::time_point> requestStart;

void LogRequest(const httplib::Request& request, const httplib::Response& response) {
  std::string took = "-";
  if (requestStart) {
    // Taking the start also clears it. The thread goes on to other requests, and one that is
    // answered before routing must log "-" rather than a time measured from an older request.
    const std::chrono::duration<double, std::milli> ms =
        std::chrono::steady_clock::now() - *std::exchange(requestStart, std::nullopt);
    took = std::to_string(ms.count()) + "ms";
  }
  // The path without its query: the log holds no token and no query string, whatever a client
  // puts there.
  std::fprintf(stderr, "%s %s %s %d %s\n", FormatUtcTime(NowMicros()).c_str(),
               request.method.c_str(), request.path.c_str(), response.status, took.c_str());
}

}  // namespace

// What one request carries through Admit and its handler. The references are good only while the
// library is handling that request, so a Call must not be kept.
struct ServiceApi::Call {
  const httplib::Request& request;
  httplib::Response& response;
  Player player;  // the caller, on routes for players
};

ServiceApi::ServiceApi(Storage& storage, RemoteConfig& config, const NameGenerator& names,
                       int rateLimit)
    : storage_(storage), config_(config), names_(names), topCache_(kTopLife) {
  // Without a limiter, for 0 or less, Admit skips counting altogether.
  if (rateLimit > 0) limiter_.emplace(rateLimit);
}

void ServiceApi::Install(httplib::Server& http) {
  http.set_payload_max_length(kMaxBodyBytes);
  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    requestStart = std::chrono::steady_clock::now();
    // Unhandled lets the library go on to the routes; this handler only notes the time.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Statuses the library sets itself (no route, body too long, unreadable request) get a JSON
  // body too; bodies the routes wrote stay.
  http.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) {
        // A body means that a route has already explained the error, and the general message would
        // replace it.
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        Fail(response, response.status, StatusMessage(response.status));
        return httplib::Server::HandlerResponse::Handled;
      }));
  // Catches what Route lets through, which is any exception but StorageError. The client learns no
  // details.
  http.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                                std::exception_ptr) { Fail(response, 500, StatusMessage(500)); });
  http.set_logger(LogRequest);
  // A page from another origin (a static host of the web build) may call the API too: tokens
  // travel in a header, never in cookies, so no page gains a player's rights by this.
  http.set_default_headers({{"Access-Control-Allow-Origin", "*"},
                            {"Access-Control-Expose-Headers", "ETag, Retry-After"}});
  // Browsers send this preflight request before a cross-origin call with a token or a JSON body.
  // It bypasses Route, so it needs no token and doesn't use up the allowance. The answer may be
  // kept for 86400 seconds, a day.
  http.Options("/v1/.*", [](const httplib::Request&, httplib::Response& response) {
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH");
    response.set_header("Access-Control-Allow-Headers",
                        "Authorization, Content-Type, If-None-Match");
    response.set_header("Access-Control-Max-Age", "86400");
  });
  http.Post("/v1/players", Route(Access::kAnyone, &ServiceApi::Register));
  http.Get("/v1/players/me", Route(Access::kPlayer, &ServiceApi::ShowPlayer));
  http.Patch("/v1/players/me", Route(Access::kPlayer, &ServiceApi::RenamePlayer));
  http.Put("/v1/leaderboards/([^/]+)/score", Route(Access::kPlayer, &ServiceApi::ReportScore));
  // The group [^/]+ stops at a slash, so this pattern doesn't also take the longer around/me path.
  http.Get("/v1/leaderboards/([^/]+)", Route(Access::kAnyone, &ServiceApi::ShowTop));
  http.Get("/v1/leaderboards/([^/]+)/around/me", Route(Access::kPlayer, &ServiceApi::ShowAround));
  http.Get("/v1/config", Route(Access::kAnyone, &ServiceApi::ShowConfig));
  http.Post("/v1/events", Route(Access::kPlayer, &ServiceApi::StoreEvents));
}

httplib::Server::Handler ServiceApi::Route(Access access, Handler handler) {
  // The handler captures this, so the ServiceApi has to outlive the server it is installed on.
  return [this, access, handler](const httplib::Request& request, httplib::Response& response) {
    Call call{request, response, {}};
    try {
      // Admit runs inside the try as well, because looking up the player can throw StorageError
      // too.
      if (Admit(call, access)) (this->*handler)(call);
    } catch (const StorageError& error) {
      std::fprintf(stderr, "storage: %s\n", error.what());
      // The reason goes to the server's log only; the client gets a fixed text.
      Fail(response, 500, "storage unavailable");
    }
  };
}

// Signs the caller in where the route needs it and counts the request against the caller's
// allowance: the player's when the token names one, the address's otherwise.
bool ServiceApi::Admit(Call& call, Access access) {
  std::optional<Player> player;
  // A route open to anyone doesn't look at the token, so even a signed-in player's request there
  // counts against the address.
  if (access == Access::kPlayer) {
    const std::string authorization = call.request.get_header_value("Authorization");
    const auto token = BearerToken(authorization);
    // A missing header, a malformed token and an unknown one all leave player empty and get the
    // same 401.
    const auto hash = token ? HashToken(*token) : std::nullopt;
    if (hash) player = storage_.FindPlayer(*hash);
  }
  if (limiter_) {
    // The prefixes keep the two kinds of client apart, so a player's id can't share a bucket with
    // an address.
    const std::string client =
        player ? "player " + std::to_string(player->id) : "address " + call.request.remote_addr;
    // Take returns 0 when the request is allowed and counted, otherwise the seconds to wait, which
    // go out as Retry-After.
    if (const auto wait = limiter_->Take(client, RateLimiter::Clock::now()); wait > 0) {
      call.response.set_header("Retry-After", std::to_string(wait));
      Fail(call.response, 429, StatusMessage(429));
      return false;
    }
  }
  // Refused only after counting, so requests with bad tokens use up the address's allowance and
  // end in 429.
  if (access == Access::kPlayer && !player) {
    Fail(call.response, 401, StatusMessage(401));
    return false;
  }
  if (player) call.player = std::move(*player);
  return true;
}

void ServiceApi::Register(Call& call) {
  const auto body = ObjectBody(call.request, true);
  // An object with any key is refused rather than ignored.
  if (!body || !body->empty()) {
    return Fail(call.response, 400, "the body must be empty or {}");
  }
  const auto token = IssueToken();
  // Storage gets the hash alone, so the token's text can't be read back later: this answer is the
  // client's one chance to keep it.
  const Player player = storage_.CreatePlayer(token.hash, names_.Next());
  Reply(call.response, 201, {{"player", player.id}, {"token", token.text}, {"name", player.name}});
}

void ServiceApi::ShowPlayer(Call& call) {
  Reply(call.response, 200, {{"player", call.player.id}, {"name", call.player.name}});
}

void ServiceApi::RenamePlayer(Call& call) {
  const auto body = ObjectBody(call.request);
  // Without a body the iterator is a mere placeholder; the condition below tests body first and so
  // never compares it.
  const auto name = body ? body->find("name") : json::const_iterator{};
  const auto checked = body && name != body->end() && name->is_string()
                           ? CheckedName(name->get<std::string>())
                           : std::nullopt;
  if (!checked) {
    return Fail(call.response, 400,
                "name must be 1 to 24 letters, digits, spaces, '-', '_' or '.'");
  }
  // The name goes to storage and into the answer as CheckedName returned it, trimmed. A false from
  // storage is answered like a token that names nobody.
  if (!storage_.RenamePlayer(call.player.id, *checked)) {
    return Fail(call.response, 401, StatusMessage(401));
  }
  Reply(call.response, 200, {{"player", call.player.id}, {"name", *checked}});
}

void ServiceApi::ReportScore(Call& call) {
  const std::string board = call.request.matches[1];
  if (!kBoards.contains(board)) return Fail(call.response, 404, "no such leaderboard");
  const auto body = ObjectBody(call.request);
  const auto score = body ? body->find("score") : json::const_iterator{};
  // The parser holds non-negative numbers as unsigned, so those are compared as unsigned:
  // 18446744073709551615 is over the limit, but read as signed it would turn into -1. Negative
  // numbers take the signed branch and fail there, and a fraction fails is_number_integer.
  const bool valid = body && score != body->end() && score->is_number_integer() &&
                     (score->is_number_unsigned() ? score->get<std::uint64_t>() <= kMaxScore
                                                  : score->get<std::int64_t>() >= 0);
  if (!valid) return Fail(call.response, 400, "score must be a whole number from 0 to 2^53");
  const auto result =
      storage_.ReportScore({board, call.player.id, score->get<std::int64_t>(), NowMicros()});
  // Has to follow the write: if it came first, a ShowTop between the two could cache a list
  // without the new score.
  topCache_.Invalidate();
  Reply(call.response, 200, {{"best", result.best}, {"rank", result.rank}});
}

namespace {

// The board and period a leaderboard read names, or nullopt after answering the error.
std::optional<BoardPeriod> ReadBoardPeriod(const httplib::Request& request,
                                           httplib::Response& response) {
  const std::string board = request.matches[1];
  if (!kBoards.contains(board)) {
    Fail(response, 404, "no such leaderboard");
    return std::nullopt;
  }
  // No period means all time, while an unknown text gives nullopt and a 400.
  const auto period =
      request.has_param("period") ? ParsePeriod(request.get_param_value("period")) : Period::kAll;
  if (!period) {
    Fail(response, 400, "period must be all, week or day");
    return std::nullopt;
  }
  // The start is worked out from the current time on each request, so a new day or week begins
  // without any reset.
  return BoardPeriod{board, *period, PeriodStart(*period, NowMicros())};
}

json BoardJson(const BoardPeriod& board, const std::vector<BoardEntry>& entries) {
  return {{"board", board.board},
          {"period", PeriodName(board.period)},
          {"entries", EntriesJson(entries)}};
}

}  // namespace

void ServiceApi::ShowTop(Call& call) {
  const auto board = ReadBoardPeriod(call.request, call.response);
  if (!board) return;
  const auto limit = QueryNumber(call.request, "limit", 10, 1, 100);
  if (!limit) return Fail(call.response, 400, "limit must be a whole number from 1 to 100");
  // Holds everything the answer depends on besides the scores; a request with no parameters gives
  // "total all 0 10". With the period's start in it, a list from last week can't be found under
  // this week's key.
  const std::string key = board->board + " " + std::string(PeriodName(board->period)) + " " +
                          std::to_string(board->start) + " " + std::to_string(*limit);
  const auto now = TopCache::Clock::now();
  auto body = topCache_.Find(key, now);
  if (!body) {
    // Taken before storage is read. Taken afterwards, it could already include a score reported
    // during the query, and an outdated list would pass as current.
    const auto generation = topCache_.Generation();
    body = BoardJson(*board, storage_.Top(*board, *limit)).dump();
    // Passes the time from before the query, so the list's age includes the time the query took.
    topCache_.Keep(key, *body, generation, now);
  }
  call.response.set_content(*body, "application/json");
}

void ServiceApi::ShowAround(Call& call) {
  const auto board = ReadBoardPeriod(call.request, call.response);
  if (!board) return;
  // A radius of 0 is allowed here, whereas a limit starts at 1.
  const auto radius = QueryNumber(call.request, "radius", 5, 0, 50);
  if (!radius) return Fail(call.response, 400, "radius must be a whole number from 0 to 50");
  Reply(call.response, 200, BoardJson(*board, storage_.Around(*board, call.player.id, *radius)));
}

void ServiceApi::ShowConfig(Call& call) {
  // One snapshot serves the whole answer, so a Reload in the meantime can't pair the old tag with
  // the new body.
  const auto tuning = config_.Current();
  call.response.set_header("ETag", tuning->etag);
  call.response.set_header("Cache-Control", "no-cache");
  // An absent header reads as empty text and matches nothing, so the body is sent. The search
  // includes the tag's own quotes, so a longer tag that merely contains the same characters
  // doesn't match.
  const std::string wanted = call.request.get_header_value("If-None-Match");
  // A list of tags may come; weak comparison, as If-None-Match asks for.
  if (wanted.find(tuning->etag) != std::string::npos || wanted == "*") {
    // The ETag and Cache-Control headers set above go out with the 304 as well.
    call.response.status = 304;
    return;
  }
  call.response.set_content(tuning->body, "application/json");
}

void ServiceApi::StoreEvents(Call& call) {
  const auto body = ObjectBody(call.request);
  const auto list = body ? body->find("events") : json::const_iterator{};
  if (!body || list == body->end() || !list->is_array() || list->empty() ||
      list->size() > kMaxEvents) {
    return Fail(call.response, 400, "events must be a list of 1 to 100 events");
  }
  // The whole batch is read before anything is stored, so one bad event refuses it all and the
  // client can send it again without storing the good ones twice.
  std::vector<Event> events;
  for (const auto& item : *list) {
    auto event = ReadEvent(item);
    if (!event) {
      // Each earlier event has been added to the list, so its size is the zero-based index of the
      // bad one: a fault in the third is reported as "event 2".
      return Fail(call.response, 400,
                  "event " + std::to_string(events.size()) +
                      ": name of 1 to 40 letters, digits or '_', at most 10 params of such "
                      "names with whole numbers or texts up to 100 characters, and a UTC "
                      "ISO-8601 time");
    }
    events.push_back(std::move(*event));
  }
  // The batch shares one time of receipt from the server's clock, separate from the time that each
  // event carries.
  storage_.AddEvents(call.player.id, events, NowMicros());
  Reply(call.response, 202, {{"accepted", events.size()}});
}

}  // namespace server
