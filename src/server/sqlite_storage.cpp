#include "server/sqlite_storage.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <utility>

#include "server/board_ranks.h"
#include "server/name_rules.h"
#include "server/period.h"
#include "server/run_credit.h"

namespace server {
namespace {

// Step n brings the schema from version n - 1 to n. A step, once released, never changes: a
// new column or table is a new step.
constexpr const char* kMigrations[] = {
    R"(CREATE TABLE players (
         id INTEGER PRIMARY KEY,
         token_hash BLOB NOT NULL UNIQUE,
         name TEXT NOT NULL))",
    // One row per board, period and player: the best score reported within it and when that
    // score was first reached, which orders ties.
    R"(CREATE TABLE scores (
         board TEXT NOT NULL,
         period INTEGER NOT NULL,
         start INTEGER NOT NULL,
         player INTEGER NOT NULL REFERENCES players (id),
         score INTEGER NOT NULL,
         reached INTEGER NOT NULL,
         PRIMARY KEY (board, period, start, player)) WITHOUT ROWID;
       CREATE INDEX scores_in_order ON scores (board, period, start, score DESC, reached, player))",
    R"(CREATE TABLE events (
         id INTEGER PRIMARY KEY,
         player INTEGER NOT NULL REFERENCES players (id),
         name TEXT NOT NULL,
         params TEXT NOT NULL,
         time INTEGER NOT NULL,
         received INTEGER NOT NULL);
       CREATE INDEX events_by_received ON events (received))",
    // Which board rows changed, in order, for every server process's rank index to read again.
    // AUTOINCREMENT: an id is never given twice, even after the oldest rows are dropped.
    R"(CREATE TABLE score_changes (
         id INTEGER PRIMARY KEY AUTOINCREMENT,
         board TEXT NOT NULL,
         period INTEGER NOT NULL,
         start INTEGER NOT NULL,
         player INTEGER NOT NULL,
         removal INTEGER NOT NULL,
         at INTEGER NOT NULL);
       CREATE INDEX score_changes_by_time ON score_changes (at))",
    // The key of each name for telling look-alikes apart (chosen names are unique by it),
    // bans, and when a token expires (NULL for the tokens of older builds: never).
    R"(ALTER TABLE players ADD COLUMN name_key TEXT;
       ALTER TABLE players ADD COLUMN chosen INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE players ADD COLUMN banned INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE players ADD COLUMN token_expires INTEGER;
       CREATE INDEX players_by_name_key ON players (name_key);
       CREATE UNIQUE INDEX players_chosen_names ON players (name_key) WHERE chosen = 1;
       CREATE INDEX events_by_player ON events (player, received))",
    // The seeds handed out, the runs credited (a seed counts once for a player) and each
    // player's verified total, the sum of the points of those runs.
    R"(CREATE TABLE seeds (
         ticket TEXT PRIMARY KEY,
         player INTEGER NOT NULL REFERENCES players (id),
         seed INTEGER NOT NULL,
         expires INTEGER NOT NULL,
         used INTEGER NOT NULL DEFAULT 0);
       CREATE INDEX seeds_by_player ON seeds (player);
       CREATE TABLE runs (
         player INTEGER NOT NULL REFERENCES players (id),
         seed INTEGER NOT NULL,
         offline INTEGER NOT NULL,
         points INTEGER NOT NULL,
         credited INTEGER NOT NULL,
         PRIMARY KEY (player, seed)) WITHOUT ROWID;
       CREATE TABLE totals (
         player INTEGER PRIMARY KEY REFERENCES players (id),
         total INTEGER NOT NULL))",
};
// Adding a step without raising kSchemaVersion, or the reverse, does not compile. MigrateTo relies
// on this to index the array by the current version.
static_assert(std::size(kMigrations) == kSchemaVersion);

constexpr const char* kInsertPlayer = R"(
    INSERT INTO players (token_hash, name, name_key, token_expires) VALUES (?1, ?2, ?3, ?4))";
constexpr const char* kFindPlayer = R"(
    SELECT id, name, token_hash, banned, COALESCE(token_expires, 9223372036854775807) FROM players
    WHERE token_hash = ?1 AND COALESCE(token_expires, 9223372036854775807) > ?2)";
