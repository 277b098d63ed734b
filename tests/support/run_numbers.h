// Puts the run being played where a test needs it (a second left, the goal met, a score) without
// playing it there.
#pragma once

#include "game/game_manager.h"
#include "rules/run_rules.h"

namespace support {

template <class Change>
void ChangeRun(GameManager& gm, Change change) {
  RunNumbers numbers = gm.rules.Numbers();
  change(numbers);
  gm.rules.Resume(numbers);
}

}  // namespace support
