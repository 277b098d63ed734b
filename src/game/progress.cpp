// The player's progress: the save file, the encrypted saved values and their working copies,
// experience and the challenge flags.
#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "persistence/install_key.h"
#include "persistence/saved_values.h"
#include "rules/saturating.h"
#include "services/leader_board_manager.h"
#include "services/trace.h"

namespace {

// The saved totals, levels and player level only ever grow from 0: a negative one can only come
// from an edited file, and counts as 0.
int SavedCount(const persistence::ValueEncryptor& encryptor, const std::string& encrypted) {
  return std::max(0, encryptor.DecryptInt(encrypted).value());
}

// The game only ever stores experience from 0 to below a level's points. Anything else comes from
// an edited or damaged file and counts as 0: NaN would never reach a level again, and infinity (or
// any huge number) would raise the player level at every award.
float SavedExperience(const persistence::ValueEncryptor& encryptor, const std::string& encrypted,
                      float perLevel) {
  const float points = encryptor.DecryptFloat(encrypted).value();
  return points >= 0 && points < perLevel ? points : 0;
}

}  // namespace

std::string GameManager::SavePath() const { return application().persistentDataPath + fileName; }

void GameManager::TraceEvent(nlohmann::ordered_json fields) {
  if (trace) trace->Write(scene().time().frameCount, fields);
}

// The current file, else the one its last save replaced, else a first start. Flags missing from
// the file read are grown back as false by start-up (ActualizarRetos).
void GameManager::LoadData() {
  std::optional<persistence::DecodedSave> save = ReadSave(SavePath());
  if (!save) {
    const std::string previous = persistence::save_file::PreviousPath(SavePath()).string();
    save = ReadSave(previous);
    if (save) engine::Log("save", "using the previous save file " + previous);
  }
  if (!save) {
    FirstStart();
    return;
  }
  const persistence::SaveRecords& records = save->records;
  guardado = records;
  version = records.version;
  SetSoundsMute(records.soundsMute);
  SetMusicMute(records.musicMute);
  showTutorial = records.showTutorial;
  if (save->NeedsUpgrade()) {
    InicializarRetos();
    version = persistence::kUpgradedVersion;
  }
}

// Nothing when the file is missing or cannot be used; a file that is damaged, even only in part,
// is kept aside for whoever wants to look at it.
std::optional<persistence::DecodedSave> GameManager::ReadSave(const std::string& path) {
  using Loaded = persistence::save_file::Loaded;
  Loaded file = persistence::save_file::Load(path);
  if (file.status == Loaded::Status::Missing) return std::nullopt;
  if (file.status == Loaded::Status::Damaged) {
    PutDamagedFileAside(path, file.reason, false);
    return std::nullopt;
  }
  persistence::DecodedSave& save = file.save;
  const std::string flags =
      persistence::ResetUnreadableFlags(save.records.retosSuperados, *encriptador);
  if (persistence::Status values = persistence::CheckValues(save.records, *encriptador); !values) {
    PutDamagedFileAside(path, values.error(), false);
    return std::nullopt;
  }
  if (!flags.empty()) save.damage += (save.damage.empty() ? "" : "; ") + flags;
  if (!save.damage.empty()) PutDamagedFileAside(path, save.damage, true);
  return std::move(save);
}

void GameManager::PutDamagedFileAside(const std::string& path, const std::string& reason,
                                      bool stillUsed) {
  const auto now = std::chrono::system_clock::now();
  auto aside = stillUsed ? persistence::save_file::CopyAside(path, now)
                         : persistence::save_file::SetAside(path, now);
  std::string where = aside ? aside.value().string() : "nowhere (" + aside.error() + ")";
  engine::Log("save", "damaged save file " + path + " (" + reason + "), " +
                          (stillUsed ? "copied" : "moved") + " to " + where +
                          (stillUsed ? "; keeping what could be read" : "; not used"));
  TraceEvent(
      {{"event", "save_damaged"}, {"reason", reason}, {"moved_to", where}, {"kept", stillUsed}});
}

