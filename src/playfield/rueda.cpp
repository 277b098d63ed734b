#include "playfield/rueda.h"

#include "engine/core/scene.h"
#include "playfield/playfield_run.h"

void Rueda::Update() {
  if (run_.activeCakes == 0) return;
  float step = -(scene().time().deltaTime * velocidad * run_.direccion);
  for (engine::GameObject* wheel : ruedas) wheel->transform().localRotation += step;
}
