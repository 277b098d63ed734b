// The controller's side of the player's progress: the Progress it makes at start-up and forwards
// to, and the sound and music managers that follow the saved switches.
#include "engine/core/check.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"
#include "services/leader_board_manager.h"

Progress& GameManager::progress() {
  ENGINE_CHECK(savedProgress, "the saved progress is made at start-up");
  return *savedProgress;
}

const Progress& GameManager::progress() const {
  ENGINE_CHECK(savedProgress, "the saved progress is made at start-up");
  return *savedProgress;
}

void GameManager::MakeProgress() {
  if (trace) saveTrace.emplace(*trace, scene());
  savedProgress.emplace(Progress::Deps{
      .encryptor = *gameObject().GetComponent<persistence::ValueEncryptor>(),
      .dataFolder = application().persistentDataPath,
      .challenges = retosDB->listaDeRetos.size(),
      .pointsPerLevel = tuning.experience.perLevel,
      .version = tuning.version,
      .random = scene().random(),
      .deviceId = application().deviceUniqueIdentifier,
      .listener = saveTrace ? &*saveTrace : nullptr,
  });
}

void GameManager::LoadData() {
  if (!progress().LoadData()) return;
  soundManager->MuteSounds(progress().soundsMute);
  musicManager->MuteMusic(progress().musicMute);
}

void GameManager::WaitForSaves() {
  if (savedProgress) savedProgress->WaitForSaves();
}

void GameManager::SalvarDatos() {
  progress().CreditRun(rules.Score());
  leaderBoardManager->AddScoreToLeaderBoard(progress().puntosTotales);
  progress().SalvarDatos();
}

void GameManager::SetSoundsMute(bool mute) {
  progress().soundsMute = mute;
  soundManager->MuteSounds(mute);
}

void GameManager::SetMusicMute(bool mute) {
  progress().musicMute = mute;
  musicManager->MuteMusic(mute);
}

void GameManager::SetCurrentTemaToSave(const std::string& temaName) {
  progress().SetCurrentTemaToSave(temaName);
}

std::string GameManager::GetCurrentTemaSaved() const { return progress().GetCurrentTemaSaved(); }

void GameManager::SetCurrentFondoToSave(int ID) { progress().SetCurrentFondoToSave(ID); }

int GameManager::GetCurrentFondoSaved() const { return progress().GetCurrentFondoSaved(); }
