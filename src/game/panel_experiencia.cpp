/*
 * Advances the bar once per frame by elapsed time, with 100 points as a full bar; a target already
 * reached only sets the starting fill.
 */
#include "game/panel_experiencia.h"

#include "engine/core/scene.h"

engine::Routine PanelExperincia::MostrarExperiencia(float puntosDeExperiencia, float puntosNuevos) {
  m_barraExperiencia->fillAmount = puntosDeExperiencia * 0.01f;
  while (puntosDeExperiencia < puntosNuevos) {
    puntosDeExperiencia += scene().time().deltaTime * velocidad;
    m_barraExperiencia->fillAmount = puntosDeExperiencia * 0.01f;
    co_await engine::NextFrame();
  }
}
