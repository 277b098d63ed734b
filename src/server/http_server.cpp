#include "server/http_server.h"

#include <unistd.h>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// What is left of a refused request's body is read and dropped for this long (or this much)
// before the connection closes, so the client reads the refusal instead of a reset.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = 1024 * 1024;
// How long a client may take to accept the next piece of an answer.
constexpr auto kWriteStall = std::chrono::seconds(30);

// A file's stretch as a body, read a piece at a time as the socket takes it.
struct SliceBody {
  using value_type = std::optional<FileSlice>;

  static std::uint64_t size(const value_type& body) { return body ? body->length() : 0; }

  class writer {
   public:
    using const_buffers_type = asio::const_buffer;

    template <bool isRequest, class Fields>
    writer(const http::header<isRequest, Fields>&, const value_type& body) : body_(body) {}

    void init(beast::error_code& error) { error = {}; }

    boost::optional<std::pair<const_buffers_type, bool>> get(beast::error_code& error) {
      error = {};
      const std::uint64_t left = body_ ? body_->length() - sent_ : 0;
      if (left == 0) return boost::none;
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
      const ssize_t got =
          ::pread(body_->fd(), piece_.data(), want, static_cast<off_t>(body_->offset() + sent_));
      if (got <= 0) {  // the file shrank under us: the length sent cannot be kept
        error = http::error::short_read;
        return boost::none;
      }
      sent_ += static_cast<std::uint64_t>(got);
      return std::make_pair(asio::const_buffer(piece_.data(), static_cast<std::size_t>(got)),
                            sent_ < body_->length());
    }

   private:
    static constexpr std::size_t kPiece = 64 * 1024;
    const value_type& body_;
    std::uint64_t sent_ = 0;
    std::vector<char> piece_ = std::vector<char>(kPiece);
  };
};

using StringResponse = http::response<http::string_body>;
using FileResponse = http::response<SliceBody>;
using EmptyResponse = http::response<http::empty_body>;

HttpResponse Refusal(int status, std::string_view message) {
  HttpResponse response;
  response.status = status;
  response.SetContent(nlohmann::json{{"error", message}}.dump(), "application/json");
  response.SetHeader("Connection", "close");
  return response;
}

// How the front answers a request it could not read; nullopt: close without a word (the client
// went, or let its deadline pass).
std::optional<HttpResponse> RefusalFor(const beast::error_code& error) {
  if (error == http::error::body_limit) return Refusal(413, "request body over 64 KiB");
  if (error == http::error::header_limit || error == http::error::buffer_overflow) {
    return Refusal(431, "request header too large");
  }
  // Anything else of the parser's is a malformed request; the socket's errors and the
  // deadlines end the connection.
  const bool parsing = error.category() == make_error_code(http::error::bad_method).category();
  if (!parsing || error == http::error::end_of_stream || error == http::error::partial_message) {
    return std::nullopt;
  }
  return Refusal(400, "malformed request");
}

}  // namespace

// Sessions point here, not own it: the I/O context, last but the workers to go, ends every
// session still waiting while the counts they give back are still here.
struct HttpServer::Shared {
  HttpLimits limits;
  Handler handler;
  Observer observer;
  std::mutex counting;
  std::unordered_map<std::string, int> perAddress;
  std::atomic<int> open{0};
  std::atomic<bool> stopping{false};
  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::thread_pool workers;
  std::thread stopper;

  Shared(HttpLimits l, Handler h, Observer o)
      : limits(std::move(l)),
        handler(std::move(h)),
        observer(std::move(o)),
        workers(static_cast<std::size_t>(limits.workers)) {}

