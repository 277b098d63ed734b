// How a request's path and query are decoded: every escape is two hex digits, a NUL is refused
// (it would cut a file name short), and '+' is a space only in the query.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "server/http_message.h"

namespace server {
namespace {

struct Case {
  const char* name;
  std::string text;
  bool query;
  std::optional<std::string> decoded;
};

class PercentDecodingTest : public ::testing::TestWithParam<Case> {};

TEST_P(PercentDecodingTest, DecodesOrRefuses) {
  EXPECT_EQ(PercentDecoded(GetParam().text, GetParam().query), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(Texts, PercentDecodingTest,
                         ::testing::Values(Case{"Plain", "/scores/week", false, "/scores/week"},
                                           Case{"BothCases", "%2e%2E%41", false, "..A"},
                                           Case{"EscapeAtTheEnd", "a%41", false, "aA"},
                                           Case{"OneDigitLeft", "a%4", false, std::nullopt},
                                           Case{"NoDigitLeft", "a%", false, std::nullopt},
                                           Case{"NotHex", "%zz", false, std::nullopt},
                                           Case{"SignedIsNotHex", "%-1", false, std::nullopt},
                                           Case{"PlusIsNotHex", "%+1", false, std::nullopt},
                                           Case{"Nul", "a%00b", false, std::nullopt},
                                           Case{"HighByte", "%C3%B1", false, "\xC3\xB1"},
                                           Case{"PlusInAPath", "a+b", false, "a+b"},
                                           Case{"PlusInAQuery", "a+b", true, "a b"},
                                           Case{"EscapedPlusInAQuery", "a%2Bb", true, "a+b"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace server
