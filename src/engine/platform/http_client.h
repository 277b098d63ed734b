// Non-blocking HTTP for the game thread. Send() returns at once; completions run only from
// Poll(), which the frame loop calls once per frame, so every callback arrives on the game thread
// and may itself send. Every request has a timeout: a request without an answer in time, like one
// refused or cut off, or one whose answer is too long, completes with status 0 and the reason in
// `error`.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  int timeoutMs = 5000;  // the whole exchange, connecting included
  // A longer answer is cut off and completes as no answer ("reply larger than N bytes"): what the
  // game asks for is a few kilobytes, and a huge body would cost memory and the frame parsing it.
  std::size_t maxReplyBytes = 1 << 20;
};

struct HttpResponse {
  int status = 0;  // 0: no answer
  std::string body;
  HttpHeaders headers;  // names in lower case
  std::string error;

  // The first header of that name (any case); empty when absent.
  std::string Header(std::string_view name) const;
};

class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  virtual ~HttpClient() = default;  // requests still open are dropped without their completions

  virtual void Send(HttpRequest request, Completion done) = 0;
  virtual void Poll() = 0;  // runs the completions of the requests finished since the last poll
  virtual std::size_t pending() const = 0;
};

// What a client keeps of a request until its completion has run.
struct HttpExchange {
  HttpRequest request;
  HttpClient::Completion done;
  HttpResponse response;
};

// libcurl on the desktop, the browser's fetch in the web build.
std::unique_ptr<HttpClient> CreateHttpClient();

// The `error` of an answer longer than `maxReplyBytes`.
std::string ReplyTooLarge(std::size_t maxReplyBytes);

// Splits raw "Name: value" header lines; the status line and blank lines are skipped.
void AddHeaderLines(std::string_view lines, HttpHeaders& out);

}  // namespace engine
