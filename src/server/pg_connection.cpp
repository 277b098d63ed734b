#include "server/pg_connection.h"

#include <charconv>

#include "server/storage.h"

namespace server {
namespace {

// A connection that cannot be made within this many seconds fails instead of hanging a worker.
constexpr const char* kConnectTimeoutSeconds = "10";

}  // namespace

PgParams& PgParams::Add(std::int64_t value) { return Add(std::string_view(std::to_string(value))); }

PgParams& PgParams::Add(std::string_view text) {
  values_.emplace_back(text);
  // libpq ignores the length of a text value and reads to its terminating NUL; the entry keeps the
  // three vectors in step.
  lengths_.push_back(static_cast<int>(text.size()));
  formats_.push_back(0);
  return *this;
}

PgParams& PgParams::Add(std::span<const std::uint8_t> bytes) {
  values_.emplace_back(bytes.begin(), bytes.end());
  lengths_.push_back(static_cast<int>(bytes.size()));
  // Format 1 marks the value as binary, so its length counts and zero bytes pass through.
  formats_.push_back(1);
  return *this;
}

int PgResult::Rows() const { return PQntuples(result_.get()); }

std::string_view PgResult::Value(int row, int column) const {
  if (row >= Rows() || column >= PQnfields(result_.get())) {
    throw StorageError("PostgreSQL returned fewer rows or columns than expected");
  }
  // The view points into the result and ends with it. An SQL NULL reads as empty text, which Int
  // then refuses.
  return {PQgetvalue(result_.get(), row, column),
          static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
}

bool PgResult::IsNull(int row, int column) const {
  return PQgetisnull(result_.get(), row, column) != 0;
}

std::int64_t PgResult::Int(int row, int column) const {
  const std::string_view text = Value(row, column);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" stops at the "a" and is refused.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw StorageError("PostgreSQL returned a malformed number");
  }
  return value;
}

std::string PgResult::Text(int row, int column) const { return std::string(Value(row, column)); }

std::vector<std::uint8_t> PgResult::Bytes(int row, int column) const {
  std::size_t size = 0;
  const auto* text = reinterpret_cast<const unsigned char*>(Value(row, column).data());
  // Run asks for results in text format, so a bytea arrives escaped. libpq allocates the decoded
  // copy, hence PQfreemem.
  std::unique_ptr<unsigned char, void (*)(void*)> bytes(PQunescapeBytea(text, &size), PQfreemem);
  if (!bytes) throw StorageError("PostgreSQL returned a malformed bytea");
  return {bytes.get(), bytes.get() + size};
}

PgConnection::PgConnection(const std::string& url) {
  // The URL is expanded first; the keywords after it override what it says.
  const char* keywords[] = {"dbname", "connect_timeout", "application_name", nullptr};
  const char* values[] = {url.c_str(), kConnectTimeoutSeconds, "frostingline-server", nullptr};
  conn_ = PQconnectdbParams(keywords, values, 1);
  try {
    if (PQstatus(conn_) != CONNECTION_OK) Fail("cannot connect to PostgreSQL", nullptr);
  } catch (const StorageError&) {
    // A constructor that throws never reaches the destructor, and libpq wants PQfinish even after
    // a failed connect.
    PQfinish(conn_);
    throw;
  }
  // Notices ("already exists, skipping") are for people at a console, not the server's log.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() { PQfinish(conn_); }

PgResult PgConnection::Run(const char* sql, const PgParams& params) {
  auto [found, added] = prepared_.try_emplace(sql);
  if (added) {
    // The new entry is already counted, so the first statement is named "1" and the second "2".
    // Only an entry just added is ever erased, so names stay unique.
    found->second = std::to_string(prepared_.size());
    PgResult prepared(PQprepare(conn_, found->second.c_str(), sql, 0, nullptr));
    if (PQresultStatus(prepared.result_.get()) != PGRES_COMMAND_OK) {
      prepared_.erase(found);
      Fail("PostgreSQL cannot prepare a statement", prepared.result_.get());
    }
  }
  std::vector<const char*> values;
  // These pointers lead into params, which must stay unchanged until the statement has run.
  for (const std::string& value : params.values_) values.push_back(value.data());
  PgResult result(PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()),
                                 values.data(), params.lengths_.data(), params.formats_.data(), 0));
  Check("PostgreSQL statement failed", result.result_.get());
  return result;
}

void PgConnection::Script(const char* sql) {
  PgResult result(PQexec(conn_, sql));
  Check("PostgreSQL statement failed", result.result_.get());
}

// Reads the state libpq last noted; nothing is sent to the server.
bool PgConnection::Lost() const { return PQstatus(conn_) != CONNECTION_OK; }

void PgConnection::Check(std::string_view what, const PGresult* result) const {
  const auto status = PQresultStatus(result);
  // A null result counts as a fatal error in libpq, so it fails here too.
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(what, result);
}

void PgConnection::Fail(std::string_view what, const PGresult* result) const {
  // Without a result the reason can only come from the connection.
  const char* reason = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
  std::string message = std::string(what) + ": " + (reason && *reason ? reason : "no reason given");
  while (!message.empty() && message.back() == '\n') message.pop_back();
  throw StorageError(message);
}

PgTransaction::PgTransaction(PgConnection& connection, const char* begin)
    : connection_(connection) {
  connection_.Script(begin);
}

PgTransaction::~PgTransaction() {
  if (!open_) return;
  try {
    connection_.Script("ROLLBACK");
  } catch (const StorageError&) {
    // A lost connection has ended the transaction itself; the pool drops the connection.
  }
}

void PgTransaction::Commit() {
  connection_.Script("COMMIT");
  // Cleared only once COMMIT has succeeded; if it throws, the destructor still sends ROLLBACK.
  open_ = false;
}

}  // namespace server
