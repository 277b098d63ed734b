// A sound or song by asset path (under assets/audio/) and its length in seconds.
#pragma once

#include <string>

namespace engine {

struct AudioClip {
  std::string path;
  float length = 0;  // seconds; 0 when unknown (then a one-shot counts as playing until stopped)

  bool empty() const { return path.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace engine
