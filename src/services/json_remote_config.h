// Remote tuning values held as one JSON object, the shape both the tuning file and the server
// deliver: {"remoteSpeed": 0.5, "showNext": true, ...}. A value of the wrong kind, or beyond its
// type (a float past 3.4e38, an integer past 32 bits), reads as absent, with a log line.
#pragma once

#include <string>

#include "engine/data/json_file.h"
#include "services/remote_config.h"

class JsonRemoteConfig : public RemoteConfig {
 public:
  float GetFloat(const std::string& key, float defaultValue) const override;
  int GetInt(const std::string& key, int defaultValue) const override;
  bool GetBool(const std::string& key, bool defaultValue) const override;

 protected:
  // `source` names where the values came from in log lines.
  void SetValues(engine::Json values, std::string source);
  const engine::Json& values() const { return values_; }

 private:
  engine::Json values_ = engine::Json::object();
  std::string source_;
};
