#include "server/postgres_storage.h"

#include <openssl/crypto.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "server/board_ranks.h"
#include "server/name_rules.h"
#include "server/period.h"
#include "server/run_credit.h"

namespace server {
namespace {

// Step n brings the schema from version n - 1 to n, as in the SQLite back end. A step, once
// released, never changes: a new column or table is a new step.
constexpr const char* kMigrations[] = {
    R"(CREATE TABLE players (
         id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
         token_hash BYTEA NOT NULL UNIQUE,
         name TEXT NOT NULL))",
    // One row per board, period and player: the best score reported within it and when that
    // score was first reached, which orders ties.
    R"(CREATE TABLE scores (
         board TEXT NOT NULL,
         period SMALLINT NOT NULL,
         start BIGINT NOT NULL,
         player BIGINT NOT NULL REFERENCES players (id),
         score BIGINT NOT NULL,
         reached BIGINT NOT NULL,
         PRIMARY KEY (board, period, start, player));
       CREATE INDEX scores_in_order ON scores (board, period, start, score DESC, reached, player))",
    R"(CREATE TABLE events (
         id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
         player BIGINT NOT NULL REFERENCES players (id),
         name TEXT NOT NULL,
         params TEXT NOT NULL,
         time BIGINT NOT NULL,
         received BIGINT NOT NULL);
       CREATE INDEX events_by_received ON events (received))",
    // Which board rows changed, in order, for every server process's rank index to read again.
    R"(CREATE TABLE score_changes (
         id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
         board TEXT NOT NULL,
         period SMALLINT NOT NULL,
         start BIGINT NOT NULL,
         player BIGINT NOT NULL,
         removal BOOLEAN NOT NULL,
         at BIGINT NOT NULL);
       CREATE INDEX score_changes_by_time ON score_changes (at))",
    // The key of each name for telling look-alikes apart (chosen names are unique by it),
    // bans, and when a token expires (NULL for the tokens of older builds: never).
    R"(ALTER TABLE players ADD COLUMN name_key TEXT,
         ADD COLUMN chosen BOOLEAN NOT NULL DEFAULT FALSE,
         ADD COLUMN banned BOOLEAN NOT NULL DEFAULT FALSE,
         ADD COLUMN token_expires BIGINT;
       CREATE INDEX players_by_name_key ON players (name_key);
       CREATE UNIQUE INDEX players_chosen_names ON players (name_key) WHERE chosen;
       CREATE INDEX events_by_player ON events (player, received))",
    // The seeds handed out, the runs credited (a seed counts once for a player) and each
    // player's verified total, the sum of the points of those runs.
    R"(CREATE TABLE seeds (
         ticket TEXT PRIMARY KEY,
         player BIGINT NOT NULL REFERENCES players (id),
         seed BIGINT NOT NULL,
         expires BIGINT NOT NULL,
         used BOOLEAN NOT NULL DEFAULT FALSE);
       CREATE INDEX seeds_by_player ON seeds (player);
       CREATE TABLE runs (
         player BIGINT NOT NULL REFERENCES players (id),
         seed BIGINT NOT NULL,
         offline BOOLEAN NOT NULL,
         points BIGINT NOT NULL,
         credited BIGINT NOT NULL,
         PRIMARY KEY (player, seed));
       CREATE TABLE totals (
         player BIGINT PRIMARY KEY REFERENCES players (id),
         total BIGINT NOT NULL))",
};
static_assert(std::size(kMigrations) == kSchemaVersion);

// Held by the transaction of a schema step: one process at a time reads the version and steps.
constexpr const char* kLockSchema = "SELECT pg_advisory_xact_lock(7405634511730950401)";
constexpr const char* kCreateVersions =
    "CREATE TABLE IF NOT EXISTS schema_versions (version INTEGER PRIMARY KEY)";
constexpr const char* kHasVersions = "SELECT to_regclass('schema_versions') IS NOT NULL";
constexpr const char* kReadVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_versions";
constexpr const char* kAddVersion = "INSERT INTO schema_versions (version) VALUES ($1)";

