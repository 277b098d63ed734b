// The SQLite back end on its own: migrations from every older schema, and the period boards
// at their edges, where the clock can be chosen.
#include "server/sqlite_storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/period.h"
#include "server/utc_time.h"
#include "server_process.h"

namespace server_test {
namespace {

using server::BoardPeriod;
using server::Micros;
using server::Period;
using server::SqliteStorage;
using server::TokenHash;

// Every byte of the hash is the seed, so different seeds stand for different tokens.
TokenHash HashOf(std::uint8_t seed) {
  TokenHash hash{};
  hash.fill(seed);
  return hash;
}

// The text must be a valid UTC time, because the result is dereferenced unchecked.
Micros At(const char* text) { return *server::ParseUtcTime(text); }

// The time may lie anywhere within the period: a week board asked for at 2026-12-24T12:00:00Z is
// the one starting on Monday 2026-12-21.
BoardPeriod Board(Period period, const char* at) {
  return {"total", period, server::PeriodStart(period, At(at))};
}

// (player, score) of each entry, in order.
std::vector<std::pair<server::PlayerId, std::int64_t>> Scores(
    const std::vector<server::BoardEntry>& entries) {
  std::vector<std::pair<server::PlayerId, std::int64_t>> scores;
  for (const auto& entry : entries) scores.emplace_back(entry.player, entry.score);
  return scores;
}

class SqliteBackEnd : public ::testing::Test {
 protected:
  // Must stay declared before file_, whose initializer reads its path.
  TempDir dir_;
  std::string file_ = (dir_.path() / "services.sqlite3").string();
};

TEST(PeriodStart, WeeksBeginOnMondayAndDaysAtMidnightUtc) {
  struct Row {
    const char* at;
    const char* week;
    const char* day;
  };
  // The rows sit on the edges. The 24th is a Thursday, so its week starts on the 21st; midnight on
  // that Monday already belongs to the new week, while a microsecond earlier still belongs to the
  // week of the 14th. New Year's Day 2027 falls in a week begun in 2026. The 1969 row has a
  // negative time, where division rounding toward zero would land on a later start.
  for (const Row& row : {
           Row{"2026-12-24T13:00:00Z", "2026-12-21T00:00:00Z", "2026-12-24T00:00:00Z"},
           Row{"2026-12-21T00:00:00Z", "2026-12-21T00:00:00Z", "2026-12-21T00:00:00Z"},
           Row{"2026-12-20T23:59:59.999999Z", "2026-12-14T00:00:00Z", "2026-12-20T00:00:00Z"},
           Row{"2027-01-01T00:00:00Z", "2026-12-28T00:00:00Z", "2027-01-01T00:00:00Z"},
           Row{"1969-12-31T12:00:00Z", "1969-12-29T00:00:00Z", "1969-12-31T00:00:00Z"},
       }) {
    SCOPED_TRACE(row.at);
    EXPECT_EQ(server::PeriodStart(Period::kWeek, At(row.at)), At(row.week));
    EXPECT_EQ(server::PeriodStart(Period::kDay, At(row.at)), At(row.day));
    // The all-time board has one fixed start, 0, whatever the time asked about.
    EXPECT_EQ(server::PeriodStart(Period::kAll, At(row.at)), 0);
  }
}

TEST_F(SqliteBackEnd, EachPeriodBoardHoldsTheBestReportMadeWithinIt) {
  SqliteStorage storage(file_);
  storage.Migrate();
  const auto a = storage.CreatePlayer(HashOf(1), "A", server::kNeverExpires).id;
  const auto b = storage.CreatePlayer(HashOf(2), "B", server::kNeverExpires).id;
  storage.ReportScore({"total", a, 500, At("2026-12-20T23:59:59.999999Z")});  // a Sunday
  storage.ReportScore({"total", a, 200, At("2026-12-21T00:00:00Z")});         // Monday
  storage.ReportScore({"total", b, 300, At("2026-12-21T10:00:00Z")});
  storage.ReportScore({"total", a, 250, At("2026-12-22T08:00:00Z")});

  using Rows = std::vector<std::pair<server::PlayerId, std::int64_t>>;
  EXPECT_EQ(Scores(storage.Top({"total", Period::kAll, 0}, 10)), (Rows{{a, 500}, {b, 300}}));
  EXPECT_EQ(Scores(storage.Top(Board(Period::kWeek, "2026-12-20T12:00:00Z"), 10)),
            (Rows{{a, 500}}));
  EXPECT_EQ(Scores(storage.Top(Board(Period::kWeek, "2026-12-24T12:00:00Z"), 10)),
            (Rows{{b, 300}, {a, 250}}));
  EXPECT_EQ(Scores(storage.Top(Board(Period::kDay, "2026-12-21T23:00:00Z"), 10)),
            (Rows{{b, 300}, {a, 200}}));
  EXPECT_EQ(Scores(storage.Top(Board(Period::kDay, "2026-12-22T00:00:00Z"), 10)), (Rows{{a, 250}}));
  EXPECT_TRUE(storage.Top(Board(Period::kDay, "2026-12-23T00:00:00Z"), 10).empty());
}

TEST_F(SqliteBackEnd, ATieGoesToWhoReachedTheScoreFirstAndAnEqualReportKeepsThatTime) {
  SqliteStorage storage(file_);
  storage.Migrate();
  const auto early = storage.CreatePlayer(HashOf(1), "Early", server::kNeverExpires).id;
  const auto late = storage.CreatePlayer(HashOf(2), "Late", server::kNeverExpires).id;
  storage.ReportScore({"total", late, 100, At("2026-12-24T10:00:00Z")});
  storage.ReportScore({"total", early, 100, At("2026-12-24T09:00:00Z")});
  storage.ReportScore({"total", early, 100, At("2026-12-24T11:00:00Z")});
  const auto top = storage.Top({"total", Period::kAll, 0}, 10);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].player, early);
  EXPECT_EQ(top[1].player, late);
  EXPECT_EQ(top[0].rank, 1);
  EXPECT_EQ(top[1].rank, 1);
}

