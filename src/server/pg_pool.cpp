/*
 * Lends PostgreSQL connections to threads: Take hands out an idle one or opens another, and the
 * Lease's destructor gives it back. mutex_ guards idle_ and open_.
 */
#include "server/pg_pool.h"

#include <utility>

#include "server/storage.h"

namespace server {

PgPool::PgPool(std::string url) : url_(std::move(url)) {
  idle_.push_back(std::make_unique<PgConnection>(url_));
  open_ = 1;
}

PgPool::Lease::~Lease() {
  {
    std::lock_guard lock(pool_.mutex_);
    if (connection_->Lost()) {
      --pool_.open_;
    } else {
      pool_.idle_.push_back(std::move(connection_));
    }
  }
  // Signalled for a lost connection too, since its freed slot lets a waiting thread open a new
  // one.
  pool_.returned_.notify_one();
}

PgPool::Lease PgPool::Take() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [this] { return !idle_.empty() || open_ < kMaxConnections; });
  if (idle_.empty()) {
    ++open_;  // this slot is taken while connecting, outside the lock
    lock.unlock();
    return Lease(*this, Open());
  }
  auto connection = std::move(idle_.back());
  idle_.pop_back();
  return Lease(*this, std::move(connection));
}

std::unique_ptr<PgConnection> PgPool::Open() {
  try {
    return std::make_unique<PgConnection>(url_);
  } catch (const StorageError&) {
    {
      std::lock_guard lock(mutex_);
      // Gives the slot back; otherwise failed connects would use up the limit and leave Take
      // waiting.
      --open_;
    }
    returned_.notify_one();
    throw;
  }
}

}  // namespace server
