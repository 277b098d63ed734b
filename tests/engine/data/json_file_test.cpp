// JSON files: where a syntax error is, a missing file, and typed reads that name the JSON path.
#include "engine/data/json_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "support/scratch_folder.h"

namespace engine {
namespace {

// Turns the outcome into text that can be compared in one line. An action that does not throw
// gives "no error", which matches no expected message. Exceptions other than DataError pass
// through and fail the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DataError& e) {
    return e.what();
  }
  return "no error";
}

TEST(JsonFile, SyntaxErrorsGiveLineAndColumnOfTheBadCharacter) {
  struct Case {
    const char* text;
    const char* where;
  };
  // Lines and columns count from 1. In the first text the third line is two spaces, "b" in columns
  // 3 to 5, a colon, a space, and then the bracket in column 8. Text that ends too early is
  // reported one column past its last character.
  const Case cases[] = {
      {"{\n  \"a\": 1,\n  \"b\": ]\n}", "line 3, column 8"},
      {"[1, 2,, 3]", "line 1, column 7"},
      {"{\"a\": ", "line 1, column 7"},  // the end of the text
      {"\n\n   x", "line 3, column 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string error = ErrorOf([&] { ParseJson(c.text, "colours.json"); });
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the parser's own wording after it open.
    EXPECT_EQ(error.rfind(std::string("colours.json: ") + c.where + ": syntax error", 0), 0u)
        << error;
  }
}

// The text is valid JSON, so the error carries no line and column, but it must still arrive as a
// DataError.
TEST(JsonFile, ANumberBeyondADoubleIsADataError) {
  EXPECT_EQ(ErrorOf([] { ParseJson(R"({"speed": 1e400})", "tuning.json"); }),
            "tuning.json: file: number overflow parsing '1e400'");
}

// Copying, comparing and writing a document recurse once a level: a hostile document of 200,000
// nested arrays (400 KB) must be refused by the parser, not crash whoever touches it next.
TEST(JsonFile, DocumentsNestedDeeperThanTheCapAreRefused) {
  struct Case {
    std::string text;
    bool refused;
  };
  auto arrays = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  auto objects = [](std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += R"({"a":)";
    return text + "1" + std::string(depth, '}');
  };
  constexpr auto kCap = static_cast<std::size_t>(kMaxJsonDepth);
  const Case cases[] = {
      {arrays(kCap), false},
      {objects(kCap), false},
      {arrays(kCap + 1), true},
      {objects(kCap + 1), true},
      {"[1, " + arrays(kCap) + ", {\"b\": [2]}]", true},
      {arrays(200000), true},
      {objects(200000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80) + " (" + std::to_string(c.text.size()) + " bytes)");
    const std::optional<Json> tried = TryParseJson(c.text);
    EXPECT_EQ(tried.has_value(), !c.refused);
    const std::string error = ErrorOf([&] {
      const Json copy = ParseJson(c.text, "deep.json");
      EXPECT_EQ(copy, *tried);  // a document the parser gives may be copied and compared
    });
    EXPECT_EQ(error, c.refused ? "deep.json: file: nested deeper than 64 levels" : "no error");
  }
  EXPECT_FALSE(TryParseJson("<html>").has_value());
  EXPECT_EQ(TryParseJson(R"({"a": [1, {"b": null}]})"), Json::parse(R"({"a": [1, {"b": null}]})"));
}

TEST(JsonFile, LoadsAFileAndNamesItInErrors) {
  const support::ScratchFolder folder("frostingline-json-file");
  const std::filesystem::path& dir = folder.path();
  const std::string good = (dir / "json_file_test_good.json").string();
  const std::string bad = (dir / "json_file_test_bad.json").string();
  std::ofstream(good) << R"({"speed": 2.5})";
  std::ofstream(bad) << "{\"speed\": }";

  EXPECT_EQ(LoadJsonFile(good)["speed"].get<double>(), 2.5);
  EXPECT_EQ(ErrorOf([&] { LoadJsonFile(bad); }).rfind(bad + ": line 1, column 11: syntax", 0), 0u);

  const std::string missing = (dir / "json_file_test_missing.json").string();
  EXPECT_EQ(ErrorOf([&] { LoadJsonFile(missing); }), missing + ": file: cannot open");
}

TEST(JsonReader, MistypedOrMissingValuesNameTheirPath) {
  const Json json = ParseJson(R"({
    "ratio": 1.5, "count": 3, "name": "cake", "on": true, "list": [1, 2],
    "nested": {"deep": {"value": "x"}}, "huge": 1e300, "wide": 10000000000,
    "widest": 18446744073709551615, "belowInt": -2147483649
  })",
                              "tuning.json");
  const JsonReader root(json, "tuning.json");
  struct Case {
    const char* what;
    std::function<void()> read;
    std::string message;
  };
  // A missing member or element is reported at its container, a mistyped value at its own path.
  // 1e300 fits a double but not a float. 18446744073709551615 is 2^64 - 1, which would turn into
  // -1 if it were forced into a signed 64-bit number before the range check. -2147483649 is one
  // below the smallest 32-bit int.
  const Case cases[] = {
      {"text as number", [&] { root["name"].Float(); }, "/name: expected a number"},
      {"fraction as whole", [&] { root["ratio"].Int(); }, "/ratio: expected a whole number"},
      {"number as flag", [&] { root["count"].Bool(); }, "/count: expected true or false"},
      {"flag as text", [&] { root["on"].String(); }, "/on: expected a text"},
      {"object as array", [&] { root["nested"].Size(); }, "/nested: expected an array"},
      {"array as object", [&] { root["list"]["x"]; }, "/list: expected an object"},
      {"past the end", [&] { root["list"][2]; }, "/list: missing element 2"},
      {"missing member", [&] { root["nested"]["deep"]["other"]; },
       R"(/nested/deep: missing member "other")"},
      {"deep mistype", [&] { root["nested"]["deep"]["value"].Int(); },
       "/nested/deep/value: expected a whole number"},
      {"element mistype", [&] { root["list"][1].String(); }, "/list/1: expected a text"},
      {"too large for float", [&] { root["huge"].Float(); }, "/huge: number out of range"},
      {"too large for int", [&] { root["wide"].Int(); }, "/wide: whole number out of range"},
      {"largest unsigned", [&] { root["widest"].Int(); }, "/widest: whole number out of range"},
      {"below int", [&] { root["belowInt"].Int(); }, "/belowInt: whole number out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorOf(c.read), "tuning.json: " + c.message);
  }

  // And the happy reads, for contrast.
  EXPECT_EQ(root["ratio"].Float(), 1.5f);
  EXPECT_EQ(root["count"].Int(), 3);
  EXPECT_EQ(root["count"].Float(), 3.0f) << "a whole number is a number too";
  EXPECT_TRUE(root["on"].Bool());
  EXPECT_EQ(root["list"].Size(), 2u);
  EXPECT_TRUE(root["nested"].Has("deep"));
  // Asking an array for a member by name is an error, but Has just answers false.
  EXPECT_FALSE(root["list"].Has("deep"));
}

