// The PostgreSQL back end where it differs from SQLite: several processes on one database at
// once (simulated by storages of their own, each with its own connections), and its one-statement
// reads. On the test's own schema; skipped when no PostgreSQL is given.
#include "server/postgres_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <thread>

#include "backend_fixture.h"
#include "server/period.h"
#include "server/pg_connection.h"

namespace server {
namespace {

constexpr Micros kDay = 86'400'000'000;
constexpr Micros kMonday = 1'797'811'200'000'000;  // 2026-12-21 00:00 UTC

TokenHash HashOf(int n) {
  TokenHash hash{};
  hash[0] = static_cast<std::uint8_t>(n);
  hash[1] = static_cast<std::uint8_t>(n >> 8);
  return hash;
}

class PostgresStorageTest : public server_test::BackendTest {
 protected:
  // The test's schema, empty until something migrates it.
  std::string url() const { return StorageArgs().at(1); }

  PostgresStorage& Migrated() {
    storage_ = std::make_unique<PostgresStorage>(url());
    storage_->Migrate();
    return *storage_;
  }

  PlayerId AddPlayer(int n) {
    return storage_->CreatePlayer(HashOf(n), "Baker " + std::to_string(n), server::kNeverExpires)
        .id;
  }

  void Report(PlayerId player, std::int64_t score, Micros at = kMonday) {
    storage_->ReportScore({"total", player, score, at});
  }

  std::unique_ptr<PostgresStorage> storage_;
};

TEST_P(PostgresStorageTest, ProcessesStartingAtOnceMigrateOnce) {
  std::vector<std::thread> processes;
  std::vector<std::string> failures(6);
  for (std::size_t i = 0; i < failures.size(); ++i) {
    processes.emplace_back([&, i] {
      try {
        PostgresStorage(url()).Migrate();
      } catch (const StorageError& error) {
        failures[i] = error.what();
      }
    });
  }
  for (auto& process : processes) process.join();
  for (const auto& failure : failures) EXPECT_EQ(failure, "");
  EXPECT_EQ(PostgresStorage(url()).SchemaVersion(), kSchemaVersion);
}

TEST_P(PostgresStorageTest, OlderSchemaStepsUpKeepingItsRows) {
  PostgresStorage storage(url());
  EXPECT_EQ(storage.SchemaVersion(), 0);
  storage.MigrateTo(1);
  EXPECT_EQ(storage.SchemaVersion(), 1);
  // The row as the build of version 1 wrote it.
  const std::string hash = "07" + std::string(62, '0');  // HashOf(7)
  const std::string row =
      "INSERT INTO players (token_hash, name) VALUES ('\\x" + hash + "', 'Baker 7')";
  PgConnection(url()).Script(row.c_str());
  storage.Migrate();
  EXPECT_EQ(storage.SchemaVersion(), kSchemaVersion);
  const auto found = storage.FindPlayer(HashOf(7), 0);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "Baker 7");
  storage.FillNameKeys();
  const auto other = storage.CreatePlayer(HashOf(8), "Other", server::kNeverExpires);
  EXPECT_EQ(storage.RenamePlayer(other.id, "baker 7"), server::Renamed::kTaken)
      << "an older player's name counts too";
  EXPECT_EQ(storage.ReportScore({"total", found->id, 5, kMonday}).best, 5);
}

TEST_P(PostgresStorageTest, NewerSchemaIsRefused) {
  Migrated();
  PgConnection(url()).Script("INSERT INTO schema_versions VALUES (99)");
  try {
    PostgresStorage(url()).Migrate();
    FAIL() << "a newer schema was accepted";
  } catch (const StorageError& error) {
    EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
  }
}

TEST_P(PostgresStorageTest, WrongPasswordFailsWithoutShowingIt) {
  std::string wrong = url();
  wrong.insert(wrong.find('@'), "wrong-secret");
  try {
    PostgresStorage storage(wrong);
    FAIL() << "connected with a wrong password";
  } catch (const StorageError& error) {
    EXPECT_EQ(std::string(error.what()).find("wrong-secret"), std::string::npos) << error.what();
  }
}

// Server processes reporting for one player at once: the board keeps the highest, and every
// answer is at least the score it acknowledges.
TEST_P(PostgresStorageTest, ConcurrentReportsKeepTheHighest) {
  Migrated();
  const PlayerId player = AddPlayer(1);
  const PlayerId rival = AddPlayer(2);
  Report(rival, 500);
  std::vector<std::thread> processes;
  std::vector<std::int64_t> worstGap(4, 0);
  for (std::size_t i = 0; i < worstGap.size(); ++i) {
    processes.emplace_back([&, i] {
      PostgresStorage storage(url());
      std::vector<std::int64_t> scores(200);
      std::iota(scores.begin(), scores.end(), 0);
      std::shuffle(scores.begin(), scores.end(), std::mt19937(static_cast<unsigned>(i)));
      for (std::int64_t score : scores) {
        const auto result = storage.ReportScore({"total", player, score * 5, kMonday});
        worstGap[i] = std::min(worstGap[i], result.best - score * 5);
      }
    });
  }
  for (auto& process : processes) process.join();
  for (std::int64_t gap : worstGap) EXPECT_GE(gap, 0);
  for (Period period : {Period::kAll, Period::kWeek, Period::kDay}) {
    const auto top = storage_->Top({"total", period, PeriodStart(period, kMonday)}, 10);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].player, player);
    EXPECT_EQ(top[0].score, 995);
    EXPECT_EQ(top[1].rank, 2);
  }
}

