#include "server/pg_pool.h"

#include <utility>

namespace server {

PgPool::PgPool(std::string url) : url_(std::move(url)) {
  idle_.push_back(std::make_unique<PgConnection>(url_));
}

PgPool::Lease::~Lease() {
  if (connection_->Lost()) return;
  std::lock_guard lock(pool_.mutex_);
  pool_.idle_.push_back(std::move(connection_));
}

PgPool::Lease PgPool::Take() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  return Lease(*this, std::make_unique<PgConnection>(url_));
}

}  // namespace server
