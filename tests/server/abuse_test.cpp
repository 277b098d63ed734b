// What one client, one address or one operator may do, on every back end: registrations and
// requests per address on top of each player's allowance, the daily quota of events, tokens
// that rotate, expire and can be revoked, bans and removed scores, and names that cannot pass
// for another's.
#include <gtest/gtest.h>

#include <thread>

#include "backend_fixture.h"
#include "raw_http.h"
#include "server/storage.h"
#include "server/utc_time.h"

namespace server_test {
namespace {

using nlohmann::json;

std::string Score(std::int64_t score) { return json{{"score", score}}.dump(); }

std::string Events(int count) {
  const json event = {{"name", "Tema"}, {"params", {{"ID", 3}}}, {"time", "2026-12-24T13:00:00Z"}};
  return json{{"events", json(std::vector<json>(static_cast<std::size_t>(count), event))}}.dump();
}

class Abuse : public BackendTest {
 protected:
  Finished Operator(std::vector<std::string> args) const {
    for (const auto& arg : StorageArgs()) args.push_back(arg);
    return RunServerProgram(args);
  }
};

// One address registering players by the hundred and reporting through each: registrations
// stop at the hourly limit and the address's requests at its own, whatever the players'.
TEST_P(Abuse, OneAddressIsLimitedOnTopOfItsPlayers) {
  auto server =
      Start({"--rate-limit", "600", "--registrations-per-hour", "3", "--address-rate-limit", "20"});
  auto client = server->Client();
  std::vector<SignedIn> players;
  int refusedRegistrations = 0;
  for (int i = 0; i < 10; ++i) {
    const Answer answer = Send(*client, "POST", "/v1/players", "{}");
    if (answer.status == 429) ++refusedRegistrations;
    if (answer.status == 201) players.push_back({answer.body["player"], answer.body["token"], ""});
  }
  EXPECT_EQ(players.size(), 3u);
  EXPECT_EQ(refusedRegistrations, 7);
  int accepted = 0, refused = 0;
  for (int i = 0; i < 30; ++i) {
    const int status = Send(*client, "PUT", "/v1/leaderboards/total/score", Score(i),
                            players[static_cast<std::size_t>(i) % players.size()].token)
                           .status;
    (status == 200 ? accepted : refused) += status == 200 || status == 429;
  }
  EXPECT_EQ(accepted, 10) << "20 for the address, 10 of them taken by registrations";
  EXPECT_EQ(refused, 20);
  // Another address has its own allowance.
  RawConnection elsewhere(server->port(), "127.0.0.9");
  ASSERT_TRUE(elsewhere.Send("POST /v1/players HTTP/1.1\r\nHost: x\r\n\r\n"));
  const auto registered = elsewhere.Read();
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->status, 201);
}

TEST_P(Abuse, EventsStopAtTheDaysQuota) {
  auto server = Start({"--rate-limit", "600", "--event-quota", "150"});
  auto client = server->Client();
  const SignedIn player = Register(*client);
  EXPECT_EQ(Send(*client, "POST", "/v1/events", Events(100), player.token).status, 202);
  const Answer over = Send(*client, "POST", "/v1/events", Events(51), player.token);
  EXPECT_EQ(over.status, 429);
  EXPECT_GT(std::stoi(over.header("Retry-After")), 0);
  EXPECT_EQ(Send(*client, "POST", "/v1/events", Events(50), player.token).status, 202);
  const SignedIn other = Register(*client);
  EXPECT_EQ(Send(*client, "POST", "/v1/events", Events(100), other.token).status, 202);
  const Finished listed = Operator({"events"});
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 250);
}

TEST_P(Abuse, TokensRotateAndCanBeRevoked) {
  auto server = Start();
  auto client = server->Client();
  const SignedIn player = Register(*client);
  const Answer rotated = Send(*client, "POST", "/v1/players/me/token", "", player.token);
  ASSERT_EQ(rotated.status, 200);
  const std::string token = rotated.body["token"];
  EXPECT_NE(token, player.token);
  EXPECT_TRUE(server::ParseUtcTime(rotated.body["expires"].get<std::string>()));
  EXPECT_EQ(Send(*client, "GET", "/v1/players/me", "", player.token).status, 401) << "old token";
  EXPECT_EQ(Send(*client, "GET", "/v1/players/me", "", token).body["player"], player.player);

  const Finished revoked = Operator({"revoke", std::to_string(player.player)});
  EXPECT_EQ(revoked.exitCode, 0) << revoked.err;
  EXPECT_EQ(Send(*client, "GET", "/v1/players/me", "", token).status, 401);
  EXPECT_EQ(Operator({"revoke", "99999"}).exitCode, 1) << "no such player";
}

