#include "persistence/settings_file.h"

#include <fstream>
#include <sstream>

#include "engine/data/data_error.h"
#include "persistence/durable_file.h"

namespace persistence::settings_file {
namespace {

struct Switch {
  const char* key;
  bool Settings::*field;
};
constexpr Switch kSwitches[] = {{"cakeSymbols", &Settings::cakeSymbols},
                                {"haptics", &Settings::haptics}};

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
    auto found = json.find(s.key);
    if (found == json.end()) {
      loaded.problems.push_back(nameForErrors + ": no \"" + s.key + "\", the default applies");
    } else if (!found->is_boolean()) {
      loaded.problems.push_back(nameForErrors + ": \"" + s.key +
                                "\" is not true or false, the default applies");
    } else {
      loaded.settings.*s.field = found->get<bool>();
    }
    if (found != json.end()) json.erase(found);
  }
  loaded.settings.others = std::move(json);
  return loaded;
}

Loaded Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return Damaged(SystemError("cannot open", path));
    Loaded missing;
    missing.problems.push_back(path.filename().string() +
                               ": none in the data folder yet, the defaults apply");
    return missing;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Damaged(SystemError("cannot read", path));
  return Parse(text.str(), path.string());
}

std::string Encode(const Settings& settings) {
  engine::Json json = settings.others;
  for (const Switch& s : kSwitches) json[s.key] = settings.*s.field;
  return json.dump(2) + "\n";
}

Status Save(const std::filesystem::path& path, const Settings& settings) {
  const std::string text = Encode(settings);
  return ReplaceFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace persistence::settings_file
