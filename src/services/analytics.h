// Named custom events with named parameters, for the game's analytics. Results are ignored: a
// missing or failing service never changes what the game does.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

class Analytics {
 public:
  using Value = std::variant<int, std::string>;
  using Parameters = std::vector<std::pair<std::string, Value>>;

  virtual ~Analytics() = default;
  virtual void CustomEvent(const std::string& name, const Parameters& parameters) = 0;
};