constexpr const char* kUnkeyedNames =
    "SELECT id, name FROM players WHERE name_key IS NULL LIMIT 1000";
constexpr const char* kSetNameKey =
    "UPDATE players SET name_key = ?2 WHERE id = ?1 AND name_key IS NULL";
constexpr const char* kExtendToken = "UPDATE players SET token_expires = ?2 WHERE token_hash = ?1";
constexpr const char* kNameTaken = "SELECT 1 FROM players WHERE name_key = ?2 AND id <> ?1 LIMIT 1";
constexpr const char* kRenamePlayer =
    "UPDATE players SET name = ?2, name_key = ?3, chosen = 1 WHERE id = ?1";
constexpr const char* kReplaceToken =
    "UPDATE players SET token_hash = ?2, token_expires = ?3 WHERE id = ?1";
constexpr const char* kSetBanned = "UPDATE players SET banned = ?2 WHERE id = ?1";
// ?2: one board, or NULL for every board.
constexpr const char* kLogRemovals = R"(
    INSERT INTO score_changes (board, period, start, player, removal, at)
    SELECT board, period, start, player, 1, ?3 FROM scores
    WHERE player = ?1 AND (?2 IS NULL OR board = ?2))";
constexpr const char* kRemoveScores =
    "DELETE FROM scores WHERE player = ?1 AND (?2 IS NULL OR board = ?2)";
constexpr const char* kCountEvents =
    "SELECT COUNT(*) FROM events WHERE player = ?1 AND received >= ?2";
constexpr const char* kForgetEvents = "DELETE FROM events WHERE received < ?1";
constexpr const char* kKeepBest = R"(
    INSERT INTO scores (board, period, start, player, score, reached)
    VALUES (?1, ?2, ?3, ?4, ?5, ?6)
    ON CONFLICT (board, period, start, player) DO UPDATE
    SET score = excluded.score, reached = excluded.reached
    WHERE excluded.score > scores.score)";
constexpr const char* kPlayerScore = R"(
    SELECT score, reached FROM scores
    WHERE board = ?1 AND period = ?2 AND start = ?3 AND player = ?4)";
constexpr const char* kLogChange = R"(
    INSERT INTO score_changes (board, period, start, player, removal, at)
    VALUES (?1, ?2, ?3, ?4, ?5, ?6))";
constexpr const char* kEachScore = R"(
    SELECT player, score, reached FROM scores WHERE board = ?1 AND period = ?2 AND start = ?3)";
constexpr const char* kLastChange = "SELECT COALESCE(MAX(id), 0) FROM score_changes";
constexpr const char* kChangesSince = R"(
    SELECT c.id, c.board, c.period, c.start, c.player, c.removal, s.score, s.reached
    FROM score_changes c LEFT JOIN scores s ON s.board = c.board AND s.period = c.period
      AND s.start = c.start AND s.player = c.player
    WHERE c.id > ?1 ORDER BY c.id LIMIT ?2)";
constexpr const char* kForgetChanges = "DELETE FROM score_changes WHERE at < ?1";
constexpr const char* kName = "SELECT name FROM players WHERE id = ?1";
constexpr const char* kCountHigher = R"(
    SELECT COUNT(*) FROM scores
    WHERE board = ?1 AND period = ?2 AND start = ?3 AND score > ?4)";
constexpr const char* kTop = R"(
    SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player
    WHERE s.board = ?1 AND s.period = ?2 AND s.start = ?3
    ORDER BY s.score DESC, s.reached, s.player LIMIT ?4)";
// Board order is score descending, then the time it was reached, then the player: the rows
// before and after the one of (?4 score, ?5 reached, ?6 player).
constexpr const char* kOwnEntry = R"(
    SELECT s.score, s.reached, p.name FROM scores s JOIN players p ON p.id = s.player
    WHERE s.board = ?1 AND s.period = ?2 AND s.start = ?3 AND s.player = ?4)";
constexpr const char* kCountTiedBefore = R"(
    SELECT COUNT(*) FROM scores s WHERE s.board = ?1 AND s.period = ?2 AND s.start = ?3
    AND s.score = ?4 AND (s.reached, s.player) < (?5, ?6))";
