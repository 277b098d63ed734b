// The client of our game-services server: signs the device's player in (registering once, then
// reusing the stored credentials), sends JSON requests on their behalf, and reads leaderboards.
// Everything is asynchronous over the scene's HTTP client; every reply runs on the game thread.
// Without a server address or an HTTP client the game is offline: sign-in fails at once and
// nothing is sent.
//
// The credentials live in their own file in the data folder, owner-only (0600), the token sealed
// by `seal` (the app seals it with the value key) and tied to the server it came from.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/data/json_file.h"
#include "engine/platform/http_client.h"

struct BoardEntry {
  long long rank = 0;
  long long player = 0;
  std::string name;
  long long score = 0;
};

// A server's answer: `status` 0 when there was none, `body` null when it is not JSON.
struct ServicesReply {
  int status;
  engine::Json body;
  const engine::HttpResponse& http;
};

class GameServices : public engine::Behaviour {
 public:
  using Reply = std::function<void(const ServicesReply&)>;
  using Entries = std::optional<std::vector<BoardEntry>>;  // empty: the board could not be read

  std::string baseUrl;          // e.g. http://127.0.0.1:8080; empty: offline
  std::string credentialsPath;  // full path of the credentials file
  int timeoutMs = 5000;         // every request's
  std::function<std::string(std::string_view)> seal;
  std::function<std::optional<std::string>(std::string_view)> unseal;

  bool online() const;
  bool signedIn() const { return signedIn_; }
  bool signingIn() const { return !waiting_.empty(); }
  long long player() const { return player_; }
  const std::string& playerName() const { return name_; }

  // Calls `done` once with the outcome: at once when offline, otherwise from a later frame.
  // Requests made while one sign-in runs share its outcome.
  void SignIn(std::function<void(bool)> done);

  // Sends with the player's token while signed in; a 401 ends the sign-in.
  void Call(const std::string& method, const std::string& path, const engine::Json& body,
            Reply done, engine::HttpHeaders headers = {});

  // PUT of the player's score to `board`; true when the server kept it.
  void ReportScore(const std::string& board, long long score, std::function<void(bool)> done);
  // A board listing, `path` below /v1/leaderboards/ with its query.
  void ReadBoard(const std::string& path, std::function<void(Entries)> done);

 private:
  void LoadCredentials();
  void CheckCredentials();
  void Register();
  void SaveCredentials() const;
  void SignedIn(bool success);

  bool loaded_ = false;
  bool signedIn_ = false;
  long long player_ = 0;
  std::string token_;
  std::string name_;
  std::vector<std::function<void(bool)>> waiting_;  // for the sign-in under way
};
