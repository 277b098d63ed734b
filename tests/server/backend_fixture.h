// Runs a test on every storage back end there is: SQLite always, PostgreSQL when
// FROSTING_TEST_POSTGRES holds a connection URL (scripts/with-postgres.sh sets it). Each test
// gets a fresh store: its own folder, or its own schema in that database.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server_process.h"

namespace server_test {

// An answer of the server: status, body parsed as JSON (null when it is not) and headers.
struct Answer {
  int status = 0;
  nlohmann::json body;
  httplib::Headers headers;
  std::string header(const std::string& name) const;
};

// Sends a request; `token` goes in an Authorization header when it is not empty.
Answer Send(httplib::Client& client, const std::string& method, const std::string& path,
            const std::string& body = "", const std::string& token = "");

// The answer to GET `path` once `settled` holds of its body, or the last one after ten seconds:
// what another process changed (a report through it, an operator's command) reaches a
// server's rank index a moment later.
template <typename Predicate>
Answer Settled(httplib::Client& client, const std::string& path, Predicate settled,
               const std::string& token = "") {
  Answer answer;
  for (int tries = 0; tries < 200; ++tries) {
    answer = Send(client, "GET", path, "", token);
    if (settled(answer.body)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return answer;
}

struct SignedIn {
  std::int64_t player = 0;
  std::string token, name;
};
SignedIn Register(httplib::Client& client);

class BackendTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Where the server keeps its data: --data DIR or --database URL.
  std::vector<std::string> StorageArgs() const;
  // A server on this test's store, with no rate limit unless `extra` sets one.
  std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {}) const;

 private:
  std::unique_ptr<TempDir> dir_;
  std::string databaseUrl_, schema_;
};

// "sqlite" and "postgres", and the case names they give, for INSTANTIATE_TEST_SUITE_P.
std::vector<std::string> Backends();
std::string BackendName(const ::testing::TestParamInfo<std::string>& row);

}  // namespace server_test
