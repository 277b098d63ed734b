/*
 * Forwards a behaviour's routine calls to its scene's scheduler, passing itself as the owner.
 */
#include "engine/core/behaviour.h"

#include "engine/core/scene.h"

namespace engine {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return scene().routines().Start(this, std::move(routine));
}

void Behaviour::StopAllRoutines() { scene().routines().StopAll(this); }

}  // namespace engine
