// The two language tables, lookups by key, what a broken table does, and labels that show a
// fixed key.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/designer_data.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/json_file.h"
#include "engine/frame/frame_loop.h"
#include "engine/ui/widgets.h"
#include "presentation/localization_manager.h"
#include "support/game_harness.h"
#include "support/recorder.h"

namespace {

namespace fs = std::filesystem;

// The text the manager answers for a key it does not hold. It is spelled out here so that a
// changed missingTextString makes the lookups below fail. The first tests read the shipped tables.
// The later ones write small tables to a folder of their own, load them through a manager and
// check the answers, the log and the labels.
constexpr const char* kMissing = "Localized text not found";

// Keys of one table file, in file order (duplicates kept, so a test can find them).
std::vector<std::string> TableKeys(const std::string& table) {
  // Reads the shipped table straight from the assets folder, without the manager, so a duplicate
  // key reaches the caller instead of failing a load.
  const std::string path = std::string(FROSTING_ASSETS_DIR) + "/Lenguas/" + table + ".json";
  engine::Json document = engine::LoadJsonFile(path);
  engine::JsonReader items = engine::JsonReader(document, path)["items"];
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < items.Size(); ++i) {
    keys.push_back(items[i]["key"].String());
    EXPECT_FALSE(items[i]["value"].String().empty()) << table << ": " << keys.back();
  }
  return keys;
}

std::set<std::string> KeySet(const std::string& table) {
  std::vector<std::string> keys = TableKeys(table);
  std::set<std::string> set(keys.begin(), keys.end());
  // A set drops repeats, so a key listed twice makes it smaller than the list.
  EXPECT_EQ(set.size(), keys.size()) << table << " holds a key twice";
  return set;
}

TEST(LocalizationTables, BothHoldTheSameKeysAndEveryKeyTheGameAsksFor) {
  const std::set<std::string> en = KeySet("localizedText_en");
  const std::set<std::string> es = KeySet("localizedText_es");
  EXPECT_EQ(en, es);

  std::set<std::string> needed{"go",      "stage", "challenge", "options",   "pause",
                               "fill_in", "in",    "seconds",   "perfect",   "cool",
                               "great",   "yeah",  "well_done", "next_stage"};
  for (const Reto& reto : DesignerData::Load(FROSTING_ASSETS_DIR).retos.listaDeRetos)
    needed.insert(reto.dificultad);
  // Every label the scene builds with a fixed key.
  GameHarness h;
  for (const auto& object : h.scene.objects()) {
    if (auto* label = object->GetComponent<LocalizedText>()) needed.insert(label->key);
  }
  for (const std::string& key : needed) {
    EXPECT_EQ(en.count(key), 1u) << "English lacks " << key;
    EXPECT_EQ(es.count(key), 1u) << "Spanish lacks " << key;
  }
}

// A manager over a folder of tables of the test's own.
struct Tables {
  Tables()
      : dir(fs::temp_directory_path() /
            ("frostingline-lenguas-" + std::to_string(std::random_device{}()))),
        resources(dir.string()) {
    fs::create_directories(dir / "Lenguas");
    manager = &scene.CreateObject("localization").AddComponent<LocalizationManager>(resources);
  }
  ~Tables() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  void Write(const std::string& table, const std::string& text) const {
    std::ofstream(dir / "Lenguas" / (table + ".json"), std::ios::binary) << text;
  }
  std::string PathOf(const std::string& table) const {
    return (dir / "Lenguas" / (table + ".json")).string();
  }

  // The order of these members matters. dir comes before resources, which is built from it, and
  // resources comes before scene, so it outlives the manager that points to it.
  fs::path dir;
  engine::TextResources resources;
  engine::Scene scene;
  LocalizationManager* manager = nullptr;
};

// Collects log lines while alive.
struct LogCapture {
  LogCapture()
      : previous(engine::SetLogSink([this](std::string_view line) { lines.emplace_back(line); })) {}
  // Puts the earlier sink back before lines is destroyed, because the installed sink captures this
  // object and writes into lines.
  ~LogCapture() { engine::SetLogSink(std::move(previous)); }
  std::vector<std::string> lines;
  // Declared after lines, so lines already exists when the initializer of previous installs the
  // sink.
  engine::LogSink previous;
};

constexpr const char* kGoodTable =
    R"({"items": [{"key": "go", "value": "¡Ya!"}, {"key": "pause", "value": "<b>Pausa</b> "}]})";

TEST(LocalizationLoad, LooksKeysUpExactlyAndAnswersTheMissingTextOtherwise) {
  Tables t;
  t.scene.Load();
  EXPECT_FALSE(t.manager->GetIsReady());
  EXPECT_EQ(t.manager->GetLocalizedValue("go"), kMissing) << "nothing loaded yet";
  t.Write("table", kGoodTable);
  LogCapture log;
  t.manager->LoadLocalizedText("table");
  EXPECT_TRUE(t.manager->GetIsReady());
  EXPECT_EQ(t.manager->GetLocalizedValue("go"), "¡Ya!");
  EXPECT_EQ(t.manager->GetLocalizedValue("pause"), "<b>Pausa</b> ") << "values are kept as written";
  // Near misses must not match: a different case, a trailing space, an empty key, and a key this
  // table does not hold.
  for (const char* key : {"Go", "go ", "", "stage"})
    EXPECT_EQ(t.manager->GetLocalizedValue(key), kMissing) << key;
  EXPECT_EQ(t.manager->missingTextString, kMissing);
  EXPECT_TRUE(log.lines.empty()) << "a missing key is not logged";
}

