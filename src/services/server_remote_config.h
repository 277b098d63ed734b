// Remote tuning from the game-services server (GET /v1/config), fetched at start-up. The last good
// answer is cached in the data folder with its ETag: it applies at once at the next start, offline
// too, and the server answers 304 while it still holds. A broken cache or answer is logged and
// leaves the values as they were.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "services/json_remote_config.h"

class GameServices;

class ServerRemoteConfig : public engine::Behaviour, public JsonRemoteConfig {
 public:
  GameServices* services = nullptr;
  std::string cachePath;  // full path of the cached answer

  void Start() override;

 private:
  void LoadCache();
  void Fetch();
  void Apply(engine::Json values, std::string source);
  std::string etag_;
};
