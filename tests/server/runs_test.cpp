// The runs API over HTTP against a real server, on every back end: honest records of every build
// count with the points their replays win, a doctored one is refused with its reason and changes
// nothing, a reported total never passes the verified one, and a full replay queue says when to
// come back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include "app/designer_data.h"
#include "app/run_replay.h"
#include "backend_fixture.h"
#include "game/run_record.h"
#include "server/run_credit.h"

namespace server_test {
namespace {

using nlohmann::json;

std::vector<RunRecord> Fixtures(const char* name) {
  std::ifstream in(std::string(FROSTING_TEST_RECORDS_DIR) + "/" + name);
  std::vector<RunRecord> records;
  std::string line, error;
  while (std::getline(in, line)) records.push_back(*RunRecordFromLine(line, error));
  return records;
}

// The fixtures hold several sessions one after another; each starts again from a total of 0.
std::vector<std::vector<RunRecord>> Sessions(const std::vector<RunRecord>& records) {
  std::vector<std::vector<RunRecord>> sessions;
  for (const RunRecord& r : records) {
    if (sessions.empty() || r.total < sessions.back().back().total) sessions.emplace_back();
    sessions.back().push_back(r);
  }
  return sessions;
}

std::int64_t Credit(const std::vector<RunRecord>& records) {
  std::int64_t total = 0;
  for (const RunRecord& r : records)
    if (r.result.result == "level_done") total += std::max(r.result.points, 0);
  return total;
}

std::string Batch(const std::vector<RunRecord>& records) {
  json runs = json::array();
  for (const RunRecord& r : records) runs.push_back(json::parse(ToLine(r)));
  return json{{"runs", runs}}.dump();
}

// An honest run of a seed from a total: nobody taps, and the clock runs out.
RunRecord IdleRun(RunReplay& replay, std::uint64_t seed, const std::string& ticket, int total = 0) {
  RunRecord r = Fixtures("desktop.jsonl").front();
  r.total = total;
  r.tutorial = false;
  r.taps.clear();
  r.commands.clear();
  r.seed = seed;
  r.ticket = ticket;
  r.result.frames = RunRecord::kMaxFrames;
  return *replay.Replay(r).replayed;
}

struct Seed {
  std::uint64_t value = 0;
  std::string ticket;
};

class Runs : public BackendTest {
 protected:
  std::unique_ptr<ServerProcess> StartVerified(std::vector<std::string> extra = {}) const {
    extra.insert(extra.begin(), {"--scores", "verified"});
    return Start(extra);
  }
  static Seed TakeSeed(httplib::Client& client, const SignedIn& player) {
    const Answer answer = Send(client, "POST", "/v1/runs/seed", "", player.token);
    EXPECT_EQ(answer.status, 201);
    return {std::stoull(answer.body["seed"].get<std::string>(), nullptr, 16),
            answer.body["ticket"]};
  }
  static std::int64_t BoardScore(httplib::Client& client, const SignedIn& player) {
    const Answer around =
        Send(client, "GET", "/v1/leaderboards/total/around/me?radius=0", "", player.token);
    return around.body["entries"].empty() ? 0
                                          : around.body["entries"][0]["score"].get<std::int64_t>();
  }

  DesignerData data_ = DesignerData::Load(FROSTING_ASSETS_DIR);
  engine::TextResources resources_{FROSTING_ASSETS_DIR};
};

// Each session is a player of its own (each starts from a total of 0), sent in batches of a few
// runs: the order of play holds across batches as well as inside one.
TEST_P(Runs, HonestRecordsOfTheDesktopAndTheBrowserBuildsCountWithTheirPoints) {
  auto server = StartVerified();
  auto client = server->Client();
  constexpr std::size_t kBatch = 7;
  for (const char* name : {"desktop.jsonl", "browser.jsonl"}) {
    for (const std::vector<RunRecord>& session : Sessions(Fixtures(name))) {
      SCOPED_TRACE(name);
      const SignedIn player = Register(*client);
      std::vector<RunRecord> sent;
      for (std::size_t from = 0; from < session.size(); from += kBatch) {
        const std::vector<RunRecord> records(
            session.begin() + static_cast<std::ptrdiff_t>(from),
            session.begin() + static_cast<std::ptrdiff_t>(std::min(from + kBatch, session.size())));
        sent.insert(sent.end(), records.begin(), records.end());
        const Answer answer = Send(*client, "POST", "/v1/runs", Batch(records), player.token);
        EXPECT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(answer.body["total"], Credit(sent));
        EXPECT_EQ(answer.body["runs"], records.size());
      }
      EXPECT_GT(Credit(session), 0);
      EXPECT_EQ(BoardScore(*client, player), Credit(session));
    }
  }
}

// A seed handed out comes back until a run spends it: quitting a run to see other cakes buys
// nothing. Runs played offline count meanwhile and leave it held; two requests at once get one.
TEST_P(Runs, APlayerHoldsOneSeedUntilARunSpendsIt) {
  auto server = StartVerified();
  auto client = server->Client();
  const SignedIn player = Register(*client), other = Register(*client);
  auto ask = [&client](const SignedIn& who) {
    return Send(*client, "POST", "/v1/runs/seed", "", who.token);
  };
  const Answer first = ask(player);
  ASSERT_EQ(first.status, 201) << first.body;
  const Seed held = TakeSeed(*client, other);  // another player's is their own
  EXPECT_NE(held.ticket, first.body["ticket"]);
  const Answer again = ask(player);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body, first.body);

