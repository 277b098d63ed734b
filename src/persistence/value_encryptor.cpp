// AES-CBC with PKCS#7 padding through libcrypto's block functions, and the IV from the system's
// random source: libcrypto's EVP and RAND layers load its configuration and the default
// provider's algorithms on first use, about 2 MB of pages, to encrypt values of a few bytes.
// Those block functions are marked deprecated from 3.0 on; this file is written to the 1.1 API.
#define OPENSSL_API_COMPAT 10100
#include "persistence/value_encryptor.h"

#include <openssl/aes.h>
#include <openssl/crypto.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "build_settings.h"
#include "persistence/utf8.h"

namespace persistence {
namespace {

constexpr std::size_t kBlock = 16;  // AES block and IV size
constexpr std::size_t kMaxKeyBytes = 32;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes of one value on their way through the cipher and Base64: in place for every number, flag
// and short text, on the heap only for longer ones.
class Scratch {
 public:
  // The span points into this object, so it is valid only while the Scratch lives and until the
  // next Take, which hands out the same storage. When encrypting, 96 bytes hold the IV and up to
  // 79 plain bytes with their padding; 80 plain bytes need 16 + 96 = 112 and go to the heap.
  std::span<unsigned char> Take(std::size_t size) {
    if (size <= inline_.size()) return std::span(inline_).first(size);
    heap_.resize(size);
    return heap_;
  }

 private:
  // Left uninitialised, so whoever takes bytes must write them before reading.
  std::array<unsigned char, 96> inline_;
  std::vector<unsigned char> heap_;
};

void Base64Encode(std::span<const unsigned char> bytes, std::string& out) {
  out.clear();
  // Rounds up to whole groups: 32 bytes make 11 groups, so 44 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (n > 1) group |= std::uint32_t{bytes[i + 1]} << 8;
    if (n > 2) group |= bytes[i + 2];
    // The group is 24 bits wide with missing bytes as zeros, cut into four digits of 6 bits. The
    // single byte 0x01 gives 0x010000, so the digits 0 and 16, written "AQ==".
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[group & 63] : '=';
  }
}

// "=" also gives -1, so padding anywhere but in the places Base64Decode allows is refused as a
// foreign character.
int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict: whole groups of four, "=" only as the last one or two characters, and the bits the
// padding drops must be zero, so every byte string has exactly one accepted text.
Result<std::span<const unsigned char>> Base64Decode(std::string_view text, Scratch& scratch) {
  if (text.size() % 4 != 0) {
    return Error{"not Base64: " + std::to_string(text.size()) + " characters, not a multiple of 4"};
  }
  std::size_t padding = 0;
  // A text that is not empty has at least four characters here, so looking at the last but one
  // stays in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  // Room for three bytes a group, padded or not; the span returned at the end is cut to the bytes
  // really decoded.
  const std::span<unsigned char> out = scratch.Take(text.size() / 4 * 3);
  std::size_t size = 0;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      // Padding counts as zero bits, which keeps the group's other digits in their usual places.
      const bool isPadding = last && j >= 4 - padding;
      const int digit = isPadding ? 0 : Base64Digit(text[i + j]);
      if (digit < 0) {
        return Error{"not Base64: character " + std::to_string(i + j) + " is not of the alphabet"};
      }
      group = (group << 6) | static_cast<std::uint32_t>(digit);
    }
    const std::size_t bytes = last ? 3 - padding : 3;
    // The mask covers the low bits that belong to no byte. "AQ==" gives 0x010000 and passes;
    // "AR==" gives 0x011000, which would decode to the same byte 0x01, and is refused for the bit
    // left in the lower 16.
    if (bytes < 3 && (group & ((1u << (8 * (3 - bytes))) - 1)) != 0) {
      return Error{"not Base64: the last group has stray bits before its padding"};
    }
    for (std::size_t b = 0; b < bytes; ++b)
      out[size++] = static_cast<unsigned char>(group >> (16 - 8 * b));
  }
  return std::span<const unsigned char>(out.first(size));
}

