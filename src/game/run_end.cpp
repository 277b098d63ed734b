// The end of a run: game over when the goal is not met, level done when it is.
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "game/run_presenter.h"
#include "game/run_recorder.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "presentation/haptic_feedback.h"
#include "presentation/music_manager.h"
#include "presentation/player_settings.h"
#include "presentation/sound_manager.h"
#include "services/analytics.h"
#include "services/trace.h"

engine::Routine GameManager::GameOver() {
  SalirDePausa();
  haptics->RunEnd();
  if (!rules.GoalMet()) {
    presenter->LossMessageShown();
    musicManager->StopMusic();
    soundManager->PlaySound(SoundManager::kGameOver);
    OnLevelEnd.Raise();
    controlador->comenzar = false;
    dispensador->Detener();
    progress().SumarExperiencia(tuning.experience.ForLoss(scene().random()));
    if (challengeMode) {
      GameOverReto();
    } else {
      GameOverNormal();
    }
    TraceRunEnd("game_over", -1, dispensador->currentCreamAmount);
    co_await engine::Seconds(1);
    presenter->LossMessageDone();
    menuManager->ScreenChange(estadoJuego);
    co_return;
  }

  const int creamLeft = dispensador->currentCreamAmount;
  presenter->LevelDoneClock();
  controlador->comenzar = false;
  dispensador->Detener();
  OnLevelEnd.Raise();
  int grade = ResolverResultado();
  if (challengeMode) {
    progress().MarcarRetoSuperado(retoActual->iD);
  } else {
    progress().StageWon();
  }
  SetEstado(estado::LEVELDONE);
  musicManager->StopMusic();
  presenter->LevelDoneMessageShown();
  co_await StartRoutine(dispensador->ResumirCrema());
  presenter->ShowLevelDone(rules, grade, playerSettings->RecordRun(challengeMode, rules.Won()));
  SalvarDatos();
  TraceRunEnd("level_done", grade, creamLeft);
  co_await engine::Until([this] { return levelDone; });
  menuManager->ScreenChange(estadoJuego);
  presenter->ShowLevelDoneButtons(challengeMode);
}

void GameManager::GameOverNormal() {
  progress().SaveBestStage();
  presenter->ShowLoss(rules, progress().puntosTotales, progress().lastLevel);
  SetEstado(estado::GAMEOVER);
}

void GameManager::GameOverReto() {
  SaveData();
  presenter->ShowLoss(rules, progress().puntosTotales, rules.Number());
  SetEstado(estado::GAMEOVER);
}

int GameManager::ResolverResultado() {
  const int grade = dispensador->Result();
  progress().SumarExperiencia(
      tuning.experience.ForGrade(static_cast<Grade>(grade), scene().random()));
  return grade;
}

void GameManager::MainMenu() {
  SetEstado(estado::MENU);
  menuManager->ScreenChange(estado::MENU);
}

void GameManager::ReportRun(const char* eventName, const char* result) {
  if (!analytics) return;
  Analytics::Parameters parameters{{"mode", challengeMode ? "challenge" : "level"},
                                   {"level", rules.Number()}};
  if (*result) parameters.insert(parameters.end(), {{"result", result}, {"score", rules.Score()}});
  analytics->CustomEvent(eventName, parameters);
}

void GameManager::TraceRunEnd(const char* result, int grade, int creamLeft) {
  ReportRun("RunEnd", result);
  if (recorder) recorder->End({result, rules.Won(), creamLeft, grade, 0}, scene().CommandFrame());
  if (!trace) return;
  nlohmann::ordered_json line{{"event", "run_end"},
                              {"result", result},
                              {"mode", challengeMode ? "challenge" : "level"},
                              {"level", rules.Number()},
                              {"score", rules.Score()},
                              {"shots", dispensador->shots},
                              {"cakes", dispensador->cakesAmount}};
  if (grade >= 0) line["grade"] = grade;
  line["cream_left"] = creamLeft;
  trace->Write(scene().time().frameCount, line);
}
