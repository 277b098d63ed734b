// A decimal whole number as an option or a query gives it: all of the text, within bounds.
#pragma once

#include <optional>
#include <string_view>

namespace server {

// nullopt for anything but digits (with an optional '-') making a number in [low, high].
std::optional<int> WholeNumber(std::string_view text, int low, int high);

}  // namespace server
