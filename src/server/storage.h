// The storage every back end of the game-services server implements: players and the hashes of
// their tokens, best scores per board and period, leaderboard reads, analytics events.
// One Storage serves every worker thread at once: each call is safe to make concurrently and is
// atomic on its own (all of its writes or none). A failure of the database throws StorageError;
// the request that met it answers 500 and nothing of it is kept.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

using PlayerId = std::int64_t;
using TokenHash =
    std::array<std::uint8_t, 32>;  // SHA-256 of a bearer token; tokens are never stored
using Micros = std::int64_t;       // Unix time in microseconds, UTC

// The schema version this build creates and migrates to.
// 1 players, 2 scores, 3 events, 4 score changes, 5 name keys, bans, token expiry, 6 runs
inline constexpr int kSchemaVersion = 6;
// The expiry of a token that never expires (those issued before tokens had one).
inline constexpr Micros kNeverExpires = std::numeric_limits<Micros>::max();

struct StorageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Player {
  PlayerId id = 0;
  std::string name;
  bool banned = false;
  Micros tokenExpires = kNeverExpires;  // of the token it was found by
};

enum class Renamed { kDone, kNoPlayer, kTaken };

// all: one board for ever (start 0); week: from Monday 00:00 UTC; day: from 00:00 UTC.
enum class Period { kAll, kWeek, kDay };

// One board of one period: the period that starts at `start` (see PeriodStart in period.h).
struct BoardPeriod {
  std::string board;
  Period period = Period::kAll;
  Micros start = 0;
};

// A report of `score` by `player` on `board`, made at `at`: it counts on the all-time board and
// on the week and day boards that hold `at`.
struct ScoreReport {
  std::string board;
  PlayerId player = 0;
  std::int64_t score = 0;
  Micros at = 0;
};

// A row of a board period: who, the best score and when it was first reached.
struct StoredScore {
  PlayerId player = 0;
  std::int64_t score = 0;
  Micros reached = 0;
};

struct ScoreResult {
  std::int64_t best = 0;  // the player's best on the all-time board, this report included
  std::int64_t rank = 0;  // rank of that best on the all-time board (see Leaderboards)
  // The report's rows on its all-time, week and day boards as they stand after it.
  std::vector<std::pair<BoardPeriod, StoredScore>> stored;
};

// A board row that changed: what it holds now, nullopt when it is gone. A row may have changed
// again since; reading it again is always safe, and `removal` says whether the change may
// have lowered it (an operator's removal), which a mere report never does.
struct ScoreChange {
  std::int64_t id = 0;  // increases in the order changes were logged
  BoardPeriod board;
  PlayerId player = 0;
  bool removal = false;
  std::optional<StoredScore> now;
};

// A line of a board. Order: score descending, then who reached that score first (then player
// id). rank = 1 + the number of players with a strictly higher score, so ties share a rank.
struct BoardEntry {
  std::int64_t rank = 0;
  PlayerId player = 0;
  std::string name;
  std::int64_t score = 0;
};

// An analytics event as accepted: name and parameters already checked by the server.
struct Event {
  std::string name;
  std::string params;  // a JSON object, as text
  Micros time = 0;     // when the game says it happened
};

struct StoredEvent {
  std::int64_t id = 0;  // increases in the order events were stored
  PlayerId player = 0;
  Event event;
  Micros received = 0;  // when the server stored it
};

inline constexpr int kUnusedSeedsKept = 8;

// A seed of a run's randomness handed to a player, good for one run until it expires.
struct SeedTicket {
  std::string ticket;  // what the client names it by: random, unguessable
  std::uint64_t seed = 0;
  PlayerId player = 0;
  Micros expires = 0;
};

// A replayed run to be credited: its seed (a ticket's, or one chosen offline) may count once.
struct RunCredit {
  std::string ticket;  // empty: played offline, with a seed of the client's
  std::uint64_t seed = 0;
  std::int64_t points = 0;  // what the verified total rises by (0 for a lost run)
  std::int64_t start = 0;   // the total the run started from
};

// Either every run of a batch counted, or none did and `refused` names the first one that could
// not, with the reason.
struct CreditResult {
  std::optional<std::size_t> refused;
  std::string reason;
  std::int64_t total = 0;  // the verified total afterwards
};

class Storage {
 public:
  virtual ~Storage() = default;

  // Creates the schema, or migrates an older one step by step to kSchemaVersion, in one
  // transaction per step; a newer schema than this build knows throws. Called once at start-up
  // before any other call; safe when several server processes start on one database at once.
  virtual void Migrate() = 0;
  // The schema version the database holds now (0 for an empty database).
  virtual int SchemaVersion() = 0;