constexpr const char* kBefore = R"(
    SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player
    WHERE s.board = ?1 AND s.period = ?2 AND s.start = ?3
    AND (-s.score, s.reached, s.player) < (-?4, ?5, ?6)
    ORDER BY s.score, s.reached DESC, s.player DESC LIMIT ?7)";
constexpr const char* kAfter = R"(
    SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player
    WHERE s.board = ?1 AND s.period = ?2 AND s.start = ?3
    AND (-s.score, s.reached, s.player) > (-?4, ?5, ?6)
    ORDER BY s.score DESC, s.reached, s.player LIMIT ?7)";
constexpr const char* kInsertEvent = R"(
    INSERT INTO events (player, name, params, time, received) VALUES (?1, ?2, ?3, ?4, ?5))";
constexpr const char* kEventsSince = R"(
    SELECT id, player, name, params, time, received FROM events
    WHERE received >= ?1 ORDER BY id)";

constexpr const char* kDropUnusedSeeds = R"(
    DELETE FROM seeds WHERE player = ?1 AND used = 0 AND ticket NOT IN (
      SELECT ticket FROM seeds WHERE player = ?1 AND used = 0 ORDER BY expires DESC LIMIT ?2))";
constexpr const char* kInsertSeed =
    "INSERT INTO seeds (ticket, player, seed, expires) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kHeldSeed = R"(
    SELECT ticket, seed, expires FROM seeds WHERE player = ?1 AND used = 0 AND expires > ?2
    ORDER BY expires DESC LIMIT 1)";
constexpr const char* kFindSeed = "SELECT player, seed, expires, used FROM seeds WHERE ticket = ?1";
constexpr const char* kUseSeed = "UPDATE seeds SET used = 1 WHERE ticket = ?1";
constexpr const char* kInsertRun = R"(
    INSERT INTO runs (player, seed, offline, points, credited) VALUES (?1, ?2, ?3, ?4, ?5)
    ON CONFLICT DO NOTHING)";
constexpr const char* kTotal = "SELECT total FROM totals WHERE player = ?1";
constexpr const char* kSetTotal = R"(
    INSERT INTO totals (player, total) VALUES (?1, ?2)
    ON CONFLICT (player) DO UPDATE SET total = excluded.total)";

int ReadVersion(SqliteDb& db) {
  auto statement = db.Prepare("PRAGMA user_version");
  statement.Step();
  return static_cast<int>(statement.Int(0));
}

// Fills ?1 to ?3, which each board query reserves for the board's key; callers bind from ?4 on.
// The period is stored as its enum number, so renumbering Period would detach the rows already
// saved.
SqliteStatement BindBoard(SqliteDb& db, const char* sql, const BoardPeriod& board) {
  auto statement = db.Prepare(sql);
  statement.Bind(1, board.board)
      .Bind(2, static_cast<std::int64_t>(board.period))
      .Bind(3, board.start);
  return statement;
}

std::vector<BoardEntry> ReadEntries(SqliteStatement& statement) {
  std::vector<BoardEntry> entries;
  while (statement.Step()) {
    entries.push_back({0, statement.Int(0), statement.Text(1), statement.Int(2)});
  }
  return entries;
}

// COUNT always yields one row, so the result of Step needs no check. One plus this count is a rank
// that tied players share.
std::int64_t CountHigher(SqliteDb& db, const BoardPeriod& board, std::int64_t score) {
  auto statement = BindBoard(db, kCountHigher, board);
  statement.Bind(4, score).Step();
  return statement.Int(0);
}

