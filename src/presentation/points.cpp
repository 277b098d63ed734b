#include "presentation/points.h"

#include <string>

#include "engine/core/game_object.h"

void Points::MostrarPuntos(int puntos) {
  texto->text = std::to_string(puntos);
  texto->color = puntos < 0 ? penalty : reward;
  texto->enabled = true;
  anim->SetTrigger(mostrar);
}

void Points::MostrarPuntosEn(int puntos, engine::Vec2 donde) {
  transform().SetPosition(donde);
  MostrarPuntos(puntos);
}
