// A file's replacements made on a thread of their own, so that the thread that asks for one (the
// game's) pays for preparing the bytes and not for the device's flushes. Only the latest bytes
// matter: bytes handed over while a write is in flight are written after it, and newer bytes
// handed over before then take their place. Without threads (the browser build, whose page
// stores the save folder after the frame that wrote it) each replacement is made at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/threads.h"
#include "engine/platform/durable_file.h"

namespace engine {

class LatestFileWriter {
 public:
  explicit LatestFileWriter(FileReplacer file, bool threaded = kThreads);
  ~LatestFileWriter();  // writes what is still pending first
  LatestFileWriter(const LatestFileWriter&) = delete;
  LatestFileWriter& operator=(const LatestFileWriter&) = delete;

  // Takes the bytes by swapping `bytes` with a spare buffer, so that once the buffers have grown
  // nothing is copied or allocated; `bytes` comes back empty.
  void Write(std::vector<std::uint8_t>& bytes);

  // Returns once everything handed over has been written or has failed.
  void Wait();

  // Why writes failed since the last call, oldest first: for the caller's thread to report. A
  // failed write leaves the old file as it was.
  std::vector<std::string> TakeFailures();

  const std::filesystem::path& path() const { return file_.path(); }

 private:
  void Run();
  void Record(std::string failure);  // with the lock held

  FileReplacer file_;
  std::mutex mutex_;
  std::condition_variable wake_;  // the writer: bytes pending, or time to stop
  std::condition_variable idle_;  // waiters: nothing pending and nothing in flight
  std::vector<std::uint8_t> pending_;
  bool hasPending_ = false;
  bool writing_ = false;
  bool stop_ = false;
  std::vector<std::string> failures_;
  std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace engine