// One server process with more busy workers than it may open connections: each waits its turn.
TEST_P(PostgresStorageTest, MoreWorkersThanConnectionsAllGetTheirTurn) {
  Migrated();
  constexpr int kWorkers = 3 * PgPool::kMaxConnections;
  std::vector<PlayerId> players;
  for (int n = 0; n < kWorkers; ++n) players.push_back(AddPlayer(n));
  std::vector<std::thread> workers;
  for (int n = 0; n < kWorkers; ++n) {
    workers.emplace_back([&, n] {
      for (int score = 1; score <= 10; ++score) Report(players[static_cast<std::size_t>(n)], score);
    });
  }
  for (auto& worker : workers) worker.join();
  const auto top = storage_->Top({"total", Period::kAll, 0}, 100);
  ASSERT_EQ(top.size(), static_cast<std::size_t>(kWorkers));
  for (const auto& entry : top) EXPECT_EQ(entry.score, 10);
}

// Around is one statement here: each of its stretches must be the same stretch of the whole
// board, with the same ranks, for every player and radius (ties included).
TEST_P(PostgresStorageTest, AroundIsTheStretchOfTheWholeBoard) {
  Migrated();
  const std::int64_t scores[] = {40, 70, 70, 10, 70, 40, 90, 10, 55};
  for (int n = 0; n < static_cast<int>(std::size(scores)); ++n) {
    Report(AddPlayer(n), scores[n], kMonday + n);
  }
  const BoardPeriod board{"total", Period::kAll, 0};
  const auto whole = storage_->Top(board, 100);
  ASSERT_EQ(whole.size(), std::size(scores));
  for (std::size_t at = 0; at < whole.size(); ++at) {
    for (int radius : {0, 1, 3, 50}) {
      const auto around = storage_->Around(board, whole[at].player, radius);
      const auto first = at - std::min<std::size_t>(at, static_cast<std::size_t>(radius));
      const auto last = std::min(whole.size(), at + static_cast<std::size_t>(radius) + 1);
      ASSERT_EQ(around.size(), last - first) << "player at " << at << ", radius " << radius;
      for (std::size_t i = 0; i < around.size(); ++i) {
        EXPECT_EQ(around[i].player, whole[first + i].player);
        EXPECT_EQ(around[i].rank, whole[first + i].rank);
        EXPECT_EQ(around[i].score, whole[first + i].score);
      }
    }
  }
  EXPECT_TRUE(
      storage_->Around({"total", Period::kDay, kMonday + kDay}, whole[0].player, 5).empty());
}

// The event history is read a page at a time: nothing is lost or repeated across pages, and
// the text comes back as it went in.
TEST_P(PostgresStorageTest, EventsComeBackWholeInOrderAcrossPages) {
  Migrated();
  const PlayerId player = AddPlayer(1);
  const std::string params = R"({"Nombre":"Crema \"doble\" ñ","ID":3})";
  int next = 0;
  for (int batch = 0; batch < 11; ++batch) {
    std::vector<Event> events;
    for (int i = 0; i < 100; ++i) events.push_back({"Tema", params, next++});
    storage_->AddEvents(player, events, kMonday + batch);
  }
  std::vector<StoredEvent> read;
  storage_->EventsSince(kMonday + 1, [&](const StoredEvent& event) { read.push_back(event); });
  ASSERT_EQ(read.size(), 1000u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].event.time, static_cast<Micros>(i) + 100);
    if (i > 0) {
      EXPECT_GT(read[i].id, read[i - 1].id);
    }
  }
  EXPECT_EQ(read.back().event.params, params);
  EXPECT_EQ(read.back().player, player);
  EXPECT_EQ(read.back().received, kMonday + 10);
}

INSTANTIATE_TEST_SUITE_P(OnPostgres, PostgresStorageTest, ::testing::Values("postgres"),
                         server_test::BackendName);

}  // namespace
}  // namespace server
