// A list of parameterless callbacks raised in registration order.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Event {
 public:
  using Token = std::uint64_t;

  // add / remove pair: keep the token to take the callback out again.
  Token Add(std::function<void()> callback);
  void Remove(Token token);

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
  std::vector<Entry> entries_;
  Token nextToken_ = 1;
  int raising_ = 0;
};

}  // namespace engine