// Builds the list from up to radius rows before the player, the player's own row and up to radius
// rows after. It runs several queries that must agree, so the caller holds a transaction around
// it. A player without a score on the board gets an empty list.
std::vector<BoardEntry> AroundIn(SqliteDb& db, const BoardPeriod& board, PlayerId player,
                                 int radius) {
  auto own = BindBoard(db, kOwnEntry, board);
  own.Bind(4, player);
  if (!own.Step()) return {};
  const BoardEntry self{0, player, own.Text(2), own.Int(0)};
  const std::int64_t reached = own.Int(1);
  auto query = [&](const char* sql) {
    auto statement = BindBoard(db, sql, board);
    statement.Bind(4, self.score).Bind(5, reached).Bind(6, player).Bind(7, radius);
    return statement;
  };
  auto before = query(kBefore);
  auto entries = ReadEntries(before);
  std::reverse(entries.begin(), entries.end());
  // Taken before the player and the later rows are added, when the size is still the number of
  // rows ahead of the player.
  const auto firstOffset = -static_cast<std::int64_t>(entries.size());
  entries.push_back(self);
  auto after = query(kAfter);
  for (auto& entry : ReadEntries(after)) entries.push_back(std::move(entry));
  auto tiedBefore = query(kCountTiedBefore);
  tiedBefore.Step();
  // The player's place counted from 0. With scores 900, 800, 800, 700, the second 800 and radius
  // 1, this is 1 higher plus 1 tied before, so 2. One row precedes it, so the list starts at place
  // 1, and its first entry, also 800, has rank 1 + 1 = 2.
  const std::int64_t position = CountHigher(db, board, self.score) + tiedBefore.Int(0);
  RankEntries(entries, position + firstOffset, 1 + CountHigher(db, board, entries.front().score));
  return entries;
}

std::int64_t TotalIn(SqliteDb& db, PlayerId player) {
  auto statement = db.Prepare(kTotal);
  statement.Bind(1, player);
  return statement.Step() ? statement.Int(0) : 0;
}

// Why the run's seed cannot be credited; its ticket, if any, is used up otherwise.
std::optional<std::string> TakeSeed(SqliteDb& db, PlayerId player, const RunCredit& run,
                                    Micros now) {
  if (!run.ticket.empty()) {
    auto find = db.Prepare(kFindSeed);
    find.Bind(1, run.ticket);
    std::optional<SeedTicket> stored;
    bool used = false;
    if (find.Step()) {
      stored =
          SeedTicket{run.ticket, static_cast<std::uint64_t>(find.Int(1)), find.Int(0), find.Int(2)};
      used = find.Int(3) != 0;
    }
    if (auto why = TicketRefusal(stored, used, player, run.seed, now)) return why;
    db.Prepare(kUseSeed).Bind(1, run.ticket).Run();
  }
  db.Prepare(kInsertRun)
      .Bind(1, player)
      .Bind(2, static_cast<std::int64_t>(run.seed))
      .Bind(3, std::int64_t{run.ticket.empty()})
      .Bind(4, run.points)
      .Bind(5, now)
      .Run();
  if (db.Changes() == 0) return kSeedUsed;
  return std::nullopt;
}

}  // namespace

