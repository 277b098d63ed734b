// Encrypted values: AES-CBC (PKCS#7) under the value key, a fresh 16-byte IV per encryption,
// IV + ciphertext in standard Base64. The saved numbers, the theme name and the challenge flags
// are held in this form in memory and in the save file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "persistence/result.h"

namespace persistence {

// The AES key: the UTF-8 bytes of the key text cut to at most 32, which must leave 16, 24 or 32.
class ValueKey {
 public:
  static Result<ValueKey> FromText(std::string_view keyText);

  std::span<const unsigned char> bytes() const { return {bytes_.data(), size_}; }

 private:
  ValueKey() = default;
  std::array<unsigned char, 32> bytes_{};
  std::size_t size_ = 0;
};

// Encryption throws std::runtime_error only when the platform's random source or the cipher
// fails; a value is never written under a guessable IV. It writes the text into `out`, reusing its
// storage: a value encrypted again (every save of a changed number) takes nothing from the heap.
// Decryption fails, with the reason, on text that is not strict Base64, a ciphertext that is not
// whole 16-byte blocks, padding that does not check out (as a rule a wrong key or damaged text)
// and too few plain bytes for the kind; it allocates only for long texts and for the reason.
void EncryptBytes(const ValueKey& key, std::span<const unsigned char> plain, std::string& out);

void EncryptInt(const ValueKey& key, std::int32_t value, std::string& out);  // 4 bytes, LE
void EncryptFloat(const ValueKey& key, float value, std::string& out);       // IEEE 754 single, LE
void EncryptBool(const ValueKey& key, bool value, std::string& out);         // 1 byte: 1 or 0
void EncryptText(const ValueKey& key, std::string_view utf8, std::string& out);
std::string EncryptText(const ValueKey& key, std::string_view utf8);

Result<std::int32_t> DecryptInt(const ValueKey& key, std::string_view encrypted);  // first 4 bytes
Result<float> DecryptFloat(const ValueKey& key, std::string_view encrypted);       // first 4 bytes
Result<bool> DecryptBool(const ValueKey& key, std::string_view encrypted);  // first byte != 0
Result<std::string> DecryptText(const ValueKey& key, std::string_view encrypted);  // strict UTF-8

// The controller's encryptor, attached to its scene object. The key is derived once, here.
class ValueEncryptor : public engine::Behaviour {
 public:
  ValueEncryptor();  // the build's value key (FROSTING_VALUE_KEY)
  // Throws std::invalid_argument, naming the length, when the key text is refused.
  explicit ValueEncryptor(std::string_view keyText);

  const ValueKey& key() const { return key_; }

  std::string EncryptInt(std::int32_t value) const;
  std::string EncryptFloat(float value) const;
  std::string EncryptBool(bool value) const;
  std::string EncryptText(std::string_view utf8) const;
  // The same into a held text, reusing its storage.
  void EncryptInt(std::int32_t value, std::string& out) const;
  void EncryptFloat(float value, std::string& out) const;
  void EncryptBool(bool value, std::string& out) const;
  void EncryptText(std::string_view utf8, std::string& out) const;

  Result<std::int32_t> DecryptInt(std::string_view encrypted) const;
  Result<float> DecryptFloat(std::string_view encrypted) const;
  Result<bool> DecryptBool(std::string_view encrypted) const;
  Result<std::string> DecryptText(std::string_view encrypted) const;

 private:
  ValueKey key_;
};

}  // namespace persistence
