// The PostgreSQL back end: the same schema and steps as the SQLite one, for several server
// processes on one database. Every call is one statement where it can be (one round trip, atomic
// by itself); the schema steps run under an advisory lock so processes starting at once take
// turns.
#pragma once

#include <string>

#include "server/pg_pool.h"
#include "server/storage.h"

namespace server {

class PostgresStorage : public Storage {
 public:
  explicit PostgresStorage(std::string url);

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
  PgPool pool_;
};

}  // namespace server
