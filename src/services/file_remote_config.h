// Remote tuning read from remote-config.json in the data directory, for testing tuning changes
// without a server. Present and valid, it signals one update in its first frame; absent, it never
// signals; broken, it logs why and never signals; too large to be one, it is set aside.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "services/json_remote_config.h"

class FileRemoteConfig : public engine::Behaviour, public JsonRemoteConfig {
 public:
  std::string path;  // full path of remote-config.json

  void Update() override;

 private:
  void Fetch();
  bool fetched_ = false;
};
