/*
 * Records each vibration request, dropping the oldest when full, then calls any hook.
 */
#include "engine/platform/haptics.h"

namespace engine {

void Haptics::Vibrate(Vibration v) {
  if (requests_.size() == kKept) requests_.erase(requests_.begin());
  requests_.push_back(v);
  if (vibrateHook) vibrateHook(v);
}

}  // namespace engine
