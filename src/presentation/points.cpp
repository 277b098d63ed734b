#include "presentation/points.h"

#include <string>

void Points::MostrarPuntos(int puntos) {
  texto->text = std::to_string(puntos);
  texto->enabled = true;
  anim->SetTrigger(mostrar);
}
