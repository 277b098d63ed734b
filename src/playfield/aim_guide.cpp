/*
 * Each update recomputes the line's visibility; a missing or paused run hides it.
 */
#include "playfield/aim_guide.h"

#include "playfield/dispensador.h"
#include "playfield/playfield_run.h"

void AimGuide::Update() {
  const PlayfieldRun* run = PlayfieldRun::Of(scene());
  line->enabled = shown && dispensador->comenzar && run && !run->pause;
}
