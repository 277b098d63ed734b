// What a player's name may be: 1 to 24 characters once trimmed, letters and digits of any
// script, spaces, '-', '_' and '.'; no control characters, nothing that is not UTF-8; nothing
// invisible (fillers, joiners); and, by ICU's spoof checker, no mix of scripts that passes one
// for another (a Cyrillic А among Latin letters), no mix of digit systems.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

inline constexpr std::size_t kMaxNameLength = 24;

// The name trimmed of spaces at both ends, or nullopt when it breaks a rule.
std::optional<std::string> CheckedName(std::string_view name);

// What two names that look alike share: the spoof checker's skeleton of the case-folded name,
// so "Admin", "admin" and "Аdmin" have one key. One chosen name per key.
std::string NameKey(std::string_view name);

}  // namespace server
