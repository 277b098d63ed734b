// Hostile and malformed requests: each gets its status and a JSON error, and none of them
// changes what is stored.
#include <gtest/gtest.h>

#include <fstream>

#include "backend_fixture.h"

namespace server_test {
namespace {

using nlohmann::json;

// Signs in one player, sends a table of bad requests to a single server and checks that each gets
// its status and a JSON error. Auth says which credential a row carries; the test builds it from
// the player's real token, so the forged ones come as close to it as they can. Snapshots of the
// profile and boards before and after the sweep, then a run of the events command, show that
// nothing was stored. A second test stops the server and searches its log for the token.
enum class Auth { kNone, kPlayer, kForged, kBasic, kTooLong };

// One request and the status expected for it; `what` labels a failure through SCOPED_TRACE.
struct Hostile {
  const char* what;
  const char* method;
  std::string path;
  std::string body;
  Auth auth;
  int status;
};

std::string Events(const json& events) { return json{{"events", events}}.dump(); }

// A well-formed event with some keys replaced, so a row differs from a good one just where it
// means to. update() swaps whole top-level values: changing "params" drops the default ID. It
// cannot remove a key, which is why the row without a time spells out its event.
json AnEvent(const json& changes = json::object()) {
  json event = {{"name", "Tema"}, {"params", {{"ID", 3}}}, {"time", "2026-12-24T13:00:00Z"}};
  event.update(changes);
  return event;
}

std::vector<Hostile> HostileRequests() {
  const std::string score = "/v1/leaderboards/total/score";
  json manyParams = json::object();
  for (int i = 0; i < 11; ++i) manyParams["p" + std::to_string(i)] = i;
  return {
      {"score without a token", "PUT", score, R"({"score": 5})", Auth::kNone, 401},
      {"score with a forged token", "PUT", score, R"({"score": 5})", Auth::kForged, 401},
      {"score with another scheme", "PUT", score, R"({"score": 5})", Auth::kBasic, 401},
      {"score with an overlong token", "PUT", score, R"({"score": 5})", Auth::kTooLong, 401},
      {"me without a token", "GET", "/v1/players/me", "", Auth::kNone, 401},
      {"rename without a token", "PATCH", "/v1/players/me", R"({"name": "X"})", Auth::kNone, 401},
      {"around without a token", "GET", "/v1/leaderboards/total/around/me", "", Auth::kNone, 401},
      {"events with a forged token", "POST", "/v1/events", Events({AnEvent()}), Auth::kForged, 401},
      {"score not JSON", "PUT", score, "{score: 5", Auth::kPlayer, 400},
      {"score as text", "PUT", score, R"({"score": "5"})", Auth::kPlayer, 400},
      {"score negative", "PUT", score, R"({"score": -1})", Auth::kPlayer, 400},
      {"score with a fraction", "PUT", score, R"({"score": 1.5})", Auth::kPlayer, 400},
      {"score past 2^31 - 1", "PUT", score, R"({"score": 2147483648})", Auth::kPlayer, 400},
      {"score of 2^53", "PUT", score, R"({"score": 9007199254740992})", Auth::kPlayer, 400},
      {"score huge", "PUT", score, R"({"score": 1e300})", Auth::kPlayer, 400},
      {"score missing", "PUT", score, "{}", Auth::kPlayer, 400},
      {"score body a list", "PUT", score, "[5]", Auth::kPlayer, 400},
      {"score on no board", "PUT", "/v1/leaderboards/weekly/score", R"({"score": 5})",
       Auth::kPlayer, 404},
      {"top of no board", "GET", "/v1/leaderboards/nope", "", Auth::kNone, 404},
      {"limit 0", "GET", "/v1/leaderboards/total?limit=0", "", Auth::kNone, 400},
      {"limit 101", "GET", "/v1/leaderboards/total?limit=101", "", Auth::kNone, 400},
      {"limit not a number", "GET", "/v1/leaderboards/total?limit=ten", "", Auth::kNone, 400},
      {"limit with a tail", "GET", "/v1/leaderboards/total?limit=5x", "", Auth::kNone, 400},
      {"period unknown", "GET", "/v1/leaderboards/total?period=month", "", Auth::kNone, 400},
      {"radius 51", "GET", "/v1/leaderboards/total/around/me?radius=51", "", Auth::kPlayer, 400},
      {"radius negative", "GET", "/v1/leaderboards/total/around/me?radius=-1", "", Auth::kPlayer,
       400},
      {"name empty", "PATCH", "/v1/players/me", R"({"name": "   "})", Auth::kPlayer, 400},
      {"name 25 characters", "PATCH", "/v1/players/me", json{{"name", std::string(25, 'a')}}.dump(),
       Auth::kPlayer, 400},
      {"name with a control character", "PATCH", "/v1/players/me", R"({"name": "Ann\u0007"})",
       Auth::kPlayer, 400},
      {"name with a tab", "PATCH", "/v1/players/me", R"({"name": "A\tB"})", Auth::kPlayer, 400},
      {"name with a line separator", "PATCH", "/v1/players/me", R"({"name": "A\u2028B"})",
       Auth::kPlayer, 400},
      {"name with markup", "PATCH", "/v1/players/me", R"({"name": "<b>x</b>"})", Auth::kPlayer,
       400},
      {"name not UTF-8", "PATCH", "/v1/players/me", "{\"name\": \"A\xff\"}", Auth::kPlayer, 400},
      {"name a number", "PATCH", "/v1/players/me", R"({"name": 7})", Auth::kPlayer, 400},
      {"register choosing its id", "POST", "/v1/players", R"({"player": 1})", Auth::kNone, 400},
      {"register not JSON", "POST", "/v1/players", "nope", Auth::kNone, 400},
      {"events empty", "POST", "/v1/events", Events(json::array()), Auth::kPlayer, 400},
      {"events 101", "POST", "/v1/events", Events(json(std::vector<json>(101, AnEvent()))),
       Auth::kPlayer, 400},
      {"events not a list", "POST", "/v1/events", R"({"events": {}})", Auth::kPlayer, 400},
      {"event name 41 long", "POST", "/v1/events",
       Events({AnEvent({{"name", std::string(41, 'a')}})}), Auth::kPlayer, 400},
      {"event name with a space", "POST", "/v1/events", Events({AnEvent({{"name", "a b"}})}),
       Auth::kPlayer, 400},
      {"event with 11 params", "POST", "/v1/events", Events({AnEvent({{"params", manyParams}})}),
       Auth::kPlayer, 400},
      {"event param a fraction", "POST", "/v1/events",
       Events({AnEvent({{"params", {{"ID", 1.5}}}})}), Auth::kPlayer, 400},
      {"event param an object", "POST", "/v1/events",
       Events({AnEvent({{"params", {{"ID", {{"a", 1}}}}}})}), Auth::kPlayer, 400},
      {"event param text 101 long", "POST", "/v1/events",
       Events({AnEvent({{"params", {{"ID", std::string(101, 'x')}}}})}), Auth::kPlayer, 400},
      {"event param key bad", "POST", "/v1/events", Events({AnEvent({{"params", {{"a-b", 1}}}})}),
       Auth::kPlayer, 400},
      {"event time in another zone", "POST", "/v1/events",
       Events({AnEvent({{"time", "2026-12-24T13:00:00+01:00"}})}), Auth::kPlayer, 400},
      {"event time no day", "POST", "/v1/events",
       Events({AnEvent({{"time", "2026-02-30T13:00:00Z"}})}), Auth::kPlayer, 400},
      {"event time missing", "POST", "/v1/events", Events({{{"name", "Tema"}}}), Auth::kPlayer,
       400},
      {"a good event beside a bad one", "POST", "/v1/events",
       Events({AnEvent(), AnEvent({{"name", ""}})}), Auth::kPlayer, 400},
      {"body over 64 KiB", "POST", "/v1/events", std::string(64 * 1024 + 1, ' '), Auth::kPlayer,
       413},
      {"unknown path", "GET", "/v1/players/someone", "", Auth::kPlayer, 404},
      {"unknown method", "DELETE", "/v1/players/me", "", Auth::kPlayer, 404},
      {"outside the API", "GET", "/index.html", "", Auth::kNone, 404},
  };
}

class HostileInput : public BackendTest {};

TEST_P(HostileInput, GetsAClearErrorAndChangesNothing) {
  auto server = Start();
  ASSERT_TRUE(server->running());
  auto client = server->Client();
  const SignedIn player = Register(*client);
  // Puts a score on the boards first, so the snapshots compare more than empty lists.
  Send(*client, "PUT", "/v1/leaderboards/total/score", R"({"score": 30})", player.token);
  // Gives an array of three bodies: the player's own record, which would show a rename, the
  // all-time board and the day's board.
  const auto stored = [&] {
    return json{Send(*client, "GET", "/v1/players/me", "", player.token).body,
                Send(*client, "GET", "/v1/leaderboards/total?limit=100").body,
                Send(*client, "GET", "/v1/leaderboards/total?period=day").body};
  };
  const json before = stored();

  std::string forged = player.token;
  // Changes the first character whatever it is: 'A' becomes 'B', anything else becomes 'A'. The
  // length stays right, so just the value is wrong.
  forged[0] = forged[0] == 'A' ? 'B' : 'A';
  for (const Hostile& row : HostileRequests()) {
    SCOPED_TRACE(row.what);
    // kTooLong keeps the whole real token and adds a character, so a match on the beginning alone
    // would let it in. kNone and kBasic both fall to the empty string, for which Send adds no
    // header.
    const std::string token = row.auth == Auth::kPlayer    ? player.token
                              : row.auth == Auth::kForged  ? forged
                              : row.auth == Auth::kTooLong ? player.token + "A"
                                                           : "";
    Answer answer = Send(*client, row.method, row.path, row.body, token);
    // Send cannot use another scheme, so this row is sent again by hand and the first answer is
    // replaced. It holds the real token, leaving the scheme as the reason to refuse. The call is a
    // Put, so a new kBasic row must be a PUT too.
    if (row.auth == Auth::kBasic) {
      httplib::Headers headers = {{"Authorization", "Basic " + player.token}};
      auto result = client->Put(row.path, headers, row.body, "application/json");
      // Without an answer the status is 0 and the non-throwing parse gives a discarded value, so
      // the checks below fail for this row and the sweep goes on.
      answer = {
          result ? result->status : 0, json::parse(result ? result->body : "", nullptr, false), {}};
    }
    EXPECT_EQ(answer.status, row.status);
    // is_object() has to come first: looking up a key in a JSON list or string throws. A missing
    // "error" reads as null and fails the check.
    EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << answer.body.dump();
  }

  EXPECT_EQ(stored(), before);
  // Stored events are read with the server program's own events command, on the same store as the
  // running server. Empty output also covers the batch in which a good event stood beside a bad
  // one.
  std::vector<std::string> args = {"events"};
  for (const auto& arg : StorageArgs()) args.push_back(arg);
  EXPECT_EQ(RunServerProgram(args).out, "") << "no event of a refused batch is stored";
}

TEST_P(HostileInput, TheLogNamesEachRequestButNeverAToken) {
  auto server = Start();
  auto client = server->Client();
  const SignedIn player = Register(*client);
  Send(*client, "GET", "/v1/players/me", "", player.token);
  // The token also goes into the query here, where a log of full request targets would show it.
  Send(*client, "GET", "/v1/leaderboards/total?token=" + player.token, "", player.token);
  // Without its first character and with an "x" at the end, the token keeps its length but is no
  // longer the player's.
  Send(*client, "GET", "/v1/players/me", "", player.token.substr(1) + "x");
  // The server is stopped before its log is read, so the lines of all the requests above are in
  // the file.
  EXPECT_EQ(server->Stop(), 0);

  std::ifstream in(server->stderrFile());
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("GET /v1/players/me 200"), std::string::npos) << log;
  // The status follows the path directly, so the query string has been left out of the line.
  EXPECT_NE(log.find("GET /v1/leaderboards/total 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /v1/players/me 401"), std::string::npos) << log;
  // Twenty characters from the second on occur in the real token and in the altered one, so one
  // search covers all the requests.
  EXPECT_EQ(log.find(player.token.substr(1, 20)), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileInput, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace server_test
