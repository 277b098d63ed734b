#include "backend_fixture.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace server_test {
namespace {

std::optional<std::string> PostgresUrl() {
  const char* url = std::getenv("FROSTING_TEST_POSTGRES");
  // A variable that is set but empty counts as not set.
  if (!url || !*url) return std::nullopt;
  return url;
}

// Runs one statement on the test database; "" or why it failed.
std::string RunSql(const std::string& url, const std::string& sql) {
  PGconn* connection = PQconnectdb(url.c_str());
  std::string error;
  // libpq hands back a connection object even when connecting fails, so PQfinish is due on both
  // paths. The message is copied first because it belongs to the connection.
  if (PQstatus(connection) != CONNECTION_OK) {
    error = PQerrorMessage(connection);
  } else {
    PGresult* result = PQexec(connection, sql.c_str());
    // A statement that returns rows has another status and would count as failed.
    if (PQresultStatus(result) != PGRES_COMMAND_OK) error = PQerrorMessage(connection);
    PQclear(result);
  }
  PQfinish(connection);
  return error;
}

// The URL with every connection's search path set to the schema, where the server's tables go.
std::string WithSchema(const std::string& url, const std::string& schema) {
  // A URL that already has a query, such as "?sslmode=disable", is continued with "&". %3D is an
  // escaped "=", since the option's value contains one.
  const char joint = url.find('?') == std::string::npos ? '?' : '&';
  return url + joint + "options=-csearch_path%3D" + schema;
}

}  // namespace

std::string Answer::header(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? "" : found->second;
}

Answer Send(httplib::Client& client, const std::string& method, const std::string& path,
            const std::string& body, const std::string& token) {
  httplib::Request request;
  request.method = method;
  request.path = path;
  request.body = body;
  if (!body.empty()) request.set_header("Content-Type", "application/json");
  if (!token.empty()) request.set_header("Authorization", "Bearer " + token);
  httplib::Response response;
  httplib::Error error = httplib::Error::Success;
  if (!client.send(request, response, error)) {
    // Reports the failure but doesn't stop the test; the caller goes on with an empty Answer.
    ADD_FAILURE() << method << " " << path << ": " << httplib::to_string(error);
    return {};
  }
  // A body that isn't JSON gives a discarded value instead of an exception, so the status can
  // still be checked.
  return {response.status, nlohmann::json::parse(response.body, nullptr, false), response.headers};
}

SignedIn Register(httplib::Client& client) {
  const Answer answer = Send(client, "POST", "/v1/players", "{}");
  EXPECT_EQ(answer.status, 201);
  if (answer.status != 201) return {};
  return {answer.body["player"].get<std::int64_t>(), answer.body["token"].get<std::string>(),
          answer.body["name"].get<std::string>()};
}

void BackendTest::SetUp() {
  dir_ = std::make_unique<TempDir>();
  if (GetParam() != "postgres") return;
  const auto url = PostgresUrl();
  if (!url) GTEST_SKIP() << "FROSTING_TEST_POSTGRES is not set: no PostgreSQL to test on";
  // The process id separates test programs running at once, and the counter separates tests within
  // one: test_4242_0, then test_4242_1.
  static std::atomic<int> made{0};
  schema_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
  const std::string error = RunSql(*url, "CREATE SCHEMA " + schema_);
  ASSERT_EQ(error, "") << "cannot make a schema on " << *url;
  databaseUrl_ = WithSchema(*url, schema_);
}

void BackendTest::TearDown() {
  // The name is empty for SQLite and for skipped tests, for which this still runs. Once it is set,
  // the URL was found in SetUp.
  if (!schema_.empty()) RunSql(*PostgresUrl(), "DROP SCHEMA " + schema_ + " CASCADE");
}

std::vector<std::string> BackendTest::StorageArgs() const {
  if (!databaseUrl_.empty()) return {"--database", databaseUrl_};
  return {"--data", dir_->path().string()};
}

std::unique_ptr<ServerProcess> BackendTest::Start(std::vector<std::string> extra) const {
  std::vector<std::string> args = StorageArgs();
  // The board tests report totals as old clients do; the runs tests start servers of their own.
  args.insert(args.end(), {"--rate-limit", "0", "--scores", "reported"});
  args.insert(args.end(), extra.begin(), extra.end());
  return std::make_unique<ServerProcess>(args);
}

std::vector<std::string> Backends() { return {"sqlite", "postgres"}; }

std::string BackendName(const ::testing::TestParamInfo<std::string>& row) { return row.param; }

}  // namespace server_test
