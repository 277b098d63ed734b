/*
 * Checks a parser that turns tagged text into a flat list of runs, each with its own text,
 * optional colour, size scale and boldness. A table pairs each input with the runs it should give,
 * and small builders keep the expected runs short. Every table case is parsed twice, once into a
 * new list and once into a list shared by all cases. Malformed or unknown tags are expected to
 * come back as literal text, not to be dropped.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::ui {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kTeal{0, 0.5f, 0.5f, 1};

// An empty colour means that no tag set one, and a scale of 1 leaves the base size as it is.
TextRun Plain(std::string text) { return {std::move(text), std::nullopt, 1, false}; }
TextRun Bold(std::string text) { return {std::move(text), std::nullopt, 1, true}; }
TextRun Colored(std::string text, Color c) { return {std::move(text), c, 1, false}; }
TextRun Sized(std::string text, float scale) {
  return {std::move(text), std::nullopt, scale, false};
}

struct Case {
  const char* name;
  std::string text;
  std::vector<TextRun> expected;
};

// Hex colours in the cases are exact in 8 bits: 0x80 / 255 is not 0.5, so compare by channel.
void ExpectRunsEqual(const std::vector<TextRun>& actual, const std::vector<TextRun>& expected) {
  // An ASSERT leaves only this helper, not the calling test, but that is enough to keep the
  // indexing below within both lists.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(actual[i].text, expected[i].text);
    EXPECT_EQ(actual[i].bold, expected[i].bold);
    EXPECT_FLOAT_EQ(actual[i].sizeScale, expected[i].sizeScale);
    // Must stay an ASSERT: the block below tests only the actual colour before it reads both.
    ASSERT_EQ(actual[i].color.has_value(), expected[i].color.has_value());
    if (actual[i].color) {
      EXPECT_EQ(actual[i].color->R8(), expected[i].color->R8());
      EXPECT_EQ(actual[i].color->G8(), expected[i].color->G8());
      EXPECT_EQ(actual[i].color->B8(), expected[i].color->B8());
      EXPECT_EQ(actual[i].color->A8(), expected[i].color->A8());
    }
  }
}

TEST(RichText, SplitsTaggedTextIntoStyledRuns) {
  const Case cases[] = {
      {"plain text is one run", "Hello", {Plain("Hello")}},
      {"empty text has no runs", "", {}},
      {"bold", "a <b>big</b> deal", {Plain("a "), Bold("big"), Plain(" deal")}},
      {"hex colour", "<color=#ff0000>hot</color>!", {Colored("hot", kRed), Plain("!")}},
      {"quoted colour value", "<color=\"#008080\">sea</color>", {Colored("sea", kTeal)}},
      {"colour name", "<color=red>hot</color>", {Colored("hot", kRed)}},
      {"absolute size is relative to the base", "<size=72>BIG</size>", {Sized("BIG", 2)}},
      {"percent size", "<size=50%>small</size>", {Sized("small", 0.5f)}},
      {"nested tags combine",
       "<b>x<color=#ff0000>y</color></b>",
       {Bold("x"), {"y", kRed, 1, true}}},
      {"inner colour wins and the outer comes back",
       "<color=#008080>a<color=#ff0000>b</color>c</color>",
       {Colored("a", kTeal), Colored("b", kRed), Colored("c", kTeal)}},
      {"unclosed tag runs to the end", "<b>open", {Bold("open")}},
      {"empty tagged span leaves no run", "a<b></b>b", {Plain("ab")}},
      {"unknown tag is text", "<i>it</i>", {Plain("<i>it</i>")}},
      {"closing with nothing open is text", "x</b>y", {Plain("x</b>y")}},
      {"bad colour value is text", "<color=#12>z</color>", {Plain("<color=#12>z</color>")}},
      {"bad size value is text", "<size=big>z</size>", {Plain("<size=big>z</size>")}},
      {"zero size is text", "<size=0>z</size>", {Plain("<size=0>z</size>")}},
      {"a lone less-than is text", "1 < 2", {Plain("1 < 2")}},
      {"a less-than before a tag", "1 <<b>2</b>", {Plain("1 <"), Bold("2")}},
      {"unterminated tag is text", "a <b", {Plain("a <b")}},
  };
  // One list parsed into again and again, as a text cache does, ends as a fresh parse.
  std::vector<TextRun> reused;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a base size of 36, the absolute size 72 becomes scale 72 / 36 = 2, while 50% gives 0.5
    // whatever the base.
    ExpectRunsEqual(ParseRichText(c.text, 36), c.expected);
    // The list still holds the previous case's runs. The empty text, for instance, follows a case
    // that left one run, so the parser must clear the list even when it adds nothing.
    ParseRichText(c.text, 36, reused);
    ExpectRunsEqual(reused, c.expected);
  }
}

TEST(RichText, ATagNestedDeeperThanSixteenIsText) {
  std::string deep;
  for (int i = 0; i < 17; ++i) deep += "<b>";
  // The first sixteen tags are taken and make the text bold; the seventeenth stays in it as the
  // literal <b>.
  ExpectRunsEqual(ParseRichText(deep + "x", 36), {Bold("<b>x")});
}

TEST(RichText, AbsoluteSizeWithoutBaseIsText) {
  // A base of 0 gives no ratio for an absolute size, so the whole tag stays as text.
  ExpectRunsEqual(ParseRichText("<size=20>x</size>", 0), {Plain("<size=20>x</size>")});
}

}  // namespace
}  // namespace engine::ui
