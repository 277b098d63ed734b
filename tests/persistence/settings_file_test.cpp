// The device settings file: what each kind of text reads as, that what is written reads back, and
// that the writer kept for a path writes the same.
#include "persistence/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "persistence/settings_writer.h"
#include "support/scratch_folder.h"

namespace persistence {
namespace {

namespace fs = std::filesystem;

// The others object holds the keys that the settings do not know themselves. By default it is an
// empty object, not a JSON null.
Settings With(bool symbols, bool haptics, engine::Json others = engine::Json::object()) {
  Settings s;
  s.cakeSymbols = symbols;
  s.haptics = haptics;
  s.others = std::move(others);
  return s;
}

// Uses the same two switch values as the text made by Records, so a case built from both differs
// only in the records.
Settings WithRecords(int level, int challenge, engine::Json others = engine::Json::object()) {
  Settings s = With(false, true, std::move(others));
  s.bestLevelRun = level;
  s.bestChallengeRun = challenge;
  return s;
}

// A file whose switches are whole, with `records` as given.
std::string Records(const std::string& records) {
  // The argument goes in unquoted, so a case can pass an object, an array or any other JSON.
  return R"({"cakeSymbols": false, "haptics": true, "records": )" + records + "}";
}

// Damaged is for text that is not a JSON object at all. A wrong or missing value inside an object
// only adds a problem and leaves damaged false.
struct ParseCase {
  const char* name;
  std::string text;
  Settings expected;
  // A missing or wrong value counts once. For "{}" that is 3: two switches and the records as a
  // whole. A number for cakeSymbols next to an empty records object is also 3: the switch and the
  // two records inside.
  std::size_t problems;
  bool damaged;
};

// A bad value falls back alone and its neighbours are still read: -5 for one record gives 0 while
// the other keeps 90. The largest int, 2147483647, is accepted, and one more is refused and gives
// 0 instead of wrapping to a negative number.
TEST(SettingsFile, ParsesEachKindOfText) {
  const Settings defaults;
  const ParseCase cases[] = {
      {"both switches and the records",
       R"({"cakeSymbols": true, "haptics": false,
           "records": {"bestLevelRun": 0, "bestChallengeRun": 0}})",
       With(true, false), 0, false},
      {"an empty object", "{}", defaults, 3, false},
      {"a file from before the records", R"({"cakeSymbols": true, "haptics": false})",
       With(true, false), 1, false},
      {"a switch of the wrong kind keeps its default alone",
       R"({"cakeSymbols": "yes", "haptics": false,
           "records": {"bestLevelRun": 0, "bestChallengeRun": 0}})",
       With(false, false), 1, false},
      {"a number is not a switch", R"({"cakeSymbols": 1, "haptics": true, "records": {}})",
       defaults, 3, false},
      {"unknown keys are kept as they are",
       R"({"cakeSymbols": true, "haptics": true, "later": {"x": [1, 2]},
           "records": {"bestLevelRun": 0, "bestChallengeRun": 0}})",
       With(true, true, {{"later", {{"x", {1, 2}}}}}), 0, false},
      {"both records", Records(R"({"bestLevelRun": 640, "bestChallengeRun": 2147483647})"),
       WithRecords(640, 2147483647), 0, false},
      {"a missing record starts at 0", Records(R"({"bestChallengeRun": 90})"), WithRecords(0, 90),
       1, false},
      {"a negative record", Records(R"({"bestLevelRun": -5, "bestChallengeRun": 90})"),
       WithRecords(0, 90), 1, false},
      {"records of the wrong kinds",
       Records(R"({"bestLevelRun": "lots", "bestChallengeRun": 12.5})"), defaults, 2, false},
      {"a record past the largest int",
       Records(R"({"bestLevelRun": 2147483648, "bestChallengeRun": 7})"), WithRecords(0, 7), 1,
       false},
      {"records that are not an object", Records("[640, 90]"), defaults, 1, false},
      {"unknown keys among the records are kept",
       Records(R"({"bestLevelRun": 3, "bestChallengeRun": 4, "later": true})"),
       WithRecords(3, 4, {{"records", {{"later", true}}}}), 0, false},
      {"broken syntax", R"({"cakeSymbols": tru)", defaults, 1, true},
      {"an empty file", "", defaults, 1, true},
      {"not an object", "[true, false]", defaults, 1, true},
      {"a bare value", "true", defaults, 1, true},
      {"bytes that are not UTF-8", "{\"cakeSymbols\": true, \"k\": \"\xff\xfe\"}", defaults, 1,
       true},
  };
  // Non-fatal checks with the case name let the remaining cases run after one fails. Each problem
  // must also name the file that was passed in.
  for (const ParseCase& c : cases) {
    settings_file::Loaded loaded = settings_file::Parse(c.text, "settings.json");
    EXPECT_EQ(loaded.settings, c.expected) << c.name;
    EXPECT_EQ(loaded.problems.size(), c.problems) << c.name;
    EXPECT_EQ(loaded.damaged, c.damaged) << c.name;
    for (const std::string& problem : loaded.problems)
      EXPECT_NE(problem.find("settings.json"), std::string::npos) << c.name << ": " << problem;
  }
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  // In the last of these the kept key sits under "records", the same key that holds the two known
  // records. Writing has to merge both into one object: if either replaced the other, the result
  // would not compare equal.
  for (const Settings& s : {Settings{}, With(true, false), With(false, true, {{"later", "v"}}),
                            WithRecords(500, 7, {{"records", {{"later", 1}}}})}) {
    settings_file::Loaded loaded = settings_file::Parse(settings_file::Encode(s), "settings.json");
    EXPECT_EQ(loaded.settings, s);
    EXPECT_TRUE(loaded.problems.empty());
  }
}

