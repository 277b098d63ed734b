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
    SetValues(std::move(document), path);
  } catch (const engine::DataError& e) {
    engine::Log("remote-config", std::string(e.what()) + "; keeping the designer values");
    return;
  }
  updated.Raise();
}