// A pooled read connection, back in the pool when the reader goes.
class SqliteStorage::Reader {
 public:
  Reader(SqliteStorage& storage, std::unique_ptr<SqliteDb> db)
      : storage_(storage), db_(std::move(db)) {}
  // Statements and transactions on this connection must be gone by now, as the next reader may
  // take it at once. Callers ensure that by declaring them after the Reader.
  ~Reader() {
    std::lock_guard lock(storage_.pooling_);
    storage_.idleReaders_.push_back(std::move(db_));
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  SqliteDb& db() { return *db_; }

 private:
  SqliteStorage& storage_;
  std::unique_ptr<SqliteDb> db_;
};

SqliteStorage::SqliteStorage(std::string file) : file_(std::move(file)), writer_(file_) {}

SqliteStorage::~SqliteStorage() = default;

SqliteStorage::Reader SqliteStorage::Read() {
  {
    std::lock_guard lock(pooling_);
    if (!idleReaders_.empty()) {
      auto db = std::move(idleReaders_.back());
      idleReaders_.pop_back();
      return Reader(*this, std::move(db));
    }
  }
  // Opened outside the lock, because opening can wait seconds for the file and would hold up other
  // readers. The new connection joins the pool afterwards, which thus grows to the largest number
  // of readers at one time.
  return Reader(*this, std::make_unique<SqliteDb>(file_));
}

void SqliteStorage::Migrate() { MigrateTo(kSchemaVersion); }

// Applies one step per transaction until the file is at the given version, which must not exceed
// kSchemaVersion. A file already further on is left as it is.
void SqliteStorage::MigrateTo(int version) {
  std::lock_guard lock(writing_);
  for (;;) {
    // IMMEDIATE takes the write lock first, so two processes starting at once take turns and
    // the second finds the step done.
    SqliteTransaction transaction(writer_, "BEGIN IMMEDIATE");
    const int current = ReadVersion(writer_);
    if (current > kSchemaVersion) {
      throw StorageError(file_ + ": schema version " + std::to_string(current) +
                         " is newer than this server knows (" + std::to_string(kSchemaVersion) +
                         ")");
    }
    if (current >= version) return;
    // Step current + 1 sits at index current: a file at version 1 runs kMigrations[1], which
    // creates scores, and becomes version 2.
    writer_.Exec(kMigrations[current]);
    writer_.Exec(("PRAGMA user_version = " + std::to_string(current + 1)).c_str());
    transaction.Commit();
  }
}

int SqliteStorage::SchemaVersion() {
  auto reader = Read();
  return ReadVersion(reader.db());
}

Player SqliteStorage::CreatePlayer(const TokenHash& tokenHash, std::string_view name,
                                   Micros tokenExpires) {
  std::lock_guard lock(writing_);
  writer_.Prepare(kInsertPlayer)
      .Bind(1, tokenHash)
      .Bind(2, name)
      .Bind(3, NameKey(name))
      .Bind(4, tokenExpires)
      .Run();
  return {writer_.LastInsertId(), std::string(name)};
}

std::optional<Player> SqliteStorage::FindPlayer(const TokenHash& tokenHash, Micros now) {
  auto reader = Read();
  auto statement = reader.db().Prepare(kFindPlayer);
  statement.Bind(1, tokenHash).Bind(2, now);
  if (!statement.Step()) return std::nullopt;
  const auto stored = statement.Blob(2);
  if (stored.size() != tokenHash.size() ||
      CRYPTO_memcmp(stored.data(), tokenHash.data(), tokenHash.size()) != 0) {
    return std::nullopt;
  }
  return Player{statement.Int(0), statement.Text(1), statement.Int(3) != 0, statement.Int(4)};
}

Renamed SqliteStorage::RenamePlayer(PlayerId player, std::string_view name) {
  const std::string key = NameKey(name);
  std::lock_guard lock(writing_);
  SqliteTransaction transaction(writer_, "BEGIN IMMEDIATE");
  auto taken = writer_.Prepare(kNameTaken);
  taken.Bind(1, player).Bind(2, key);
  if (taken.Step()) return Renamed::kTaken;
  writer_.Prepare(kRenamePlayer).Bind(1, player).Bind(2, name).Bind(3, key).Run();
  if (writer_.Changes() == 0) return Renamed::kNoPlayer;
  transaction.Commit();
  return Renamed::kDone;
}

bool SqliteStorage::ReplaceToken(PlayerId player, const TokenHash& tokenHash, Micros expires) {
  std::lock_guard lock(writing_);
  writer_.Prepare(kReplaceToken).Bind(1, player).Bind(2, tokenHash).Bind(3, expires).Run();
  return writer_.Changes() > 0;
}

void SqliteStorage::FillNameKeys() {
  for (;;) {
    std::lock_guard lock(writing_);
    SqliteTransaction transaction(writer_, "BEGIN IMMEDIATE");
    auto unkeyed = writer_.Prepare(kUnkeyedNames);
    std::vector<Player> batch;
    while (unkeyed.Step()) batch.push_back({unkeyed.Int(0), unkeyed.Text(1)});
    for (const Player& player : batch) {
      writer_.Prepare(kSetNameKey).Bind(1, player.id).Bind(2, NameKey(player.name)).Run();
    }
    transaction.Commit();
    if (batch.empty()) return;
  }
}

void SqliteStorage::ExtendToken(const TokenHash& tokenHash, Micros expires) {
  std::lock_guard lock(writing_);
  writer_.Prepare(kExtendToken).Bind(1, tokenHash).Bind(2, expires).Run();
}

namespace {

// Logs the rows as removals and deletes them; how many there were.
int RemoveIn(SqliteDb& db, PlayerId player, const std::optional<std::string>& board, Micros now) {
  auto bound = [&](const char* sql) {
    auto statement = db.Prepare(sql);
    statement.Bind(1, player);
    if (board) statement.Bind(2, *board);
    return statement;
  };
  bound(kLogRemovals).Bind(3, now).Run();
  bound(kRemoveScores).Run();
  return db.Changes();
}

}  // namespace

bool SqliteStorage::SetBanned(PlayerId player, bool banned, Micros now) {
  std::lock_guard lock(writing_);
  SqliteTransaction transaction(writer_, "BEGIN IMMEDIATE");
  writer_.Prepare(kSetBanned).Bind(1, player).Bind(2, std::int64_t{banned}).Run();
  if (writer_.Changes() == 0) return false;
  if (banned) RemoveIn(writer_, player, std::nullopt, now);
  transaction.Commit();
  return true;
}

int SqliteStorage::RemoveScores(PlayerId player, const std::optional<std::string>& board,
                                Micros now) {
  std::lock_guard lock(writing_);
  SqliteTransaction transaction(writer_, "BEGIN IMMEDIATE");
  const int removed = RemoveIn(writer_, player, board, now);
  transaction.Commit();
  return removed;
}

std::int64_t SqliteStorage::CountEvents(PlayerId player, Micros since) {
  auto reader = Read();
  auto statement = reader.db().Prepare(kCountEvents);
  statement.Bind(1, player).Bind(2, since).Step();
  return statement.Int(0);
}

void SqliteStorage::ForgetEvents(Micros before) {
  std::lock_guard lock(writing_);
  writer_.Prepare(kForgetEvents).Bind(1, before).Run();
}

ScoreResult SqliteStorage::ReportScore(const ScoreReport& report) {
  ScoreResult result;
  {
    std::lock_guard lock(writing_);
    SqliteTransaction transaction(writer_, "BEGIN IMMEDIATE");
    for (Period period : {Period::kAll, Period::kWeek, Period::kDay}) {
      const BoardPeriod board{report.board, period, PeriodStart(period, report.at)};
      BindBoard(writer_, kKeepBest, board)
          .Bind(4, report.player)
          .Bind(5, report.score)
          .Bind(6, report.at)
          .Run();
      if (writer_.Changes() > 0) {
        BindBoard(writer_, kLogChange, board)
            .Bind(4, report.player)
            .Bind(5, std::int64_t{0})
            .Bind(6, report.at)
            .Run();
      }
      auto stored = BindBoard(writer_, kPlayerScore, board);
      stored.Bind(4, report.player).Step();
      result.stored.push_back({board, {report.player, stored.Int(0), stored.Int(1)}});
    }
    transaction.Commit();
  }
  result.best = result.stored.front().second.score;
  return result;
}

void SqliteStorage::EachScore(const BoardPeriod& board,
                              const std::function<void(const StoredScore&)>& each) {
  auto reader = Read();
  auto statement = BindBoard(reader.db(), kEachScore, board);
  while (statement.Step()) each({statement.Int(0), statement.Int(1), statement.Int(2)});
}

std::int64_t SqliteStorage::LastChange() {
  auto reader = Read();
  auto statement = reader.db().Prepare(kLastChange);
  statement.Step();
  return statement.Int(0);
}

std::vector<ScoreChange> SqliteStorage::ChangesSince(std::int64_t after, int limit) {
  auto reader = Read();
  auto statement = reader.db().Prepare(kChangesSince);
  statement.Bind(1, after).Bind(2, static_cast<std::int64_t>(limit));
  std::vector<ScoreChange> changes;
  while (statement.Step()) {
    ScoreChange change{statement.Int(0),
                       {statement.Text(1), static_cast<Period>(statement.Int(2)), statement.Int(3)},
                       statement.Int(4),
                       statement.Int(5) != 0,
                       std::nullopt};
    if (!statement.IsNull(6))
      change.now = StoredScore{change.player, statement.Int(6), statement.Int(7)};
    changes.push_back(std::move(change));
  }
  return changes;
}

void SqliteStorage::ForgetChanges(Micros before) {
  std::lock_guard lock(writing_);
  writer_.Prepare(kForgetChanges).Bind(1, before).Run();
}

std::vector<Player> SqliteStorage::Names(std::span<const PlayerId> players) {
  auto reader = Read();
  std::vector<Player> named;
  for (PlayerId player : players) {
    auto statement = reader.db().Prepare(kName);
    statement.Bind(1, player);
    if (statement.Step()) named.push_back({player, statement.Text(0)});
  }
  return named;
}

std::vector<BoardEntry> SqliteStorage::Top(const BoardPeriod& board, int limit) {
  auto reader = Read();
  auto statement = BindBoard(reader.db(), kTop, board);
  statement.Bind(4, limit);
  auto entries = ReadEntries(statement);
  RankEntries(entries, 0, 1);
  return entries;
}

std::vector<BoardEntry> SqliteStorage::Around(const BoardPeriod& board, PlayerId player,
                                              int radius) {
  auto reader = Read();
  // Declared after reader, so that if a query throws, the rollback comes before the connection
  // returns to the pool.
  SqliteTransaction snapshot(reader.db(), "BEGIN");  // every read below sees one board
  auto entries = AroundIn(reader.db(), board, player, radius);
  snapshot.Commit();
  return entries;
}

SeedTicket SqliteStorage::HoldSeed(const SeedTicket& seed, Micros now) {
  std::lock_guard lock(writing_);
  SqliteTransaction transaction(writer_, "BEGIN IMMEDIATE");
  auto held = writer_.Prepare(kHeldSeed);
  held.Bind(1, seed.player).Bind(2, now);
  if (held.Step())
    return {held.Text(0), static_cast<std::uint64_t>(held.Int(1)), seed.player, held.Int(2)};
  writer_.Prepare(kDropUnusedSeeds)
      .Bind(1, seed.player)
      .Bind(2, std::int64_t{kUnusedSeedsKept - 1})
      .Run();
  writer_.Prepare(kInsertSeed)
      .Bind(1, seed.ticket)
      .Bind(2, seed.player)
      .Bind(3, static_cast<std::int64_t>(seed.seed))
      .Bind(4, seed.expires)
      .Run();
  transaction.Commit();
  return seed;
}

CreditResult SqliteStorage::CreditRuns(PlayerId player, std::span<const RunCredit> runs,
                                       Micros now) {
  std::lock_guard lock(writing_);
  SqliteTransaction transaction(writer_, "BEGIN IMMEDIATE");  // rolled back unless committed
  const std::int64_t before = TotalIn(writer_, player);
  std::int64_t total = before;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (auto why = TakeSeed(writer_, player, runs[i], now)) return {i, *why, before};
    if (auto why = OrderRefusal(runs[i].start, total)) return {i, *why, before};
    total += runs[i].points;
  }
  writer_.Prepare(kSetTotal).Bind(1, player).Bind(2, total).Run();
  transaction.Commit();
  return {std::nullopt, {}, total};
}

