// The PostgreSQL connections the server's worker threads share: a thread takes one for a call and
// hands it back after. At most kMaxConnections are open, so that several server processes stay
// within the database's connection limit; a thread that finds them all busy waits for one. A
// connection that was lost is dropped instead of handed back; the next call opens a fresh one.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/pg_connection.h"

namespace server {

class PgPool {
 public:
  // A statement takes well under a millisecond, so a few connections keep many workers busy.
  static constexpr int kMaxConnections = 16;

  // Opens the first connection at once, so a wrong URL or password is known at start-up.
  explicit PgPool(std::string url);

  // One connection for one caller; back in the pool when the lease goes.
  class Lease {
   public:
    Lease(PgPool& pool, std::unique_ptr<PgConnection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PgConnection& operator*() { return *connection_; }
    PgConnection* operator->() { return connection_.get(); }

   private:
    PgPool& pool_;
    std::unique_ptr<PgConnection> connection_;
  };
  Lease Take();

 private:
  std::unique_ptr<PgConnection> Open();

  std::string url_;
  std::mutex mutex_;
  std::condition_variable returned_;
  int open_ = 0;  // connections in use or idle
  std::vector<std::unique_ptr<PgConnection>> idle_;
};

}  // namespace server
