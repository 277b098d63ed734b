// A thin owner of one PostgreSQL connection (libpq). Every statement with values goes through
// parameters, prepared once per connection on first use and then only executed.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

// The values of $1, $2, ... in order: numbers and text as text, bytes as binary (bytea).
class PgParams {
 public:
  PgParams& Add(std::int64_t value);
  PgParams& Add(std::string_view text);
  PgParams& Add(std::span<const std::uint8_t> bytes);

 private:
  friend class PgConnection;
  std::vector<std::string> values_;
  std::vector<int> lengths_;
  std::vector<int> formats_;
};

// The rows a statement returned, read as text. Reading past them throws StorageError.
class PgResult {
 public:
  explicit PgResult(PGresult* result) : result_(result, PQclear) {}
  int Rows() const;
  std::int64_t Int(int row, int column) const;
  bool IsNull(int row, int column) const;
  std::string Text(int row, int column) const;
  std::vector<std::uint8_t> Bytes(int row, int column) const;  // a bytea column

 private:
  friend class PgConnection;
  std::string_view Value(int row, int column) const;

  std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
};

class PgConnection {
 public:
  // Connects to a postgresql:// URL; throws StorageError with the server's reason (never the
  // URL, which may hold a password).
  explicit PgConnection(const std::string& url);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs the statement of this SQL text (a string constant: its address names it) with these
  // parameters; throws StorageError when it fails.
  PgResult Run(const char* sql, const PgParams& params = {});
  // Runs SQL without parameters, possibly several statements: schema steps, BEGIN, COMMIT.
  void Script(const char* sql);
  // Whether the connection is lost (the server went away); a lost one is not used again.
  bool Lost() const;

 private:
  [[noreturn]] void Fail(std::string_view what, const PGresult* result) const;
  void Check(std::string_view what, const PGresult* result) const;

  PGconn* conn_ = nullptr;
  std::unordered_map<const char*, std::string> prepared_;  // SQL text → statement name
};

// A transaction on one connection: committed by Commit, rolled back if left without it.
class PgTransaction {
 public:
  PgTransaction(PgConnection& connection, const char* begin);
  ~PgTransaction();
  PgTransaction(const PgTransaction&) = delete;
  PgTransaction& operator=(const PgTransaction&) = delete;
  void Commit();

 private:
  PgConnection& connection_;
  bool open_ = true;
};

}  // namespace server
