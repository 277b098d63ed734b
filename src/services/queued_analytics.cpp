#include "services/queued_analytics.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "services/data_file.h"
#include "services/game_services.h"

namespace {

constexpr const char* kTag = "analytics";

// The object test comes first because `value` throws on any other JSON type; a missing key yields
// null and fails its type test.
bool IsEvent(const engine::Json& e) {
  return e.is_object() && e.value("name", engine::Json()).is_string() &&
         e.value("params", engine::Json()).is_object() &&
         e.value("time", engine::Json()).is_string();
}

}  // namespace

void QueuedAnalytics::CustomEvent(const std::string& name, const Parameters& parameters) {
  if (also) also->CustomEvent(name, parameters);
  engine::Json params = engine::Json::object();
  for (const auto& [key, value] : parameters)
    std::visit([&params, &key = key](const auto& v) { params[key] = v; }, value);
  queue_.push_back({{"name", name}, {"params", std::move(params)}, {"time", clock()}});
  while (queue_.size() > bound) {
    queue_.pop_front();
    // The dropped event was part of the batch in flight. With 100 sending and 3 dropped, Sent must
    // erase 97, or it would also remove 3 newer events that were not sent.
    if (sending_ > 0) --sending_;
  }
  Save();
}

void QueuedAnalytics::Awake() { Load(); }

void QueuedAnalytics::Load() {
  std::optional<std::string> text = services_file::Read(queuePath, kTag);
  if (!text) return;
  engine::Json stored = engine::TryParseJson(*text).value_or(engine::Json());
  bool readable = stored.is_object() && stored.value("events", engine::Json()).is_array();
  for (const engine::Json& e : readable ? stored["events"] : engine::Json::array())
    readable = readable && IsEvent(e);
  if (!readable) {
    services_file::SetAside(queuePath, "is not an event queue", kTag);
    return;
  }
  for (engine::Json& e : stored["events"]) queue_.push_back(std::move(e));
  while (queue_.size() > bound) queue_.pop_front();
}

void QueuedAnalytics::Save() const {
  engine::Json events = engine::Json::array();
  for (const engine::Json& e : queue_) events.push_back(e);
  services_file::Write(queuePath, engine::Json{{"events", std::move(events)}}.dump(), false, kTag);
}

void QueuedAnalytics::Update() {
  if (inFlight_ || queue_.empty() || scene().time().time < nextTry_) return;
  if (!services || !services->signedIn()) return;
  SendBatch();
}

void QueuedAnalytics::SendBatch() {
  sending_ = std::min(queue_.size(), kBatch);
  engine::Json events = engine::Json::array();
  for (std::size_t i = 0; i < sending_; ++i) events.push_back(queue_[i]);
  inFlight_ = true;
  services->Call("POST", "/v1/events", {{"events", std::move(events)}},
                 [this](const ServicesReply& reply) { Sent(reply.status); });
}

// Accepted, or refused for good (the server will never take these events): they leave the
// queue. Anything else is tried again later.
void QueuedAnalytics::Sent(int status) {
  inFlight_ = false;
  bool refused = status == 400 || status == 413;
  if (status != 202 && !refused) {
    nextTry_ = scene().time().time + retrySeconds;
    return;
  }
  if (refused) engine::Log(kTag, "the server refused " + std::to_string(sending_) + " events");
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(sending_));
  sending_ = 0;
  // Saved at once, so that a restart does not send the same events again.
  Save();
}