constexpr const char* kInsertPlayer = R"(
    INSERT INTO players (token_hash, name, name_key, token_expires) VALUES ($1, $2, $3, $4)
    RETURNING id)";
constexpr const char* kFindPlayer = R"(
    SELECT id, name, token_hash, banned, COALESCE(token_expires, 9223372036854775807) FROM players
    WHERE token_hash = $1 AND COALESCE(token_expires, 9223372036854775807) > $2)";
constexpr const char* kUnkeyedNames =
    "SELECT id, name FROM players WHERE name_key IS NULL LIMIT 1000";
constexpr const char* kSetNameKey =
    "UPDATE players SET name_key = $2 WHERE id = $1 AND name_key IS NULL";
constexpr const char* kExtendToken = "UPDATE players SET token_expires = $2 WHERE token_hash = $1";
// Renames to one key take turns, so two players cannot both take a name.
constexpr const char* kLockName = "SELECT pg_advisory_xact_lock(hashtext($1))";
constexpr const char* kNameTaken = "SELECT 1 FROM players WHERE name_key = $2 AND id <> $1 LIMIT 1";
constexpr const char* kRenamePlayer =
    "UPDATE players SET name = $2, name_key = $3, chosen = TRUE WHERE id = $1 RETURNING id";
constexpr const char* kReplaceToken =
    "UPDATE players SET token_hash = $2, token_expires = $3 WHERE id = $1 RETURNING id";
constexpr const char* kSetBanned =
    "UPDATE players SET banned = ($2 = 1) WHERE id = $1 RETURNING id";
// $2: one board, or '' for every board. The rows go and their removal is logged in one
// statement.
constexpr const char* kRemoveScores = R"(
    WITH gone AS (
      DELETE FROM scores WHERE player = $1 AND ($2 = '' OR board = $2)
      RETURNING board, period, start, player),
    logged AS (
      INSERT INTO score_changes (board, period, start, player, removal, at)
      SELECT board, period, start, player, TRUE, $3 FROM gone)
    SELECT COUNT(*) FROM gone)";
constexpr const char* kCountEvents =
    "SELECT COUNT(*) FROM events WHERE player = $1 AND received >= $2";
constexpr const char* kForgetEvents = "DELETE FROM events WHERE received < $1";
// The "best" operator on the three boards of a report in one statement, so it is atomic however
// many processes report at once. Scores only ever rise, so a report no higher than what the
// statement first reads writes nothing: no row lock, no commit to wait for on the disk, which is
// most reports (a player rarely beats their own best). The others are upserted, their rows
// locked in one order so that two reports of one player wait for each other instead of
// deadlocking, and each row raised is logged as a change. It returns the three rows as written,
// or else as read.
constexpr const char* kKeepBest = R"(
    WITH report (period, start) AS (VALUES (0::SMALLINT, 0::BIGINT), (1, $5::BIGINT), (2, $6)),
    stored AS (
      SELECT r.period, r.start, s.score, s.reached FROM report r LEFT JOIN scores s
      ON s.board = $1 AND s.period = r.period AND s.start = r.start AND s.player = $2),
    kept AS (
      INSERT INTO scores AS s (board, period, start, player, score, reached)
      SELECT $1, period, start, $2, $3, $4 FROM stored
      WHERE score IS NULL OR score < $3 ORDER BY period
      ON CONFLICT (board, period, start, player) DO UPDATE
      SET score = excluded.score, reached = excluded.reached WHERE excluded.score > s.score
      RETURNING s.period, s.start, s.score, s.reached),
    logged AS (
      INSERT INTO score_changes (board, period, start, player, removal, at)
      SELECT $1, period, start, $2, FALSE, $4 FROM kept)
    SELECT st.period, st.start, COALESCE(k.score, st.score, -1), COALESCE(k.reached, st.reached, 0)
    FROM stored st LEFT JOIN kept k ON k.period = st.period ORDER BY st.period)";
