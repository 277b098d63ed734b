// Tokens: 43 base64url characters handed out once; only their hash is kept and looked up.
#include "server/token.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Token, EncodesBase64UrlWithoutPadding) {
  EXPECT_EQ(server::Base64Url(Bytes("")), "");
  // Two bytes make three characters; padded base64 would add a '='.
  EXPECT_EQ(server::Base64Url(Bytes("fo")), "Zm8");
  EXPECT_EQ(server::Base64Url(Bytes("foobar")), "Zm9vYmFy");
  // The bits 111110 111111 1111 are the values 62, 63 and, filled up with two zeros, 60: '-', '_'
  // and '8'. Plain base64 would write '+' and '/' for the first two.
  EXPECT_EQ(server::Base64Url(std::vector<std::uint8_t>{0xfb, 0xff}), "-_8");
}

TEST(Token, AnIssuedTokenHashesToWhatIsStoredAndNothingElseDoes) {
  const auto token = server::IssueToken();
  // 43 characters of six bits are what 32 bytes need without padding.
  EXPECT_EQ(token.text.size(), 43u);
  EXPECT_EQ(server::HashToken(token.text), token.hash);
  EXPECT_NE(server::IssueToken().text, token.text);
  // One character too few, one too many, then the right length with characters outside the
  // base64url alphabet.
  for (const std::string& bad : {token.text.substr(1), token.text + "A", "+" + token.text.substr(1),
                                 "=" + token.text.substr(1), std::string(43, ' ')}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(server::HashToken(bad));
  }
}

TEST(Token, ReadsOnlyTheBearerScheme) {
  EXPECT_EQ(server::BearerToken("Bearer abc"), "abc");
  EXPECT_FALSE(server::BearerToken("Basic abc"));
  EXPECT_FALSE(server::BearerToken("bearerabc"));
  EXPECT_FALSE(server::BearerToken(""));
}

}  // namespace
