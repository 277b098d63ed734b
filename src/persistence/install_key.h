// The install key: built once at the first start, kept scrambled in the save file's record 2 and
// carried unchanged from then on. Nothing is encrypted under it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/random.h"

namespace persistence {

// The key table GenerarClave picks from.
inline constexpr std::array<char16_t, 16> randomChar = {
    u'Q', u'm', u'7', u'x', u'K', u'p', u'2', u'Z', u'r', u'T', u'9', u'b', u'W', u'c', u'4', u'V'};

// The scrambler's mask. Below 0x400 it leaves the top six bits of every code unit alone, so a
// surrogate pair stays a pair and the scrambled text always has a lossless UTF-8 form.
inline constexpr char16_t kScramblerMask = 0x02B6;

// Eight picks from randomChar at positions drawn from 0 to 15 inclusive; the key is the sum of
// the first four picks' codes in decimal, then the device identifier, then the last four picks.
std::string GenerarClave(engine::Random& random, std::string_view deviceUniqueIdentifier);

// Every UTF-16 code unit of the text XOR kScramblerMask; applying it twice gives the text back.
std::string EncryptDecrypt(std::string_view textToEncrypt);

}  // namespace persistence
