/*
 * Makes bearer tokens and turns presented ones into the hashes that players are stored under.
 * IssueToken encodes random bytes as text and hashes that text, not the raw bytes, so HashToken
 * gets the same hash from the text a client sends back. BearerToken strips only the scheme and
 * leaves the shape of the rest to HashToken.
 */
#include "server/token.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>

namespace server {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kTokenChars = (kTokenBytes * 8 + 5) / 6;  // 43

}  // namespace

IssuedToken IssueToken() {
  std::array<std::uint8_t, kTokenBytes> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw StorageError("the random source failed: no token issued");
  }
  std::string text = Base64Url(bytes);
  const TokenHash hash = Sha256(text);
  return {std::move(text), hash};
}

std::optional<TokenHash> HashToken(std::string_view text) {
  const bool wellFormed =
      text.size() == kTokenChars && std::all_of(text.begin(), text.end(), [](char c) {
        return kAlphabet.find(c) != std::string_view::npos;
      });
  if (!wellFormed) return std::nullopt;
  return Sha256(text);
}

std::optional<std::string_view> BearerToken(std::string_view authorization) {
  constexpr std::string_view kScheme = "Bearer ";
  if (!authorization.starts_with(kScheme)) return std::nullopt;
  return authorization.substr(kScheme.size());
}

TokenHash Sha256(std::string_view bytes) {
  TokenHash hash{};
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), hash.data());
  return hash;
}

std::string Base64Url(std::span<const std::uint8_t> bytes) {
  std::string text;
  unsigned bits = 0;
  int held = 0;
  for (std::uint8_t byte : bytes) {
    // Bits already written out stay above the held ones; the mask below ignores them, and they
    // fall off the top in time.
    bits = (bits << 8) | byte;
    held += 8;
    while (held >= 6) {
      held -= 6;
      text += kAlphabet[(bits >> held) & 63u];
    }
  }
  // Pads the leftover bits with zeros on the right: 32 bytes leave 256 - 42 * 6 = 4 bits, shifted
  // by 2 into the 43rd character.
  if (held > 0) text += kAlphabet[(bits << (6 - held)) & 63u];
  return text;
}

}  // namespace server