  // Counts a new connection of `address`; false when the address already holds its share.
  bool Admit(const std::string& address) {
    std::lock_guard lock(counting);
    int& count = perAddress[address];
    if (count >= limits.connectionsPerAddress && address != limits.uncappedAddress) return false;
    ++count;
    ++open;
    return true;
  }
  void Release(const std::string& address) {
    std::lock_guard lock(counting);
    --open;
    if (--perAddress[address] == 0) perAddress.erase(address);
  }
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, HttpServer::Shared& shared)
      : stream_(std::move(socket)),
        shared_(&shared),
        buffer_(shared_->limits.maxHeaderBytes + shared_->limits.maxBodyBytes) {
    beast::error_code error;
    const auto peer = stream_.socket().remote_endpoint(error);
    address_ = error ? "" : peer.address().to_string();
    stream_.socket().set_option(tcp::no_delay(true), error);
  }
  ~Session() {
    if (counted_) shared_->Release(address_);
  }

  void Start() {
    counted_ = shared_->Admit(address_);
    if (!counted_) {
      HttpRequest none;
      none.remoteAddress = address_;
      return Answer(none, Refusal(503, "too many connections from this address"), Clock::now());
    }
    ReadHeader();
  }

 private:
  void ReadHeader() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(shared_->limits.maxHeaderBytes));
    parser_->body_limit(shared_->limits.maxBodyBytes);
    stream_.expires_after(shared_->limits.headerTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->OnHeader(error);
                            });
  }

  void OnHeader(beast::error_code error) {
    if (error) return Refuse(error);
    stream_.expires_after(shared_->limits.bodyTimeout);
    if (parser_->is_done()) return Dispatch();
    const auto expect = parser_->get()[http::field::expect];
    if (beast::iequals(expect, "100-continue")) {
      continue_ = EmptyResponse(http::status::continue_, 11);
      return http::async_write(stream_, continue_,
                               [self = shared_from_this()](beast::error_code e, std::size_t) {
                                 if (e) return self->Close();
                                 self->ReadBody();
                               });
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (error) return self->Refuse(error);
                       self->Dispatch();
                     });
  }

  void Refuse(const beast::error_code& error) {
    auto refusal = RefusalFor(error);
    if (!refusal) return Close();
    HttpRequest request;
    request.remoteAddress = address_;
    if (parser_ && parser_->is_header_done()) {
      request.method = std::string(parser_->get().method_string());
      request.path =
          std::string(parser_->get().target().substr(0, parser_->get().target().find('?')));
    }
    Answer(request, std::move(*refusal), Clock::now());
  }

  void Dispatch() {
    const auto started = Clock::now();
    stream_.expires_never();  // the worker's time is not the client's fault
    auto message = parser_->release();
    auto request = std::make_shared<HttpRequest>();
    request->remoteAddress = address_;
    request->method = std::string(message.method_string());
    keepAlive_ = message.keep_alive();
    const std::string_view rawTarget(message.target().data(), message.target().size());
    auto target = SplitTarget(rawTarget);
    const bool unknownCoding = message.count(http::field::transfer_encoding) && !message.chunked();
    if (!target || unknownCoding) {
      request->path = std::string(rawTarget.substr(0, rawTarget.find('?')));
      return Answer(*request, Refusal(400, "malformed request"), started);
    }
    request->path = std::move(target->first);
    request->query = std::move(target->second);
    for (const auto& field : message) {
      request->headers.emplace(std::string(field.name_string()), std::string(field.value()));
    }
    request->body = std::move(message.body());
    asio::post(shared_->workers, [self = shared_from_this(), request, started] {
      HttpResponse response;
      try {
        response = self->shared_->handler(*request);
      } catch (const std::exception&) {
        response = Refusal(500, "the server failed");
        response.headers.erase("Connection");
      }
      asio::dispatch(self->stream_.get_executor(),
                     [self, request, started, answer = std::move(response)]() mutable {
                       self->Answer(*request, std::move(answer), started);
                     });
    });
  }

  // Sends the answer; reads the next request after it, or closes.
  void Answer(const HttpRequest& request, HttpResponse response, Clock::time_point started) {
    if (shared_->observer) shared_->observer(request, response, Clock::now() - started);
    const bool closing =
        !counted_ || !keepAlive_ || response.Header("Connection") == "close" || shared_->stopping;
    writer_.emplace<std::monostate>();  // before the response it wrote goes
    refused_ = response.Header("Connection") == "close";
    response.headers.erase("Connection");
    auto fill = [&](auto& out) {
      out.result(static_cast<unsigned>(response.status));
      out.version(11);
      for (const auto& [name, value] : response.headers) out.insert(name, value);
      out.keep_alive(!closing);
    };
    const bool bodiless = response.status == 304 || response.status == 204;
    if (response.headOnly || bodiless) {
      auto& out = out_.emplace<EmptyResponse>();
      fill(out);
      if (!bodiless) {
        out.content_length(response.file ? response.file->length() : response.body.size());
      }
      Write(out, closing);
    } else if (response.file) {
      auto& out = out_.emplace<FileResponse>();
      fill(out);
      out.body() = std::move(response.file);
      out.prepare_payload();
      Write(out, closing);
    } else {
      auto& out = out_.emplace<StringResponse>();
      fill(out);
      out.body() = std::move(response.body);
      out.prepare_payload();
      Write(out, closing);
    }
  }

  // Writes the answer a piece at a time, each piece with its own deadline: a slow phone
  // downloading a large file is fine as long as it keeps taking bytes; one that stops is not.
  template <class Body>
  void Write(http::response<Body>& out, bool closing) {
    writer_.template emplace<http::response_serializer<Body>>(out);
    WriteSome<Body>(closing);
  }

  template <class Body>
  void WriteSome(bool closing) {
    stream_.expires_after(kWriteStall);
    http::async_write_some(
        stream_, std::get<http::response_serializer<Body>>(writer_),
        [self = shared_from_this(), closing](beast::error_code error, std::size_t) {
          if (error) return self->Finish();
          if (!std::get<http::response_serializer<Body>>(self->writer_).is_done()) {
            return self->template WriteSome<Body>(closing);
          }
          if (closing) return self->Finish();
          self->ReadHeader();
        });
  }

  // After the last answer: a refused request's client may still be sending, so what it sends
  // is read and dropped for a moment before closing, lest the close reset the answer away.
  void Finish() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    if (!refused_) return Close();
    stream_.expires_after(kLingerTime);
    Drain();
  }

  void Drain() {
    drain_.resize(16 * 1024);
    stream_.async_read_some(asio::buffer(drain_),
                            [self = shared_from_this()](beast::error_code error, std::size_t got) {
                              self->drained_ += got;
                              if (error || self->drained_ > kLingerBytes) return self->Close();
                              self->Drain();
                            });
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  HttpServer::Shared* shared_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::variant<std::monostate, StringResponse, FileResponse, EmptyResponse> out_;
  // Declared after out_, so it goes first: it refers to the response it writes.
  std::variant<std::monostate, http::response_serializer<http::string_body>,
               http::response_serializer<SliceBody>, http::response_serializer<http::empty_body>>
      writer_;
  EmptyResponse continue_;
  std::string address_;
  std::vector<char> drain_;
  std::size_t drained_ = 0;
  bool counted_ = false, keepAlive_ = false, refused_ = false;
};