// Readers of one root share their path steps: one kept from an earlier read, one that outlives
// its root, and one read after many others must each still name its own path.
TEST(JsonReader, ReadersKeptApartNameTheirOwnPaths) {
  const Json json =
      ParseJson(R"({"items": [{"id": "a"}, {"id": 2}], "more": {"deep": [0, "x"]}})", "texts.json");
  const JsonReader items = JsonReader(json, "texts.json", "/root")["items"];  // the root is gone
  const JsonReader first = items[0];
  const JsonReader more = JsonReader(json, "texts.json")["more"];
  for (int i = 0; i < 1000; ++i) more["deep"][0].Int();  // grows the shared list of steps
  struct Case {
    const char* what;
    std::function<void()> read;
    std::string message;
  };
  const Case cases[] = {
      {"element of a kept reader", [&] { items[1]["id"].String(); },
       "texts.json: /root/items/1/id: expected a text"},
      {"member of an earlier reader", [&] { first["id"].Int(); },
       "texts.json: /root/items/0/id: expected a whole number"},
      {"missing after many reads", [&] { more["deep"][1]["x"]; },
       "texts.json: /more/deep/1: expected an object"},
      {"the root itself", [] { JsonReader(Json(3), "n.json").Size(); },
       "n.json: /: expected an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorOf(c.read), c.message);
  }
  EXPECT_EQ(first.path(), "/root/items/0");
  EXPECT_EQ(more.file(), "texts.json");
}

}  // namespace
}  // namespace engine
