// Setting a run up: mode, level parameters, score, direction, the count-down; the next-level
// start; remote tuning; the special-cake draw.
#include <cmath>

#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "game/saturating.h"
#include "playfield/cake_collector.h"
#include "playfield/object_pool.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "presentation/goal_counter.h"
#include "presentation/localization_manager.h"
#include "presentation/number_format.h"
#include "presentation/score_counter.h"
#include "presentation/time_counter_ui.h"
#include "services/remote_config.h"
#include "services/trace.h"

void GameManager::IniciarPartida(bool modo, int retoID) {
  gameOver = false;
  parpadear = false;
  CargarDatos();
  challengeMode = modo;
  ModoJuego();
  if (challengeMode) {
    retoActual = &retosDB->listaDeRetos.at(static_cast<std::size_t>(retoID));
    dispensador->IniciarRetoColor(retoActual->cakeColor);
    menuManager->nivel->text = ZeroPadded(retoActual->iD + 1, 2);
  } else {
    level = lastLevel;
    menuManager->nivel->text = ZeroPadded(level, 2);
  }
  dispensador->Reiniciar();
  IniciarPuntos();
  EstablecerTiempo();
  EstablecerGoalYSpeed();
  SetEstado(estado::ARCADE);
  menuManager->ScreenChange(estado::ARCADE);
  application().ReclaimMemory();
  Direccion();
  if (trace) {
    trace->Write(scene().time().frameCount,
                 {{"event", "run_start"},
                  {"mode", challengeMode ? "challenge" : "level"},
                  {"level", challengeMode ? retoActual->iD + 1 : level},
                  {"goal", goalRemain},
                  {"time", tiempoRestante},
                  {"speed", cakeSpeed},
                  {"direction", direccion}});
  }
  StartRoutine(Comenzar());
}

void GameManager::ModoJuego() {
  stagePanel->SetActive(!challengeMode);
  retoPanel->SetActive(challengeMode);
}

void GameManager::IniciarPuntos() {
  puntos = puntosTotales;
  scoreCounter->ActualizarContador(puntos);
}

const Reto& GameManager::RetoEnCurso() const {
  return retosDB->listaDeRetos.at(static_cast<std::size_t>(retoActual->iD));
}

void GameManager::EstablecerTiempo() {
  timeCounterUI->Resetear();
  tiempoRestante = challengeMode ? RetoEnCurso().goalTime
                                 : curvaTiempo.Evaluate(static_cast<float>(level));
  timeCounterUI->ActualizarTiempo(tiempoRestante);
}

void GameManager::EstablecerGoalYSpeed() {
  if (challengeMode) {
    const Reto& reto = RetoEnCurso();
    goalRemain = reto.goalCount;
    goalCounter->ActualizarGoal(goalRemain);
    cakeSpeed = reto.cakeSpeed;
  } else {
    goalRemain = static_cast<int>(
        std::trunc(dispensador->cakesAmountCurve.Evaluate(static_cast<float>(level))));
    goalCounter->ActualizarGoal(goalRemain);
    cakeSpeed = dispensador->curva.Evaluate(static_cast<float>(level) * 0.1f) + remoteSpeed;
  }
}

void GameManager::Direccion() {
  if (challengeMode) {
    direccion = dirArry[scene().random().RangeExclusive(0, 2)];
  } else {
    if (level == 0) return;  // a brand-new player's first run keeps the belt as it stands
    direccion = level % 2 != 0 ? +1.0f : -1.0f;
  }
  cakeCollector->Cambiar();
  cakePull->Cambiar();
}

engine::Routine GameManager::Comenzar() {
  if (showTutorial) {
    tutorialWindow->gameObject().SetActive(true);
    tutorialWindow->MoveIn();
    co_await engine::While([this] { return showTutorial; });
  }
  engine::RichTextLabel* contador = menuManager->contador;
  contador->enabled = true;
  for (int counter = 3; counter > 0; --counter) {
    contador->text = std::to_string(counter);
    co_await engine::Seconds(1);
  }
  contador->text = LocalizationManager::instance()->GetLocalizedValue("go");
  dispensador->Iniciar();
  co_await engine::Seconds(1);
  contador->enabled = false;
  controlador->comenzar = true;
}

void GameManager::NextLevel() {
  level = SaturatingAdd(level, 1);
  dispensador->Reiniciar();
  application().ReclaimMemory();
  SalvarDatos();
  IniciarPartida(false, 0);
}

void GameManager::RemoteSettingsUpdated() {
  remoteSpeed = remoteConfig->GetFloat("remoteSpeed", 0);
  remoteColliderSize = remoteConfig->GetFloat("remoteColliderSize", 0.79f);
  remoteFakeProbMAxima = remoteConfig->GetInt("remoteFakeProbMax", 100);
  remoteSpecialProbMaxim = remoteConfig->GetInt("remoteSpecialProbMax", 101);
  showNext = remoteConfig->GetBool("showNext", true);
}

bool GameManager::ProbabilidadEspecial() {
  int threshold = static_cast<int>(std::trunc(probabilidadDeContinuar.Evaluate(static_cast<float>(nivel))));
  int r = scene().random().RangeExclusive(0, remoteSpecialProbMaxim);
  return r <= threshold;
}
