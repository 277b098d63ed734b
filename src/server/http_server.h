// The HTTP/1.1 front of the server: a few threads read and write every connection as events
// (Boost.Beast on Asio), so a slow or idle connection costs a socket and a small buffer, never a
// thread. A request read whole goes to a pool of workers, which run the handler (it may block
// on the database); its answer goes back to the connection, requests of one connection answered
// in the order they came (pipelining). Whatever a client sends, memory stays bounded: headers
// and bodies have a size limit whatever their framing, each has a deadline, and one address
// holds a limited number of connections.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/http_message.h"

namespace server {

struct HttpLimits {
  std::chrono::milliseconds headerTimeout{10'000};  // for the whole header, waiting included
  std::chrono::milliseconds bodyTimeout{10'000};    // for the whole body once the header is in
  std::size_t maxHeaderBytes = 16 * 1024;
  std::size_t maxBodyBytes = 64 * 1024;
  int connectionsPerAddress = 256;
  std::optional<std::string> uncappedAddress;  // the balancer: every client comes through it
  int workers = 64;                            // threads that run handlers
  int ioThreads = 2;                           // threads that read and write connections
};

class HttpServer {
 public:
  // Answers a request; runs on a worker thread, several at once.
  using Handler = std::function<HttpResponse(HttpRequest&)>;
  // Hears of every answer sent, the front's own refusals (413, 400...) included, and how long
  // it took from the end of the request's header to the answer being ready.
  using Observer = std::function<void(const HttpRequest&, const HttpResponse&,
                                      std::chrono::steady_clock::duration)>;

  HttpServer(HttpLimits limits, Handler handler, Observer observer);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; the port bound (a free one for port 0). Throws std::runtime_error.
  int Listen(const std::string& host, int port);
  // Serves until Stop; the calling thread is one of the I/O threads.
  void Run();
  // From any thread: stops accepting, lets the workers finish what they hold, ends Run.
  void Stop();
  int OpenConnections() const;

  struct Shared;

 private:
  std::unique_ptr<Shared> shared_;
};

}  // namespace server