void GameManager::FirstStart() {
  guardado.cimiento = persistence::EncryptDecrypt(
      persistence::GenerarClave(scene().random(), application().deviceUniqueIdentifier));
  persistence::ResetProgress(guardado, *encriptador);
  InicializarRetos();
  SaveData();
}

// The bytes are made here and written off the frame; a failed write leaves the previous file as
// it was, and the progress stays in memory and goes out with the next save.
void GameManager::SaveData() {
  guardado.version = version;
  guardado.soundsMute = soundsMute;
  guardado.musicMute = musicMute;
  guardado.showTutorial = showTutorial;
  if (!saveWriter) saveWriter.emplace(SavePath());
  if (trace) TraceEvent({{"event", "save"}});  // no fields built untraced
  persistence::Status encoded = saveWriter->Save(guardado);
  if (!encoded) ReportSaveFailure(encoded.error());
  ReportSaveFailures();  // at once where the write was made on this thread
}

void GameManager::WaitForSaves() {
  if (!saveWriter) return;
  saveWriter->Wait();
  ReportSaveFailures();
}

void GameManager::ReportSaveFailures() {
  if (!saveWriter) return;
  for (const std::string& why : saveWriter->TakeFailures()) ReportSaveFailure(why);
}

void GameManager::ReportSaveFailure(const std::string& why) {
  engine::Log("save", "cannot write " + SavePath() + ": " + why);
  if (trace) TraceEvent({{"event", "save_failed"}, {"reason", why}});
}

void GameManager::CargarDatos() {
  puntosTotales = SavedCount(*encriptador, guardado.puntosGuardados);
  lastLevel = SavedCount(*encriptador, guardado.nivelesGuardados);
  nivel = SavedCount(*encriptador, guardado.nivelExperiencia);
  points = SavedExperience(*encriptador, guardado.puntosExperiencia, experience.perLevel);
}

void GameManager::SalvarDatos() {
  if (rules.Score() > puntosTotales) puntosTotales = rules.Score();
  leaderBoardManager->AddScoreToLeaderBoard(puntosTotales);
  encriptador->EncryptInt(puntosTotales, guardado.puntosGuardados);
  encriptador->EncryptInt(lastLevel, guardado.nivelesGuardados);
  SaveData();
}

void GameManager::SetCurrentTemaToSave(const std::string& temaName) {
  encriptador->EncryptText(temaName, guardado.temaGuardado);
  SaveData();
}

std::string GameManager::GetCurrentTemaSaved() const {
  return encriptador->DecryptText(guardado.temaGuardado).value();
}

void GameManager::SetCurrentFondoToSave(int ID) {
  encriptador->EncryptInt(ID, guardado.fondoGuardado);
}

int GameManager::GetCurrentFondoSaved() const {
  return encriptador->DecryptInt(guardado.fondoGuardado).value();
}

int GameManager::GetPuntosTotales() const {
  return SavedCount(*encriptador, guardado.puntosGuardados);
}

int GameManager::GetMaxLevel() const { return SavedCount(*encriptador, guardado.nivelesGuardados); }

void GameManager::SumarExperiencia(float puntosNuevos) {
  float total = points + puntosNuevos;
  if (total >= experience.perLevel) {
    SubirNivel();
    total -= experience.perLevel;
  }
  encriptador->EncryptFloat(total, guardado.puntosExperiencia);
  points = total;
}

void GameManager::SubirNivel() {
  int reached = SavedCount(*encriptador, guardado.nivelExperiencia);
  encriptador->EncryptInt(SaturatingAdd(reached, 1), guardado.nivelExperiencia);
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
  return encriptador->DecryptBool(guardado.retosSuperados.at(static_cast<std::size_t>(retoId)))
      .value();
}

void GameManager::MarcarRetoSuperado(int retoID) {
  if (!RetoSuperado(retoID)) {
    encriptador->EncryptBool(true, guardado.retosSuperados.at(static_cast<std::size_t>(retoID)));
  }
}
