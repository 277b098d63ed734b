#include "server/sqlite_db.h"

#include <chrono>
#include <thread>

#include "server/storage.h"

namespace server {
namespace {

[[noreturn]] void Throw(sqlite3* db, std::string_view what) {
  throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

SqliteStatement::~SqliteStatement() {
  // A moved-from handle holds null and must leave the cached statement alone, since the new owner
  // may be in the middle of its rows.
  if (!statement_) return;
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may go
  // before the statement is stepped.
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::span<const std::uint8_t> blob) {
  sqlite3_bind_blob(statement_, index, blob.data(), static_cast<int>(blob.size()),
                    SQLITE_TRANSIENT);
  return *this;
}

bool SqliteStatement::Step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  Throw(sqlite3_db_handle(statement_), "SQLite statement failed");
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

std::int64_t SqliteStatement::Int(int column) const {
  return sqlite3_column_int64(statement_, column);
}

bool SqliteStatement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string SqliteStatement::Text(int column) const {
  // The text is fetched before its size because fetching may convert the value, and the size must
  // be that of the converted text. SQL NULL comes back as an empty string.
  const auto* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
              : std::string();
}

// The span points into SQLite's own memory: it is valid only until the statement is stepped again
// or reset.
std::span<const std::uint8_t> SqliteStatement::Blob(int column) const {
  const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  return {blob, static_cast<std::size_t>(size)};
}

SqliteDb::SqliteDb(const std::string& file) : file_(file) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  try {
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) Fail("cannot open");
    sqlite3_busy_timeout(db_, 5000);
    // NORMAL keeps every committed transaction through a crash of the process (the log is in
    // the operating system's hands at commit); only a power cut may lose the last ones.
    EnterWal();
    Exec("PRAGMA synchronous = NORMAL");
    Exec("PRAGMA foreign_keys = ON");
  } catch (const StorageError&) {
    // The destructor does not run when the constructor throws, and SQLite can hand out a handle
    // even for a failed open, so it is closed here.
    sqlite3_close(db_);
    throw;
  }
}

SqliteDb::~SqliteDb() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

// Switching to the write-ahead log takes the file for itself, and SQLite answers "locked" at
// once, without the busy handler, while another process opening the same file does the same:
// several server processes starting together on one file wait their turn here.
void SqliteDb::EnterWal() {
  constexpr const char* kSql = "PRAGMA journal_mode = WAL";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int code;
  while ((code = sqlite3_exec(db_, kSql, nullptr, nullptr, nullptr)) == SQLITE_BUSY &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (code != SQLITE_OK) Fail(kSql);
}

void SqliteDb::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

SqliteStatement SqliteDb::Prepare(const char* sql) {
  // The key is the pointer, not the characters, so sql must be a constant that outlives the
  // connection; a reused buffer would find the statement of its earlier text.
  auto [slot, added] = statements_.try_emplace(sql, nullptr);
  if (added && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot->second,
                                  nullptr) != SQLITE_OK) {
    // Without this the null entry would stay, and the next call would hand it out as a compiled
    // statement.
    statements_.erase(slot);
    Fail(sql);
  }
  return SqliteStatement(slot->second);
}

void SqliteDb::RollBack() noexcept { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

std::int64_t SqliteDb::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteDb::Changes() const { return sqlite3_changes(db_); }

void SqliteDb::Fail(std::string_view what) const { Throw(db_, file_ + ": " + std::string(what)); }

SqliteTransaction::SqliteTransaction(SqliteDb& db, const char* begin) : db_(db) { db_.Exec(begin); }

SqliteTransaction::~SqliteTransaction() {
  if (open_) db_.RollBack();
}

void SqliteTransaction::Commit() {
  // If COMMIT throws, open_ stays true and the destructor still rolls back.
  db_.Exec("COMMIT");
  open_ = false;
}

}  // namespace server