// The key's length picks AES-128, -192 or -256. CBC runs over whole blocks, `in` may be `out`;
// false if the key does not set up.
bool Cbc(const ValueKey& key, int direction, const unsigned char* iv,
         std::span<const unsigned char> in, unsigned char* out) {
  AES_KEY schedule;
  const unsigned char* bytes = key.bytes().data();
  // The key setup takes its length in bits: 16 bytes become 128.
  const int bits = static_cast<int>(key.bytes().size() * 8);
  if ((direction == AES_ENCRYPT ? AES_set_encrypt_key(bytes, bits, &schedule)
                                : AES_set_decrypt_key(bytes, bits, &schedule)) != 0) {
    return false;
  }
  std::array<unsigned char, kBlock> chain;  // the cipher moves the IV along
  // A copy, because the cipher overwrites the chain value with the last ciphertext block. When
  // encrypting, the caller's IV is the start of the stored value; changed there, it could no
  // longer decrypt the first block.
  std::copy_n(iv, kBlock, chain.begin());
  AES_cbc_encrypt(in.data(), out, in.size(), &schedule, chain.data(), direction);
  // Wipes the expanded key from the stack. A plain memset on a variable about to go out of scope
  // could be optimised away.
  OPENSSL_cleanse(&schedule, sizeof schedule);
  return true;
}

// The plain length under PKCS#7 padding; nothing when the padding is not there.
std::optional<std::size_t> Unpadded(std::span<const unsigned char> padded) {
  // The last byte tells the padding length, so the input must not be empty; DecryptBytes has
  // already turned away a ciphertext without blocks.
  const std::size_t pad = padded.back();
  if (pad == 0 || pad > kBlock) return std::nullopt;
  // With the length held to 1 to 16, the range stays inside the final block. A block that ends in
  // twelve bytes of value 12 leaves 4 plain bytes.
  const bool whole = std::all_of(padded.end() - static_cast<std::ptrdiff_t>(pad), padded.end(),
                                 [pad](unsigned char b) { return b == pad; });
  return whole ? std::optional(padded.size() - pad) : std::nullopt;
}

// Shifts fix the byte order whatever the machine's own: 258 becomes 02 01 00 00.
std::array<unsigned char, 4> LittleEndian(std::uint32_t bits) {
  return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
          static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

// IV and ciphertext from `encrypted` into `decoded`, the plain bytes into `plain`.
Result<std::span<const unsigned char>> DecryptBytes(const ValueKey& key, std::string_view encrypted,
                                                    Scratch& decoded, Scratch& plain) {
  Result<std::span<const unsigned char>> decodedBytes = Base64Decode(encrypted, decoded);
  if (!decodedBytes) return decodedBytes;
  const std::span<const unsigned char> bytes = decodedBytes.value();
  if (bytes.size() < kBlock) {
    return Error{std::to_string(bytes.size()) +
                 " bytes, shorter than the 16-byte initialisation vector"};
  }
  const std::size_t cipherBytes = bytes.size() - kBlock;
  // Zero blocks are refused too, since even an empty value is encrypted as one full block of
  // padding.
  if (cipherBytes == 0 || cipherBytes % kBlock != 0) {
    return Error{"a ciphertext of " + std::to_string(cipherBytes) +
                 " bytes is not a whole, non-zero number of 16-byte blocks"};
  }
  const std::span<unsigned char> out = plain.Take(cipherBytes);
  if (!Cbc(key, AES_DECRYPT, bytes.data(), bytes.subspan(kBlock), out.data())) {
    return Error{"the cipher failed"};
  }
  const std::optional<std::size_t> size = Unpadded(out);
  if (!size) return Error{"the padding does not check out (a wrong key or a damaged value)"};
  // This view lies in `plain`, so the caller must keep that Scratch while it reads.
  return std::span<const unsigned char>(out.first(*size));
}

// Hands the plain bytes of `encrypted` to `read`, which makes the value of its kind from them.
template <class Read>
auto ReadPlain(const ValueKey& key, std::string_view encrypted, Read read)
    -> decltype(read(std::span<const unsigned char>{})) {
  // Both buffers end with this call, so `read` has to return a value of its own and not a view of
  // the bytes.
  Scratch decoded;
  Scratch plain;
  Result<std::span<const unsigned char>> bytes = DecryptBytes(key, encrypted, decoded, plain);
  // The error is wrapped anew because the result type of `read` differs from that of the bytes.
  if (!bytes) return Error{bytes.error()};
  return read(bytes.value());
}

Result<std::uint32_t> FirstFourBytes(const ValueKey& key, std::string_view encrypted,
                                     const char* kind) {
  return ReadPlain(
      key, encrypted, [kind](std::span<const unsigned char> p) -> Result<std::uint32_t> {
        // Only a shortage is an error; plain bytes after the fourth are ignored.
        if (p.size() < 4) {
          return Error{std::to_string(p.size()) + " plain bytes; " + kind + " needs 4"};
        }
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
               std::uint32_t{p[3]} << 24;
      });
}

// Turns a refused key into an exception, so that a constructor can fill its key member from the
// text in the initialiser list.
ValueKey KeyOrThrow(std::string_view keyText) {
  Result<ValueKey> key = ValueKey::FromText(keyText);
  if (!key) throw std::invalid_argument(key.error());
  return std::move(key).value();
}

}  // namespace

