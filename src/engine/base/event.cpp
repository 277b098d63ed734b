#include "engine/base/event.h"

#include <algorithm>
#include <utility>

namespace engine {

Event::Token Event::Insert(std::function<void()> callback) {
  Token token = nextToken_++;
  entries_.push_back({token, std::move(callback)});
  return token;
}

void Event::Remove(Token token) {
  for (Entry& e : entries_) {
    if (e.token == token) e.removed = true;
  }
  // An erase during a raise would shift the entries under Raise's index.
  if (raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void Event::Raise() {
  ++raising_;
  // Index loop over the count at the start: callbacks may add entries (reallocating the vector).
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].removed) continue;
    auto callback = entries_[i].callback;  // a copy survives removal during the call
    callback();
  }
  if (--raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  // Reset would otherwise drop the callback being moved.
  if (this == &other) return *this;
  Reset();
  event_ = std::move(other.event_);
  token_ = std::exchange(other.token_, 0);
  return *this;
}

void Subscription::Reset() {
  if (std::shared_ptr<Event*> event = event_.lock()) (*event)->Remove(token_);
  event_.reset();
  token_ = 0;
}

bool Event::Empty() const { return Count() == 0; }

// Leaves out entries marked during a raise but not yet erased.
std::size_t Event::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

}  // namespace engine
