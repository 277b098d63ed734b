// The player's device settings (settings.json in the data folder), kept apart from the progress
// in data.bin: plain JSON, so a damaged file costs the switches and never the progress.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json_file.h"
#include "persistence/result.h"

namespace persistence {

struct Settings {
  bool cakeSymbols = false;  // a symbol on every cake, for telling the colours apart
  bool haptics = true;       // short vibrations on a fill and at a run's end
  int bestLevelRun = 0;      // the most points won in one run, per mode ("records" in the file)
  int bestChallengeRun = 0;
  engine::Json others = engine::Json::object();  // keys this version does not know, kept as read

  bool operator==(const Settings&) const = default;
};

namespace settings_file {

struct Loaded {
  Settings settings;
  // Why the file was not used as it is, one reason a line (empty: read whole). A file with a
  // reason is written back.
  std::vector<std::string> problems;
  bool damaged = false;  // the file exists but cannot be read as settings: worth keeping aside
};

// A known key with a value of the wrong kind keeps its default; unknown keys are kept, also
// those inside "records". A record is a whole number from 0 to the largest int.
Loaded Parse(std::string_view text, const std::string& nameForErrors);
Loaded Load(const std::filesystem::path& path);

// Sets the switches and records in `json`, which holds settings.others: the document written.
void PutKnownKeys(engine::Json& json, const Settings& settings);
std::string Encode(const Settings& settings);
Status Save(const std::filesystem::path& path, const Settings& settings);

}  // namespace settings_file
}  // namespace persistence
