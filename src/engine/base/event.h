// A list of parameterless callbacks raised in registration order, and the subscription that
// takes a callback out again when its owner goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Subscription;

class Event {
 public:
  using Token = std::uint64_t;

  Event() = default;
  // Subscriptions know their event by address.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // The callback stays on for as long as the subscription handed back lives: keep it beside
  // whatever the callback captures.
  [[nodiscard]] Subscription Add(std::function<void()> callback);

  // Calls every callback registered before the raise began. A callback removed during the raise
  // is not called once removed; one added during the raise waits for the next raise.
  void Raise();

  bool Empty() const;
  std::size_t Count() const;

 private:
  struct Entry {
    Token token;
    std::function<void()> callback;
    bool removed = false;
  };
  friend class Subscription;
  // add / remove pair, for the subscriptions.
  Token Insert(std::function<void()> callback);
  void Remove(Token token);
  std::vector<Entry> entries_;
  Token nextToken_ = 1;
  int raising_ = 0;
  std::shared_ptr<Event*> self_ = std::make_shared<Event*>(this);  // outlived only by weak refs
};

// One callback on an event, taken out when the subscription is reset, replaced or destroyed:
// kept as a member of the object the callback captures, it never outlives that object. An
// event that goes first leaves it empty.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Event& event, std::function<void()> callback)
      : event_(event.self_), token_(event.Insert(std::move(callback))) {}
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept;
  ~Subscription() { Reset(); }

  void Reset();

 private:
  std::weak_ptr<Event*> event_;
  Event::Token token_ = 0;
};

inline Subscription Event::Add(std::function<void()> callback) {
  return Subscription(*this, std::move(callback));
}

}  // namespace engine
