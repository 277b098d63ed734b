#include "services/game_services.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/http_client.h"
#include "services/data_file.h"

namespace {

constexpr const char* kTag = "services";

// Null when `text` is not a document. Moved out, never copied: a copy recurses once a level.
engine::Json ParseBody(std::string_view text) {
  std::optional<engine::Json> body = engine::TryParseJson(text);
  return body ? std::move(*body) : engine::Json();
}

// True for integers of either sign; 3.0 is a floating-point value in JSON terms here and is
// refused.
bool IsWhole(const engine::Json& value) { return value.is_number_integer(); }

std::optional<BoardEntry> EntryFrom(const engine::Json& e) {
  // is_object() has to come first, because value() throws on other kinds. A missing key yields the
  // null default, which then fails its type test.
  if (!e.is_object() || !IsWhole(e.value("rank", engine::Json())) ||
      !IsWhole(e.value("player", engine::Json())) || !IsWhole(e.value("score", engine::Json())) ||
      !e.value("name", engine::Json()).is_string())
    return std::nullopt;
  return BoardEntry{e["rank"].get<long long>(), e["player"].get<long long>(),
                    e["name"].get<std::string>(), e["score"].get<long long>()};
}

std::string Describe(int status) {
  return status == 0 ? "no answer" : "status " + std::to_string(status);
}

}  // namespace

// Has to hold before Call, ReportScore or ReadBoard, which use the client directly.
bool GameServices::online() const { return !baseUrl.empty() && scene().httpClient(); }

void GameServices::Call(const std::string& method, const std::string& path,
                        const engine::Json& body, Reply done, engine::HttpHeaders headers) {
  engine::HttpRequest request;
  request.method = method;
  request.url = baseUrl + path;
  request.timeoutMs = timeoutMs;
  request.headers = std::move(headers);
  request.headers.emplace_back("Accept", "application/json");
  // Null means no body at all, as for a GET; an empty object is still sent, as "{}", which
  // Register relies on.
  if (!body.is_null()) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = body.dump();
  }
  // Depends on holding a token, not on signedIn_: CheckCredentials has to send it before the
  // sign-in is confirmed.
  if (!token_.empty()) request.headers.emplace_back("Authorization", "Bearer " + token_);
  scene().httpClient()->Send(std::move(request),
                             [this, done = std::move(done)](const engine::HttpResponse& r) {
                               // Cleared before the callback, so `done` already sees signedIn() as
                               // false. The token stays; the next SignIn checks it and, on another
                               // 401, registers again.
                               if (r.status == 401) signedIn_ = false;
                               done({r.status, ParseBody(r.body), r});
                             });
}

void GameServices::SignIn(std::function<void(bool)> done) {
  if (!online()) {
    done(false);
    return;
  }
  waiting_.push_back(std::move(done));
  // A non-empty queue marks a sign-in under way: the first caller starts it, later ones just wait
  // for SignedIn.
  if (waiting_.size() > 1) return;
  LoadCredentials();
  if (token_.empty())
    Register();
  else
    CheckCredentials();
}

void GameServices::SignedIn(bool success) {
  signedIn_ = success;
  // Emptied before the callbacks run, so one that calls SignIn again starts a new attempt and does
  // not grow the list being walked.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& done : waiting) done(success);
}

// A token the server no longer knows (401) is replaced by a new registration; any other failure
// keeps it for the next try.
void GameServices::CheckCredentials() {
  Call("GET", "/v1/players/me", nullptr, [this](const ServicesReply& reply) {
    const int status = reply.status;
    const engine::Json& body = reply.body;
    if (status == 401) {
      engine::Log(kTag, "the stored player is unknown to the server; registering again");
      // Has to go before Register, or Call would attach the rejected token to the registration.
      token_.clear();
      Register();
      return;
    }
    bool ok = status == 200 && body.is_object() && body.value("name", engine::Json()).is_string();
    if (ok) name_ = body["name"].get<std::string>();
    if (!ok) engine::Log(kTag, "sign-in check failed: " + Describe(status));
    SignedIn(ok);
  });
}

