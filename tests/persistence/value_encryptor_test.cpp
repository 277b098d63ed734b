/*
 * Checks the encryption of single values as text: Base64 of a 16-byte IV followed by AES-CBC
 * blocks. Fixed texts made by another tool pin the format, round trips cover the encrypting side,
 * and the later tests cover lengths, IVs, faults and key texts. Decryption reports a fault in its
 * Result, while a ValueEncryptor built from a bad key text throws.
 */
#include "persistence/value_encryptor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace persistence {
namespace {

// The known answers below were made with `openssl enc -aes-128-cbc -K <hex of kKeyText>
// -iv 000102030405060708090a0b0c0d0e0f`, the IV put in front, then `base64 -w0`.
constexpr const char* kKeyText = "0123456789abcdef";

// Meant for key texts that are accepted: calling value() on a failed result throws and ends the
// test.
ValueKey Key(const char* text = kKeyText) { return ValueKey::FromText(text).value(); }

// Round trips alone would also pass if both directions shared the same mistake, so these texts
// come from outside. The last case fixes the byte order: 0x04030201 is read from plain bytes 01 02
// 03 04, lowest byte first.
TEST(ValueEncryptor, DecryptsValuesMadeByAnIndependentImplementation) {
  const ValueKey key = Key();
  EXPECT_EQ(DecryptInt(key, "AAECAwQFBgcICQoLDA0OD4VMdpReb9HRYQkG71llRRE=").value(), 42);
  EXPECT_EQ(DecryptInt(key, "AAECAwQFBgcICQoLDA0OD3um72/CRIlmDrVoilu81UA=").value(), -26);
  EXPECT_EQ(DecryptFloat(key, "AAECAwQFBgcICQoLDA0ODwmoDzNS+BE3d1xsmaPg6Nk=").value(), 1.5f);
  EXPECT_EQ(DecryptBool(key, "AAECAwQFBgcICQoLDA0OD+cmZsuHAS5o/k8O5xcoXnk=").value(), true);
  EXPECT_EQ(DecryptText(key, "AAECAwQFBgcICQoLDA0ODx6RUgAf/LsWfxBvZ83s5vg=").value(), "Basic");
  // 17 bytes: two blocks.
  EXPECT_EQ(
      DecryptText(key, "AAECAwQFBgcICQoLDA0OD8DuHUCJR1t7bd7+17WJtX4/TEVAH/K+Us/ZPbIYGD6Z").value(),
      "sixteen bytes!!!x");
  // The first four plain bytes make an integer; more are allowed.
  EXPECT_EQ(DecryptInt(key, "AAECAwQFBgcICQoLDA0OD4QhcrOLk7E5FKnz4CFen6w=").value(), 0x04030201);
}

// 16, 24 and 32 bytes of key select AES-128, AES-192 and AES-256. The last two checks use the same
// encrypted text, which shows that the part after byte 32 has no effect.
TEST(ValueEncryptor, KeyLengthChoosesTheAesVariant) {
  // Integer 7 under a 24-byte and a 32-byte key; a longer text is cut to its first 32 bytes.
  EXPECT_EQ(
      DecryptInt(Key("0123456789abcdef01234567"), "AAECAwQFBgcICQoLDA0OD6M1MgmTTRdkYWpeqedylhU=")
          .value(),
      7);
  EXPECT_EQ(DecryptInt(Key("0123456789abcdef0123456789ABCDEF"),
                       "AAECAwQFBgcICQoLDA0OD+j2Av+AgVfV6OUVlLcf+Jo=")
                .value(),
            7);
  EXPECT_EQ(DecryptInt(Key("0123456789abcdef0123456789ABCDEF and more"),
                       "AAECAwQFBgcICQoLDA0OD+j2Av+AgVfV6OUVlLcf+Jo=")
                .value(),
            7);
}

TEST(ValueEncryptor, RoundTripsEveryKind) {
  const ValueEncryptor encryptor(kKeyText);
  for (std::int32_t value : {0, 1, -1, 1000000, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_EQ(encryptor.DecryptInt(encryptor.EncryptInt(value)).value(), value);
  }
  for (float value : {0.0f, -0.0f, 1.06f, -3.25e-20f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::denorm_min()}) {
    const float back = encryptor.DecryptFloat(encryptor.EncryptFloat(value)).value();
    // Compares bits because 0.0f == -0.0f is true, so a lost sign would go unnoticed.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << value;
  }
  // NaN is not equal to itself, so it is checked by kind.
  EXPECT_TRUE(std::isnan(encryptor.DecryptFloat(encryptor.EncryptFloat(NAN)).value()));
  for (bool value : {false, true}) {
    EXPECT_EQ(encryptor.DecryptBool(encryptor.EncryptBool(value)).value(), value);
  }
  // The 16-letter text fills a block exactly and needs a whole block of padding. The last one
  // contains a zero byte, so its length is given explicitly.
  for (const std::string& text :
       {std::string(), std::string("Basic"), std::string(16, 'x'),
        std::string("pastel de fresa y nata, ñ €"), std::string("a\0b", 3)}) {
    EXPECT_EQ(encryptor.DecryptText(encryptor.EncryptText(text)).value(), text);
  }
}

TEST(ValueEncryptor, EncryptedLengths) {
  const ValueEncryptor encryptor(kKeyText);
  // A number has 4 plain bytes and a flag 1, and both are padded to one block: 16 + 16 = 32 bytes,
  // which Base64 turns into 44 characters.
  EXPECT_EQ(encryptor.EncryptInt(123456).size(), 44u);
  EXPECT_EQ(encryptor.EncryptFloat(0.5f).size(), 44u);
  EXPECT_EQ(encryptor.EncryptBool(true).size(), 44u);
  EXPECT_EQ(encryptor.EncryptText("Basic").size(), 44u);
  // n UTF-8 bytes: 16 + 16 * (n / 16 + 1) bytes before Base64.
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
    // Padding is added even to a full block. For n = 15 this gives 32 bytes and 44 characters, for
    // n = 16 it gives 48 bytes and 64 characters.
    const std::size_t bytes = 16 + 16 * (n / 16 + 1);
    EXPECT_EQ(encryptor.EncryptText(std::string(n, 'a')).size(), (bytes + 2) / 3 * 4) << n;
  }
}

// The letters change with the position, so lost, repeated or swapped blocks show up, which a run
// of one letter would hide.
std::string Letters(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST(ValueEncryptor, EncryptingIntoAHeldTextReplacesItWhole) {
  const ValueEncryptor encryptor(kKeyText);
  // Longer than the first results, so characters left over from the old content would show. The
  // longest text, 200 letters, encrypts to 16 + 16 * 13 = 224 bytes, which is 300 characters
  // again.
  std::string held(300, '?');
  // Around the lengths that are encrypted in place and beyond them.
  for (std::size_t n : {0u, 1u, 15u, 16u, 47u, 48u, 49u, 64u, 65u, 200u}) {
    encryptor.EncryptText(Letters(n), held);
    EXPECT_EQ(held.size(), (16 + 16 * (n / 16 + 1) + 2) / 3 * 4) << n;
    EXPECT_EQ(encryptor.DecryptText(held).value(), Letters(n)) << n;
  }
  const std::string before = held;
  // Input and output are the same string here, so the text must be fully used before it is
  // overwritten. The copy in before is what the result is compared with.
  encryptor.EncryptText(held, held);
  EXPECT_EQ(encryptor.DecryptText(held).value(), before) << "a text encrypted over itself";

  encryptor.EncryptInt(-7, held);
  EXPECT_EQ(encryptor.DecryptInt(held).value(), -7);
  encryptor.EncryptFloat(2.5f, held);
  EXPECT_EQ(encryptor.DecryptFloat(held).value(), 2.5f);
  encryptor.EncryptBool(true, held);
  EXPECT_EQ(encryptor.DecryptBool(held).value(), true);
  // The 44 characters show that the string shrank to the last short value.
  EXPECT_EQ(held.size(), 44u);
}

TEST(ValueEncryptor, EveryEncryptionDrawsAFreshIv) {
  const ValueEncryptor encryptor(kKeyText);
  const std::string a = encryptor.EncryptInt(0);
  const std::string b = encryptor.EncryptInt(0);
  EXPECT_NE(a, b);
  // 22 Base64 characters carry 132 bits, enough for the 128 bits of the IV. Under one key, equal
  // IVs and equal values would give equal texts throughout.
  EXPECT_NE(a.substr(0, 22), b.substr(0, 22));  // the IV is the first 16 bytes
  EXPECT_EQ(encryptor.DecryptInt(a).value(), encryptor.DecryptInt(b).value());
}

// The cases cover the stages of decryption: the Base64 text, the length of what it holds, the
// padding, and last whether the plain bytes suit the wanted kind. The same 3 plain bytes are
// refused both as an integer and as a float.
TEST(ValueEncryptor, EveryDecryptionFaultIsAnError) {
  const ValueKey key = Key();
  struct Case {
    const char* name;
    std::string text;
    const char* kind;  // which decryption
    const char* reason;
  };
  const Case cases[] = {
      {"empty text", "", "text", "shorter than the 16-byte"},
      {"not a multiple of 4", "AAECAwQFBgcICQoLDA0OD4VMdpReb9HRYQkG71llRRE", "int",
       "not a multiple of 4"},
      {"character outside the alphabet", "AAECAwQFBgcICQoLDA0OD4VMdpReb9HRYQkG71llRRE*", "int",
       "alphabet"},
      {"line break", "AAECAwQFBgcICQoLDA0OD4VMdpRe\nb9HRYQkG71llRRE", "int", "alphabet"},
      {"padding in the middle", "AAEC=wQFBgcICQoLDA0OD4VMdpReb9HRYQkG71llRRE=", "int", "alphabet"},
      {"stray bits before the padding", "AAECAwQFBgcICQoLDA0OD4VMdpReb9HRYQkG71llRRF=", "int",
       "stray bits"},
      {"only an IV", "AAECAwQFBgcICQoLDA0ODw==", "int", "not a whole, non-zero number"},
      {"15 bytes of ciphertext", "AAECAwQFBgcICQoLDA0ODwAAAAAAAAAAAAAAAAAAAA==", "int",
       "not a whole"},
      {"17 bytes of ciphertext", "AAECAwQFBgcICQoLDA0ODwAAAAAAAAAAAAAAAAAAAAAA", "int",
       "not a whole"},
      {"a block whose plain text ends in 0xF3, no padding",
       "AAECAwQFBgcICQoLDA0ODwAAAAAAAAAAAAAAAAAAAAA=", "int", "padding"},
      {"a block ending in 0x01 0x02: a padding of two that is not",
       "AAECAwQFBgcICQoLDA0ODyd7rBBPnyra4tBAOoyejEw=", "int", "padding"},
      {"integer from 3 plain bytes (\"abc\")",
       "AAECAwQFBgcICQoLDA0OD5XUzc6MOixr5ykrWKtOQRo=", "int", "3 plain bytes"},
      {"float from 3 plain bytes", "AAECAwQFBgcICQoLDA0OD5XUzc6MOixr5ykrWKtOQRo=", "float",
       "3 plain bytes"},
      {"boolean from no plain bytes (\"\")", "AAECAwQFBgcICQoLDA0OD8raZQk73+3iT23122CuThg=", "bool",
       "no plain bytes"},
      {"text that is not UTF-8 (0xFF)", "AAECAwQFBgcICQoLDA0OD0e0v99f9DEohs/CCR/Nj5I=", "text",
       "UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kind = c.kind;
    // Stays empty if a case names an unknown kind, and the search for its reason then fails
    // instead of passing unnoticed.
    std::string error;
    if (kind == "int") error = DecryptInt(key, c.text).error();
    if (kind == "float") error = DecryptFloat(key, c.text).error();
    if (kind == "bool") error = DecryptBool(key, c.text).error();
    if (kind == "text") error = DecryptText(key, c.text).error();
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// A wrong key is noticed only through the padding, and some keys would give a valid ending by
// chance. This key was checked to give 0x2F, so replacing it means checking the last byte again.
TEST(ValueEncryptor, AnotherKeyFailsOnThePadding) {
  // Integer 42 under kKeyText; under this key its last plain byte is 0x2F, no valid padding.
  Result<std::int32_t> value =
      DecryptInt(Key("fedcba9876543210"), "AAECAwQFBgcICQoLDA0OD4VMdpReb9HRYQkG71llRRE=");
  ASSERT_FALSE(value.ok());
  EXPECT_NE(value.error().find("padding"), std::string::npos);
  // The cast discards the value on purpose, as only the exception matters.
  EXPECT_THROW((void)value.value(), std::logic_error);  // never a default value
}

// The length counts in UTF-8 bytes, not characters, and anything over 32 bytes is cut to 32 and
// accepted. FromText and the constructor must agree on each text.
TEST(ValueEncryptor, RefusesKeyTextsThatAreNotAnAesKeyLength) {
  struct Case {
    std::string text;
    bool accepted;
  };
  const Case cases[] = {
      {"", false},
      {std::string(15, 'k'), false},
      {std::string(16, 'k'), true},
      {std::string(17, 'k'), false},
      {std::string(24, 'k'), true},
      {std::string(31, 'k'), false},
      {std::string(32, 'k'), true},
      {std::string(40, 'k'), true},  // cut to 32
      {"ññññññññ", true},            // 8 characters, 16 UTF-8 bytes
      {"ñññññññññññññññ", false},    // 15 characters, 30 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValueKey::FromText(c.text).ok(), c.accepted);
    if (c.accepted) {
      EXPECT_NO_THROW(ValueEncryptor{c.text});
    } else {
      // Written out instead of using EXPECT_THROW because the message is checked too: it has to
      // give the length in bytes, such as "30 bytes" for the 15 two-byte characters.
      try {
        ValueEncryptor refused(c.text);
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(std::to_string(c.text.size()) + " bytes"),
                  std::string::npos)
            << e.what();
      }
    }
  }
}

TEST(ValueEncryptor, TheBuildKeyIsAnAesKey) {
  // A build configured with a key text of the wrong length fails here, before shipping.
  EXPECT_NO_THROW(ValueEncryptor{});
}

}  // namespace
}  // namespace persistence
