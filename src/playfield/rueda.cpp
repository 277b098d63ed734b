/*
 * Turns the wheels by frame time and belt direction while activeCakes is not zero: at 180 degrees
 * per second and direccion 1, half a second adds -90 degrees.
 */
#include "playfield/rueda.h"

#include "engine/core/scene.h"
#include "playfield/playfield_run.h"

void Rueda::Update() {
  PlayfieldRun* gm = PlayfieldRun::Of(scene());
  if (!gm || gm->activeCakes == 0) return;
  float step = -(scene().time().deltaTime * velocidad * gm->direccion);
  for (engine::GameObject* wheel : ruedas) wheel->transform().localRotation += step;
}