TEST_P(Abuse, ABannedPlayerLeavesEveryBoardAndCannotReport) {
  auto server = Start();
  auto client = server->Client();
  const SignedIn cheat = Register(*client), honest = Register(*client);
  Send(*client, "PUT", "/v1/leaderboards/total/score", Score(2147483647), cheat.token);
  Send(*client, "PUT", "/v1/leaderboards/total/score", Score(500), honest.token);
  const Finished top = Operator({"top", "--limit", "5"});
  EXPECT_NE(top.out.find("1\t" + std::to_string(cheat.player) + "\t2147483647"), std::string::npos)
      << top.out;

  EXPECT_EQ(Operator({"ban", std::to_string(cheat.player)}).exitCode, 0);
  for (const char* period : {"all", "week", "day"}) {
    const Answer board = Settled(*client, std::string("/v1/leaderboards/total?period=") + period,
                                 [](const json& body) { return body["entries"].size() == 1; });
    ASSERT_EQ(board.body["entries"].size(), 1u) << period;
    EXPECT_EQ(board.body["entries"][0]["player"], honest.player);
    EXPECT_EQ(board.body["entries"][0]["rank"], 1);
  }
  EXPECT_EQ(Send(*client, "PUT", "/v1/leaderboards/total/score", Score(9), cheat.token).status,
            403);
  EXPECT_EQ(Send(*client, "GET", "/v1/leaderboards/total/around/me", "", honest.token)
                .body["entries"]
                .size(),
            1u);

  EXPECT_EQ(Operator({"unban", std::to_string(cheat.player)}).exitCode, 0);
  EXPECT_EQ(Send(*client, "PUT", "/v1/leaderboards/total/score", Score(9), cheat.token).body,
            (json{{"best", 9}, {"rank", 2}}))
      << "back, with the old score gone";
}

TEST_P(Abuse, AnOperatorRemovesAScore) {
  auto server = Start();
  auto client = server->Client();
  const SignedIn player = Register(*client), other = Register(*client);
  Send(*client, "PUT", "/v1/leaderboards/total/score", Score(900), player.token);
  Send(*client, "PUT", "/v1/leaderboards/total/score", Score(100), other.token);
  const Finished removed = Operator({"remove-score", std::to_string(player.player), "total"});
  EXPECT_EQ(removed.exitCode, 0) << removed.err;
  EXPECT_NE(removed.out.find("3 scores removed"), std::string::npos) << removed.out;
  const Answer board = Settled(*client, "/v1/leaderboards/total",
                               [](const json& body) { return body["entries"].size() == 1; });
  ASSERT_EQ(board.body["entries"].size(), 1u);
  EXPECT_EQ(board.body["entries"][0]["player"], other.player);
  // A lower score may be reported again: it counts, since the old one is gone.
  EXPECT_EQ(Send(*client, "PUT", "/v1/leaderboards/total/score", Score(50), player.token).body,
            (json{{"best", 50}, {"rank", 2}}));
}

TEST_P(Abuse, NamesThatPassForAnothersAreRefused) {
  auto server = Start();
  auto client = server->Client();
  const SignedIn bob = Register(*client), eve = Register(*client);
  auto rename = [&](const SignedIn& who, const std::string& name) {
    return Send(*client, "PATCH", "/v1/players/me", json{{"name", name}}.dump(), who.token).status;
  };
  EXPECT_EQ(rename(bob, "Admin"), 200);
  struct Row {
    const char* what;
    std::string name;
    int status;
  };
  for (const Row& row :
       {Row{"the same name", "Admin", 409}, Row{"in other letters' case", "ADMIN", 409},
        Row{"with a Cyrillic A", "\u0410dmin", 400},
        Row{"all in Cyrillic look-alikes", "\u0410\u0430", 200},
        Row{"a Hangul filler", "\u3164", 400}, Row{"a filler after a name", "Eve\u3164", 400},
        Row{"a zero-width joiner", "E\u200Dve", 400},
        Row{"another's generated name", bob.name, 200}}) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(rename(eve, row.name), row.status);
  }
  EXPECT_EQ(rename(bob, "admin"), 200) << "a player may change the case of its own name";
}

// Straight on the storage: a token past its expiry signs no one in, and the retention sweep
// drops the events received before its day.
TEST_P(Abuse, ExpiredTokensAndOldEventsAreGone) {
  const auto args = StorageArgs();
  auto storage = args[0] == "--data" ? server::OpenSqliteStorage(args[1] + "/services.sqlite3")
                                     : server::OpenPostgresStorage(args[1]);
  storage->Migrate();
  const server::Micros now = server::NowMicros();
  server::TokenHash lasting{}, expired{};
  lasting.fill(1);
  expired.fill(2);
  const auto kept = storage->CreatePlayer(lasting, "Kept", now + 1'000'000);
  storage->CreatePlayer(expired, "Gone", now - 1);
  EXPECT_TRUE(storage->FindPlayer(lasting, now));
  EXPECT_FALSE(storage->FindPlayer(expired, now));
  EXPECT_FALSE(storage->FindPlayer(lasting, now + 1'000'000)) << "expires at that moment";
  EXPECT_EQ(storage->FindPlayer(lasting, now)->tokenExpires, now + 1'000'000);
  // A token in use is moved ahead; one rotated away is not brought back by that.
  storage->ExtendToken(lasting, now + 5'000'000);
  EXPECT_TRUE(storage->FindPlayer(lasting, now + 2'000'000));
  server::TokenHash rotated{};
  rotated.fill(3);
  ASSERT_TRUE(storage->ReplaceToken(kept.id, rotated, now + 1'000'000));
  storage->ExtendToken(lasting, now + 9'000'000);
  EXPECT_FALSE(storage->FindPlayer(lasting, now));
  EXPECT_EQ(storage->FindPlayer(rotated, now)->id, kept.id);

  const server::Event event{"Tema", "{}", now};
  storage->AddEvents(kept.id, std::vector<server::Event>(3, event), now - 2'000'000);
  storage->AddEvents(kept.id, std::vector<server::Event>(2, event), now);
  storage->ForgetEvents(now - 1'000'000);
  EXPECT_EQ(storage->CountEvents(kept.id, 0), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, Abuse, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace server_test