// The three rows as committed now: for the rare report that another one of the same player
// overtook between the statement's read and its write.
constexpr const char* kRowsNow = R"(
    SELECT period, start, score, reached FROM scores WHERE board = $1 AND player = $2
    AND ((period = 0 AND start = 0) OR (period = 1 AND start = $3) OR (period = 2 AND start = $4))
    ORDER BY period)";
constexpr const char* kEachScore = R"(
    SELECT player, score, reached FROM scores WHERE board = $1 AND period = $2 AND start = $3)";
constexpr const char* kLastChange = "SELECT COALESCE(MAX(id), 0) FROM score_changes";
constexpr const char* kChangesSince = R"(
    SELECT c.id, c.board, c.period, c.start, c.player, c.removal, s.score, s.reached
    FROM score_changes c LEFT JOIN scores s ON s.board = c.board AND s.period = c.period
      AND s.start = c.start AND s.player = c.player
    WHERE c.id > $1 ORDER BY c.id LIMIT $2)";
constexpr const char* kForgetChanges = "DELETE FROM score_changes WHERE at < $1";
constexpr const char* kNames = "SELECT id, name FROM players WHERE id = ANY($1::BIGINT[])";
constexpr const char* kTop = R"(
    SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player
    WHERE s.board = $1 AND s.period = $2 AND s.start = $3
    ORDER BY s.score DESC, s.reached, s.player LIMIT $4)";
// Board order is score descending, then the time it was reached, then the player. One statement
// sees one board: the $5 rows before the player's own, that one and the $5 after, each with the
// position of the first of them and the rank of the first of them.
constexpr const char* kAround = R"(
    WITH own AS (
      SELECT player, score, reached FROM scores
      WHERE board = $1 AND period = $2 AND start = $3 AND player = $4),
    ahead AS NOT MATERIALIZED (
      SELECT s.player, s.score, s.reached FROM scores s, own o
      WHERE s.board = $1 AND s.period = $2 AND s.start = $3 AND (s.score > o.score
        OR (s.score = o.score AND (s.reached, s.player) < (o.reached, o.player)))),
    behind AS NOT MATERIALIZED (
      SELECT s.player, s.score, s.reached FROM scores s, own o
      WHERE s.board = $1 AND s.period = $2 AND s.start = $3 AND (s.score < o.score
        OR (s.score = o.score AND (s.reached, s.player) > (o.reached, o.player)))),
    stretch AS (
      (SELECT * FROM ahead ORDER BY score, reached DESC, player DESC LIMIT $5)
      UNION ALL SELECT * FROM own
      UNION ALL (SELECT * FROM behind ORDER BY score DESC, reached, player LIMIT $5))
    SELECT t.player, p.name, t.score,
      GREATEST((SELECT COUNT(*) FROM ahead) - $5, 0),
      1 + (SELECT COUNT(*) FROM scores h WHERE h.board = $1 AND h.period = $2 AND h.start = $3
           AND h.score > (SELECT MAX(score) FROM stretch))
    FROM stretch t JOIN players p ON p.id = t.player
    ORDER BY t.score DESC, t.reached, t.player)";
// A batch of events as one JSON array, so the whole batch is one statement, kept in its order.
constexpr const char* kInsertEvents = R"(
    INSERT INTO events (player, name, params, time, received)
    SELECT $1, e.value->>'name', e.value->>'params', (e.value->>'time')::BIGINT, $2
    FROM json_array_elements($3::JSON) WITH ORDINALITY AS e (value, n) ORDER BY e.n)";
// Read a page at a time, so a long history is never held in memory whole.
constexpr const char* kEventsSince = R"(
    SELECT id, player, name, params, time, received FROM events
    WHERE received >= $1 AND id > $2 ORDER BY id LIMIT 1000)";

