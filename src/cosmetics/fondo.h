// A background widget: shows the current background picture and follows every change of it.
#pragma once

#include "engine/base/event.h"
#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class FondosManager;

class Fondo : public engine::Behaviour {
 public:
  Fondo(FondosManager& fondos, engine::Image& fondo) : fondos_(fondos), fondo_(fondo) {}

  void Start() override;
  void Refresh();

 private:
  FondosManager& fondos_;
  engine::Image& fondo_;
  engine::Subscription backgroundChanged_;
};