class SettingsFileOnDisk : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  const support::ScratchFolder folder{"frostingline-settings"};
  const fs::path& dir = folder.path();
};

// No file gives one problem, not one for each missing value, and is not damage.
TEST_F(SettingsFileOnDisk, AMissingFileGivesTheDefaultsAndSaysSo) {
  settings_file::Loaded loaded = settings_file::Load(dir / "settings.json");
  EXPECT_EQ(loaded.settings, Settings{});
  ASSERT_EQ(loaded.problems.size(), 1u);
  EXPECT_NE(loaded.problems[0].find("settings.json: none"), std::string::npos);
  EXPECT_FALSE(loaded.damaged);
}

// The path exists but cannot be read as a file, which sets damaged, unlike a path with nothing
// there.
TEST_F(SettingsFileOnDisk, SomethingInTheFilesPlaceThatCannotBeReadIsDamaged) {
  fs::create_directories(dir / "settings.json");
  settings_file::Loaded loaded = settings_file::Load(dir / "settings.json");
  EXPECT_EQ(loaded.settings, Settings{});
  EXPECT_TRUE(loaded.damaged);
}

TEST_F(SettingsFileOnDisk, ASavedFileLoadsBackAndLeavesNoTemporaryFile) {
  const Settings s = With(true, false, {{"later", 3}});
  ASSERT_TRUE(settings_file::Save(dir / "settings.json", s).ok());
  EXPECT_EQ(settings_file::Load(dir / "settings.json").settings, s);
  EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
}

TEST_F(SettingsFileOnDisk, AFailedSaveLeavesTheOldFileAndSaysWhy) {
  ASSERT_TRUE(settings_file::Save(dir / "settings.json", With(true, true)).ok());
  // A directory under the temporary name blocks the save at its first step, so the old settings
  // must still load afterwards.
  fs::create_directories(dir / "settings.json.tmp");  // the temporary file cannot be made
  Status status = settings_file::Save(dir / "settings.json", With(false, false));
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.error().find("settings.json.tmp"), std::string::npos) << status.error();
  EXPECT_EQ(settings_file::Load(dir / "settings.json").settings, With(true, true));
}

// The writer kept by the game writes what a one-off save writes, save after save, also when the
// values change and when the keys kept from the file change.
TEST_F(SettingsFileOnDisk, TheKeptWriterWritesWhatASaveWrites) {
  const Settings kept = WithRecords(500, 7, {{"later", "v"}, {"records", {{"later", 1}}}});
  // The order matters, since one writer goes through all of them. The first save equals what the
  // writer was built with, yet no file exists, so it must still be written. The next two change
  // only known values, the fourth swaps the kept keys for another one, and the last has none, so
  // keys from earlier saves must disappear.
  const Settings saves[] = {kept, With(true, false, kept.others), WithRecords(900, 7, kept.others),
                            With(false, true, {{"other", 2}}), Settings{}};
  settings_file::Writer writer(dir / "kept.json", kept);
  for (const Settings& s : saves) {
    ASSERT_TRUE(writer.Save(s).ok());
    ASSERT_TRUE(settings_file::Save(dir / "once.json", s).ok());
    // Compares byte for byte, so layout and key order have to agree too. The load below then
    // checks that the shared content is the right one.
    EXPECT_EQ(Read(dir / "kept.json"), Read(dir / "once.json"));
    EXPECT_EQ(settings_file::Load(dir / "kept.json").settings, s);
  }
}

}  // namespace
}  // namespace persistence
