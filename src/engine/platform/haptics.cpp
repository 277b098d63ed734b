#include "engine/platform/haptics.h"

namespace engine {

void Haptics::Vibrate(Vibration v) {
  if (requests_.size() == kKept) requests_.pop_front();
  requests_.push_back(v);
  if (vibrateHook) vibrateHook(v);
}

}  // namespace engine
