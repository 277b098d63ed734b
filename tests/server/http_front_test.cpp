// The HTTP front under hostile volume and odd framing, through a real server on every back
// end: bodies of any framing bounded at 64 KiB with memory bounded too, a thousand slow
// sockets beside a normal request, deadlines, the per-address cap, pipelining, duplicate
// lengths.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "backend_fixture.h"
#include "raw_http.h"

namespace server_test {
namespace {

std::string Request(const std::string& method, const std::string& path,
                    const std::string& headers = "", const std::string& body = "") {
  std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers;
  if (!body.empty()) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return text + "\r\n" + body;
}

class HttpFront : public BackendTest {};

// 16 clients at once each try to send a 128 MiB chunked registration: each is refused with 413
// after 64 KiB, and the server's memory does not grow with what they send.
TEST_P(HttpFront, ChunkedBodiesPastTheLimitAreRefusedWithMemoryBounded) {
  auto server = Start();
  const long before = PeakMemoryKib(server->pid());
  std::vector<int> statuses(16, 0);
  std::vector<std::thread> clients;
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    clients.emplace_back([&, i] {
      RawConnection bomb(server->port());
      bomb.Send(Request("POST", "/v1/players", "Transfer-Encoding: chunked\r\n"));
      const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
      for (int sent = 0; sent < 2048 && !bomb.Readable(); ++sent) {  // 2048 x 64 KiB = 128 MiB
        if (!bomb.Send(chunk)) break;
      }
      const auto answer = bomb.Read();
      statuses[i] = answer ? answer->status : 0;
    });
  }
  for (auto& client : clients) client.join();
  for (int status : statuses) EXPECT_EQ(status, 413);
  EXPECT_LT(PeakMemoryKib(server->pid()) - before, 64 * 1024) << "KiB more at the peak";
  auto client = server->Client();
  EXPECT_EQ(Send(*client, "GET", "/v1/config").status, 200);
}

TEST_P(HttpFront, EveryFramingOfABodyIsBoundedAndAnEmptyPostGoesAtOnce) {
  auto server = Start();
  struct Row {
    const char* what;
    std::string request;
    int status;
  };
  const std::string big(64 * 1024 + 1, ' ');
  const std::vector<Row> rows = {
      {"declared past the limit", Request("POST", "/v1/players", "Content-Length: 134217728\r\n"),
       413},
      {"a length past the limit", Request("POST", "/v1/events", "", big), 413},
      {"chunks past the limit",
       Request("POST", "/v1/players", "Transfer-Encoding: chunked\r\n") + "10001\r\n" + big +
           "\r\n0\r\n\r\n",
       413},
      {"no length and no body", Request("POST", "/v1/players"), 201},
      {"an empty chunked body",
       Request("POST", "/v1/players", "Transfer-Encoding: chunked\r\n") + "0\r\n\r\n", 201},
      {"two different lengths",
       Request("POST", "/v1/players", "Content-Length: 2\r\nContent-Length: 3\r\n") + "{}", 400},
      {"the same length twice",
       Request("POST", "/v1/players", "Content-Length: 2\r\nContent-Length: 2\r\n") + "{}", 201},
      {"a length beside chunks",
       Request("POST", "/v1/players", "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n") +
           "2\r\n{}\r\n0\r\n\r\n",
       400},
      {"a coding the server does not know",
       Request("POST", "/v1/players", "Transfer-Encoding: gzip\r\n"), 400},
      {"a header past 16 KiB",
       Request("GET", "/v1/config", "X-Filler: " + std::string(17 * 1024, 'a') + "\r\n"), 431},
      {"not HTTP", "HELLO\r\n\r\n", 400},
      {"a NUL in the path", Request("GET", "/v1/config%00.txt"), 400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.Send(row.request));
    const auto answer = connection.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, row.status);
    EXPECT_NE(answer->body.find(row.status < 300 ? "\"player\"" : "\"error\""), std::string::npos)
        << answer->body;
  }
}

TEST_P(HttpFront, PipelinedRequestsAreAllAnsweredInOrder) {
  auto server = Start();
  RawConnection connection(server->port());
  const std::string score = R"({"score": 5})";
  // All in one write: a read, a registration with a body, an unknown path, a read again.
  ASSERT_TRUE(connection.Send(Request("GET", "/healthz") +
                              Request("POST", "/v1/players", "", "{}") +
                              Request("GET", "/v1/nothing") + Request("GET", "/v1/config")));
  for (int status : {200, 201, 404, 200}) {
    const auto answer = connection.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, status) << answer->body;
  }
  // And the connection is still good for the next one.
  ASSERT_TRUE(connection.Send(Request("GET", "/healthz")));
  const auto last = connection.Read();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->status, 200);
}

TEST_P(HttpFront, AClientThatAsksToContinueIsToldTo) {
  auto server = Start();
  RawConnection connection(server->port());
  ASSERT_TRUE(connection.Send(
      Request("POST", "/v1/players", "Content-Length: 2\r\nExpect: 100-continue\r\n")));
  const auto go = connection.Read();
  ASSERT_TRUE(go);
  EXPECT_EQ(go->status, 100);
  ASSERT_TRUE(connection.Send("{}"));
  const auto answer = connection.Read();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 201);
}

