#include "services/queued_runs.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "services/data_file.h"
#include "services/game_services.h"

namespace {

constexpr const char* kTag = "runs";

std::optional<QueuedRuns::Seed> SeedOf(const engine::Json& body) {
  const engine::Json seed = body.value("seed", engine::Json());
  const engine::Json ticket = body.value("ticket", engine::Json());
  if (!seed.is_string() || !ticket.is_string()) return std::nullopt;
  const std::string& text = seed.get_ref<const std::string&>();
  QueuedRuns::Seed out{0, ticket.get<std::string>()};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out.value, 16);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return out;
}

}  // namespace

bool QueuedRuns::Spends(const std::string& ticket) const {
  return std::any_of(queue_.begin(), queue_.end(), [&ticket](const engine::Json& r) {
    return r.value("ticket", std::string()) == ticket;
  });
}

// The server hands out the seed a run took again until that run is credited: a seed ready whose
// run has ended is one the next run cannot use.
void QueuedRuns::Add(engine::Json record) {
  queue_.push_back(std::move(record));
  if (seed_ && Spends(seed_->ticket)) seed_.reset();
  while (queue_.size() > bound) {
    queue_.pop_front();
    if (sending_ > 0) --sending_;
    engine::Log(kTag, "the queue is full: the oldest run will not count");
  }
  Save();
}

std::optional<QueuedRuns::Seed> QueuedRuns::TakeSeed() {
  return std::exchange(seed_, std::nullopt);
}

void QueuedRuns::Awake() { Load(); }

void QueuedRuns::Load() {
  std::optional<std::string> text = services_file::Read(queuePath, kTag);
  if (!text) return;
  engine::Json stored = engine::Json::parse(*text, nullptr, false);
  bool readable = stored.is_object() && stored.value("runs", engine::Json()).is_array();
  for (const engine::Json& r : readable ? stored["runs"] : engine::Json::array())
    readable = readable && r.is_object();
  if (!readable) {
    services_file::SetAside(queuePath, "is not a run queue", kTag);
    return;
  }
  for (engine::Json& r : stored["runs"]) queue_.push_back(std::move(r));
  while (queue_.size() > bound) queue_.pop_front();
}

void QueuedRuns::Save() const {
  engine::Json runs = engine::Json::array();
  for (const engine::Json& r : queue_) runs.push_back(r);
  services_file::Write(queuePath, engine::Json{{"runs", std::move(runs)}}.dump(), false, kTag);
}

// The queue goes first: a seed asked for while a run of it waits to be sent would come back
// the same one.
void QueuedRuns::Update() {
  if (inFlight_ || scene().time().time < nextTry_) return;
  if (!services || !services->signedIn()) return;
  if (!takesRuns_.has_value()) return FetchSeed();
  if (!*takesRuns_) return;
  if (!queue_.empty()) return SendBatch();
  if (!seed_) FetchSeed();
}

// A server that hands out no seeds (404) takes no runs either: the game reports totals to it.
// A seed the player still holds comes again (200), a new one is 201: a run quit before its end
// leaves its seed to the next run.
void QueuedRuns::FetchSeed() {
  inFlight_ = true;
  services->Call("POST", "/v1/runs/seed", engine::Json::object(), [this](const ServicesReply& r) {
    inFlight_ = false;
    if (r.status == 404) {
      takesRuns_ = false;
      return;
    }
    seed_ = r.status == 200 || r.status == 201 ? SeedOf(r.body) : std::nullopt;
    if (seed_) {
      takesRuns_ = true;
      if (Spends(seed_->ticket)) seed_.reset();  // its run is queued, from the last session
    } else {
      nextTry_ = scene().time().time + retrySeconds;
    }
  });
}

void QueuedRuns::SendBatch() {
  sending_ = std::min(queue_.size(), kBatch);
  engine::Json runs = engine::Json::array();
  for (std::size_t i = 0; i < sending_; ++i) runs.push_back(queue_[i]);
  inFlight_ = true;
  services->Call("POST", "/v1/runs", {{"runs", std::move(runs)}}, [this](const ServicesReply& r) {
    Sent(r.status, r.body, r.http.Header("Retry-After"));
  });
}

// Counted: the batch leaves the queue. One run refused (422 names it): that one leaves, the
// others go again at once. A batch the server cannot read at all (400, 413) leaves whole. Busy
// (503) or anything else: the same batch later.
void QueuedRuns::Sent(int status, const engine::Json& body, const std::string& retryAfter) {
  inFlight_ = false;
  auto drop = [this](std::size_t from, std::size_t count) {
    const auto first = queue_.begin() + static_cast<std::ptrdiff_t>(from);
    queue_.erase(first, first + static_cast<std::ptrdiff_t>(count));
    Save();
  };
  const engine::Json refused =
      body.is_object() ? body.value("run", engine::Json()) : engine::Json();
  if (status == 200) {
    if (body.is_object() && body.value("total", engine::Json()).is_number_integer())
      verified_ = body["total"].get<long long>();
    drop(0, sending_);
  } else if (status == 422 && refused.is_number_unsigned() &&
             refused.get<std::size_t>() < sending_) {
    engine::Log(kTag, "a run was refused: " + body.value("error", std::string("no reason")));
    drop(refused.get<std::size_t>(), 1);
  } else if (status == 400 || status == 413) {
    engine::Log(kTag, "the server cannot read " + std::to_string(sending_) + " runs");
    drop(0, sending_);
  } else {
    int wait = 0;
    std::from_chars(retryAfter.data(), retryAfter.data() + retryAfter.size(), wait);
    nextTry_ = scene().time().time + (wait > 0 ? wait : retrySeconds);
  }
  sending_ = 0;
}
