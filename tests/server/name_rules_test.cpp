// Player names: what passes (trimmed) and what does not, in any script.
#include "server/name_rules.h"

#include <gtest/gtest.h>

namespace {

// Feeds strings to server::CheckedName, which returns the name to keep, without its outer spaces,
// or an empty optional when it refuses.
TEST(NameRules, TakesLettersOfAnyScriptTrimmed) {
  struct Row {
    std::string given, kept;
  };
  for (const Row& row :
       {Row{"Baker 4821", "Baker 4821"}, Row{"  Ana  ", "Ana"}, Row{"Zoë_o.k-1", "Zoë_o.k-1"},
        Row{"Пекарь", "Пекарь"}, Row{"菓子職人", "菓子職人"},
        Row{std::string(24, 'a'), std::string(24, 'a')}}) {
    SCOPED_TRACE(row.given);
    EXPECT_EQ(server::CheckedName(row.given), row.kept);
  }
  std::string ninos;
  // "ñ" takes two bytes in UTF-8, so passing 24 and refusing 25 shows that characters are counted,
  // not bytes.
  for (int i = 0; i < 24; ++i) ninos += "ñ";
  EXPECT_EQ(server::CheckedName(ninos), ninos) << "24 characters, 48 bytes";
  EXPECT_FALSE(server::CheckedName(ninos + "ñ"));
}

TEST(NameRules, RefusesWhatIsNotANameOrNotUtf8) {
  // "a\0b" needs its length of 3, or the string would end at the zero byte and become a plain "a".
  // "a\xe2\x80" stops one byte short of a three-byte character.
  for (const std::string& bad :
       {std::string(""), std::string("   "), std::string(25, 'a'), std::string("a\nb"),
        std::string("a\x7f"), std::string("a/b"), std::string("a\xc0\xaf"),
        std::string("a\xed\xa0\x80"), std::string("a\xe2\x80"), std::string("a\xf4\x90\x80\x80"),
        std::string("a\0b", 3), std::string("\xe2\x80\x8b")}) {
    // PrintToString escapes control characters, which keeps the trace readable.
    SCOPED_TRACE(testing::PrintToString(bad));
    EXPECT_FALSE(server::CheckedName(bad));
  }
}

TEST(NameRules, RefusesInvisibleAndLookAlikeNames) {
  for (const std::string& bad : {
           std::string("\u3164"),       // a Hangul filler alone
           std::string("Ann\u3164"),    // and after a name
           std::string("A\u115Fb"),     // a leading filler
           std::string("Ann\u200D"),    // a zero-width joiner
           std::string("\u0410dmin"),   // a Cyrillic A among Latin letters
           std::string("P\u0430yPal"),  // a Cyrillic a inside
           std::string("\u03BFscar"),   // a Greek omicron for an o
           std::string("12\u0663"),     // Arabic-Indic digit among ASCII ones
       }) {
    SCOPED_TRACE(testing::PrintToString(bad));
    EXPECT_FALSE(server::CheckedName(bad));
  }
  EXPECT_TRUE(server::CheckedName("Tokyo 東京")) << "Latin beside one other script";
}

TEST(NameRules, LookAlikesShareAKey) {
  EXPECT_EQ(server::NameKey("Admin"), server::NameKey("admin"));
  EXPECT_EQ(server::NameKey("Admin"), server::NameKey("ADMIN"));
  EXPECT_EQ(server::NameKey("Admin"), server::NameKey("\u0410dmin"));
  EXPECT_EQ(server::NameKey("paypal"), server::NameKey("p\u0430yp\u0430l"));
  EXPECT_NE(server::NameKey("Admin"), server::NameKey("Admins"));
  EXPECT_FALSE(server::NameKey("Baker 4821").empty());
}

}  // namespace