// One way for a table to fail. The test writes text when there is one, loads it, and expects a
// single log line holding the table's path followed directly by position.
struct BrokenCase {
  const char* name;
  std::optional<std::string> text;  // none: no file at all
  const char* position;             // in the log line, after the file name
  // Keys that must answer the missing text after the failed load. The list is empty for the
  // doubled key, whose first value stays, as the next test shows.
  std::vector<std::string> missingKeys;
};

TEST(LocalizationLoad, ABrokenOrMissingTableLogsItsFileAndPositionOnce) {
  const std::vector<BrokenCase> cases{
      {"no file", std::nullopt, ": file: cannot open", {"go"}},
      {"bad syntax",
       "{\n  \"items\": [\n    {\"key\": \"go\" \"value\": \"Ya\"}\n  ]\n}",
       ": line 3, column",
       {"go"}},
      {"no items", R"({"entries": []})", ": /: missing member \"items\"", {"go"}},
      {"item without a value",
       R"({"items": [{"key": "go", "value": "Ya"}, {"key": "pause"}]})",
       ": /items/1: missing member \"value\"",
       {"pause"}},
      {"value not a text",
       R"({"items": [{"key": "go", "value": 3}]})",
       ": /items/0/value: expected a text",
       {"go"}},
      {"a key twice",
       R"({"items": [{"key": "go", "value": "Ya"}, {"key": "go", "value": "Otra vez"}]})",
       ": /items/1/key",
       {}},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tables t;
    t.scene.Load();
    // With no text the file is never written, which is the missing-file case.
    if (c.text) t.Write("table", *c.text);
    LogCapture log;
    t.manager->LoadLocalizedText("table");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(t.PathOf("table") + c.position), std::string::npos) << log.lines[0];
    // Even a syntax error has to fit on one log line.
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);
    EXPECT_FALSE(t.manager->GetIsReady());
    for (const std::string& key : c.missingKeys)
      EXPECT_EQ(t.manager->GetLocalizedValue(key), kMissing) << key;
  }
}

TEST(LocalizationLoad, TheFirstKeyOfAPairStaysWhenTheSecondFailsTheLoad) {
  Tables t;
  t.scene.Load();
  t.Write("table", R"({"items": [{"key": "go", "value": "Ya"}, {"key": "go", "value": "Otra"}]})");
  LogCapture log;
  t.manager->LoadLocalizedText("table");
  // The first entry was stored before the second one failed the load, and a lookup still answers
  // it although the manager is not ready.
  EXPECT_EQ(t.manager->GetLocalizedValue("go"), "Ya");
}

TEST(LocalizationLoad, ANewLoadDropsTheEarlierTable) {
  Tables t;
  t.scene.Load();
  t.Write("first", kGoodTable);
  t.Write("second", R"({"items": [{"key": "stage", "value": "Nivel"}]})");
  t.manager->LoadLocalizedText("first");
  // The second table lacks "go", so a leftover from the first would be found by the last check.
  t.manager->LoadLocalizedText("second");
  EXPECT_EQ(t.manager->GetLocalizedValue("stage"), "Nivel");
  EXPECT_EQ(t.manager->GetLocalizedValue("go"), kMissing);
}

TEST(LocalizedLabel, FillsTextAndRichTextLabelsBeforeTheirFirstFrame) {
  Tables t;
  t.Write("table", kGoodTable);
  auto add = [&](const std::string& name, const std::string& key, bool rich,
                 bool active) -> engine::TextLabel& {
    engine::GameObject& object = t.scene.CreateObject(name);
    engine::TextLabel& label = rich ? object.AddComponent<engine::RichTextLabel>()
                                    : object.AddComponent<engine::TextLabel>();
    object.AddComponent<LocalizedText>(*t.manager, key);
    object.SetActive(active);
    return label;
  };
  engine::TextLabel& plain = add("plain", "go", false, true);
  engine::TextLabel& rich = add("rich", "pause", true, true);
  engine::TextLabel& unknown = add("unknown", "no_such_key", false, true);
  engine::TextLabel& later = add("shown later", "go", true, false);
  t.scene.Load();
  t.manager->LoadLocalizedText("table");  // as the controller's start-up does, before any frame

  engine::Tick(t.scene, support::kFrame);
  EXPECT_EQ(plain.text, "¡Ya!");
  EXPECT_EQ(rich.text, "<b>Pausa</b> ");
  EXPECT_EQ(unknown.text, kMissing);
  EXPECT_EQ(later.text, "");
  later.gameObject().SetActive(true);
  engine::Tick(t.scene, support::kFrame);
  EXPECT_EQ(later.text, "¡Ya!");
}

TEST(LocalizedLabel, EveryDeviceLanguageButSpanishShowsTheEnglishTable) {
  for (const char* language : {"Catalan", "Portuguese", "spanish"}) {
    SCOPED_TRACE(language);
    GameHarness h({.seed = 1, .language = language, .remoteConfig = "", .dataDir = {}});
    h.Tick();
    EXPECT_EQ(h.gm().Language(), "English");
    EXPECT_EQ(h.ui().mainMenu.play.caption->text, "Play");
  }
}

}  // namespace
