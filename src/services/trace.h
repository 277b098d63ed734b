// Game events as JSON lines, one object per line, for tests and tools (--trace).
#pragma once

#include <cstdint>
#include <ostream>

#include <nlohmann/json.hpp>

class Trace {
 public:
  explicit Trace(std::ostream& out) : out_(out) {}

  // Writes `fields` with the frame number in front; flushed, so a crash keeps what came before.
  void Write(std::int64_t frame, const nlohmann::ordered_json& fields);

 private:
  std::ostream& out_;
};
