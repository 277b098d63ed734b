// The API over HTTP against a real server, on every back end: players, scores, boards, events.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "backend_fixture.h"

namespace server_test {
namespace {

using nlohmann::json;

// The parameter is the back end's name. Each test gets fresh storage from the fixture's SetUp, so
// ranks and boards start empty.
class Api : public BackendTest {};

std::string Score(std::int64_t score) { return json{{"score", score}}.dump(); }

// The system clock counts from the Unix epoch, so rounding down to days gives the UTC date,
// whatever the machine's time zone.
std::chrono::sys_days Today() {
  return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

// (player, rank, score) of each entry of a board answer, in order.
std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> Lines(const Answer& answer) {
  std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> lines;
  // Names are left out, so a whole board can be compared with a list of tuples in one check, order
  // included.
  for (const auto& entry : answer.body["entries"]) {
    lines.emplace_back(entry["player"].get<std::int64_t>(), entry["rank"].get<std::int64_t>(),
                       entry["score"].get<std::int64_t>());
  }
  return lines;
}

TEST_P(Api, RegisteringGivesEachDeviceItsOwnTokenAndAGeneratedName) {
  auto server = Start();
  // Without a running server each request below would add its own failure.
  ASSERT_TRUE(server->running());
  auto client = server->Client();
  const SignedIn first = Register(*client), second = Register(*client);
  EXPECT_TRUE(std::regex_match(first.token, std::regex("[A-Za-z0-9_-]{43}"))) << first.token;
  EXPECT_TRUE(std::regex_match(first.name, std::regex("[A-Za-z]+ [0-9]{4}"))) << first.name;
  EXPECT_GT(first.player, 0);
  EXPECT_NE(first.player, second.player);
  EXPECT_NE(first.token, second.token);

  // Asks with the second token, so an answer that gave the first player whatever the token would
  // fail. Comparing the whole body also shows that the token is not repeated in it.
  const Answer me = Send(*client, "GET", "/v1/players/me", "", second.token);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body, (json{{"player", second.player}, {"name", second.name}}));
  EXPECT_EQ(Send(*client, "POST", "/v1/players").status, 201) << "an empty body is {}";
}

TEST_P(Api, ARenameIsTrimmedAndShowsOnTheBoards) {
  auto server = Start();
  auto client = server->Client();
  const SignedIn player = Register(*client);
  // Spaces are cut at both ends, while accented letters, the underscore, the dot and the hyphen
  // must come back unchanged.
  const Answer renamed = Send(*client, "PATCH", "/v1/players/me",
                              json{{"name", "  Pâtissière_9.b-2 "}}.dump(), player.token);
  EXPECT_EQ(renamed.status, 200);
  EXPECT_EQ(renamed.body, (json{{"player", player.player}, {"name", "Pâtissière_9.b-2"}}));
  // The player needs a score to appear on the board, where the new name is then read.
  Send(*client, "PUT", "/v1/leaderboards/total/score", Score(10), player.token);
  const Answer top = Send(*client, "GET", "/v1/leaderboards/total");
  EXPECT_EQ(top.body["entries"][0]["name"], "Pâtissière_9.b-2");
  EXPECT_EQ(Send(*client, "GET", "/v1/players/me", "", player.token).body["name"],
            "Pâtissière_9.b-2");
}

TEST_P(Api, AScoreReportKeepsTheBestAndRepeatingItIsHarmless) {
  auto server = Start();
  auto client = server->Client();
  const SignedIn rival = Register(*client), player = Register(*client);
  Send(*client, "PUT", "/v1/leaderboards/total/score", Score(70), rival.token);
  struct Step {
    std::int64_t score, best, rank;
  };
  for (const Step& step :
       {Step{50, 50, 2}, Step{80, 80, 1}, Step{80, 80, 1}, Step{60, 80, 1}, Step{0, 80, 1}}) {
    SCOPED_TRACE(step.score);
    const Answer answer =
        Send(*client, "PUT", "/v1/leaderboards/total/score", Score(step.score), player.token);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, (json{{"best", step.best}, {"rank", step.rank}}));
  }
  // The game's total is a 32-bit signed integer: its largest counts, one past it is refused.
  const std::int64_t largest = 2147483647;
  EXPECT_EQ(Send(*client, "PUT", "/v1/leaderboards/total/score", Score(largest), rival.token).body,
            (json{{"best", largest}, {"rank", 1}}));
  EXPECT_EQ(
      Send(*client, "PUT", "/v1/leaderboards/total/score", Score(largest + 1), player.token).status,
      400);
}

TEST_P(Api, TopListsOrderByScoreThenWhoReachedItFirstAndTiesShareARank) {
  auto server = Start();
  auto client = server->Client();
  std::vector<SignedIn> players;
  for (int i = 0; i < 5; ++i) players.push_back(Register(*client));
  // Taken before the first report, so that a change of day during the reports is noticed as well.
  const auto today = Today();
  // Reported in this order: the second 100 comes after the first.
  for (auto [who, score] :
       {std::pair<std::size_t, int>{1, 100}, {3, 200}, {0, 100}, {4, 50}, {2, 100}}) {
    Send(*client, "PUT", "/v1/leaderboards/total/score", Score(score), players[who].token);
  }
  const auto id = [&](int who) { return players[static_cast<std::size_t>(who)].player; };
  for (const char* period : {"all", "week", "day"}) {
    SCOPED_TRACE(period);
    // The reports and the read fall in one day unless the test straddles midnight UTC, when
    // the reports are on two day boards by right.
    if (std::string_view(period) != "all" && Today() != today) continue;
    const Answer top = Send(*client, "GET", std::string("/v1/leaderboards/total?period=") + period);
    EXPECT_EQ(top.status, 200);
    EXPECT_EQ(top.body["board"], "total");
    EXPECT_EQ(top.body["period"], period);
    // Three players share 100 behind the 200, so all three rank 2 and the 50 ranks 5, with four
    // players ahead of it. Player 1 comes before player 0 because it reported first, although
    // player 0 registered first; ordering ties by player would fail here.
    EXPECT_EQ(
        Lines(top),
        (decltype(Lines(top)){
            {id(3), 1, 200}, {id(1), 2, 100}, {id(0), 2, 100}, {id(2), 2, 100}, {id(4), 5, 50}}));
  }
  // The limit cuts through the tie and keeps the player who reached 100 first.
  const Answer two = Send(*client, "GET", "/v1/leaderboards/total?limit=2");
  EXPECT_EQ(Lines(two), (decltype(Lines(two)){{id(3), 1, 200}, {id(1), 2, 100}}));
  EXPECT_EQ(Send(*client, "GET", "/v1/leaderboards/total").body["period"], "all");
}

TEST_P(Api, AroundMeShowsTheNeighboursOnBothSidesWithTheirRanks) {
  auto server = Start();
  auto client = server->Client();
  std::vector<SignedIn> players;
  // Scores 90, 80, 80, 70, 60, 50, 40 for players 0..6.
  const std::int64_t scores[] = {90, 80, 80, 70, 60, 50, 40};
  for (std::int64_t score : scores) {
    players.push_back(Register(*client));
    Send(*client, "PUT", "/v1/leaderboards/total/score", Score(score), players.back().token);
  }
  const auto around = [&](int who, int radius) {
    return Send(*client, "GET", "/v1/leaderboards/total/around/me?radius=" + std::to_string(radius),
                "", players[static_cast<std::size_t>(who)].token);
  };
  const auto id = [&](int who) { return players[static_cast<std::size_t>(who)].player; };
  using Rows = std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>>;
  // Radius 2 gives two rows on each side of player 3. Three scores are above 70, so its rank is 4,
  // and the two 80s share rank 2.
  EXPECT_EQ(Lines(around(3, 2)),
            (Rows{{id(1), 2, 80}, {id(2), 2, 80}, {id(3), 4, 70}, {id(4), 5, 60}, {id(5), 6, 50}}));
  EXPECT_EQ(Lines(around(2, 1)), (Rows{{id(1), 2, 80}, {id(2), 2, 80}, {id(3), 4, 70}}));
  // The window starts on the second of a tie: its rank is the tie's, not its position.
  EXPECT_EQ(Lines(around(3, 1)), (Rows{{id(2), 2, 80}, {id(3), 4, 70}, {id(4), 5, 60}}));
  // At either end of the board the window is cut short, not shifted: the leader with radius 2 gets
  // three rows, and the last player with radius 1 gets two.
  EXPECT_EQ(Lines(around(0, 2)), (Rows{{id(0), 1, 90}, {id(1), 2, 80}, {id(2), 2, 80}}));
  EXPECT_EQ(Lines(around(6, 1)), (Rows{{id(5), 6, 50}, {id(6), 7, 40}}));
  EXPECT_EQ(Lines(around(4, 0)), (Rows{{id(4), 5, 60}}));

  const SignedIn newcomer = Register(*client);
  const Answer none =
      Send(*client, "GET", "/v1/leaderboards/total/around/me?period=day", "", newcomer.token);
  // Having no score on a board is an ordinary answer with no entries, not an error.
  EXPECT_EQ(none.status, 200);
  EXPECT_EQ(none.body, (json{{"board", "total"}, {"period", "day"}, {"entries", json::array()}}));
}

TEST_P(Api, EventsAreStoredWithTheirPlayerAndListedByTheEventsCommand) {
  auto server = Start();
  auto client = server->Client();
  const SignedIn player = Register(*client);
  // The JSON library turns a list of pairs that start with a string into an object, and other
  // lists into an array. So events is an array of three objects, and the last one leaves params
  // out on purpose.
  const json batch = {
      {"events",
       {{{"name", "Tema"}, {"params", {{"ID", 3}}}, {"time", "2026-12-24T13:00:00Z"}},
        {{"name", "Fondo"}, {"params", {{"FondoID", "blue"}}}, {"time", "2026-12-24T13:00:01.5Z"}},
        {{"name", "run_start"}, {"time", "2026-12-24T13:00:02Z"}}}}};
  const Answer answer = Send(*client, "POST", "/v1/events", batch.dump(), player.token);
  EXPECT_EQ(answer.status, 202);
  EXPECT_EQ(answer.body, (json{{"accepted", 3}}));

  std::vector<std::string> args = {"events"};
  for (const auto& arg : StorageArgs()) args.push_back(arg);
  // The command runs as a second process on the same storage while the server is still up.
  const Finished listed = RunServerProgram(args);
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  std::istringstream lines(listed.out);
  std::vector<json> events;
  for (std::string line; std::getline(lines, line);) events.push_back(json::parse(line));
  ASSERT_EQ(events.size(), 3u) << listed.out;
  EXPECT_EQ(events[0]["player"], player.player);
  EXPECT_EQ(events[0]["name"], "Tema");
  EXPECT_EQ(events[0]["params"], (json{{"ID", 3}}));
  EXPECT_EQ(events[0]["time"], "2026-12-24T13:00:00Z");
  EXPECT_EQ(events[1]["params"], (json{{"FondoID", "blue"}}));
  // A fraction is written out to six digits, while the whole second above has none.
  EXPECT_EQ(events[1]["time"], "2026-12-24T13:00:01.500000Z");
  // Params left out of the report are listed as an empty object.
  EXPECT_EQ(events[2]["params"], json::object());

  args.insert(args.end(), {"--since", "2999-01-01T00:00:00Z"});
  const Finished later = RunServerProgram(args);
  EXPECT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(later.out, "") << "nothing was received after that time";
}

TEST_P(Api, EverythingStoredOutlivesARestart) {
  SignedIn player;
  {
    auto server = Start();
    auto client = server->Client();
    player = Register(*client);
    Send(*client, "PUT", "/v1/leaderboards/total/score", Score(42), player.token);
    // The first server must have exited, and with code 0, before the second opens the same
    // storage.
    EXPECT_EQ(server->Stop(), 0);
  }
  auto server = Start();
  auto client = server->Client();
  EXPECT_EQ(Send(*client, "GET", "/v1/players/me", "", player.token).status, 200);
  // Reporting a lower score reads the old one back: best is 42 only if it was kept. The token from
  // before the restart must work too.
  EXPECT_EQ(Send(*client, "PUT", "/v1/leaderboards/total/score", Score(1), player.token).body,
            (json{{"best", 42}, {"rank", 1}}));
}

// A player's allowance and the address's are both counted: a token does not lift the limit of
// the address it comes from, and registrations have an hourly limit of their own.
TEST_P(Api, PastTheRateLimitAClientIsToldToWaitAndOthersGoOn) {
  auto server =
      Start({"--rate-limit", "3", "--address-rate-limit", "7", "--registrations-per-hour", "2"});
  auto client = server->Client();
  const SignedIn player = Register(*client);  // the address's first request
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Send(*client, "GET", "/v1/players/me", "", player.token).status, 200);
  }
  const Answer refused = Send(*client, "GET", "/v1/players/me", "", player.token);
  EXPECT_EQ(refused.status, 429) << "the player's three are used";
  EXPECT_TRUE(refused.body["error"].is_string());
  EXPECT_GT(std::stoi(refused.header("Retry-After")), 0);
  // The address has used five of its seven: a second registration, then its last one.
  EXPECT_EQ(Send(*client, "POST", "/v1/players", "{}").status, 201);
  const Answer third = Send(*client, "POST", "/v1/players", "{}");
  EXPECT_EQ(third.status, 429) << "two registrations an hour";
  EXPECT_GT(std::stoi(third.header("Retry-After")), 60);
  EXPECT_EQ(Send(*client, "GET", "/v1/config").status, 429) << "the address's seven are used";
}

INSTANTIATE_TEST_SUITE_P(Backends, Api, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace server_test
