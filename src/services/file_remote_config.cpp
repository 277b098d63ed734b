#include "services/file_remote_config.h"

#include <filesystem>

#include "engine/core/log.h"

void FileRemoteConfig::Update() {
  // Fetched in the first frame rather than at creation: updates reach the game later than its
  // start-up, as they would from a server.
  if (fetched_) return;
  fetched_ = true;
  Fetch();
}

void FileRemoteConfig::Fetch() {
  if (path.empty() || !std::filesystem::exists(path)) return;
  try {
    engine::Json document = engine::LoadJsonFile(path);
    if (!document.is_object()) engine::JsonReader(document, path).Fail("expected an object");
    values_ = std::move(document);
  } catch (const engine::DataError& e) {
    engine::Log("remote-config", std::string(e.what()) + "; keeping the designer values");
    return;
  }
  updated.Raise();
}

namespace {

// A value of another kind, or beyond what its type holds, is ignored as if it were absent.
template <typename T>
T Read(const engine::Json& values, const std::string& file, const std::string& key, T defaultValue,
       T (engine::JsonReader::*read)() const) {
  if (!values.contains(key)) return defaultValue;
  try {
    return (engine::JsonReader(values, file)[key].*read)();
  } catch (const engine::DataError& e) {
    engine::Log("remote-config", std::string(e.what()) + "; keeping the default");
    return defaultValue;
  }
}

}  // namespace

float FileRemoteConfig::GetFloat(const std::string& key, float defaultValue) const {
  return Read(values_, path, key, defaultValue, &engine::JsonReader::Float);
}

int FileRemoteConfig::GetInt(const std::string& key, int defaultValue) const {
  return Read(values_, path, key, defaultValue, &engine::JsonReader::Int);
}

bool FileRemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
  return Read(values_, path, key, defaultValue, &engine::JsonReader::Bool);
}