Result<ValueKey> ValueKey::FromText(std::string_view keyText) {
  // The cut counts bytes, not characters, and comes before the length check: 40 bytes are cut to
  // 32 and accepted, while 20 stay 20 and are refused.
  const std::size_t size = std::min(keyText.size(), kMaxKeyBytes);
  if (size != 16 && size != 24 && size != 32) {
    return Error{
        "value key is " + std::to_string(keyText.size()) +
        " bytes of UTF-8; it must be 16, 24 or 32 (or longer than 32, of which 32 are used)"};
  }
  ValueKey key;
  std::memcpy(key.bytes_.data(), keyText.data(), size);
  // bytes() shows only this many, and Cbc picks the AES variant from that length; the rest of the
  // array stays zero.
  key.size_ = size;
  return key;
}

void EncryptBytes(const ValueKey& key, std::span<const unsigned char> plain, std::string& out) {
  // IV, then the plain bytes padded to whole blocks (always at least one byte of padding),
  // encrypted in place.
  const std::size_t padded = (plain.size() / kBlock + 1) * kBlock;
  Scratch scratch;
  // One buffer in the stored order, IV first. A 4-byte number is padded to 16, so 32 bytes are
  // taken and become 44 characters; 16 plain bytes are padded to 32, as a full block still gets
  // padding.
  const std::span<unsigned char> bytes = scratch.Take(kBlock + padded);
  // The IV is drawn straight into its final place. On failure the call throws before anything is
  // encrypted.
  if (getentropy(bytes.data(), kBlock) != 0) {
    throw std::runtime_error("value encryptor: the random source gave no initialisation vector");
  }
  const std::span<unsigned char> body = bytes.subspan(kBlock);
  std::copy(plain.begin(), plain.end(), body.begin());
  // Each padding byte holds the padding's length, 1 to 16, which is what Unpadded looks for: 4
  // plain bytes are followed by twelve bytes of value 12.
  std::fill(body.begin() + static_cast<std::ptrdiff_t>(plain.size()), body.end(),
            static_cast<unsigned char>(padded - plain.size()));
  if (!Cbc(key, AES_ENCRYPT, bytes.data(), body, body.data())) {
    throw std::runtime_error("value encryptor: the cipher failed");
  }
  // `out` is first touched here, so the two throws above leave it as it was, and `plain` may even
  // be a view of its old text.
  Base64Encode(bytes, out);
}

void EncryptInt(const ValueKey& key, std::int32_t value, std::string& out) {
  // The cast keeps the bit pattern of negative numbers: -1 is stored as FF FF FF FF, and
  // DecryptInt casts it back.
  EncryptBytes(key, LittleEndian(static_cast<std::uint32_t>(value)), out);
}

void EncryptFloat(const ValueKey& key, float value, std::string& out) {
  // Stores the float's bits and not a rounded number, so the value comes back exactly: 1.0 is
  // 0x3F800000, stored as 00 00 80 3F.
  EncryptBytes(key, LittleEndian(std::bit_cast<std::uint32_t>(value)), out);
}

