// The player's progress: the save file, the encrypted saved values and their working copies,
// experience and the challenge flags.
#include <chrono>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "persistence/install_key.h"
#include "persistence/saved_values.h"
#include "services/leader_board_manager.h"
#include "services/trace.h"

std::string GameManager::SavePath() const { return application().persistentDataPath + fileName; }

void GameManager::TraceEvent(nlohmann::ordered_json fields) {
  if (trace) trace->Write(scene().time().frameCount, fields);
}

void GameManager::LoadData() {
  persistence::save_file::Loaded file = persistence::save_file::Load(SavePath());
  if (file.status == persistence::save_file::Loaded::Status::Missing) {
    FirstStart();
    return;
  }
  if (file.status == persistence::save_file::Loaded::Status::Damaged) {
    SetDamagedFileAside(file.reason);
    return;
  }
  if (persistence::Status values = persistence::CheckValues(file.save.records, *encriptador); !values) {
    SetDamagedFileAside(values.error());
    return;
  }
  const persistence::SaveRecords& records = file.save.records;
  guardado = records;
  version = records.version;
  SetSoundsMute(records.soundsMute);
  SetMusicMute(records.musicMute);
  showTutorial = records.showTutorial;
  if (file.save.NeedsUpgrade()) {
    InicializarRetos();
    version = persistence::kUpgradedVersion;
  }
}

// A file that cannot be used is kept for whoever wants to look at it; the game starts afresh.
void GameManager::SetDamagedFileAside(const std::string& reason) {
  auto aside = persistence::save_file::SetAside(SavePath(), std::chrono::system_clock::now());
  std::string where = aside ? aside.value().string() : "nowhere (" + aside.error() + ")";
  engine::Log("save", "damaged save file (" + reason + "), moved to " + where + "; starting afresh");
  TraceEvent({{"event", "save_damaged"}, {"reason", reason}, {"moved_to", where}});
  FirstStart();
}

void GameManager::FirstStart() {
  guardado.cimiento = persistence::EncryptDecrypt(
      persistence::GenerarClave(scene().random(), application().deviceUniqueIdentifier));
  persistence::ResetProgress(guardado, *encriptador);
  InicializarRetos();
  SaveData();
}

void GameManager::SaveData() {
  guardado.version = version;
  guardado.soundsMute = soundsMute;
  guardado.musicMute = musicMute;
  guardado.showTutorial = showTutorial;
  persistence::Status written = persistence::save_file::Save(SavePath(), guardado);
  // A failed write leaves the previous file as it was; the progress stays in memory and goes
  // out with the next save.
  if (!written) engine::Log("save", "cannot write " + SavePath() + ": " + written.error());
  TraceEvent({{"event", "save"}, {"ok", written.ok()}});
}

void GameManager::CargarDatos() {
  puntosTotales = encriptador->DecryptInt(guardado.puntosGuardados).value();
  lastLevel = encriptador->DecryptInt(guardado.nivelesGuardados).value();
  nivel = encriptador->DecryptInt(guardado.nivelExperiencia).value();
  points = encriptador->DecryptFloat(guardado.puntosExperiencia).value();
}

void GameManager::SalvarDatos() {
  if (puntos > puntosTotales) puntosTotales = puntos;
  leaderBoardManager->AddScoreToLeaderBoard(puntosTotales);
  guardado.puntosGuardados = encriptador->EncryptInt(puntosTotales);
  guardado.nivelesGuardados = encriptador->EncryptInt(lastLevel);
  SaveData();
}

void GameManager::BorrarDatos() {
  persistence::ResetProgress(guardado, *encriptador);
  SaveData();
}

void GameManager::SetCurrentTemaToSave(const std::string& temaName) {
  guardado.temaGuardado = encriptador->EncryptText(temaName);
  SaveData();
}

std::string GameManager::GetCurrentTemaSaved() const {
  return encriptador->DecryptText(guardado.temaGuardado).value();
}

void GameManager::SetCurrentFondoToSave(int ID) { guardado.fondoGuardado = encriptador->EncryptInt(ID); }

int GameManager::GetCurrentFondoSaved() const {
  return encriptador->DecryptInt(guardado.fondoGuardado).value();
}

int GameManager::GetPuntosTotales() const {
  return encriptador->DecryptInt(guardado.puntosGuardados).value();
}

int GameManager::GetMaxLevel() const { return encriptador->DecryptInt(guardado.nivelesGuardados).value(); }

void GameManager::SumarExperiencia(float puntosNuevos) {
  float total = points + puntosNuevos;
  if (total >= 100) {
    SubirNivel();
    total -= 100;
  }
  guardado.puntosExperiencia = encriptador->EncryptFloat(total);
  points = total;
}

void GameManager::SubirNivel() {
  int level = encriptador->DecryptInt(guardado.nivelExperiencia).value();
  guardado.nivelExperiencia = encriptador->EncryptInt(level + 1);
}

void GameManager::InicializarRetos() {
  guardado.retosSuperados.assign(retosDB->listaDeRetos.size(), std::string());
  for (std::string& flag : guardado.retosSuperados) flag = encriptador->EncryptBool(false);
}

void GameManager::ActualizarRetos() {
  std::size_t before = guardado.retosSuperados.size();
  while (guardado.retosSuperados.size() < retosDB->listaDeRetos.size()) {
    guardado.retosSuperados.push_back(encriptador->EncryptBool(false));
  }
  if (guardado.retosSuperados.size() != before) SaveData();
}

bool GameManager::RetoSuperado(int retoId) const {
  return encriptador->DecryptBool(guardado.retosSuperados.at(static_cast<std::size_t>(retoId))).value();
}

void GameManager::MarcarRetoSuperado(int retoID) {
  if (!RetoSuperado(retoID)) {
    guardado.retosSuperados.at(static_cast<std::size_t>(retoID)) = encriptador->EncryptBool(true);
  }
}
