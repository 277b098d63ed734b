// A thin owner of one SQLite connection and its prepared statements, which it keeps for reuse:
// a statement is compiled once per connection, then only reset and bound again.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace server {

class SqliteStatement {
 public:
  explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
  ~SqliteStatement();  // resets it and clears its bindings for the next use
  SqliteStatement(SqliteStatement&& other) noexcept
      : statement_(std::exchange(other.statement_, nullptr)) {}
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters are numbered from 1, as in the SQL text (?1, ?2, ...).
  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& Bind(int index, std::span<const std::uint8_t> blob);

  bool Step();  // true while a row is there; throws StorageError on failure
  void Run();   // steps a statement that returns no rows
  std::int64_t Int(int column) const;
  bool IsNull(int column) const;
  std::string Text(int column) const;
  std::span<const std::uint8_t> Blob(int column) const;

 private:
  sqlite3_stmt* statement_;
};

class SqliteDb {
 public:
  // Opens (creating) the file with write-ahead logging; throws StorageError naming the file.
  explicit SqliteDb(const std::string& file);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  void Exec(const char* sql);  // statements without parameters or rows: pragmas, schema, BEGIN
  // The prepared statement for this SQL text, compiled on first use. One user at a time.
  SqliteStatement Prepare(const char* sql);
  void RollBack() noexcept;  // ends the open transaction, if any, without its changes
  std::int64_t LastInsertId() const;
  int Changes() const;  // rows changed by the last statement

 private:
  void EnterWal();
  [[noreturn]] void Fail(std::string_view what) const;

  sqlite3* db_ = nullptr;
  std::string file_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// A transaction on one connection: committed by Commit, rolled back if left without it.
class SqliteTransaction {
 public:
  SqliteTransaction(SqliteDb& db, const char* begin);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void Commit();

 private:
  SqliteDb& db_;
  bool open_ = true;
};

}  // namespace server
