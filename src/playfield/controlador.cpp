#include "playfield/controlador.h"

#include "engine/core/scene.h"
#include "playfield/playfield_run.h"

void Controlador::Update() {
  const engine::Input& input = scene().input();
  if (comenzar && input.GetMouseButtonDown() && !input.IsPointerOverWidget() && !run_.pause) {
    run_.SoltarCrema();
  }
}
