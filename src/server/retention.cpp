#include "server/retention.h"

#include <chrono>
#include <cstdio>

#include "server/utc_time.h"

namespace server {

Retention::Retention(Storage& storage, int days) : storage_(storage), days_(days) {
  if (days_ > 0) sweeper_ = std::thread(&Retention::Sweep, this);
}

Retention::~Retention() {
  {
    std::lock_guard lock(guard_);
    stop_ = true;
  }
  wake_.notify_all();
  if (sweeper_.joinable()) sweeper_.join();
}

// Once at start and then every hour, so a server that restarts often still sweeps.
void Retention::Sweep() {
  std::unique_lock lock(guard_);
  do {
    lock.unlock();
    try {
      storage_.ForgetEvents(NowMicros() - std::int64_t{days_} * 86'400'000'000LL);
    } catch (const StorageError& error) {
      std::fprintf(stderr, "retention: %s\n", error.what());
    }
    lock.lock();
  } while (!wake_.wait_for(lock, std::chrono::hours(1), [this] { return stop_; }));
}

}  // namespace server
