// UTF-8 checks and UTF-16 conversion for the texts of the save file (the install key is scrambled
// by 16-bit code units, the file holds UTF-8).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace persistence {

// Strict: no overlong forms, no surrogate code points, nothing above U+10FFFF, no cut sequence.
bool IsValidUtf8(std::string_view text);

// Length in bytes of the valid sequence starting at text[0], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text);

// Invalid bytes become U+FFFD: one for a bad lead byte and the continuation bytes after it.
std::u16string Utf8ToUtf16(std::string_view text);

// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace persistence
