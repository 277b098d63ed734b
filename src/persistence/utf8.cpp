/*
 * Converts between UTF-8 and UTF-16 and checks UTF-8, without keeping any state. Decode holds the
 * rules for a valid sequence, and both the checks and Utf8ToUtf16 rest on it. A validity check
 * stops at the first bad sequence, while the conversions put U+FFFD in its place and go on.
 */
#include "persistence/utf8.h"

namespace persistence {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the sequence at text[0]; `length` is 0 when it is invalid.
char32_t Decode(std::string_view text, std::size_t& length) {
  length = 0;
  if (text.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t need;
  char32_t cp;
  char32_t min;
  if (b0 < 0x80) {
    length = 1;
    return b0;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    need = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < need) return 0;
  for (std::size_t i = 1; i < need; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(b)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below the minimum 0x800,
  // and ED A0 80 to the surrogate 0xD800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  length = need;
  return cp;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text) {
  std::size_t length;
  Decode(text, length);
  return length;
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: a unit uses up at least one byte, and a surrogate pair uses four.
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t length;
    char32_t cp = Decode(text, length);
    if (length == 0) {
      cp = kReplacement;
      // Skip the lead byte and the continuation bytes that follow it.
      length = 1;
      // E2 82 followed by "A" gives one U+FFFD for the two bytes, then "A" is decoded as usual.
      while (length < text.size() && length < 4 &&
             IsContinuation(static_cast<unsigned char>(text[length]))) {
        ++length;
      }
    }
    text.remove_prefix(length);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and lower ten bits 0x200 give
      // 0xDE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // The low half is used up here; without this step it would be read again as a lone
      // surrogate.
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    Append(out, cp);
  }
  return out;
}

}  // namespace persistence
