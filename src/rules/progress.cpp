#include "rules/progress.h"

#include <chrono>
#include <utility>

#include "engine/core/log.h"
#include "persistence/install_key.h"
#include "persistence/saved_values.h"
#include "rules/saturating.h"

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

Progress::Progress(Deps deps)
    : version(deps.version),
      encriptador(deps.encryptor),
      dataFolder_(std::move(deps.dataFolder)),
      challenges_(deps.challenges),
      pointsPerLevel_(deps.pointsPerLevel),
      random_(deps.random),
      deviceId_(std::move(deps.deviceId)),
      listener_(deps.listener),
      saveWriter_(SavePath()) {}

std::string Progress::SavePath() const { return dataFolder_ + fileName; }

// Flags missing from the file read are grown back as false by start-up (ActualizarRetos).
bool Progress::LoadData() {
  std::optional<persistence::DecodedSave> save = ReadSave(SavePath());
  if (!save) {
    const std::string previous = persistence::save_file::PreviousPath(SavePath()).string();
    save = ReadSave(previous);
    if (save) engine::Log("save", "using the previous save file " + previous);
  }
  if (!save) {
    FirstStart();
    return false;
  }
  const persistence::SaveRecords& records = save->records;
  guardado = records;
  version = records.version;
  soundsMute = records.soundsMute;
  musicMute = records.musicMute;
  showTutorial = records.showTutorial;
  if (save->NeedsUpgrade()) {
    InicializarRetos();
    version = persistence::kUpgradedVersion;
  }
  return true;
}

std::optional<persistence::DecodedSave> Progress::ReadSave(const std::string& path) {
  using Loaded = persistence::save_file::Loaded;
  Loaded file = persistence::save_file::Load(path);
  if (file.status == Loaded::Status::Missing) return std::nullopt;
  if (file.status == Loaded::Status::Damaged) {
    PutDamagedFileAside(path, file.reason, false);
    return std::nullopt;
  }
  persistence::DecodedSave& save = file.save;
  const std::string flags =
      persistence::ResetUnreadableFlags(save.records.retosSuperados, encriptador);
  if (persistence::Status values = persistence::CheckValues(save.records, encriptador); !values) {
    PutDamagedFileAside(path, values.error(), false);
    return std::nullopt;
  }
  if (!flags.empty()) save.damage += (save.damage.empty() ? "" : "; ") + flags;
  if (!save.damage.empty()) PutDamagedFileAside(path, save.damage, true);
  return std::move(save);
}

void Progress::PutDamagedFileAside(const std::string& path, const std::string& reason,
                                   bool stillUsed) {
  const auto now = std::chrono::system_clock::now();
  auto aside = stillUsed ? persistence::save_file::CopyAside(path, now)
                         : persistence::save_file::SetAside(path, now);
  std::string where = aside ? aside.value().string() : "nowhere (" + aside.error() + ")";
  engine::Log("save", "damaged save file " + path + " (" + reason + "), " +
                          (stillUsed ? "copied" : "moved") + " to " + where +
                          (stillUsed ? "; keeping what could be read" : "; not used"));
  if (listener_) listener_->SaveDamaged(reason, where, stillUsed);
}

void Progress::FirstStart() {
  guardado.cimiento = persistence::EncryptDecrypt(persistence::GenerarClave(random_, deviceId_));
  persistence::ResetProgress(guardado, encriptador);
  InicializarRetos();
  SaveData();
}

void Progress::SaveData() {
  guardado.version = version;
  guardado.soundsMute = soundsMute;
  guardado.musicMute = musicMute;
  guardado.showTutorial = showTutorial;
  if (listener_) listener_->Saving();
  persistence::Status encoded = saveWriter_.Save(guardado);
  if (!encoded) ReportSaveFailure(encoded.error());
  ReportSaveFailures();  // at once where the write was made on this thread
}

void Progress::WaitForSaves() {
  saveWriter_.Wait();
  ReportSaveFailures();
}

void Progress::ReportSaveFailures() {
  for (const std::string& why : saveWriter_.TakeFailures()) ReportSaveFailure(why);
}

void Progress::ReportSaveFailure(const std::string& why) {
  engine::Log("save", "cannot write " + SavePath() + ": " + why);
  if (listener_) listener_->SaveFailed(why);
}

void Progress::CargarDatos() {
  puntosTotales = SavedCount(encriptador, guardado.puntosGuardados);
  lastLevel = SavedCount(encriptador, guardado.nivelesGuardados);
  nivel = SavedCount(encriptador, guardado.nivelExperiencia);
  points = SavedExperience(encriptador, guardado.puntosExperiencia, pointsPerLevel_);
}

void Progress::StageWon() { lastLevel = SaturatingAdd(lastLevel, 1); }

void Progress::SalvarDatos() {
  encriptador.EncryptInt(puntosTotales, guardado.puntosGuardados);
  SaveBestStage();
}

void Progress::SaveBestStage() {
  encriptador.EncryptInt(lastLevel, guardado.nivelesGuardados);
  SaveData();
}

int Progress::GetPuntosTotales() const { return SavedCount(encriptador, guardado.puntosGuardados); }

int Progress::GetMaxLevel() const { return SavedCount(encriptador, guardado.nivelesGuardados); }

void Progress::SumarExperiencia(float puntosNuevos) {
  float total = points + puntosNuevos;
  if (total >= pointsPerLevel_) {
    SubirNivel();
    total -= pointsPerLevel_;
  }
  encriptador.EncryptFloat(total, guardado.puntosExperiencia);
  points = total;
}

void Progress::SubirNivel() {
  const int reached = SavedCount(encriptador, guardado.nivelExperiencia);
  encriptador.EncryptInt(SaturatingAdd(reached, 1), guardado.nivelExperiencia);
}

void Progress::InicializarRetos() {
  guardado.retosSuperados.assign(challenges_, std::string());
  for (std::string& flag : guardado.retosSuperados) flag = encriptador.EncryptBool(false);
}

void Progress::ActualizarRetos() {
  const std::size_t before = guardado.retosSuperados.size();
  while (guardado.retosSuperados.size() < challenges_) {
    guardado.retosSuperados.push_back(encriptador.EncryptBool(false));
  }
  if (guardado.retosSuperados.size() != before) SaveData();
}

bool Progress::RetoSuperado(int retoId) const {
  return encriptador.DecryptBool(guardado.retosSuperados.at(static_cast<std::size_t>(retoId)))
      .value();
}

void Progress::MarcarRetoSuperado(int retoID) {
  if (!RetoSuperado(retoID)) {
    encriptador.EncryptBool(true, guardado.retosSuperados.at(static_cast<std::size_t>(retoID)));
  }
}

void Progress::SetCurrentTemaToSave(const std::string& temaName) {
  encriptador.EncryptText(temaName, guardado.temaGuardado);
  SaveData();
}

std::string Progress::GetCurrentTemaSaved() const {
  return encriptador.DecryptText(guardado.temaGuardado).value();
}

void Progress::SetCurrentFondoToSave(int ID) { encriptador.EncryptInt(ID, guardado.fondoGuardado); }

int Progress::GetCurrentFondoSaved() const {
  return encriptador.DecryptInt(guardado.fondoGuardado).value();
}
