// The player's progress as plain code: the totals, levels, experience and challenge flags, the
// saved switches and looks, and the save file that keeps them between starts. The stored forms
// are kept encrypted as the file holds them (`guardado`); the working copies are decrypted from
// there. Nothing here knows the scene: the controller owns one and forwards, and a test drives
// one with a folder of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/random.h"
#include "persistence/save_file.h"
#include "persistence/value_encryptor.h"

// What saving and loading tell whoever traces them, in the order it happens. Every hook does
// nothing unless overridden.
class ProgressListener {
 public:
  virtual ~ProgressListener() = default;

  virtual void Saving() {}  // a save is handed to the writer
  virtual void SaveFailed(const std::string& /*why*/) {}
  // A damaged file, moved aside (`kept` false: not used) or copied aside (`kept` true: what
  // could be read of it is used); `movedTo` names the copy, or says why there is none.
  virtual void SaveDamaged(const std::string& /*reason*/, const std::string& /*movedTo*/,
                           bool /*kept*/) {}
};

class Progress {
 public:
  struct Deps {
    const persistence::ValueEncryptor& encryptor;
    std::string dataFolder;                // the save file's folder
    std::size_t challenges;                // the catalogue's size: one flag a challenge
    float pointsPerLevel;                  // the experience that makes a player level
    float version;                         // the designer data's, until a save says otherwise
    engine::Random& random;                // a first start draws the install key from it
    std::string deviceId;                  // ... and from the device
    ProgressListener* listener = nullptr;  // optional
  };

  explicit Progress(Deps deps);

  // --- Working copies (CargarDatos decrypts the numbers from the stored forms) ---
  int puntosTotales = 0;  // the total score
  int lastLevel = 1;      // the highest stage reached
  int nivel = 0;          // the player level, as loaded: a new one counts from the next load
  float points = 0;       // experience towards the next player level

  // --- Saved as they are: the stored forms take them at every save ---
  float version;
  bool soundsMute = false;  // true means silent
  bool musicMute = false;
  bool showTutorial = true;

  // The stored forms, encrypted as in the save file.
  persistence::SaveRecords guardado;
  const persistence::ValueEncryptor& encriptador;
  const std::string fileName = "/data.bin";

  // --- The save file ---
  // The current file, else the one its last save replaced, else a first start (whose own save is
  // written at once). False at a first start: the switches are the defaults.
  bool LoadData();
  // The bytes are made here and written off the caller's thread where the build has threads; a
  // failed write leaves the previous file as it was, and the progress stays in memory and goes
  // out with the next save.
  void SaveData();
  // Returns once every save asked for is on the device (or has failed, which is reported): for
  // the moments the program may end without another frame.
  void WaitForSaves();
  void ReportSaveFailures();  // the writes that failed since the last look, on this thread
  std::string SavePath() const;

  // --- Totals and levels ---
  void CargarDatos();  // the working copies from the stored forms
  void CreditRun(int score) { puntosTotales = std::max(puntosTotales, score); }  // a higher total
  void StageWon();       // the next stage becomes the highest reached (stored by the next save)
  void SalvarDatos();    // the total and the highest stage are stored, then the file is written
  void SaveBestStage();  // the highest stage is stored, then the file is written
  int GetPuntosTotales() const;  // as stored
  int GetMaxLevel() const;       // as stored

  // --- Experience ---
  void SumarExperiencia(float puntosNuevos);  // a full level's worth raises the stored level
  void SubirNivel();

  // --- Challenge flags ---
  void InicializarRetos();  // one false flag per challenge
  void ActualizarRetos();   // grows the flags to the catalogue, saving if they grew
  bool RetoSuperado(int retoId) const;
  void MarcarRetoSuperado(int retoID);  // the flag becomes true, once

  // --- The looks the player chose (the background is written by the next save) ---
  void SetCurrentTemaToSave(const std::string& temaName);
  std::string GetCurrentTemaSaved() const;
  void SetCurrentFondoToSave(int ID);
  int GetCurrentFondoSaved() const;

 private:
  void FirstStart();
  // Nothing when the file is missing or cannot be used; a file that is damaged, even only in
  // part, is kept aside for whoever wants to look at it.
  std::optional<persistence::DecodedSave> ReadSave(const std::string& path);
  void PutDamagedFileAside(const std::string& path, const std::string& reason, bool stillUsed);
  void ReportSaveFailure(const std::string& why);

  std::string dataFolder_;
  std::size_t challenges_;
  float pointsPerLevel_;
  engine::Random& random_;
  std::string deviceId_;
  ProgressListener* listener_;
  persistence::save_file::Writer saveWriter_;
};
