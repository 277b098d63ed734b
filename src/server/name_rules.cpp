/*
 * Checks a name and returns it without its outer spaces, or nullopt. CheckedName takes one code
 * point at a time off the text through NextCodePoint and asks Allowed about each, so the length
 * limit counts code points, not bytes.
 */
#include "server/name_rules.h"

#include <locale>

namespace server {
namespace {

// The next code point of UTF-8 text, or nullopt for a malformed, overlong or surrogate one.
std::optional<char32_t> NextCodePoint(std::string_view& text) {
  // The text must not be empty; CheckedName's loop condition sees to that.
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80       ? 1
                             : lead >> 5 == 6  ? 2
                             : lead >> 4 == 14 ? 3
                             : lead >> 3 == 30 ? 4
                                               : 0;
  if (length == 0 || length > text.size()) return std::nullopt;
  // The mask drops the length bits of the lead byte. For 0xC3 0xA9, 0x7F >> 2 is 0x1F, leaving 3;
  // the next byte adds 0x29, giving 0xE9.
  char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if (next >> 6 != 2) return std::nullopt;
    code = (code << 6) | (next & 0x3Fu);
  }
  // Indexed by length: a smaller value would have fitted in fewer bytes, as with 0xC0 0x80, which
  // decodes to 0.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  text.remove_prefix(length);
  return code;
}

bool Allowed(char32_t code) {
  // Static like `kinds`, which refers to a facet this locale keeps alive.
  static const std::locale utf8("C.UTF-8");
  static const auto& kinds = std::use_facet<std::ctype<wchar_t>>(utf8);
  if (code == U' ' || code == U'-' || code == U'_' || code == U'.') return true;
  return kinds.is(std::ctype_base::alnum, static_cast<wchar_t>(code));
}

}  // namespace

std::optional<std::string> CheckedName(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  std::size_t length = 0;
  for (std::string_view rest = name; !rest.empty(); ++length) {
    const auto code = NextCodePoint(rest);
    // The limit is tested before the loop counts this code point, so exactly kMaxNameLength pass
    // and one more fails.
    if (!code || !Allowed(*code) || length == kMaxNameLength) return std::nullopt;
  }
  return std::string(name);
}

}  // namespace server
