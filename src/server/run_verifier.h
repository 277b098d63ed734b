// Plays the run records the server is sent again, with the game's own simulation (its headless
// scene: no window, no sound), on a thread of its own, so that verifying never holds up another
// request. Batches wait in a bounded queue; a full queue refuses at once, and the caller tells
// the client when to come back.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/run_record.h"

namespace server {

class RunVerifier {
 public:
  struct Verdict {
    bool accepted = false;
    std::string reason;  // why not
  };

  // Loads the designer data from `assetsDir` and builds the scene on the worker thread; throws
  // std::runtime_error with the reason when it cannot.
  RunVerifier(const std::string& assetsDir, std::size_t queueBound);
  ~RunVerifier();  // finishes the batch in hand; the ones still queued are refused
  RunVerifier(const RunVerifier&) = delete;
  RunVerifier& operator=(const RunVerifier&) = delete;

  // A verdict for each record, in order, once the batch's turn has come; nullopt at once when
  // `queueBound` batches are waiting already.
  std::optional<std::future<std::vector<Verdict>>> Submit(std::vector<RunRecord> batch);

 private:
  struct Job {
    std::vector<RunRecord> batch;
    std::promise<std::vector<Verdict>> verdicts;
  };
  void Work(const std::string& assetsDir, std::promise<void>& ready);

  const std::size_t bound_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace server
