/*
 * Hands file contents from the calling thread to a writer thread through one pending slot, guarded
 * by a mutex together with the flags and the failure list. Write() fills the slot and Run()
 * empties it and replaces the file. Without a thread, Write() does the replacement itself.
 */
#include "engine/platform/latest_file_writer.h"

#include <utility>

namespace engine {

LatestFileWriter::LatestFileWriter(FileReplacer file, bool threaded) : file_(std::move(file)) {
  if (threaded) thread_ = std::thread([this] { Run(); });
}

LatestFileWriter::~LatestFileWriter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the writer cannot miss the wake-up between testing its condition and
    // going to sleep.
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void LatestFileWriter::Write(std::vector<std::uint8_t>& bytes) {
  if (!thread_.joinable()) {
    std::string failure = file_.Replace(bytes);
    bytes.clear();
    std::lock_guard lock(mutex_);
    Record(std::move(failure));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    pending_.swap(bytes);  // bytes not yet taken are dropped: these are newer
    hasPending_ = true;
  }
  wake_.notify_one();
  bytes.clear();
}

void LatestFileWriter::Wait() {
  std::unique_lock lock(mutex_);
  // Without a thread both flags stay false, so this returns at once.
  idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
}

std::vector<std::string> LatestFileWriter::TakeFailures() {
  std::vector<std::string> taken;
  std::lock_guard lock(mutex_);
  taken.swap(failures_);
  return taken;
}

void LatestFileWriter::Record(std::string failure) {
  if (!failure.empty()) failures_.push_back(std::move(failure));
}

// Pending bytes are written before a stop is obeyed, so nothing handed over is lost at exit.
void LatestFileWriter::Run() {
  std::vector<std::uint8_t> writing;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return hasPending_ || stop_; });
    if (!hasPending_) return;
    // The buffer of the previous write goes back to pending_ as the spare; its old bytes are
    // ignored because hasPending_ is now false.
    writing.swap(pending_);
    hasPending_ = false;
    writing_ = true;
    // Unlocked during the slow write, so Write() can hand over newer bytes meanwhile.
    lock.unlock();
    std::string failure = file_.Replace(writing);
    lock.lock();
    writing_ = false;
    Record(std::move(failure));
    if (!hasPending_) idle_.notify_all();
  }
}

}  // namespace engine