constexpr const char* kDropUnusedSeeds = R"(
    DELETE FROM seeds WHERE player = $1 AND NOT used AND ticket NOT IN (
      SELECT ticket FROM seeds WHERE player = $1 AND NOT used ORDER BY expires DESC LIMIT $2))";
constexpr const char* kInsertSeed =
    "INSERT INTO seeds (ticket, player, seed, expires) VALUES ($1, $2, $3, $4)";
// The player's row locked: two seed requests of one player (on two server processes) hand out
// one seed between them.
constexpr const char* kLockPlayer = "SELECT id FROM players WHERE id = $1 FOR UPDATE";
constexpr const char* kHeldSeed = R"(
    SELECT ticket, seed, expires FROM seeds WHERE player = $1 AND NOT used AND expires > $2
    ORDER BY expires DESC LIMIT 1)";
// The player's total row, made if need be and locked: two batches of one player (on two server
// processes) credit one after the other.
constexpr const char* kEnsureTotal =
    "INSERT INTO totals (player, total) VALUES ($1, 0) ON CONFLICT DO NOTHING";
constexpr const char* kLockTotal = "SELECT total FROM totals WHERE player = $1 FOR UPDATE";
constexpr const char* kFindSeed =
    "SELECT player, seed, expires, used::INT FROM seeds WHERE ticket = $1 FOR UPDATE";
constexpr const char* kUseSeed = "UPDATE seeds SET used = TRUE WHERE ticket = $1";
constexpr const char* kInsertRun = R"(
    INSERT INTO runs (player, seed, offline, points, credited) VALUES ($1, $2, $3 = 1, $4, $5)
    ON CONFLICT DO NOTHING RETURNING player)";
constexpr const char* kSetTotal = "UPDATE totals SET total = $2 WHERE player = $1";
constexpr const char* kTotal = "SELECT total FROM totals WHERE player = $1";

// Why the run's seed cannot be credited; its ticket, if any, is used up otherwise.
std::optional<std::string> TakeSeed(PgConnection& connection, PlayerId player, const RunCredit& run,
                                    Micros now) {
  if (!run.ticket.empty()) {
    const auto rows = connection.Run(kFindSeed, PgParams().Add(run.ticket));
    std::optional<SeedTicket> stored;
    bool used = false;
    if (rows.Rows() > 0) {
      stored = SeedTicket{run.ticket, static_cast<std::uint64_t>(rows.Int(0, 1)), rows.Int(0, 0),
                          rows.Int(0, 2)};
      used = rows.Int(0, 3) != 0;
    }
    if (auto why = TicketRefusal(stored, used, player, run.seed, now)) return why;
    connection.Run(kUseSeed, PgParams().Add(run.ticket));
  }
  PgParams params;
  params.Add(player).Add(static_cast<std::int64_t>(run.seed));
  params.Add(std::int64_t{run.ticket.empty()}).Add(run.points).Add(now);
  if (connection.Run(kInsertRun, params).Rows() == 0) return kSeedUsed;
  return std::nullopt;
}

PgParams BoardParams(const BoardPeriod& board) {
  PgParams params;
  params.Add(board.board).Add(static_cast<std::int64_t>(board.period)).Add(board.start);
  return params;
}

std::vector<BoardEntry> ReadEntries(const PgResult& rows) {
  std::vector<BoardEntry> entries;
  for (int row = 0; row < rows.Rows(); ++row) {
    entries.push_back({0, rows.Int(row, 0), rows.Text(row, 1), rows.Int(row, 2)});
  }
  return entries;
}

int ReadVersion(PgConnection& connection) {
  return static_cast<int>(connection.Run(kReadVersion).Int(0, 0));
}

}  // namespace

PostgresStorage::PostgresStorage(std::string url) : pool_(std::move(url)) {}

void PostgresStorage::Migrate() { MigrateTo(kSchemaVersion); }

