#include "server/name_rules.h"

#include <unicode/uchar.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>

#include <locale>
#include <memory>
#include <stdexcept>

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
  static const std::locale utf8("C.UTF-8");
  static const auto& kinds = std::use_facet<std::ctype<wchar_t>>(utf8);
  if (code == U' ' || code == U'-' || code == U'_' || code == U'.') return true;
  // Hangul fillers and the like are letters to the C library but show as nothing.
  if (u_hasBinaryProperty(static_cast<UChar32>(code), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
    return false;
  }
  return kinds.is(std::ctype_base::alnum, static_cast<wchar_t>(code));
}

using SpoofChecker = std::unique_ptr<USpoofChecker, decltype(&uspoof_close)>;

// The checker is safe to share once set up: its checks only read it.
const USpoofChecker& Checker() {
  static const SpoofChecker checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    SpoofChecker made(uspoof_open(&status), &uspoof_close);
    uspoof_setChecks(made.get(), USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS,
                     &status);
    // Latin with one other script (but not Cyrillic, Greek or Cherokee, whose letters pass
    // for Latin ones), or any one script alone.
    uspoof_setRestrictionLevel(made.get(), USPOOF_MODERATELY_RESTRICTIVE);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return made;
  }();
  return *checker;
}

std::u16string Utf16(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  std::u16string wide(text.size() + 1, u'\0');
  int32_t length = 0;
  u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &length, text.data(),
                static_cast<int32_t>(text.size()), &status);
  wide.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return wide;
}

bool LooksHonest(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  const auto wide = Utf16(name);
  const int32_t failed =
      uspoof_check2(&Checker(), wide.data(), static_cast<int32_t>(wide.size()), nullptr, &status);
  return U_SUCCESS(status) && failed == 0;
}

}  // namespace

std::optional<std::string> CheckedName(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  std::size_t length = 0;
  for (std::string_view rest = name; !rest.empty(); ++length) {
    const auto code = NextCodePoint(rest);
    if (!code || !Allowed(*code) || length == kMaxNameLength) return std::nullopt;
  }
  if (!LooksHonest(name)) return std::nullopt;
  return std::string(name);
}

std::string NameKey(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  const auto wide = Utf16(name);
  std::u16string folded(wide.size() * 3 + 1, u'\0');
  const int32_t foldedLength =
      u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), wide.data(),
                    static_cast<int32_t>(wide.size()), U_FOLD_CASE_DEFAULT, &status);
  folded.resize(U_SUCCESS(status) ? static_cast<std::size_t>(foldedLength) : 0);
  status = U_ZERO_ERROR;
  std::u16string skeleton(folded.size() * 4 + 8, u'\0');
  const int32_t length =
      uspoof_getSkeleton(&Checker(), 0, folded.data(), static_cast<int32_t>(folded.size()),
                         skeleton.data(), static_cast<int32_t>(skeleton.size()), &status);
  skeleton.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  std::string key(skeleton.size() * 3 + 1, '\0');
  int32_t keyLength = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(key.data(), static_cast<int32_t>(key.size()), &keyLength, skeleton.data(),
              static_cast<int32_t>(skeleton.size()), &status);
  key.resize(U_SUCCESS(status) ? static_cast<std::size_t>(keyLength) : 0);
  return key;
}

}  // namespace server
