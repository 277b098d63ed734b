#include "server/postgres_storage.h"

#include <openssl/crypto.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "server/board_ranks.h"
#include "server/period.h"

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
};
static_assert(std::size(kMigrations) == kSchemaVersion);

// Held by the transaction of a schema step: one process at a time reads the version and steps.
constexpr const char* kLockSchema = "SELECT pg_advisory_xact_lock(7405634511730950401)";
constexpr const char* kCreateVersions =
    "CREATE TABLE IF NOT EXISTS schema_versions (version INTEGER PRIMARY KEY)";
constexpr const char* kHasVersions = "SELECT to_regclass('schema_versions') IS NOT NULL";
constexpr const char* kReadVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_versions";
constexpr const char* kAddVersion = "INSERT INTO schema_versions (version) VALUES ($1)";

constexpr const char* kInsertPlayer =
    "INSERT INTO players (token_hash, name) VALUES ($1, $2) RETURNING id";
constexpr const char* kFindPlayer =
    "SELECT id, name, token_hash FROM players WHERE token_hash = $1";
constexpr const char* kRenamePlayer = "UPDATE players SET name = $2 WHERE id = $1 RETURNING id";
// The "best" operator on the three boards of a report in one statement, so it is atomic however
// many processes report at once. Scores only ever rise, so a report no higher than what the
// statement first reads writes nothing: no row lock, no commit to wait for on the disk, which is
// most reports (a player rarely beats their own best). The others are upserted, their rows
// locked in one order so that two reports of one player wait for each other instead of
// deadlocking. The best is the all-time row as written, or else as read; the rank counts the
// board as it stood before this statement, which holds every score higher than that.
constexpr const char* kKeepBest = R"(
    WITH report (period, start) AS (VALUES (0::SMALLINT, 0::BIGINT), (1, $5::BIGINT), (2, $6)),
    stored AS (
      SELECT r.period, r.start, s.score FROM report r LEFT JOIN scores s
      ON s.board = $1 AND s.period = r.period AND s.start = r.start AND s.player = $2),
    kept AS (
      INSERT INTO scores AS s (board, period, start, player, score, reached)
      SELECT $1, period, start, $2, $3, $4 FROM stored
      WHERE score IS NULL OR score < $3 ORDER BY period
      ON CONFLICT (board, period, start, player) DO UPDATE
      SET score = excluded.score, reached = excluded.reached WHERE excluded.score > s.score
      RETURNING s.period, s.score),
    best AS (
      SELECT COALESCE((SELECT score FROM kept WHERE period = 0),
                      (SELECT score FROM stored WHERE period = 0), -1) AS score)
    SELECT b.score, 1 + (SELECT COUNT(*) FROM scores h
                         WHERE h.board = $1 AND h.period = 0 AND h.start = 0 AND h.score > b.score)
    FROM best b)";
// The best and its rank as committed now: for the rare report that another one of the same
// player overtook between this statement's read and its write.
constexpr const char* kBestNow = R"(
    SELECT s.score, 1 + (SELECT COUNT(*) FROM scores h
                         WHERE h.board = $1 AND h.period = 0 AND h.start = 0 AND h.score > s.score)
    FROM scores s WHERE s.board = $1 AND s.period = 0 AND s.start = 0 AND s.player = $2)";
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

Player PostgresStorage::CreatePlayer(const TokenHash& tokenHash, std::string_view name) {
  auto connection = pool_.Take();
  const auto rows = connection->Run(kInsertPlayer, PgParams().Add(tokenHash).Add(name));
  return {rows.Int(0, 0), std::string(name)};
}

std::optional<Player> PostgresStorage::FindPlayer(const TokenHash& tokenHash) {
  auto connection = pool_.Take();
  const auto rows = connection->Run(kFindPlayer, PgParams().Add(tokenHash));
  if (rows.Rows() == 0) return std::nullopt;
  const auto stored = rows.Bytes(0, 2);
  if (stored.size() != tokenHash.size() ||
      CRYPTO_memcmp(stored.data(), tokenHash.data(), tokenHash.size()) != 0) {
    return std::nullopt;
  }
  return Player{rows.Int(0, 0), rows.Text(0, 1)};
}

bool PostgresStorage::RenamePlayer(PlayerId player, std::string_view name) {
  auto connection = pool_.Take();
  return connection->Run(kRenamePlayer, PgParams().Add(player).Add(name)).Rows() > 0;
}

ScoreResult PostgresStorage::ReportScore(const ScoreReport& report) {
  PgParams params;
  params.Add(report.board).Add(report.player).Add(report.score).Add(report.at);
  params.Add(PeriodStart(Period::kWeek, report.at)).Add(PeriodStart(Period::kDay, report.at));
  auto connection = pool_.Take();
  auto rows = connection->Run(kKeepBest, params);
  if (rows.Int(0, 0) < report.score) {
    rows = connection->Run(kBestNow, PgParams().Add(report.board).Add(report.player));
  }
  return {rows.Int(0, 0), rows.Int(0, 1)};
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