// A database left by an older build at each version, with what that version could hold.
TEST_F(SqliteBackEnd, MigratesEveryOlderSchemaAndKeepsItsData) {
  for (int version = 0; version < server::kSchemaVersion; ++version) {
    SCOPED_TRACE(version);
    std::filesystem::remove(file_);
    {
      SqliteStorage old(file_);
      old.MigrateTo(version);
      EXPECT_EQ(old.SchemaVersion(), version);
    }
    // The rows as the builds of those versions wrote them.
    server::SqliteDb db(file_);
    if (version >= 1) {
      std::string hash;
      for (int i = 0; i < 32; ++i) hash += "07";  // HashOf(7)
      db.Exec(("INSERT INTO players (token_hash, name) VALUES (x'" + hash + "', 'Kept')").c_str());
    }
    if (version >= 2) db.Exec("INSERT INTO scores VALUES ('total', 0, 0, 1, 77, 1798106400000000)");
    SqliteStorage storage(file_);
    storage.Migrate();
    EXPECT_EQ(storage.SchemaVersion(), server::kSchemaVersion);
    if (version >= 1) {
      const auto kept = storage.FindPlayer(HashOf(7), 0);
      ASSERT_TRUE(kept);
      EXPECT_EQ(kept->name, "Kept");
      storage.FillNameKeys();
      const auto other = storage.CreatePlayer(HashOf(8), "Other", server::kNeverExpires);
      EXPECT_EQ(storage.RenamePlayer(other.id, "KEPT"), server::Renamed::kTaken)
          << "an older player's name counts too";
    }
    if (version >= 2) {
      EXPECT_EQ(storage.Top({"total", Period::kAll, 0}, 10).at(0).score, 77);
    }
    storage.Migrate();  // a second start finds nothing to do
    EXPECT_EQ(storage.SchemaVersion(), server::kSchemaVersion);
  }
}

TEST_F(SqliteBackEnd, ASchemaNewerThanTheServerIsRefusedUntouched) {
  {
    SqliteStorage storage(file_);
    storage.Migrate();
    storage.CreatePlayer(HashOf(3), "Future", server::kNeverExpires);
  }
  sqlite3* db = nullptr;
  sqlite3_open(file_.c_str(), &db);
  const std::string newer = "PRAGMA user_version = " + std::to_string(server::kSchemaVersion + 1);
  sqlite3_exec(db, newer.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);

  SqliteStorage storage(file_);
  try {
    storage.Migrate();
    ADD_FAILURE() << "a newer schema was taken";
  } catch (const server::StorageError& error) {
    EXPECT_NE(std::string(error.what()).find("newer than this server knows"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(storage.SchemaVersion(), server::kSchemaVersion + 1);
  EXPECT_TRUE(storage.FindPlayer(HashOf(3), 0));
}

TEST_F(SqliteBackEnd, AnUnreadableFileIsAStorageErrorNamingIt) {
  std::filesystem::create_directories(file_);  // a folder where the file should be
  try {
    // Opening and migrating are both inside the try block, so the error may come from either step
    // as long as it names the path.
    SqliteStorage storage(file_);
    storage.Migrate();
    ADD_FAILURE() << "a folder opened as a database";
  } catch (const server::StorageError& error) {
    EXPECT_NE(std::string(error.what()).find(file_), std::string::npos) << error.what();
  }
}

TEST_F(SqliteBackEnd, ATokenHashFindsOnlyItsOwnPlayer) {
  SqliteStorage storage(file_);
  storage.Migrate();
  const auto player = storage.CreatePlayer(HashOf(1), "One", server::kNeverExpires);
  storage.CreatePlayer(HashOf(2), "Two", server::kNeverExpires);
  EXPECT_EQ(storage.FindPlayer(HashOf(1), 0)->id, player.id);
  EXPECT_FALSE(storage.FindPlayer(HashOf(9), 0));
  EXPECT_EQ(storage.RenamePlayer(player.id, "Uno"), server::Renamed::kDone);
  EXPECT_EQ(storage.FindPlayer(HashOf(1), 0)->name, "Uno");
  EXPECT_EQ(storage.RenamePlayer(999, "Nobody"), server::Renamed::kNoPlayer);
}

}  // namespace
}  // namespace server_test
