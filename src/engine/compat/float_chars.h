// Float <-> text with the results of std::to_chars / std::from_chars, through the C library, for
// standard libraries that convert only integers (the web toolchain's). The desktop build keeps
// the standard ones; the tests hold these to them.
#pragma once

#include <charconv>

namespace engine::compat {

// The shortest text that reads back as the same float, fixed or scientific, whichever is shorter.
std::to_chars_result FloatToChars(char* first, char* last, float value);
// Reads a float the way std::from_chars does: no leading space or '+', no hexadecimal.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

}  // namespace engine::compat
