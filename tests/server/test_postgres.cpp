/*
 * Gives a test its own PostgreSQL schema, created on construction and dropped on destruction. Open
 * picks a name from process id and counter, and the test connects through a URL that selects that
 * schema. Creating and dropping use the base URL instead.
 */
#include "server/test_postgres.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <utility>

#include "server/pg_connection.h"
#include "server/storage.h"

namespace {

std::string UniqueSchema() {
  static std::atomic<int> count{0};
  return "test_" + std::to_string(getpid()) + "_" + std::to_string(++count);
}

std::string WithSearchPath(const std::string& url, const std::string& schema) {
  // A URL that already has a query is extended with '&'. The %3D is an encoded '=' inside the
  // option's value.
  const char separator = url.find('?') == std::string::npos ? '?' : '&';
  return url + separator + "options=-csearch_path%3D" + schema;
}

}  // namespace

std::unique_ptr<TestPostgres> TestPostgres::Open() {
  const char* url = std::getenv("FROSTING_TEST_POSTGRES");
  if (!url || !*url) return nullptr;
  return std::make_unique<TestPostgres>(url, UniqueSchema());
}

// url_ is built from the other two members, so it has to be initialised after them.
TestPostgres::TestPostgres(std::string baseUrl, std::string schema)
    : baseUrl_(std::move(baseUrl)),
      schema_(std::move(schema)),
      url_(WithSearchPath(baseUrl_, schema_)) {
  server::PgConnection connection(baseUrl_);
  connection.Script(("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE").c_str());
  connection.Script(("CREATE SCHEMA " + schema_).c_str());
}

TestPostgres::~TestPostgres() {
  try {
    server::PgConnection connection(baseUrl_);
    connection.Script(("DROP SCHEMA " + schema_ + " CASCADE").c_str());
  } catch (const server::StorageError&) {
    // The throwaway cluster goes with its folder anyway.
  }
}
