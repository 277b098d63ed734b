// Analytics events are kept for a number of days: an hourly sweep drops the older ones.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "server/storage.h"

namespace server {

class Retention {
 public:
  // days 0 keeps everything (and starts no sweep).
  Retention(Storage& storage, int days);
  ~Retention();
  Retention(const Retention&) = delete;
  Retention& operator=(const Retention&) = delete;

 private:
  void Sweep();

  Storage& storage_;
  const int days_;
  std::mutex guard_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread sweeper_;
};

}  // namespace server
