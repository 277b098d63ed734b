// The player's progress. Until the save file exists it lives in memory for the session: a start
// is always a first start.
#include "game/game_manager.h"
#include "services/trace.h"

void GameManager::LoadData() {
  puntosGuardados = 0;
  nivelesGuardados = 0;
  nivelGuardado = 0;
  points = 0;
  showTutorial = true;
  temaGuardado = "Basic";
  fondoGuardado = 0;
  retosSuperados.assign(retosDB->listaDeRetos.size(), false);
}

void GameManager::SaveData() {}

void GameManager::CargarDatos() {
  puntosTotales = puntosGuardados;
  lastLevel = nivelesGuardados;
  nivel = nivelGuardado;
}

void GameManager::SalvarDatos() {
  if (puntos > puntosTotales) puntosTotales = puntos;
  puntosGuardados = puntosTotales;
  nivelesGuardados = lastLevel;
  SaveData();
}

void GameManager::MarcarRetoSuperado(int retoID) {
  retosSuperados.at(static_cast<std::size_t>(retoID)) = true;
}

bool GameManager::RetoSuperado(int retoId) const {
  return retosSuperados.at(static_cast<std::size_t>(retoId));
}
