// The leaderboards as the API reads them: each board period of the moment held in a rank index
// in this process, loaded from the database and kept current by reading the database's log of
// changed rows every `pollEvery`, so the reports every other process on the same database
// takes show here within that time. Reports through this process show at once. Ranks,
// top lists and around-me stretches cost O(log N) at any size of board; the names come from
// the database by id.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "server/rank_index.h"
#include "server/storage.h"

namespace server {

class Leaderboards {
 public:
  Leaderboards(Storage& storage, std::chrono::milliseconds pollEvery);
  ~Leaderboards();  // stops following the log
  Leaderboards(const Leaderboards&) = delete;
  Leaderboards& operator=(const Leaderboards&) = delete;

  // Loads the current periods of these boards and starts following the log of changes.
  void Start(const std::vector<std::string>& boards, Micros now);

  // The storage's report, with the rank of the best on the all-time board.
  ScoreResult Report(const ScoreReport& report);
  std::vector<BoardEntry> Top(const BoardPeriod& board, int limit);
  std::vector<BoardEntry> Around(const BoardPeriod& board, PlayerId player, int radius);

  // Reads the changes logged since the last look and applies them.
  void CatchUp();
  // Rows held in every index together.
  std::size_t IndexedRows() const;

 private:
  using Key = std::tuple<std::string, Period, Micros>;
  static Key KeyOf(const BoardPeriod& board) { return {board.board, board.period, board.start}; }

  // The board's index, loading it first when this process has not got it yet. The guard is
  // held shared on return.
  const RankIndex& Loaded(const BoardPeriod& board, std::shared_lock<std::shared_mutex>& lock);
  void Load(const BoardPeriod& board);
  std::vector<BoardEntry> Named(std::vector<BoardEntry> entries);
  void Follow();

  Storage& storage_;
  const std::chrono::milliseconds pollEvery_;
  mutable std::shared_mutex guard_;  // the indexes
  std::map<Key, RankIndex> boards_;
  std::mutex loading_;     // one board loads at a time
  std::mutex catchingUp_;  // one reader of the log at a time
  std::int64_t lastChange_ = 0;
  std::chrono::steady_clock::time_point lastCaughtUp_;
  std::mutex stopping_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread follower_;
};

}  // namespace server
