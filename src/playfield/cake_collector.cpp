/*
 * Puts the exit on the side the belt runs towards: direccion 1 gives x = 4.434 and -1 gives
 * -4.434, with y kept.
 */
#include "playfield/cake_collector.h"

#include "playfield/playfield_run.h"

void CakeCollector::Cambiar() {
  engine::Vec2 p = transform().position();
  transform().SetPosition({PlayfieldRun::Of(scene())->direccion * kExitX, p.y});
}