void Accept(HttpServer::Shared& shared) {
  shared.acceptor.async_accept(asio::make_strand(shared.io), [&shared](beast::error_code error,
                                                                       tcp::socket socket) {
    if (shared.stopping) return;
    if (error) {
      // Out of descriptors, most likely: try again in a moment rather than spin.
      auto timer = std::make_shared<asio::steady_timer>(shared.io, std::chrono::milliseconds(50));
      return timer->async_wait([&shared, timer](beast::error_code) { Accept(shared); });
    }
    std::make_shared<Session>(std::move(socket), shared)->Start();
    Accept(shared);
  });
}

}  // namespace

HttpServer::HttpServer(HttpLimits limits, Handler handler, Observer observer)
    : shared_(
          std::make_unique<Shared>(std::move(limits), std::move(handler), std::move(observer))) {}

HttpServer::~HttpServer() {
  Stop();
  shared_->stopper.join();
}

int HttpServer::Listen(const std::string& host, int port) {
  beast::error_code error;
  const auto address = asio::ip::make_address(host, error);
  if (error) throw std::runtime_error(host + " is not an address");
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
  auto& acceptor = shared_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) throw std::runtime_error(error.message());
  return acceptor.local_endpoint().port();
}

void HttpServer::Run() {
  Accept(*shared_);
  std::vector<std::thread> others;
  for (int i = 1; i < shared_->limits.ioThreads; ++i) {
    others.emplace_back([this] { shared_->io.run(); });
  }
  shared_->io.run();
  for (auto& thread : others) thread.join();
}

void HttpServer::Stop() {
  if (shared_->stopping.exchange(true)) return;
  Shared& shared = *shared_;
  asio::post(shared.io, [&shared] {
    beast::error_code ignored;
    shared.acceptor.close(ignored);
  });
  // The requests the workers hold are done before the I/O threads stop.
  shared.stopper = std::thread([&shared] {
    shared.workers.join();
    shared.io.stop();
  });
}

int HttpServer::OpenConnections() const { return shared_->open; }

}  // namespace server