void PostgresStorage::MigrateTo(int version) {
  auto connection = pool_.Take();
  for (;;) {
    PgTransaction transaction(*connection, "BEGIN");
    connection->Run(kLockSchema);
    connection->Script(kCreateVersions);
    const int current = ReadVersion(*connection);
    if (current > kSchemaVersion) {
      throw StorageError("the database's schema version " + std::to_string(current) +
                         " is newer than this server knows (" + std::to_string(kSchemaVersion) +
                         ")");
    }
    if (current >= version) return;
    connection->Script(kMigrations[current]);
    connection->Run(kAddVersion, PgParams().Add(current + 1));
    transaction.Commit();
  }
}

int PostgresStorage::SchemaVersion() {
  auto connection = pool_.Take();
  if (connection->Run(kHasVersions).Text(0, 0) != "t") return 0;
  return ReadVersion(*connection);
}

Player PostgresStorage::CreatePlayer(const TokenHash& tokenHash, std::string_view name,
                                     Micros tokenExpires) {
  auto connection = pool_.Take();
  const auto rows = connection->Run(
      kInsertPlayer, PgParams().Add(tokenHash).Add(name).Add(NameKey(name)).Add(tokenExpires));
  return {rows.Int(0, 0), std::string(name)};
}

std::optional<Player> PostgresStorage::FindPlayer(const TokenHash& tokenHash, Micros now) {
  auto connection = pool_.Take();
  const auto rows = connection->Run(kFindPlayer, PgParams().Add(tokenHash).Add(now));
  if (rows.Rows() == 0) return std::nullopt;
  const auto stored = rows.Bytes(0, 2);
  if (stored.size() != tokenHash.size() ||
      CRYPTO_memcmp(stored.data(), tokenHash.data(), tokenHash.size()) != 0) {
    return std::nullopt;
  }
  return Player{rows.Int(0, 0), rows.Text(0, 1), rows.Text(0, 3) == "t", rows.Int(0, 4)};
}

Renamed PostgresStorage::RenamePlayer(PlayerId player, std::string_view name) {
  const std::string key = NameKey(name);
  auto connection = pool_.Take();
  PgTransaction transaction(*connection, "BEGIN");
  connection->Run(kLockName, PgParams().Add(key));
  if (connection->Run(kNameTaken, PgParams().Add(player).Add(key)).Rows() > 0) {
    return Renamed::kTaken;
  }
  if (connection->Run(kRenamePlayer, PgParams().Add(player).Add(name).Add(key)).Rows() == 0) {
    return Renamed::kNoPlayer;
  }
  transaction.Commit();
  return Renamed::kDone;
}

bool PostgresStorage::ReplaceToken(PlayerId player, const TokenHash& tokenHash, Micros expires) {
  auto connection = pool_.Take();
  return connection->Run(kReplaceToken, PgParams().Add(player).Add(tokenHash).Add(expires)).Rows() >
         0;
}

void PostgresStorage::FillNameKeys() {
  auto connection = pool_.Take();
  for (;;) {
    const auto rows = connection->Run(kUnkeyedNames);
    if (rows.Rows() == 0) return;
    PgTransaction transaction(*connection, "BEGIN");
    for (int row = 0; row < rows.Rows(); ++row) {
      connection->Run(kSetNameKey,
                      PgParams().Add(rows.Int(row, 0)).Add(NameKey(rows.Text(row, 1))));
    }
    transaction.Commit();
  }
}

void PostgresStorage::ExtendToken(const TokenHash& tokenHash, Micros expires) {
  auto connection = pool_.Take();
  connection->Run(kExtendToken, PgParams().Add(tokenHash).Add(expires));
}

bool PostgresStorage::SetBanned(PlayerId player, bool banned, Micros now) {
  auto connection = pool_.Take();
  PgTransaction transaction(*connection, "BEGIN");
  const auto rows = connection->Run(kSetBanned, PgParams().Add(player).Add(std::int64_t{banned}));
  if (rows.Rows() == 0) return false;
  if (banned) connection->Run(kRemoveScores, PgParams().Add(player).Add("").Add(now));
  transaction.Commit();
  return true;
}

