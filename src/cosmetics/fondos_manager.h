// The chosen menu background picture, restored from the save at start-up.
#pragma once

#include "engine/base/event.h"
#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"

#include <vector>

class Analytics;
class SavedLooks;
class SoundManager;

class FondosManager : public engine::Behaviour {
 public:
  std::vector<engine::Sprite> listaFondos;
  int fondoActual = 0;
  SavedLooks* looks = nullptr;  // where the chosen background is kept
  SoundManager* soundManager = nullptr;
  Analytics* analytics = nullptr;  // optional
  engine::Event RefresBackground;  // background widgets redraw themselves when it is raised

  void IniciarFondos();                // start-up: the saved background becomes current
  void SeleccionarFondo(int fondoID);  // a background chosen in the shop (already stored)
  const engine::Sprite& GetCurrentSprite() const;
  int ListaFondosSize() const { return static_cast<int>(listaFondos.size()); }
};
