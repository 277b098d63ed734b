#include "persistence/settings_file.h"

#include <climits>
#include <cstdint>

#include "engine/data/data_error.h"
#include "engine/platform/durable_file.h"
#include "engine/platform/small_file.h"

namespace persistence::settings_file {
namespace {

struct Switch {
  const char* key;
  bool Settings::*field;
};
constexpr Switch kSwitches[] = {{"cakeSymbols", &Settings::cakeSymbols},
                                {"haptics", &Settings::haptics}};

struct Record {
  const char* key;
  int Settings::*field;
};
constexpr const char* kRecords = "records";
constexpr Record kRecordKeys[] = {{"bestLevelRun", &Settings::bestLevelRun},
                                  {"bestChallengeRun", &Settings::bestChallengeRun}};

bool IsSwitch(const engine::Json& value) { return value.is_boolean(); }
bool IsRecord(const engine::Json& value) {
  return value.is_number_unsigned() &&
         value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
}

// Moves `key` out of `json` into `field` when the value is of its kind; otherwise the field
// keeps its default and `problems` says why.
template <typename T>
void Take(engine::Json& json, const std::string& where, const char* key, T& field,
          bool (*fits)(const engine::Json&), const char* kind, std::vector<std::string>& problems) {
  auto found = json.find(key);
  if (found == json.end()) {
    problems.push_back(where + ": no \"" + key + "\", the default applies");
    return;
  }
  if (fits(*found)) {
    field = found->get<T>();
  } else {
    problems.push_back(where + ": \"" + key + "\" is " + kind + ", the default applies");
  }
  json.erase(found);
}

// The records sit in an object of their own; what else it holds stays in `json` for the next
// write.
void TakeRecords(engine::Json& json, const std::string& where, Loaded& loaded) {
  auto records = json.find(kRecords);
  if (records == json.end() || !records->is_object()) {
    loaded.problems.push_back(where + ": no \"" + kRecords + "\" object, the records start at 0");
    if (records != json.end()) json.erase(records);
    return;
  }
  for (const Record& r : kRecordKeys) {
    Take(*records, where + " " + kRecords, r.key, loaded.settings.*r.field, IsRecord,
         "not a whole number from 0 up", loaded.problems);
  }
  if (records->empty()) json.erase(records);
}

// The member `key` of `json`, made when missing. It is looked up by a view of the key first: a
// member already there is reached without building a node and a string for it.
engine::Json& Member(engine::Json& json, std::string_view key) {
  if (json.is_object()) {
    if (auto found = json.find(key); found != json.end()) return *found;
  }
  return json[std::string(key)];
}

Loaded Damaged(std::string reason) {
  Loaded loaded;
  loaded.problems.push_back(std::move(reason));
  loaded.damaged = true;
  return loaded;
}

}  // namespace

Loaded Parse(std::string_view text, const std::string& nameForErrors) {
  engine::Json json;
  try {
    json = engine::ParseJson(text, nameForErrors);
  } catch (const engine::DataError& e) {
    return Damaged(e.what());
  }
  if (!json.is_object()) return Damaged(nameForErrors + ": not a JSON object");
  Loaded loaded;
  for (const Switch& s : kSwitches) {
    Take(json, nameForErrors, s.key, loaded.settings.*s.field, IsSwitch, "not true or false",
         loaded.problems);
  }
  TakeRecords(json, nameForErrors, loaded);
  loaded.settings.others = std::move(json);
  return loaded;
}

Loaded Load(const std::filesystem::path& path) {
  engine::SmallFile file = engine::ReadSmallFile(path, engine::kMaxSideFileBytes);
  switch (file.status) {
    case engine::SmallFile::Status::Missing: {
      Loaded missing;
      missing.problems.push_back(path.filename().string() +
                                 ": none in the data folder yet, the defaults apply");
      return missing;
    }
    case engine::SmallFile::Status::Read:
      return Parse(file.bytes, path.string());
    default:
      return Damaged(std::move(file.error));
  }
}

void PutKnownKeys(engine::Json& json, const Settings& settings) {
  for (const Switch& s : kSwitches) Member(json, s.key) = settings.*s.field;
  engine::Json& records = Member(json, kRecords);  // joins the unknown keys kept from the file
  for (const Record& r : kRecordKeys) Member(records, r.key) = settings.*r.field;
}

std::string Encode(const Settings& settings) {
  engine::Json json = settings.others;
  PutKnownKeys(json, settings);
  return json.dump(2) + "\n";
}

Status Save(const std::filesystem::path& path, const Settings& settings) {
  const std::string text = Encode(settings);
  return StatusOf(engine::ReplaceFile(path, engine::BytesOf(text)));
}

}  // namespace persistence::settings_file