int PostgresStorage::RemoveScores(PlayerId player, const std::optional<std::string>& board,
                                  Micros now) {
  auto connection = pool_.Take();
  const auto rows =
      connection->Run(kRemoveScores, PgParams().Add(player).Add(board.value_or("")).Add(now));
  return static_cast<int>(rows.Int(0, 0));
}

std::int64_t PostgresStorage::CountEvents(PlayerId player, Micros since) {
  auto connection = pool_.Take();
  return connection->Run(kCountEvents, PgParams().Add(player).Add(since)).Int(0, 0);
}

void PostgresStorage::ForgetEvents(Micros before) {
  auto connection = pool_.Take();
  connection->Run(kForgetEvents, PgParams().Add(before));
}

ScoreResult PostgresStorage::ReportScore(const ScoreReport& report) {
  const Micros week = PeriodStart(Period::kWeek, report.at),
               day = PeriodStart(Period::kDay, report.at);
  PgParams params;
  params.Add(report.board).Add(report.player).Add(report.score).Add(report.at).Add(week).Add(day);
  auto connection = pool_.Take();
  auto rows = connection->Run(kKeepBest, params);
  auto overtaken = [&] {
    for (int row = 0; row < rows.Rows(); ++row) {
      if (rows.Int(row, 2) < report.score) return true;
    }
    return rows.Rows() != 3;
  };
  if (overtaken()) {
    rows = connection->Run(kRowsNow,
                           PgParams().Add(report.board).Add(report.player).Add(week).Add(day));
  }
  ScoreResult result;
  for (int row = 0; row < rows.Rows(); ++row) {
    result.stored.push_back(
        {{report.board, static_cast<Period>(rows.Int(row, 0)), rows.Int(row, 1)},
         {report.player, rows.Int(row, 2), rows.Int(row, 3)}});
  }
  result.best = result.stored.empty() ? 0 : result.stored.front().second.score;
  return result;
}

void PostgresStorage::EachScore(const BoardPeriod& board,
                                const std::function<void(const StoredScore&)>& each) {
  auto connection = pool_.Take();
  const auto rows = connection->Run(kEachScore, BoardParams(board));
  for (int row = 0; row < rows.Rows(); ++row) {
    each({rows.Int(row, 0), rows.Int(row, 1), rows.Int(row, 2)});
  }
}

std::int64_t PostgresStorage::LastChange() {
  auto connection = pool_.Take();
  return connection->Run(kLastChange).Int(0, 0);
}

std::vector<ScoreChange> PostgresStorage::ChangesSince(std::int64_t after, int limit) {
  auto connection = pool_.Take();
  const auto rows = connection->Run(kChangesSince, PgParams().Add(after).Add(limit));
  std::vector<ScoreChange> changes;
  for (int row = 0; row < rows.Rows(); ++row) {
    ScoreChange change{rows.Int(row, 0),
                       {rows.Text(row, 1), static_cast<Period>(rows.Int(row, 2)), rows.Int(row, 3)},
                       rows.Int(row, 4),
                       rows.Text(row, 5) == "t",
                       std::nullopt};
    if (!rows.IsNull(row, 6))
      change.now = StoredScore{change.player, rows.Int(row, 6), rows.Int(row, 7)};
    changes.push_back(std::move(change));
  }
  return changes;
}

void PostgresStorage::ForgetChanges(Micros before) {
  auto connection = pool_.Take();
  connection->Run(kForgetChanges, PgParams().Add(before));
}

std::vector<Player> PostgresStorage::Names(std::span<const PlayerId> players) {
  std::string list = "{";
  for (PlayerId player : players) {
    if (list.size() > 1) list += ',';
    list += std::to_string(player);
  }
  auto connection = pool_.Take();
  const auto rows = connection->Run(kNames, PgParams().Add(list + "}"));
  std::vector<Player> named;
  for (int row = 0; row < rows.Rows(); ++row)
    named.push_back({rows.Int(row, 0), rows.Text(row, 1)});
  return named;
}

