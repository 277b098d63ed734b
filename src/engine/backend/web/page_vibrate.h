// Vibration in the browser, through navigator.vibrate where the browser has it (phones).
#pragma once

#include "engine/platform/haptics.h"

namespace engine::backend {

void PageVibrate(const Vibration& v);

}  // namespace engine::backend
