// The browser's HTTP client: emscripten's fetch. The browser finishes requests between frames;
// their completions wait for the next Poll() so that they run where the desktop's do.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>

#include "engine/platform/http_client.h"

namespace engine {

namespace {

struct Transfer : HttpExchange {
  std::vector<std::string> headerTexts;
  std::vector<const char*> headerPointers;  // name, value, ..., null: what fetch reads
};

class FetchHttpClient : public HttpClient {
 public:
  // A request still open closes itself when the browser finishes it, without its completion.
  ~FetchHttpClient() override {
    // Done reads this null and only closes the fetch, so a late answer never reaches the destroyed
    // client.
    for (auto& [fetch, transfer] : open_) fetch->userData = nullptr;
  }

  void Send(HttpRequest request, Completion done) override {
    // On the heap, so the url, body and header texts that fetch is given pointers to keep their
    // addresses while ownership moves to open_ or finished_.
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    Configure(attr, *transfer);
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, transfer->request.url.c_str());
    if (!fetch) {
      transfer->response.error = "the browser refused the request";
      // A refusal is queued like any other outcome, so the completion never runs inside Send().
      finished_.push_back(std::move(transfer));
      return;
    }
    open_.emplace(fetch, std::move(transfer));
  }

  void Poll() override {
    // Taken out first because a completion may call Send(), which can append to finished_; such an
    // entry waits for the next poll.
    std::vector<std::unique_ptr<Transfer>> finished = std::move(finished_);
    finished_.clear();
    for (auto& transfer : finished) transfer->done(transfer->response);
  }

  std::size_t pending() const override { return open_.size() + finished_.size(); }

 private:
  void Configure(emscripten_fetch_attr_t& attr, Transfer& t) {
    const HttpRequest& r = t.request;
    // The attributes start zeroed and the last byte is never written, so the method stays
    // terminated even when cut.
    std::strncpy(attr.requestMethod, r.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(r.timeoutMs);
    for (const auto& [name, value] : r.headers) {
      t.headerTexts.push_back(name);
      t.headerTexts.push_back(value);
    }
    // Pointers are taken only once every text is in place, since a growing vector moves its
    // strings. Two headers give four texts and five pointers, the last null.
    for (const std::string& text : t.headerTexts) t.headerPointers.push_back(text.c_str());
    t.headerPointers.push_back(nullptr);
    attr.requestHeaders = t.headerPointers.data();
    if (r.method != "GET") {
      attr.requestData = r.body.data();
      attr.requestDataSize = r.body.size();
    }
    attr.userData = this;
    attr.onsuccess = Done;
    attr.onerror = Done;
  }

  // Fetch calls both outcomes here: any status the server sent is an answer.
  static void Done(emscripten_fetch_t* fetch) {
    auto* client = static_cast<FetchHttpClient*>(fetch->userData);
    if (client) client->Finish(fetch);
    // Frees the fetch, so Finish must have copied everything out of it by now.
    emscripten_fetch_close(fetch);
  }

  void Finish(emscripten_fetch_t* fetch) {
    auto it = open_.find(fetch);
    if (it == open_.end()) return;
    HttpResponse& response = it->second->response;
    response.status = fetch->status;
    const std::size_t maxBytes = it->second->request.maxReplyBytes;
    if (fetch->status == 0) {
      response.error = *fetch->statusText ? fetch->statusText : "no answer";
    } else if (fetch->numBytes > maxBytes) {
      // The browser has it already; the game still neither keeps nor parses it.
      response.status = 0;
      response.error = ReplyTooLarge(maxBytes);
    } else {
      response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
      std::string lines(emscripten_fetch_get_response_headers_length(fetch) + 1, '\0');
      emscripten_fetch_get_response_headers(fetch, lines.data(), lines.size());
      AddHeaderLines(lines.c_str(), response.headers);
    }
    finished_.push_back(std::move(it->second));
    open_.erase(it);
  }

  std::map<emscripten_fetch_t*, std::unique_ptr<Transfer>> open_;
  std::vector<std::unique_ptr<Transfer>> finished_;
};

}  // namespace

std::unique_ptr<HttpClient> CreateHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace engine
