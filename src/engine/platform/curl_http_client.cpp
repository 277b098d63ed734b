// The desktop's HTTP client: libcurl's multi interface, driven by Poll() and never waiting.
// libcurl is loaded with the first request, so a game that sends none never maps it.
#include <map>

#include "engine/platform/curl_library.h"
#include "engine/platform/http_client.h"

namespace engine {

namespace {

struct Transfer : HttpExchange {
  std::string headerText;
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;
};

// Taking less than was given makes libcurl end the transfer: a body beyond the request's limit is
// never held whole.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* transfer) {
  auto& t = *static_cast<Transfer*>(transfer);
  const std::size_t bytes = size * count;
  if (bytes > t.request.maxReplyBytes - t.response.body.size()) {
    t.tooLarge = true;
    return 0;
  }
  t.response.body.append(data, bytes);
  return bytes;
}

std::size_t AppendHeader(char* data, std::size_t size, std::size_t count, void* transfer) {
  auto& t = *static_cast<Transfer*>(transfer);
  // libcurl passes one header line per call, without a terminating null, so the length has to come
  // from the arguments.
  std::string_view line(data, size * count);
  // A new status line starts the headers of the next response (after a 100 Continue).
  if (line.starts_with("HTTP/")) t.headerText.clear();
  t.headerText.append(line);
  return size * count;
}

class CurlHttpClient : public HttpClient {
 public:
  // Easy handles leave the multi handle before it is cleaned up, as libcurl requires. Completions
  // of unfinished transfers are not called.
  ~CurlHttpClient() override {
    for (auto& [easy, transfer] : transfers_) Release(easy, *transfer);
    if (multi_) curl_->multiCleanup(multi_);
  }

  void Send(HttpRequest request, Completion done) override {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    CURL* easy = Start() ? curl_->easyInit() : nullptr;
    // A request that cannot start is only queued, so its completion comes from Poll like the
    // others and does not run inside Send. A set multi_ tells that libcurl did start and only the
    // easy handle is lacking.
    if (!easy) {
      transfer->response.error = multi_ ? "no transfer handle" : "libcurl could not be started";
      failed_.push_back(std::move(transfer));
      return;
    }
    Configure(easy, *transfer);
    curl_->multiAddHandle(multi_, easy);
    // Keyed by the easy handle, which is how libcurl's messages name a finished transfer.
    transfers_.emplace(easy, std::move(transfer));
  }

  void Poll() override {
    if (transfers_.empty() && failed_.empty()) return;
    // Requests that failed to start are completed together with the finished ones. A moved-from
    // vector has no promised content, hence the clear.
    std::vector<std::unique_ptr<Transfer>> finished = std::move(failed_);
    failed_.clear();
    if (multi_) Perform(finished);
    // After the bookkeeping: a completion may send again.
    for (auto& transfer : finished) transfer->done(transfer->response);
  }

  std::size_t pending() const override { return transfers_.size() + failed_.size(); }

 private:
  // Loads libcurl the first time; false while it cannot be had.
  bool Start() {
    // A failed load is remembered by Curl(), so asking again is cheap; a failed multiInit is tried
    // again at the next request.
    if (!multi_ && (curl_ = Curl())) multi_ = curl_->multiInit();
    return multi_ != nullptr;
  }

  void Perform(std::vector<std::unique_ptr<Transfer>>& finished) {
    int running = 0;
    // Does the work that is ready and returns without waiting, so transfers advance only as often
    // as Poll is called.
    curl_->multiPerform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_->multiInfoRead(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The lookup comes before Finish, which frees the easy handle; the message must not be read
      // after that.
      auto it = transfers_.find(message->easy_handle);
      Finish(message->easy_handle, *it->second, message->data.result);
      finished.push_back(std::move(it->second));
      transfers_.erase(it);
    }
  }

  void Configure(CURL* easy, Transfer& t) {
    const HttpRequest& r = t.request;
    auto* set = curl_->easySetopt;
    set(easy, CURLOPT_URL, r.url.c_str());
    set(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    // The size is given explicitly because libcurl would otherwise measure the body up to its
    // first zero byte. The body is not copied, so it must stay unchanged in the transfer.
    if (r.method != "GET") {
      set(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
      set(easy, CURLOPT_POSTFIELDS, r.body.c_str());
    }
    // slistAppend copies the text, so the temporary string may go; the list itself must live as
    // long as the handle uses it.
    for (const auto& [name, value] : r.headers)
      t.headers = curl_->slistAppend(t.headers, (name + ": " + value).c_str());
    // The body is small: waiting for a 100 Continue would only cost a round trip.
    t.headers = curl_->slistAppend(t.headers, "Expect:");
    set(easy, CURLOPT_HTTPHEADER, t.headers);
    set(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs));
    set(easy, CURLOPT_NOSIGNAL, 1L);
    set(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    set(easy, CURLOPT_WRITEDATA, &t);
    set(easy, CURLOPT_HEADERFUNCTION, AppendHeader);
    set(easy, CURLOPT_HEADERDATA, &t);
    set(easy, CURLOPT_ERRORBUFFER, t.error);
    set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  }

  void Finish(CURL* easy, Transfer& t, CURLcode result) {
    if (result == CURLE_OK) {
      long status = 0;
      curl_->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      t.response.status = static_cast<int>(status);
      AddHeaderLines(t.headerText, t.response.headers);
    } else {
      t.response.error = t.tooLarge ? ReplyTooLarge(t.request.maxReplyBytes)
                         : *t.error ? t.error
                                    : curl_->easyStrerror(result);
      t.response.body.clear();
    }
    Release(easy, t);
  }

  // The header list is freed last, since the handle points to it until its cleanup.
  void Release(CURL* easy, Transfer& t) {
    curl_->multiRemoveHandle(multi_, easy);
    curl_->easyCleanup(easy);
    curl_->slistFreeAll(t.headers);
    t.headers = nullptr;
  }

  const CurlLibrary* curl_ = nullptr;
  CURLM* multi_ = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
  std::vector<std::unique_ptr<Transfer>> failed_;  // never started; completed at the next poll
};

}  // namespace

std::unique_ptr<HttpClient> CreateHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace engine
