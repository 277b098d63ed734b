/*
 * Evaluates a keyframed curve and builds one from JSON. FromJson refuses an empty list or times
 * that do not rise, which gives Evaluate the sorted keys its binary search needs and a nonzero
 * span to divide by.
 */
#include "engine/data/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  // NaN compares false with every key, so the search below would return end(); it takes the first
  // value instead.
  if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float dt = k1.time - k0.time;
  float s = (t - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the 0..1 span. Keys (0, 0) and (2,
  // 10) with flat tangents give 5 at t = 1; an outTangent of 4 adds 0.125 * 2 * 4 = 1.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

Curve Curve::FromJson(const JsonReader& reader) {
  JsonReader keys = reader["keys"];
  std::size_t count = keys.Size();
  if (count == 0) keys.Fail("a curve needs at least one key");
  std::vector<Keyframe> frames;
  frames.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    JsonReader key = keys[i];
    Keyframe k;
    k.time = key["time"].Float();
    k.value = key["value"].Float();
    if (key.Has("in")) k.inTangent = key["in"].Float();
    if (key.Has("out")) k.outTangent = key["out"].Float();
    if (!frames.empty() && k.time <= frames.back().time) key.Fail("key times must rise");
    frames.push_back(k);
  }
  return Curve(std::move(frames));
}

}  // namespace engine
