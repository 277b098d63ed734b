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

float FileRemoteConfig::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_number() ? it->get<float>() : defaultValue;
}

int FileRemoteConfig::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

bool FileRemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : defaultValue;
}