  // A new player with this token hash, expiring then, and name; ids are assigned by the
  // database, positive.
  virtual Player CreatePlayer(const TokenHash& tokenHash, std::string_view name,
                              Micros tokenExpires) = 0;
  // The player whose token has this hash and has not expired by `now`; the stored hash is
  // compared in constant time.
  virtual std::optional<Player> FindPlayer(const TokenHash& tokenHash, Micros now) = 0;
  // Sets the name of an existing player unless another player's name has the same NameKey.
  virtual Renamed RenamePlayer(PlayerId player, std::string_view name) = 0;
  // Gives the names of players from before name keys their key, a batch at a time; safe to run
  // in several processes at once and to stop at any point.
  virtual void FillNameKeys() = 0;
  // Gives the player a new token; the old one stops working at once. False: no such player.
  virtual bool ReplaceToken(PlayerId player, const TokenHash& tokenHash, Micros expires) = 0;
  // Moves the expiry of the token with this hash, if a player still has it.
  virtual void ExtendToken(const TokenHash& tokenHash, Micros expires) = 0;
  // Bans or lets back a player; a ban takes the player's scores off every board (logged as
  // removals). False when there is no such player.
  virtual bool SetBanned(PlayerId player, bool banned, Micros now) = 0;
  // Takes the player's scores off one board (every period), or off every board; the rows
  // removed.
  virtual int RemoveScores(PlayerId player, const std::optional<std::string>& board,
                           Micros now) = 0;

  // The "best" operator on the all-time, week and day boards of the report: each keeps the
  // higher of its stored score and this one. A score equal to the stored one changes nothing
  // (the time it was first reached stays), so the same report twice is harmless. Every row it
  // raises is logged as a change, in the same transaction. The rank is left 0.
  virtual ScoreResult ReportScore(const ScoreReport& report) = 0;
  // Every row of a board period, in no particular order.
  virtual void EachScore(const BoardPeriod& board,
                         const std::function<void(const StoredScore&)>& each) = 0;
  // The id of the last change logged, 0 for none.
  virtual std::int64_t LastChange() = 0;
  // Up to `limit` changes with an id above `after`, in id order, each with its row as it is now.
  virtual std::vector<ScoreChange> ChangesSince(std::int64_t after, int limit) = 0;
  // Drops the log of changes made before `before`.
  virtual void ForgetChanges(Micros before) = 0;
  // The names of these players (those that exist).
  virtual std::vector<Player> Names(std::span<const PlayerId> players) = 0;
  // The first `limit` entries of a board period (fewer when it holds fewer players).
  virtual std::vector<BoardEntry> Top(const BoardPeriod& board, int limit) = 0;
  // The `radius` entries before and after the player's own, and the player's own, in board
  // order; empty when the player has no score in that period.
  virtual std::vector<BoardEntry> Around(const BoardPeriod& board, PlayerId player, int radius) = 0;

  // The seed the player holds: the one handed out before while it is unused and unexpired at
  // `now`, else `fresh`, kept. So a run quit before its end buys no other draw: the next one
  // plays the same seed. Expired unused seeds beyond kUnusedSeedsKept go, the oldest first.
  virtual SeedTicket HoldSeed(const SeedTicket& fresh, Micros now) = 0;
  // Credits every run of the batch, in order, or none: a ticket that is unknown, another
  // player's, for another seed, used or expired at `now`, a seed this player was credited for
  // before, or a run that starts below the verified total so far (played before runs that
  // counted already) refuses the whole batch. The verified total rises by the points (the caller
  // reports it to the board).
  virtual CreditResult CreditRuns(PlayerId player, std::span<const RunCredit> runs, Micros now) = 0;
  // The sum of the points of the player's credited runs (0 before any).
  virtual std::int64_t VerifiedTotal(PlayerId player) = 0;

  // Stores all of these events of one player, or none of them.
  virtual void AddEvents(PlayerId player, std::span<const Event> events, Micros received) = 0;
  // How many events of the player were received at or after `since`.
  virtual std::int64_t CountEvents(PlayerId player, Micros since) = 0;
  // Drops the events received before `before`.
  virtual void ForgetEvents(Micros before) = 0;
  // Every event received at or after `since`, in the order stored, one call each.
  virtual void EventsSince(Micros since, const std::function<void(const StoredEvent&)>& each) = 0;
};

// The SQLite back end: one file, write-ahead logging. Throws StorageError when it cannot open it.
std::unique_ptr<Storage> OpenSqliteStorage(const std::string& file);
// The PostgreSQL back end, for a postgresql:// connection URL. Throws StorageError when it
// cannot connect.
std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url);

}  // namespace server
