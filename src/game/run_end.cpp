// The end of a run: game over when the goal is not met, level done when it is.
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "game/run_end_reason.h"
#include "game/run_recorder.h"
#include "game/saturating.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "presentation/haptic_feedback.h"
#include "presentation/localization_manager.h"
#include "presentation/music_manager.h"
#include "presentation/player_settings.h"
#include "presentation/result_panel.h"
#include "presentation/score_counter.h"
#include "presentation/sound_manager.h"
#include "presentation/time_counter_ui.h"
#include "services/analytics.h"
#include "services/trace.h"

engine::Routine GameManager::GameOver() {
  SalirDePausa();
  scene().One<HapticFeedback>()->RunEnd();
  if (goalRemain != 0) {
    dispensador->gameOverText->MoveIn();
    menuManager->gameOverReason->text =
        LocalizationManager::instance()->GetLocalizedValue(ReasonKey(ReasonFor(tiempoRestante)));
    musicManager->StopMusic();
    soundManager->PlaySound(SoundManager::kGameOver);
    OnLevelEnd.Raise();
    controlador->comenzar = false;
    dispensador->Detener();
    SumarExperiencia(5);
    if (challengeMode) {
      GameOverReto();
    } else {
      GameOverNormal();
    }
    TraceRunEnd("game_over", -1, dispensador->currenCreamAmount);
    co_await engine::Seconds(1);
    dispensador->gameOverText->MoveOut();
    menuManager->ScreenChange(estadoJuego);
    co_return;
  }

  const int creamLeft = dispensador->currenCreamAmount;
  timeCounterUI->Resetear();
  controlador->comenzar = false;
  dispensador->Detener();
  OnLevelEnd.Raise();
  int grade = ResolverResultado();
  if (challengeMode) {
    MarcarRetoSuperado(retoActual->iD);
  } else {
    lastLevel = SaturatingAdd(lastLevel, 1);
  }
  SetEstado(estado::LEVELDONE);
  musicManager->StopMusic();
  dispensador->levelDoneText->MoveIn();
  co_await StartRoutine(dispensador->ResumirCrema());
  const int won = puntos - puntosAlComenzar;
  menuManager->puntosConseguidos->text = std::to_string(won);
  menuManager->resultPanel->Show(grade,
                                 scene().One<PlayerSettings>()->RecordRun(challengeMode, won));
  SalvarDatos();
  const std::string& title =
      LocalizationManager::instance()->GetLocalizedValue(challengeMode ? "challenge" : "stage");
  menuManager->nivelCompletado->text =
      title + " " + std::to_string(challengeMode ? retoActual->iD + 1 : level);
  botonMenuPrincipal->anchoredPosition =
      challengeMode ? menuButtonChallengeMode : menuButtonLevelMode;
  TraceRunEnd("level_done", grade, creamLeft);
  co_await engine::Until([this] { return levelDone; });
  menuManager->ScreenChange(estadoJuego);
  menuManager->nextLevelButton->SetActive(!challengeMode);
}

void GameManager::GameOverNormal() {
  encriptador->EncryptInt(lastLevel, guardado.nivelesGuardados);
  SaveData();
  menuManager->GameOverPTotales->text = std::to_string(puntosTotales);
  menuManager->gameOverStageCaption->text =
      LocalizationManager::instance()->GetLocalizedValue("next_stage");
  menuManager->GameOverMaxStage->text = std::to_string(lastLevel);
  SetEstado(estado::GAMEOVER);
}

void GameManager::GameOverReto() {
  SaveData();
  menuManager->GameOverPTotales->text = std::to_string(puntosTotales);
  menuManager->gameOverStageCaption->text =
      LocalizationManager::instance()->GetLocalizedValue("challenge");
  menuManager->GameOverMaxStage->text = std::to_string(retoActual->iD + 1);
  SetEstado(estado::GAMEOVER);
}

int GameManager::ResolverResultado() {
  int grade = dispensador->Result();
  switch (grade) {
    case 2:
      SumarExperiencia(20);
      break;
    case 1:
      SumarExperiencia(static_cast<float>(scene().random().RangeInclusive(10, 14)));
      break;
    default:
      SumarExperiencia(static_cast<float>(scene().random().RangeInclusive(5, 14)));
      break;
  }
  return grade;
}

void GameManager::MainMenu() {
  SetEstado(estado::MENU);
  menuManager->ScreenChange(estado::MENU);
}

void GameManager::ReportRun(const char* eventName, const char* result) {
  if (!analytics) return;
  Analytics::Parameters parameters{{"mode", challengeMode ? "challenge" : "level"},
                                   {"level", challengeMode ? retoActual->iD + 1 : level}};
  if (*result) parameters.insert(parameters.end(), {{"result", result}, {"score", puntos}});
  analytics->CustomEvent(eventName, parameters);
}

void GameManager::TraceRunEnd(const char* result, int grade, int creamLeft) {
  ReportRun("RunEnd", result);
  if (recorder)
    recorder->End({result, puntos - puntosAlComenzar, creamLeft, grade, 0}, scene().CommandFrame());
  if (!trace) return;
  nlohmann::ordered_json line{{"event", "run_end"},
                              {"result", result},
                              {"mode", challengeMode ? "challenge" : "level"},
                              {"level", challengeMode ? retoActual->iD + 1 : level},
                              {"score", puntos},
                              {"shots", dispensador->shots},
                              {"cakes", dispensador->cakesAmount}};
  if (grade >= 0) line["grade"] = grade;
  line["cream_left"] = creamLeft;
  trace->Write(scene().time().frameCount, line);
}