void GameServices::Register() {
  Call("POST", "/v1/players", engine::Json::object(), [this](const ServicesReply& reply) {
    const int status = reply.status;
    const engine::Json& body = reply.body;
    // An empty token is refused too, since SignIn takes an empty token_ to mean that no player is
    // registered.
    bool ok = status == 201 && body.is_object() && IsWhole(body.value("player", engine::Json())) &&
              body.value("token", engine::Json()).is_string() &&
              !body["token"].get<std::string>().empty();
    if (!ok) {
      engine::Log(kTag, "registration failed: " + Describe(status));
      SignedIn(false);
      return;
    }
    player_ = body["player"].get<long long>();
    token_ = body["token"].get<std::string>();
    name_ = body.value("name", engine::Json()).is_string() ? body["name"].get<std::string>() : "";
    engine::Log(kTag, "registered as player " + std::to_string(player_));
    // The outcome of the write does not matter to the sign-in: after a failed one the player still
    // plays on with the token in memory.
    SaveCredentials();
    SignedIn(true);
  });
}

// Credentials of another server, or sealed under another build's key, are set aside rather than
// sent or overwritten.
void GameServices::LoadCredentials() {
  if (loaded_) return;
  loaded_ = true;
  std::optional<std::string> text = services_file::Read(credentialsPath, kTag);
  if (!text) return;
  engine::Json stored = ParseBody(*text);
  if (!stored.is_object() || !IsWhole(stored.value("player", engine::Json())) ||
      !stored.value("token", engine::Json()).is_string() ||
      !stored.value("server", engine::Json()).is_string()) {
    services_file::SetAside(credentialsPath, "is not a credentials file", kTag);
    return;
  }
  if (stored["server"].get<std::string>() != baseUrl) {
    services_file::SetAside(credentialsPath, "holds the credentials of another server", kTag);
    return;
  }
  std::optional<std::string> token = unseal(stored["token"].get<std::string>());
  if (!token || token->empty()) {
    services_file::SetAside(credentialsPath, "holds a token this build cannot read", kTag);
    return;
  }
  player_ = stored["player"].get<long long>();
  token_ = *token;
  name_ = stored.value("name", engine::Json()).is_string() ? stored["name"].get<std::string>() : "";
}

void GameServices::SaveCredentials() const {
  engine::Json stored{
      {"server", baseUrl}, {"player", player_}, {"name", name_}, {"token", seal(token_)}};
  services_file::Write(credentialsPath, stored.dump(), true, kTag);
}

void GameServices::ReportScore(const std::string& board, long long score,
                               std::function<void(bool)> done) {
  Call("PUT", "/v1/leaderboards/" + board + "/score", {{"score", score}},
       [done = std::move(done)](const ServicesReply& reply) {
         const int status = reply.status;
         const engine::Json& body = reply.body;
         // `best` is not compared with `score`, so a score below the player's best also reports
         // true.
         done(status == 200 && body.is_object() && IsWhole(body.value("best", engine::Json())));
       });
}

void GameServices::ReadBoard(const std::string& path, std::function<void(Entries)> done) {
  Call(
      "GET", "/v1/leaderboards/" + path, nullptr,
      [done = std::move(done)](const ServicesReply& reply) {
        const int status = reply.status;
        const engine::Json& body = reply.body;
        if (status != 200 || !body.is_object() || !body.value("entries", engine::Json()).is_array())
          return done(std::nullopt);
        std::vector<BoardEntry> entries;
        for (const engine::Json& e : body["entries"]) {
          std::optional<BoardEntry> entry = EntryFrom(e);
          // One malformed entry rejects the whole board, so no list with gaps gets out. A board
          // without entries gives an empty vector, not nullopt.
          if (!entry) return done(std::nullopt);
          entries.push_back(*entry);
        }
        done(std::move(entries));
      });
}
