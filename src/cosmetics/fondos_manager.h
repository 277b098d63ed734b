// The chosen menu background picture, restored from the save at start-up.
#pragma once

#include "engine/base/event.h"
#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"

#include <utility>
#include <vector>

class Analytics;
class SavedLooks;
class SoundManager;

class FondosManager : public engine::Behaviour {
 public:
  struct Deps {
    std::vector<engine::Sprite> fondos;  // the pictures on offer
    SavedLooks& looks;                   // where the chosen background is kept
    SoundManager& sounds;
  };
  explicit FondosManager(Deps deps)
      : listaFondos(std::move(deps.fondos)), looks_(deps.looks), sounds_(deps.sounds) {}

  // Optional; the services come after the background widgets that are handed the manager.
  Analytics* analytics = nullptr;
  const std::vector<engine::Sprite> listaFondos;
  int fondoActual = 0;
  engine::Event RefresBackground;  // background widgets redraw themselves when it is raised

  void IniciarFondos();                // start-up: the saved background becomes current
  void SeleccionarFondo(int fondoID);  // a background chosen in the shop (already stored)
  const engine::Sprite& GetCurrentSprite() const;
  int ListaFondosSize() const { return static_cast<int>(listaFondos.size()); }

 private:
  SavedLooks& looks_;
  SoundManager& sounds_;
};