  std::vector<std::thread> askers;
  std::vector<std::string> tickets(6);
  for (std::string& ticket : tickets) {
    askers.emplace_back([&server, &other, &ticket] {
      auto own = server->Client();
      ticket = Send(*own, "POST", "/v1/runs/seed", "", other.token).body.value("ticket", "");
    });
  }
  for (std::thread& t : askers) t.join();
  for (const std::string& ticket : tickets) EXPECT_EQ(ticket, held.ticket);

  RunReplay replay(data_, resources_);
  const Answer offline =
      Send(*client, "POST", "/v1/runs", Batch({IdleRun(replay, 12345, "")}), player.token);
  EXPECT_EQ(offline.status, 200) << offline.body;
  EXPECT_EQ(ask(player).body, first.body);

  const Seed mine{std::stoull(first.body["seed"].get<std::string>(), nullptr, 16),
                  first.body["ticket"]};
  const Answer spent = Send(*client, "POST", "/v1/runs",
                            Batch({IdleRun(replay, mine.value, mine.ticket)}), player.token);
  EXPECT_EQ(spent.status, 200) << spent.body;
  const Answer next = ask(player);
  EXPECT_EQ(next.status, 201);
  EXPECT_NE(next.body["ticket"], mine.ticket);
}

TEST_P(Runs, DoctoredRecordsAreRefusedWithTheirReasonAndChangeNothing) {
  auto server = StartVerified();
  auto client = server->Client();
  const SignedIn player = Register(*client), other = Register(*client);
  const std::vector<RunRecord> honest = Fixtures("desktop.jsonl");
  const std::vector<RunRecord> credited(honest.begin(), honest.begin() + 3);
  ASSERT_EQ(Send(*client, "POST", "/v1/runs", Batch(credited), player.token).status, 200);
  const std::int64_t total = Credit(credited);
  RunReplay replay(data_, resources_);
  const Seed mine = TakeSeed(*client, player), theirs = TakeSeed(*client, other);
  RunRecord won = honest[3];
  for (const RunRecord& r : honest)
    if (r.result.result == "level_done" && r.seed != honest[0].seed && r.seed != honest[1].seed &&
        r.seed != honest[2].seed)
      won = r;
  struct Case {
    const char* what;
    std::function<std::string()> body;
    int status;
    const char* reason;
  };
  auto doctored = [&won](std::function<void(RunRecord&)> change) {
    return [&won, change] {
      RunRecord r = won;
      change(r);
      return Batch({r});
    };
  };
  const Case cases[] = {
      {"a tap moved", doctored([](RunRecord& r) { r.taps.front() = 1; }), 422, "was not taken"},
      {"a tap added after the end",
       doctored([](RunRecord& r) { r.taps.push_back(r.result.frames + 1); }), 422,
       "after the run's end"},
      {"points raised", doctored([](RunRecord& r) { r.result.points += 100; }), 422, "points, not"},
      {"a seed reused", [&] { return Batch({honest[1]}); }, 422, "the seed was used already"},
      {"the tuning changed", doctored([](RunRecord& r) { r.tuning.remoteSpeed = 0.5f; }), 422,
       "the tuning is not the server's"},
      {"a server seed handed to another player",
       [&] { return Batch({IdleRun(replay, theirs.value, theirs.ticket)}); }, 422,
       "the seed was handed to another player"},
      {"a ticket with another seed",
       [&] { return Batch({IdleRun(replay, mine.value ^ 1, mine.ticket)}); }, 422,
       "the seed is not the ticket's"},
      {"an unknown ticket", [&] { return Batch({IdleRun(replay, 7, "no-such-ticket")}); }, 422,
       "no such seed ticket"},
      {"a good run beside a doctored one",
       [&] {
         RunRecord bad = won;
         bad.result.points += 1;
         return Batch({won, bad});
       },
       422, "run 1: "},
      {"truncated", [&] { return Batch({won}).substr(0, 200); }, 400, "the body must be"},
      {"huge",
       [&] {
         json body = json::parse(Batch({won}));
         body["runs"][0]["taps"] = json::array();
         for (int f = 0; f < 5000; ++f) body["runs"][0]["taps"].push_back(f);
         return body.dump();
       },
       422, "taps is not a list"},
      {"over the body limit", [&] { return std::string(70 * 1024, ' '); }, 413, ""},
      {"a wrong version", doctored([](RunRecord& r) { r.rules = kRulesVersion + 1; }), 422,
       "unknown rules version"},
      {"no runs", [] { return std::string(R"({"runs": []})"); }, 400, "the body must be"},
      {"two runs out of order",
       [&] {
         return Batch({honest[5], honest[4]});
       },
       422, "run 1: the run is out of order"},
      {"runs from below the verified total, played before those that counted",
       [&] {
         return Batch({honest[20], honest[21]});
       },
       422, "run 0: the run is out of order: it starts from 0, below the verified total 350"},
      {"an old run again with a new seed", [&] { return Batch({IdleRun(replay, 99, "", 100)}); },
       422, "the run is out of order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer answer = Send(*client, "POST", "/v1/runs", c.body(), player.token);
    EXPECT_EQ(answer.status, c.status) << answer.body;
    if (*c.reason) {
      EXPECT_NE(answer.body["error"].get<std::string>().find(c.reason), std::string::npos)
          << answer.body;
    }
    EXPECT_EQ(BoardScore(*client, player), total);
  }
  // Nothing was spent by the refusals: the honest run and the player's own seed still count.
  const Answer good =
      Send(*client, "POST", "/v1/runs",
           Batch({won, IdleRun(replay, mine.value, mine.ticket, won.total + won.result.points)}),
           player.token);
  EXPECT_EQ(good.status, 200) << good.body;
  EXPECT_EQ(good.body["total"], total + won.result.points);
  const Answer again = Send(*client, "POST", "/v1/runs",
                            Batch({IdleRun(replay, mine.value, mine.ticket)}), player.token);
  EXPECT_NE(again.body["error"].get<std::string>().find("the seed was used already"),
            std::string::npos);
}

TEST_P(Runs, AReportedTotalCannotPassTheVerifiedOne) {
  auto server = StartVerified();
  auto client = server->Client();
  const SignedIn player = Register(*client);
  const std::vector<RunRecord> records = Sessions(Fixtures("desktop.jsonl")).front();
  ASSERT_EQ(Send(*client, "POST", "/v1/runs", Batch(records), player.token).status, 200);
  const std::int64_t total = Credit(records);
  auto report = [&](std::int64_t score) {
    return Send(*client, "PUT", "/v1/leaderboards/total/score", json{{"score", score}}.dump(),
                player.token);
  };
  EXPECT_EQ(report(total + 1).status, 409);
  EXPECT_EQ(BoardScore(*client, player), total);
  EXPECT_EQ(report(total).status, 200);
}

TEST_P(Runs, AFullReplayQueueAsksTheClientToComeBackAndCountsNothing) {
  auto server = StartVerified({"--replay-queue", "0"});
  auto client = server->Client();
  const SignedIn player = Register(*client);
  const Answer answer = Send(*client, "POST", "/v1/runs",
                             Batch(Sessions(Fixtures("desktop.jsonl")).front()), player.token);
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.header("Retry-After"), "2");
  EXPECT_EQ(BoardScore(*client, player), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, Runs, ::testing::ValuesIn(Backends()), BackendName);

TEST(SeedTickets, CountOnceForTheirPlayerAndSeedUntilTheyExpire) {
  const server::SeedTicket ticket{"t", 42, 7, 1000};
  struct Case {
    const char* what;
    std::optional<server::SeedTicket> stored;
    bool used;
    server::PlayerId player;
    std::uint64_t seed;
    server::Micros now;
    std::optional<std::string> reason;
  };
  const Case cases[] = {
      {"good", ticket, false, 7, 42, 999, std::nullopt},
      {"unknown", std::nullopt, false, 7, 42, 999, "no such seed ticket"},
      {"another player's", ticket, false, 8, 42, 999, "the seed was handed to another player"},
      {"another seed", ticket, false, 7, 43, 999, "the seed is not the ticket's"},
      {"used", ticket, true, 7, 42, 999, "the seed was used already"},
      {"expired", ticket, false, 7, 42, 1000, "the seed has expired"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(server::TicketRefusal(c.stored, c.used, c.player, c.seed, c.now), c.reason);
  }
}

}  // namespace
}  // namespace server_test