void EncryptBool(const ValueKey& key, bool value, std::string& out) {
  const unsigned char byte = value ? 1 : 0;
  EncryptBytes(key, {&byte, 1}, out);
}

// No terminator or length is stored; the padding alone marks the end. The bytes must be valid
// UTF-8, which is not checked here but is demanded by DecryptText.
void EncryptText(const ValueKey& key, std::string_view utf8, std::string& out) {
  EncryptBytes(key, {reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size()}, out);
}

std::string EncryptText(const ValueKey& key, std::string_view utf8) {
  std::string out;
  EncryptText(key, utf8, out);
  return out;
}

Result<std::int32_t> DecryptInt(const ValueKey& key, std::string_view encrypted) {
  Result<std::uint32_t> bits = FirstFourBytes(key, encrypted, "an integer");
  if (!bits) return Error{bits.error()};
  return static_cast<std::int32_t>(bits.value());
}

Result<float> DecryptFloat(const ValueKey& key, std::string_view encrypted) {
  Result<std::uint32_t> bits = FirstFourBytes(key, encrypted, "a float");
  if (!bits) return Error{bits.error()};
  return std::bit_cast<float>(bits.value());
}

Result<bool> DecryptBool(const ValueKey& key, std::string_view encrypted) {
  return ReadPlain(key, encrypted, [](std::span<const unsigned char> p) -> Result<bool> {
    if (p.empty()) return Error{"no plain bytes; a boolean needs 1"};
    // Any value but 0 counts as true, though EncryptBool writes only 1, and further bytes are
    // ignored.
    return p[0] != 0;
  });
}

Result<std::string> DecryptText(const ValueKey& key, std::string_view encrypted) {
  return ReadPlain(key, encrypted, [](std::span<const unsigned char> p) -> Result<std::string> {
    std::string text(p.begin(), p.end());
    // Checked after decryption because a wrong key can, by chance, leave padding that looks right.
    if (!IsValidUtf8(text)) return Error{"the plain bytes are not valid UTF-8"};
    return text;
  });
}

// Goes through the same key check as a given text, so a build key of a refused length throws here
// too.
ValueEncryptor::ValueEncryptor() : ValueEncryptor(build_settings::kValueKey) {}

ValueEncryptor::ValueEncryptor(std::string_view keyText) : key_(KeyOrThrow(keyText)) {}

std::string ValueEncryptor::EncryptInt(std::int32_t value) const {
  std::string out;
  // Picks the member overload with an output text, which supplies the key.
  EncryptInt(value, out);
  return out;
}
std::string ValueEncryptor::EncryptFloat(float value) const {
  std::string out;
  EncryptFloat(value, out);
  return out;
}
std::string ValueEncryptor::EncryptBool(bool value) const {
  std::string out;
  EncryptBool(value, out);
  return out;
}
std::string ValueEncryptor::EncryptText(std::string_view utf8) const {
  // The namespace must be named: inside the class the member functions of the same name hide the
  // free ones. The same holds for the forwarding calls below.
  return persistence::EncryptText(key_, utf8);
}

void ValueEncryptor::EncryptInt(std::int32_t value, std::string& out) const {
  persistence::EncryptInt(key_, value, out);
}
void ValueEncryptor::EncryptFloat(float value, std::string& out) const {
  persistence::EncryptFloat(key_, value, out);
}
void ValueEncryptor::EncryptBool(bool value, std::string& out) const {
  persistence::EncryptBool(key_, value, out);
}
void ValueEncryptor::EncryptText(std::string_view utf8, std::string& out) const {
  persistence::EncryptText(key_, utf8, out);
}

Result<std::int32_t> ValueEncryptor::DecryptInt(std::string_view encrypted) const {
  return persistence::DecryptInt(key_, encrypted);
}
Result<float> ValueEncryptor::DecryptFloat(std::string_view encrypted) const {
  return persistence::DecryptFloat(key_, encrypted);
}
Result<bool> ValueEncryptor::DecryptBool(std::string_view encrypted) const {
  return persistence::DecryptBool(key_, encrypted);
}
Result<std::string> ValueEncryptor::DecryptText(std::string_view encrypted) const {
  return persistence::DecryptText(key_, encrypted);
}

}  // namespace persistence