// A thousand connections trickling headers or bodies, from ten addresses, are all held open,
// and a normal client beside them is answered.
TEST_P(HttpFront, AThousandSlowConnectionsLeaveANormalRequestAnswered) {
  RaiseDescriptorLimit();
  auto server = Start();
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 1000; ++i) {
    auto connection =
        std::make_unique<RawConnection>(server->port(), "127.0.0." + std::to_string(2 + i % 10));
    ASSERT_TRUE(connection->connected()) << i;
    // Half send a header a line at a time, half a body a byte at a time.
    const bool body = i % 2 == 1;
    ASSERT_TRUE(connection->Send(body ? Request("POST", "/v1/players", "Content-Length: 100\r\n")
                                      : "GET /v1/config HTTP/1.1\r\n"));
    slow.push_back(std::move(connection));
  }
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < slow.size(); ++i) {
      ASSERT_TRUE(slow[i]->Send(i % 2 == 1 ? " " : "X-Slow: 1\r\n")) << i;
    }
    auto client = server->Client();
    EXPECT_EQ(Send(*client, "GET", "/v1/leaderboards/total").status, 200);
  }
  auto client = server->Client();
  auto page = client->Get("/metrics");
  ASSERT_TRUE(page);
  const auto at = page->body.find("\nfrostingline_open_connections ");
  ASSERT_NE(at, std::string::npos) << page->body;
  EXPECT_GE(std::stoi(page->body.substr(at + 31)), 1000) << "the slow ones are still held";
}

TEST_P(HttpFront, SlowHeadersAndBodiesAreCutOffAtTheirDeadlines) {
  auto server = Start({"--header-timeout", "300", "--body-timeout", "300"});
  RawConnection idle(server->port()), header(server->port()), body(server->port());
  ASSERT_TRUE(header.Send("GET /v1/config HTTP/1.1\r\n"));
  ASSERT_TRUE(body.Send(Request("POST", "/v1/players", "Content-Length: 10\r\n") + "{"));
  for (RawConnection* connection : {&idle, &header, &body}) {
    EXPECT_TRUE(connection->WaitForClose());
  }
}

TEST_P(HttpFront, OneAddressHoldsOnlyItsShareOfConnections) {
  auto server = Start({"--connections-per-address", "4"});
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawConnection>(server->port(), "127.0.0.7"));
    ASSERT_TRUE(held.back()->Send(Request("GET", "/healthz")));
    ASSERT_TRUE(held.back()->Read());  // kept alive, so still counted
  }
  RawConnection extra(server->port(), "127.0.0.7");
  const auto refused = extra.Read();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  RawConnection other(server->port(), "127.0.0.8");
  ASSERT_TRUE(other.Send(Request("GET", "/healthz")));
  const auto answered = other.Read();
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->status, 200);
}

TEST_P(HttpFront, TheApiIgnoresRange) {
  auto server = Start();
  RawConnection connection(server->port());
  ASSERT_TRUE(connection.Send(Request("GET", "/v1/config", "Range: bytes=0-0,0-0,0-0\r\n")));
  const auto answer = connection.Read();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->headers.count("content-range"), 0u);
}

TEST_P(HttpFront, OperatorsSeeHealthReadinessAndMetrics) {
  auto server = Start({"--log-format", "json"});
  auto client = server->Client();
  EXPECT_EQ(Send(*client, "GET", "/healthz").body, (nlohmann::json{{"status", "alive"}}));
  EXPECT_EQ(Send(*client, "GET", "/readyz").status, 200);
  const SignedIn player = Register(*client);
  Send(*client, "PUT", "/v1/leaderboards/total/score", R"({"score": 5})", player.token);
  Send(*client, "GET", "/v1/leaderboards/nowhere");
  auto page = client->Get("/metrics");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/plain; version=0.0.4");
  for (const char* line : {
           "frostingline_requests_total{route=\"/v1/players\",method=\"POST\",status=\"201\"} 1",
           "frostingline_requests_total{route=\"/v1/leaderboards/*/score\",method=\"PUT\","
           "status=\"200\"} 1",
           "frostingline_requests_total{route=\"/v1/leaderboards/*\",method=\"GET\","
           "status=\"404\"} 1",
           "frostingline_request_seconds_bucket{route=\"/v1/players\",method=\"POST\","
           "status=\"201\",le=\"+Inf\"} 1",
           "\nfrostingline_rank_index_rows 3\n",  // the report's all-time, week and day rows
       }) {
    EXPECT_NE(page->body.find(line), std::string::npos) << line << "\n" << page->body;
  }
  EXPECT_EQ(server->Stop(), 0);
  std::ifstream in(server->stderrFile());
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    const auto entry = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(entry.is_object()) << line;
    EXPECT_TRUE(entry["status"].is_number() && entry["path"].is_string()) << line;
    EXPECT_EQ(line.find(player.token), std::string::npos);
  }
  EXPECT_GE(lines, 6);
}

INSTANTIATE_TEST_SUITE_P(Backends, HttpFront, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace server_test
