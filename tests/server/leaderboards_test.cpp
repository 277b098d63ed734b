// The rank index against the database's own answers: on a board of random scores with many
// ties, every top list and around-me stretch read from the index is the one the SQL reads
// give, in one process and in a second one on the same database that only follows the log.
#include "server/leaderboards.h"

#include <gtest/gtest.h>

#include <random>

#include "server/period.h"
#include "server/sqlite_storage.h"
#include "server_process.h"

namespace server {
namespace {

constexpr Micros kNoon = 1798113600000000;  // 2026-12-24T12:00:00Z

std::vector<std::tuple<std::int64_t, PlayerId, std::string, std::int64_t>> Rows(
    const std::vector<BoardEntry>& entries) {
  std::vector<std::tuple<std::int64_t, PlayerId, std::string, std::int64_t>> rows;
  for (const auto& e : entries) rows.emplace_back(e.rank, e.player, e.name, e.score);
  return rows;
}

class LeaderboardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage_.Migrate();
    for (int i = 0; i < 300; ++i) {
      TokenHash hash{};
      hash[0] = static_cast<std::uint8_t>(i);
      hash[1] = static_cast<std::uint8_t>(i >> 8);
      players_.push_back(
          storage_.CreatePlayer(hash, "P" + std::to_string(i), server::kNeverExpires).id);
    }
  }

  // Every read of the index equals the SQL's on all three boards.
  void ExpectSameAsTheDatabase(Leaderboards& boards) {
    for (Period period : {Period::kAll, Period::kWeek, Period::kDay}) {
      const BoardPeriod board{"total", period, PeriodStart(period, kNoon)};
      SCOPED_TRACE(std::string(PeriodName(period)));
      EXPECT_EQ(Rows(boards.Top(board, 100)), Rows(storage_.Top(board, 100)));
      for (PlayerId player : players_) {
        ASSERT_EQ(Rows(boards.Around(board, player, 3)), Rows(storage_.Around(board, player, 3)))
            << "around " << player;
      }
    }
  }

  server_test::TempDir dir_;
  std::string file_ = (dir_.path() / "services.sqlite3").string();
  SqliteStorage storage_{file_};
  std::vector<PlayerId> players_;
};

TEST_F(LeaderboardsTest, AgreesWithTheDatabaseHereAndInAProcessThatFollowsTheLog) {
  Leaderboards here(storage_, std::chrono::hours(1));  // caught up by hand below
  here.Start({"total"}, kNoon);
  SqliteStorage otherStorage(file_);
  Leaderboards there(otherStorage, std::chrono::hours(1));
  there.Start({"total"}, kNoon);

  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    const PlayerId player = players_[random() % players_.size()];
    // Few distinct scores, so ties are everywhere; earlier reports fall in an earlier week.
    const Micros at = kNoon - static_cast<Micros>(random() % 3) * 86'400'000'000LL * 4;
    const auto result =
        here.Report({"total", player, static_cast<std::int64_t>(random() % 60), at});
    const auto whole = storage_.Top({"total", Period::kAll, 0}, 1000);
    const auto higher = std::count_if(whole.begin(), whole.end(),
                                      [&](const BoardEntry& e) { return e.score > result.best; });
    ASSERT_EQ(result.rank, 1 + higher) << i;
    if (i % 500 == 0) ExpectSameAsTheDatabase(here);
  }
  ExpectSameAsTheDatabase(here);
  there.CatchUp();
  ExpectSameAsTheDatabase(there);
  EXPECT_EQ(there.IndexedRows(), here.IndexedRows());
}

TEST_F(LeaderboardsTest, AStartedProcessLoadsWhatIsStored) {
  for (std::size_t i = 0; i < players_.size(); ++i) {
    storage_.ReportScore({"total", players_[i], static_cast<std::int64_t>(i % 17), kNoon});
  }
  Leaderboards boards(storage_, std::chrono::hours(1));
  boards.Start({"total"}, kNoon);
  ExpectSameAsTheDatabase(boards);
}

}  // namespace
}  // namespace server
