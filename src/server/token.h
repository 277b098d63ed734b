// Bearer tokens: 32 bytes from the operating system's cryptographic source, handed to the
// player once as 43 base64url characters; the server keeps only their SHA-256.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/storage.h"

namespace server {

struct IssuedToken {
  std::string text;  // for the player, never for a log or the database
  TokenHash hash;
};

// Throws StorageError when the random source fails, rather than hand out a guessable token.
IssuedToken IssueToken();
// The hash of a token as sent; nullopt for text that no token can be (length, alphabet).
std::optional<TokenHash> HashToken(std::string_view text);
// The token of an "Authorization: Bearer T" header value; nullopt for any other form.
std::optional<std::string_view> BearerToken(std::string_view authorization);

TokenHash Sha256(std::string_view bytes);
std::string Base64Url(std::span<const std::uint8_t> bytes);  // no padding

}  // namespace server