std::int64_t SqliteStorage::VerifiedTotal(PlayerId player) {
  auto reader = Read();
  return TotalIn(reader.db(), player);
}

void SqliteStorage::AddEvents(PlayerId player, std::span<const Event> events, Micros received) {
  std::lock_guard lock(writing_);
  // One transaction for the batch: if any event fails, none is kept.
  SqliteTransaction transaction(writer_, "BEGIN IMMEDIATE");
  for (const Event& event : events) {
    writer_.Prepare(kInsertEvent)
        .Bind(1, player)
        .Bind(2, event.name)
        .Bind(3, event.params)
        .Bind(4, event.time)
        .Bind(5, received)
        .Run();
  }
  transaction.Commit();
}

// Passes rows on one at a time instead of collecting them. The connection stays out of the pool
// meanwhile and no mutex is held, so the callback may call this storage again. If it throws, the
// statement is reset and the connection returned.
void SqliteStorage::EventsSince(Micros since, const std::function<void(const StoredEvent&)>& each) {
  auto reader = Read();
  auto statement = reader.db().Prepare(kEventsSince);
  statement.Bind(1, since);
  while (statement.Step()) {
    each({statement.Int(0),
          statement.Int(1),
          {statement.Text(2), statement.Text(3), statement.Int(4)},
          statement.Int(5)});
  }
}

// Opens or creates the file but does not migrate it: a new file has no tables until Migrate runs.
std::unique_ptr<Storage> OpenSqliteStorage(const std::string& file) {
  return std::make_unique<SqliteStorage>(file);
}

}  // namespace server
