// A database of its own for one test on the PostgreSQL that FROSTING_TEST_POSTGRES names
// (scripts/with-postgres.sh starts one): a fresh schema, dropped again when the test ends, so
// tests running at once on one database never see each other's rows.
#pragma once

#include <memory>
#include <string>

class TestPostgres {
 public:
  // Null when FROSTING_TEST_POSTGRES is not set.
  static std::unique_ptr<TestPostgres> Open();
  TestPostgres(std::string baseUrl, std::string schema);
  ~TestPostgres();
  TestPostgres(const TestPostgres&) = delete;
  TestPostgres& operator=(const TestPostgres&) = delete;

  // The connection URL whose search path is this test's schema.
  const std::string& url() const { return url_; }

 private:
  std::string baseUrl_;
  std::string schema_;
  std::string url_;
};
