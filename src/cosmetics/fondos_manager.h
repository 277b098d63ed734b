// The chosen menu background picture, restored from the save at start-up.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/render/sprite.h"

#include <vector>

class FondosManager : public engine::Behaviour {
 public:
  static FondosManager* Instance();

  std::vector<engine::Sprite> listaFondos;
  int fondoActual = 0;
  engine::Event RefresBackground;  // background widgets redraw themselves when it is raised

  void IniciarFondos();  // start-up: the saved background becomes current
  const engine::Sprite& GetCurrentSprite() const;
  int ListaFondosSize() const { return static_cast<int>(listaFondos.size()); }
};
