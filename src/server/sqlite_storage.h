// The SQLite back end: one database file in write-ahead-log mode. Writes go through one
// connection in turn (SQLite has one writer at a time anyway); reads take a connection of their
// own from a pool, so they run beside the writer and each other.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/sqlite_db.h"
#include "server/storage.h"

namespace server {

class SqliteStorage : public Storage {
 public:
  explicit SqliteStorage(std::string file);
  ~SqliteStorage() override;

  void Migrate() override;
  // Migrates only as far as `version`: how a database of an older build is made, for tests.
  void MigrateTo(int version);
  int SchemaVersion() override;

  Player CreatePlayer(const TokenHash& tokenHash, std::string_view name,
                      Micros tokenExpires) override;
  std::optional<Player> FindPlayer(const TokenHash& tokenHash, Micros now) override;
  Renamed RenamePlayer(PlayerId player, std::string_view name) override;
  void FillNameKeys() override;
  bool ReplaceToken(PlayerId player, const TokenHash& tokenHash, Micros expires) override;
  void ExtendToken(const TokenHash& tokenHash, Micros expires) override;
  bool SetBanned(PlayerId player, bool banned, Micros now) override;
  int RemoveScores(PlayerId player, const std::optional<std::string>& board, Micros now) override;

  ScoreResult ReportScore(const ScoreReport& report) override;
  void EachScore(const BoardPeriod& board,
                 const std::function<void(const StoredScore&)>& each) override;
  std::int64_t LastChange() override;
  std::vector<ScoreChange> ChangesSince(std::int64_t after, int limit) override;
  void ForgetChanges(Micros before) override;
  std::vector<Player> Names(std::span<const PlayerId> players) override;
  std::vector<BoardEntry> Top(const BoardPeriod& board, int limit) override;
  std::vector<BoardEntry> Around(const BoardPeriod& board, PlayerId player, int radius) override;

  SeedTicket HoldSeed(const SeedTicket& seed, Micros now) override;
  CreditResult CreditRuns(PlayerId player, std::span<const RunCredit> runs, Micros now) override;
  std::int64_t VerifiedTotal(PlayerId player) override;

  void AddEvents(PlayerId player, std::span<const Event> events, Micros received) override;
  std::int64_t CountEvents(PlayerId player, Micros since) override;
  void ForgetEvents(Micros before) override;
  void EventsSince(Micros since, const std::function<void(const StoredEvent&)>& each) override;

 private:
  class Reader;
  Reader Read();

  std::string file_;
  std::mutex writing_;
  SqliteDb writer_;
  std::mutex pooling_;
  std::vector<std::unique_ptr<SqliteDb>> idleReaders_;
};

}  // namespace server