std::vector<BoardEntry> PostgresStorage::Top(const BoardPeriod& board, int limit) {
  auto connection = pool_.Take();
  auto entries = ReadEntries(connection->Run(kTop, BoardParams(board).Add(limit)));
  RankEntries(entries, 0, 1);
  return entries;
}

std::vector<BoardEntry> PostgresStorage::Around(const BoardPeriod& board, PlayerId player,
                                                int radius) {
  auto connection = pool_.Take();
  const auto rows = connection->Run(kAround, BoardParams(board).Add(player).Add(radius));
  auto entries = ReadEntries(rows);
  if (!entries.empty()) RankEntries(entries, rows.Int(0, 3), rows.Int(0, 4));
  return entries;
}

SeedTicket PostgresStorage::HoldSeed(const SeedTicket& seed, Micros now) {
  auto connection = pool_.Take();
  PgTransaction transaction(*connection, "BEGIN");
  connection->Run(kLockPlayer, PgParams().Add(seed.player));
  const auto held = connection->Run(kHeldSeed, PgParams().Add(seed.player).Add(now));
  if (held.Rows() > 0)
    return {held.Text(0, 0), static_cast<std::uint64_t>(held.Int(0, 1)), seed.player,
            held.Int(0, 2)};
  connection->Run(kDropUnusedSeeds,
                  PgParams().Add(seed.player).Add(std::int64_t{kUnusedSeedsKept - 1}));
  PgParams params;
  params.Add(seed.ticket).Add(seed.player).Add(static_cast<std::int64_t>(seed.seed));
  connection->Run(kInsertSeed, params.Add(seed.expires));
  transaction.Commit();
  return seed;
}

CreditResult PostgresStorage::CreditRuns(PlayerId player, std::span<const RunCredit> runs,
                                         Micros now) {
  auto connection = pool_.Take();
  PgTransaction transaction(*connection, "BEGIN");  // rolled back unless committed
  connection->Run(kEnsureTotal, PgParams().Add(player));
  const std::int64_t before = connection->Run(kLockTotal, PgParams().Add(player)).Int(0, 0);
  std::int64_t total = before;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (auto why = TakeSeed(*connection, player, runs[i], now)) return {i, *why, before};
    if (auto why = OrderRefusal(runs[i].start, total)) return {i, *why, before};
    total += runs[i].points;
  }
  connection->Run(kSetTotal, PgParams().Add(player).Add(total));
  transaction.Commit();
  return {std::nullopt, {}, total};
}

std::int64_t PostgresStorage::VerifiedTotal(PlayerId player) {
  auto connection = pool_.Take();
  const auto rows = connection->Run(kTotal, PgParams().Add(player));
  return rows.Rows() > 0 ? rows.Int(0, 0) : 0;
}

void PostgresStorage::AddEvents(PlayerId player, std::span<const Event> events, Micros received) {
  if (events.empty()) return;
  auto batch = nlohmann::json::array();
  for (const Event& event : events) {
    batch.push_back({{"name", event.name}, {"params", event.params}, {"time", event.time}});
  }
  auto connection = pool_.Take();
  connection->Run(kInsertEvents, PgParams().Add(player).Add(received).Add(batch.dump()));
}

void PostgresStorage::EventsSince(Micros since,
                                  const std::function<void(const StoredEvent&)>& each) {
  auto connection = pool_.Take();
  for (std::int64_t after = 0;;) {
    const auto rows = connection->Run(kEventsSince, PgParams().Add(since).Add(after));
    for (int row = 0; row < rows.Rows(); ++row) {
      after = rows.Int(row, 0);
      each({after,
            rows.Int(row, 1),
            {rows.Text(row, 2), rows.Text(row, 3), rows.Int(row, 4)},
            rows.Int(row, 5)});
    }
    if (rows.Rows() == 0) return;
  }
}

std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url) {
  return std::make_unique<PostgresStorage>(url);
}

}  // namespace server
