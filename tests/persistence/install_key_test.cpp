/*
 * Checks key generation and text scrambling by their properties instead of by fixed outputs. One
 * test makes a key for each of 200 seeds, splits it around the device id and checks the parts on
 * both sides, then compares two keys made from equal seeds. The other scrambles sample texts,
 * checks the form of the result, and scrambles it again to get the original back.
 */
#include "persistence/install_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "persistence/utf8.h"

namespace persistence {
namespace {

bool InTable(char c) {
  return std::find(randomChar.begin(), randomChar.end(), static_cast<char16_t>(c)) !=
         randomChar.end();
}

TEST(PersistenceInstallKey, KeyIsTheSumTheDeviceIdAndFourPicks) {
  const std::string device = "a1b2-c3d4";
  int minCode = *std::min_element(randomChar.begin(), randomChar.end());
  int maxCode = *std::max_element(randomChar.begin(), randomChar.end());
  std::set<char> picked;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    engine::Random random(seed);
    const std::string key = GenerarClave(random, device);
    const std::size_t digits = key.find(device);
    ASSERT_NE(digits, std::string::npos) << key;
    ASSERT_EQ(key.size(), digits + device.size() + 4) << key;
    const std::string sum = key.substr(0, digits);
    ASSERT_TRUE(std::all_of(sum.begin(), sum.end(), [](char c) { return std::isdigit(c) != 0; }))
        << key;
    // The sum is held only to the range that four table codes can reach; it is not recomputed from
    // the picks.
    EXPECT_GE(std::stoi(sum), 4 * minCode);
    EXPECT_LE(std::stoi(sum), 4 * maxCode);
    for (char c : key.substr(digits + device.size())) {
      EXPECT_TRUE(InTable(c)) << key;
      picked.insert(c);
    }
  }
  // 200 keys give 800 picks for 16 entries. The sizes can match only if the entries differ from
  // each other.
  EXPECT_EQ(picked.size(), randomChar.size());  // every position 0 to 15 is drawn, the last too

  engine::Random a(5);
  engine::Random b(5);
  EXPECT_EQ(GenerarClave(a, device), GenerarClave(b, device));  // the scene's seed decides
}

TEST(PersistenceInstallKey, ScramblingTwiceGivesTheTextBack) {
  const std::string texts[] = {"", "1234device-id-0001QmZr", "ñandú", "😀 two code units",
                               std::string("a\0b", 3)};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string scrambled = EncryptDecrypt(text);
    EXPECT_TRUE(IsValidUtf8(scrambled));  // so the save file can hold it
    // Length is compared in UTF-16 units, where the emoji counts as two.
    EXPECT_EQ(Utf8ToUtf16(scrambled).size(), Utf8ToUtf16(text).size());
    if (!text.empty()) {
      EXPECT_NE(scrambled, text);
    }
    EXPECT_EQ(EncryptDecrypt(scrambled), text);
  }
}

}  // namespace
}  // namespace persistence
