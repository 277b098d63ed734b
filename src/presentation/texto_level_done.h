// The praise message of the level-done screen.
#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class LocalizationManager;

class TextoLevelDone : public engine::Behaviour {
 public:
  explicit TextoLevelDone(const LocalizationManager& texts) : texts_(texts) {}

  static constexpr std::array<const char*, 5> mensajes{"perfect", "cool", "great", "yeah",
                                                       "well_done"};

  engine::TextLabel* texto = nullptr;

  void Start() override;       // "perfect" until a level is judged
  void CambiarMensaje(int i);  // 0 to 4

 private:
  const LocalizationManager& texts_;
  bool judged_ = false;  // the screen first shows after the first judgement
};
