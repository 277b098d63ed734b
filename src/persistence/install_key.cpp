/*
 * Builds the install key from random table picks and the device identifier, and scrambles text by
 * XOR on its UTF-16 code units.
 */
#include "persistence/install_key.h"

#include <cstdint>

#include "persistence/utf8.h"

namespace persistence {

std::string GenerarClave(engine::Random& random, std::string_view deviceUniqueIdentifier) {
  std::u16string picks;
  for (int i = 0; i < 8; ++i) {
    picks += randomChar[static_cast<std::size_t>(random.RangeInclusive(0, 15))];
  }
  // The codes are added as integers: picks Q, m, 7, x give 81 + 109 + 55 + 120 = 365.
  std::int32_t sum = 0;
  for (int i = 0; i < 4; ++i) sum += picks[static_cast<std::size_t>(i)];
  return std::to_string(sum) + std::string(deviceUniqueIdentifier) + Utf16ToUtf8(picks.substr(4));
}

std::string EncryptDecrypt(std::string_view textToEncrypt) {
  std::u16string units = Utf8ToUtf16(textToEncrypt);
  for (char16_t& unit : units) unit ^= kScramblerMask;
  return Utf16ToUtf8(units);
}

}  // namespace persistence
