#include "services/file_remote_config.h"

#include "engine/core/log.h"
#include "services/data_file.h"

namespace {
constexpr const char* kTag = "remote-config";
}  // namespace

void FileRemoteConfig::Update() {
  // Fetched in the first frame rather than at creation: updates reach the game later than its
  // start-up, as they would from a server.
  if (fetched_) return;
  fetched_ = true;
  Fetch();
}

void FileRemoteConfig::Fetch() {
  if (path.empty()) return;
  std::optional<std::string> text = services_file::Read(path, kTag);
  if (!text) return;
  try {
    engine::Json document = engine::ParseJson(*text, path);
    if (!document.is_object()) engine::JsonReader(document, path).Fail("expected an object");
    SetValues(std::move(document), path);
  } catch (const engine::DataError& e) {
    engine::Log(kTag, std::string(e.what()) + "; keeping the designer values");
    return;
  }
  updated.Raise();
}
