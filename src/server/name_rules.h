// What a player's name may be: 1 to 24 characters once trimmed, letters and digits of any
// script, spaces, '-', '_' and '.'; no control characters, nothing that is not UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

inline constexpr std::size_t kMaxNameLength = 24;

// The name trimmed of spaces at both ends, or nullopt when it breaks a rule.
std::optional<std::string> CheckedName(std::string_view name);

}  // namespace server
