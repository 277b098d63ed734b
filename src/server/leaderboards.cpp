#include "server/leaderboards.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "server/period.h"
#include "server/utc_time.h"

namespace server {
namespace {

// Changes logged by transactions that committed out of id order (PostgreSQL hands ids out at
// insert, not at commit) are caught by reading this many ids back every time: rows are read
// again from the truth, so reading one twice does no harm.
constexpr std::int64_t kOverlap = 256;
constexpr int kPage = 5000;
// The log keeps this long; a process that could not read it for longer loads its boards anew.
constexpr auto kLogKept = std::chrono::minutes(10);
constexpr auto kReloadAfter = std::chrono::minutes(5);

void Apply(RankIndex& index, const ScoreChange& change) {
  if (!change.now) return index.Remove(change.player);
  // A report only raises a row; an operator's removal may lower it, so it is set as it is now.
  if (change.removal) return index.Set(*change.now);
  index.Raise(*change.now);
}

}  // namespace

Leaderboards::Leaderboards(Storage& storage, std::chrono::milliseconds pollEvery)
    : storage_(storage), pollEvery_(pollEvery) {}

Leaderboards::~Leaderboards() {
  {
    std::lock_guard lock(stopping_);
    stop_ = true;
  }
  wake_.notify_all();
  if (follower_.joinable()) follower_.join();
}

void Leaderboards::Start(const std::vector<std::string>& boards, Micros now) {
  lastChange_ = storage_.LastChange();
  lastCaughtUp_ = std::chrono::steady_clock::now();
  for (const auto& board : boards) {
    for (Period period : {Period::kAll, Period::kWeek, Period::kDay}) {
      Load({board, period, PeriodStart(period, now)});
    }
  }
  follower_ = std::thread(&Leaderboards::Follow, this);
}

void Leaderboards::Load(const BoardPeriod& board) {
  std::lock_guard loading(loading_);
  {
    std::shared_lock lock(guard_);
    if (boards_.contains(KeyOf(board))) return;
  }
  // What changes while the board is read is read again from the log afterwards.
  const std::int64_t from = storage_.LastChange();
  RankIndex index;
  storage_.EachScore(board, [&index](const StoredScore& row) { index.Set(row); });
  {
    std::unique_lock lock(guard_);
    // A new period of a board takes the place of the one before.
    std::erase_if(boards_, [&](const auto& entry) {
      const auto& [name, period, start] = entry.first;
      return name == board.board && period == board.period && start < board.start;
    });
    boards_.emplace(KeyOf(board), std::move(index));
  }
  std::lock_guard catching(catchingUp_);
  lastChange_ = std::min(lastChange_, from);
}

const RankIndex& Leaderboards::Loaded(const BoardPeriod& board,
                                      std::shared_lock<std::shared_mutex>& lock) {
  lock = std::shared_lock(guard_);
  auto found = boards_.find(KeyOf(board));
  if (found != boards_.end()) return found->second;
  lock.unlock();
  Load(board);
  lock.lock();
  found = boards_.find(KeyOf(board));
  if (found == boards_.end()) throw StorageError("a board went while it was read");
  return found->second;
}

ScoreResult Leaderboards::Report(const ScoreReport& report) {
  ScoreResult result = storage_.ReportScore(report);
  const BoardPeriod allTime{report.board, Period::kAll, 0};
  std::shared_lock check(guard_);
  const bool loaded = boards_.contains(KeyOf(allTime));
  check.unlock();
  if (!loaded) Load(allTime);
  std::unique_lock lock(guard_);
  for (const auto& [board, row] : result.stored) {
    const auto found = boards_.find(KeyOf(board));
    if (found != boards_.end()) found->second.Raise(row);
  }
  result.rank = boards_.at(KeyOf(allTime)).RankOf(result.best);
  return result;
}

std::vector<BoardEntry> Leaderboards::Top(const BoardPeriod& board, int limit) {
  std::shared_lock<std::shared_mutex> lock;
  const RankIndex& index = Loaded(board, lock);
  std::vector<BoardEntry> entries;
  for (const auto& row : index.Stretch(0, static_cast<std::size_t>(limit))) {
    entries.push_back({index.RankOf(row.score), row.player, "", row.score});
  }
  lock.unlock();
  return Named(std::move(entries));
}

std::vector<BoardEntry> Leaderboards::Around(const BoardPeriod& board, PlayerId player,
                                             int radius) {
  std::shared_lock<std::shared_mutex> lock;
  const RankIndex& index = Loaded(board, lock);
  const auto position = index.PositionOf(player);
  if (!position) return {};
  const auto reach = static_cast<std::size_t>(radius);
  const std::size_t first = *position - std::min(*position, reach);
  std::vector<BoardEntry> entries;
  for (const auto& row : index.Stretch(first, *position - first + 1 + reach)) {
    entries.push_back({index.RankOf(row.score), row.player, "", row.score});
  }
  lock.unlock();
  return Named(std::move(entries));
}

std::vector<BoardEntry> Leaderboards::Named(std::vector<BoardEntry> entries) {
  std::vector<PlayerId> ids;
  for (const auto& entry : entries) ids.push_back(entry.player);
  std::unordered_map<PlayerId, std::string> names;
  for (auto& player : storage_.Names(ids)) names.emplace(player.id, std::move(player.name));
  for (auto& entry : entries) entry.name = names[entry.player];
  return entries;
}

void Leaderboards::CatchUp() {
  std::lock_guard catching(catchingUp_);
  for (;;) {
    const auto changes =
        storage_.ChangesSince(std::max<std::int64_t>(0, lastChange_ - kOverlap), kPage);
    {
      std::unique_lock lock(guard_);
      for (const auto& change : changes) {
        const auto found = boards_.find(KeyOf(change.board));
        if (found != boards_.end()) Apply(found->second, change);
        lastChange_ = std::max(lastChange_, change.id);
      }
    }
    if (changes.size() < static_cast<std::size_t>(kPage)) break;
  }
  lastCaughtUp_ = std::chrono::steady_clock::now();
}

std::size_t Leaderboards::IndexedRows() const {
  std::shared_lock lock(guard_);
  std::size_t rows = 0;
  for (const auto& [key, index] : boards_) rows += index.Size();
  return rows;
}

// Reads the log every pollEvery_ and drops its old rows now and then. After a long outage the
// log may have lost rows this process never read: its boards are loaded anew.
void Leaderboards::Follow() {
  auto lastForget = std::chrono::steady_clock::now();
  std::unique_lock sleeping(stopping_);
  while (!wake_.wait_for(sleeping, pollEvery_, [this] { return stop_; })) {
    sleeping.unlock();
    try {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastCaughtUp_ > kReloadAfter) {
        std::vector<BoardPeriod> held;
        {
          std::unique_lock lock(guard_);
          for (const auto& [key, index] : boards_) {
            held.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key)});
          }
          boards_.clear();
        }
        {
          std::lock_guard catching(catchingUp_);
          lastChange_ = storage_.LastChange();
        }
        for (const auto& board : held) Load(board);
      }
      CatchUp();
      if (now - lastForget > std::chrono::minutes(1)) {
        storage_.ForgetChanges(
            NowMicros() - std::chrono::duration_cast<std::chrono::microseconds>(kLogKept).count());
        lastForget = now;
      }
    } catch (const StorageError& error) {
      std::fprintf(stderr, "leaderboards: %s\n", error.what());
    }
    sleeping.lock();
  }
}

}  // namespace server
