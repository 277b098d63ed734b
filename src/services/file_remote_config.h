// Remote tuning read from remote-config.json in the data directory, for testing tuning changes
// without a server: {"remoteSpeed": 0.5, "showNext": true, ...}. Present and valid, it signals one
// update in its first frame; absent, it never signals; broken, it logs why and never signals.
// A value of the wrong kind, or beyond its type (a float past 3.4e38, an integer past 32 bits),
// reads as absent, with a log line.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/json_file.h"
#include "services/remote_config.h"

class FileRemoteConfig : public engine::Behaviour, public RemoteConfig {
 public:
  std::string path;  // full path of remote-config.json

  float GetFloat(const std::string& key, float defaultValue) const override;
  int GetInt(const std::string& key, int defaultValue) const override;
  bool GetBool(const std::string& key, bool defaultValue) const override;

  void Update() override;

 private:
  void Fetch();
  engine::Json values_ = engine::Json::object();
  bool fetched_ = false;
};
