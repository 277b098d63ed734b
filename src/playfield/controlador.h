// The tap controller: while `comenzar` is set, a tap on the play area asks for a drop.
#pragma once

#include "engine/core/behaviour.h"

class Controlador : public engine::Behaviour {
 public:
  bool comenzar = false;  // taps are accepted; also gates the run count-down
};
