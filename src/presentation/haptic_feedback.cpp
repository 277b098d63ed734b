/*
 * Checks the setting at each call, so switching vibration off holds from the next fill or run end.
 */
#include "presentation/haptic_feedback.h"

#include "engine/core/scene.h"
#include "presentation/player_settings.h"

void HapticFeedback::Play(const engine::Vibration& v) {
  if (settings->values().haptics) application().haptics.Vibrate(v);
}
