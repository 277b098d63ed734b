// Remotely delivered tuning values by key. The service calls its update signal on the game thread
// whenever it has new values; until then (or if it never does) the game keeps its designer values.
#pragma once

#include <string>

#include "engine/base/event.h"

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
  virtual int GetInt(const std::string& key, int defaultValue) const = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;

  engine::Event updated;
};
