#include "playfield/cake_collector.h"

#include "engine/core/transform.h"
#include "playfield/playfield_run.h"

void CakeCollector::Cambiar() {
  engine::Vec2 p = transform().position();
  transform().SetPosition({run_.direccion * kExitX, p.y});
}
