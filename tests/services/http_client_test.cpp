// The desktop's HTTP client against a stand-in server on loopback: what it sends, what it hands
// back, and that completions run only from Poll().
#include "engine/platform/http_client.h"

#include <gtest/gtest.h>

#include "services/online.h"

namespace {

using online::StandIn;

// Polls, a millisecond apart, until nothing is open.
void PollUntilDone(engine::HttpClient& client) {
  // The count bounds the wait: 20000 rounds of at least a millisecond, so a request that never
  // ends costs some twenty seconds and then fails the caller's checks instead of hanging the test.
  for (int i = 0; i < 20000 && client.pending() > 0; ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(HttpClient, SendsMethodHeadersAndBodyAndHandsBackTheAnswer) {
  std::string seen;
  StandIn standIn([&seen](httplib::Server& s) {
    s.Put("/echo", [&seen](const httplib::Request& q, httplib::Response& r) {
      seen = q.method + " " + q.get_header_value("X-Test") + " " + q.body;
      r.status = 202;
      r.set_header("ETag", "\"v7\"");
      r.set_content("done", "text/plain");
    });
  });
  auto client = engine::CreateHttpClient();
  engine::HttpResponse got;
  client->Send({"PUT", standIn.url() + "/echo", {{"X-Test", "yes"}}, "body text", 2000},
               [&got](const engine::HttpResponse& r) { got = r; });
  PollUntilDone(*client);
  EXPECT_EQ(seen, "PUT yes body text");
  EXPECT_EQ(got.status, 202);
  EXPECT_EQ(got.body, "done");
  // The header was set as "ETag"; finding it as "etag" and as "ETAG" shows that the lookup ignores
  // case. An absent header reads as an empty string.
  EXPECT_EQ(got.Header("etag"), "\"v7\"");
  EXPECT_EQ(got.Header("ETAG"), "\"v7\"");
  EXPECT_EQ(got.Header("X-Absent"), "");
}

TEST(HttpClient, CompletionsRunOnlyFromPollAndMaySendAgain) {
  StandIn standIn([](httplib::Server& s) {
    s.Get("/n", [](const httplib::Request&, httplib::Response& r) { r.set_content("1", "x"); });
  });
  auto client = engine::CreateHttpClient();
  std::vector<int> statuses;
  // Stays true until the first Send has returned, so a completion run from inside Send would fail
  // the check in the callback.
  bool inSend = true;
  client->Send({"GET", standIn.url() + "/n", {}, "", 2000}, [&](const engine::HttpResponse& first) {
    EXPECT_FALSE(inSend);
    statuses.push_back(first.status);
    // The second request must count as pending before Poll returns to the loop, or PollUntilDone
    // would stop with one status instead of two.
    client->Send({"GET", standIn.url() + "/n", {}, "", 2000},
                 [&](const engine::HttpResponse& r) { statuses.push_back(r.status); });
  });
  inSend = false;
  EXPECT_TRUE(statuses.empty());
  PollUntilDone(*client);
  EXPECT_EQ(statuses, (std::vector<int>{200, 200}));
}

// No answer, for whatever reason, is status 0 with the reason.
TEST(HttpClient, NoAnswerIsStatusZeroWithTheReason) {
  // Three ways to get no answer: a server that accepts and stays silent past 100 ms, a refused
  // connection, and a scheme that is not HTTP.
  online::Silent silent;
  auto client = engine::CreateHttpClient();
  std::vector<engine::HttpResponse> got;
  auto keep = [&got](const engine::HttpResponse& r) { got.push_back(r); };
  client->Send({"GET", silent.url() + "/", {}, "", 100}, keep);
  client->Send({"GET", "http://127.0.0.1:1/", {}, "", 2000}, keep);  // nobody listens on port 1
  client->Send({"GET", "gopher://127.0.0.1/", {}, "", 2000}, keep);
  PollUntilDone(*client);
  // Checked first and fatally, because the loop below would pass over an empty list without
  // testing anything.
  ASSERT_EQ(got.size(), 3u);
  for (const auto& r : got) {
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
  }
}

// An answer longer than the request allows is cut off as no answer, whether its length comes up
// front or it streams in chunks without end; one just at the limit is whole.
TEST(HttpClient, AnAnswerLongerThanItsLimitIsNoAnswer) {
  StandIn standIn([](httplib::Server& s) {
    s.Get(R"(/sized/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
      r.set_content(std::string(std::stoul(q.matches[1]), 'x'), "text/plain");
    });
    s.Get(R"(/chunked/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
      const std::size_t size = std::stoul(q.matches[1]);
      r.set_chunked_content_provider(
          "text/plain", [size](std::size_t offset, httplib::DataSink& sink) {
            const std::string chunk(std::min<std::size_t>(16384, size - offset), 'x');
            if (!sink.write(chunk.data(), chunk.size())) return false;
            if (offset + chunk.size() >= size) sink.done();
            return true;
          });
    });
  });
  constexpr std::size_t kDefault = engine::HttpRequest{}.maxReplyBytes;
  struct Case {
    std::string path;
    std::size_t limit;
    bool whole;
  };
  const Case cases[] = {
      {"/sized/1000", 1000, true},
      {"/sized/1001", 1000, false},
      {"/chunked/70000", 70000, true},
      {"/chunked/70001", 70000, false},
      {"/chunked/" + std::to_string(kDefault + 1), kDefault, false},
      {"/chunked/1000000000", kDefault, false},  // a gigabyte that would never end in time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto client = engine::CreateHttpClient();
    engine::HttpRequest request{"GET", standIn.url() + c.path, {}, "", 5000};
    request.maxReplyBytes = c.limit;
    engine::HttpResponse got;
    client->Send(request, [&got](const engine::HttpResponse& r) { got = r; });
    PollUntilDone(*client);
    EXPECT_EQ(got.status, c.whole ? 200 : 0);
    EXPECT_EQ(got.body.size(), c.whole ? c.limit : 0);
    EXPECT_EQ(got.error, c.whole ? "" : "reply larger than " + std::to_string(c.limit) + " bytes");
  }
}

struct HeaderLines {
  std::string name;
  std::string text;
  engine::HttpHeaders parsed;
};

class HeaderLinesTest : public testing::TestWithParam<HeaderLines> {};

TEST_P(HeaderLinesTest, SplitIntoLowerCaseNamesAndTrimmedValues) {
  engine::HttpHeaders parsed;
  engine::AddHeaderLines(GetParam().text, parsed);
  EXPECT_EQ(parsed, GetParam().parsed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HeaderLinesTest,
    testing::Values(
        HeaderLines{
            "StatusLineSkipped", "HTTP/1.1 200 OK\r\nETag: \"a\"\r\n\r\n", {{"etag", "\"a\""}}},
        HeaderLines{"SpacesTrimmed", "Retry-After:   30  \r\n", {{"retry-after", "30"}}},
        HeaderLines{"ColonInValue", "Location: http://x:1/\n", {{"location", "http://x:1/"}}},
        HeaderLines{"NoColonOrNoName", "garbage\r\n: value\r\n", {}},
        HeaderLines{"EmptyValue", "X-Empty:\r\n", {{"x-empty", ""}}}),
    [](const auto& row) { return row.param.name; });

}  // namespace
