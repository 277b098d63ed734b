// A designer tuning curve: keyframes with tangents, cubic Hermite between keys, and the end
// values held outside the keys.
#pragma once

#include <vector>

#include "engine/data/json_file.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);  // keys must be sorted by strictly rising time

  float Evaluate(float t) const;
  const std::vector<Keyframe>& keys() const { return keys_; }

  // {"keys": [{"time": 1, "value": 60, "in": 0, "out": -1.5}, ...]}; "in"/"out" default to 0.
  // At least one key, times strictly rising.
  static Curve FromJson(const JsonReader& reader);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
