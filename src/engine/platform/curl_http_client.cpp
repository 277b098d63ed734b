// The desktop's HTTP client: libcurl's multi interface, driven by Poll() and never waiting.
#include <curl/curl.h>

#include <map>
#include <stdexcept>

#include "engine/platform/http_client.h"

namespace engine {

namespace {

struct Transfer : HttpExchange {
  std::string headerText;
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {};
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* transfer) {
  static_cast<Transfer*>(transfer)->response.body.append(data, size * count);
  return size * count;
}

std::size_t AppendHeader(char* data, std::size_t size, std::size_t count, void* transfer) {
  auto& t = *static_cast<Transfer*>(transfer);
  std::string_view line(data, size * count);
  // A new status line starts the headers of the next response (after a 100 Continue).
  if (line.starts_with("HTTP/")) t.headerText.clear();
  t.headerText.append(line);
  return size * count;
}

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient() {
    // Thread-safe since libcurl 7.84 and idempotent; the game starts it once anyway.
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    multi_ = initialized ? curl_multi_init() : nullptr;
    if (!multi_) throw std::runtime_error("libcurl could not be started");
  }

  ~CurlHttpClient() override {
    for (auto& [easy, transfer] : transfers_) Release(easy, *transfer);
    curl_multi_cleanup(multi_);
  }

  void Send(HttpRequest request, Completion done) override {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    CURL* easy = curl_easy_init();
    if (!easy) {
      transfer->response.error = "no transfer handle";
      failed_.push_back(std::move(transfer));
      return;
    }
    Configure(easy, *transfer);
    curl_multi_add_handle(multi_, easy);
    transfers_.emplace(easy, std::move(transfer));
  }

  void Poll() override {
    if (transfers_.empty() && failed_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    std::vector<std::unique_ptr<Transfer>> finished = std::move(failed_);
    failed_.clear();
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = transfers_.find(message->easy_handle);
      Finish(message->easy_handle, *it->second, message->data.result);
      finished.push_back(std::move(it->second));
      transfers_.erase(it);
    }
    // After the bookkeeping: a completion may send again.
    for (auto& transfer : finished) transfer->done(transfer->response);
  }

  std::size_t pending() const override { return transfers_.size() + failed_.size(); }

 private:
  void Configure(CURL* easy, Transfer& t) {
    const HttpRequest& r = t.request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (r.method != "GET") {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.c_str());
    }
    for (const auto& [name, value] : r.headers)
      t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    // The body is small: waiting for a 100 Continue would only cost a round trip.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, AppendHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  }

  void Finish(CURL* easy, Transfer& t, CURLcode result) {
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      t.response.status = static_cast<int>(status);
      AddHeaderLines(t.headerText, t.response.headers);
    } else {
      t.response.error = *t.error ? t.error : curl_easy_strerror(result);
      t.response.body.clear();
    }
    Release(easy, t);
  }

  void Release(CURL* easy, Transfer& t) {
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }

  CURLM* multi_;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
  std::vector<std::unique_ptr<Transfer>> failed_;  // never started; completed at the next poll
};

}  // namespace

std::unique_ptr<HttpClient> CreateHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace engine
