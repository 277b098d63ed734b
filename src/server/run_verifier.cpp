#include "server/run_verifier.h"

#include <stdexcept>

#include "app/designer_data.h"
#include "app/run_replay.h"
#include "engine/data/text_resources.h"

namespace server {

RunVerifier::RunVerifier(const std::string& assetsDir, std::size_t queueBound)
    : bound_(queueBound) {
  std::promise<void> ready;
  std::future<void> started = ready.get_future();
  worker_ = std::thread([this, assetsDir, &ready] { Work(assetsDir, ready); });
  try {
    started.get();
  } catch (...) {
    worker_.join();
    throw;
  }
}

RunVerifier::~RunVerifier() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

std::optional<std::future<std::vector<RunVerifier::Verdict>>> RunVerifier::Submit(
    std::vector<RunRecord> batch) {
  std::lock_guard lock(mutex_);
  if (stopping_ || jobs_.size() >= bound_) return std::nullopt;
  jobs_.push_back({std::move(batch), {}});
  auto verdicts = jobs_.back().verdicts.get_future();
  wake_.notify_one();
  return verdicts;
}

// The scene lives and dies on this thread, the only one that ticks it.
void RunVerifier::Work(const std::string& assetsDir, std::promise<void>& ready) {
  std::optional<DesignerData> data;
  std::optional<engine::TextResources> resources;
  std::optional<RunReplay> replay;
  try {
    data = DesignerData::Load(assetsDir);
    resources.emplace(assetsDir);
    replay.emplace(*data, *resources);
  } catch (const std::exception& e) {
    ready.set_exception(
        std::make_exception_ptr(std::runtime_error(std::string("run replay: ") + e.what())));
    return;
  }
  ready.set_value();
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    std::vector<Verdict> verdicts;
    for (const RunRecord& record : job.batch) {
      RunReplay::Outcome outcome = replay->Replay(record);
      verdicts.push_back({outcome.matches, outcome.reason});
    }
    job.verdicts.set_value(std::move(verdicts));
  }
  std::lock_guard lock(mutex_);
  for (Job& job : jobs_)
    job.verdicts.set_exception(std::make_exception_ptr(std::runtime_error("the server stops")));
  jobs_.clear();
}

}  // namespace server
