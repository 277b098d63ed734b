// A background widget: shows the current background picture and follows every change of it.
#pragma once

#include "engine/base/event.h"
#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class FondosManager;

class Fondo : public engine::Behaviour {
 public:
  engine::Image* fondo = nullptr;
  FondosManager* fondos = nullptr;

  void Start() override;
  void Refresh();

 private:
  engine::Subscription backgroundChanged_;
};
