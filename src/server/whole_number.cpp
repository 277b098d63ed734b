/*
 * Parses a bounded int with from_chars, which refuses leading spaces and '+' and reports overflow;
 * "12x" fails the end check.
 */
#include "server/whole_number.h"

#include <charconv>

namespace server {

std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace server
