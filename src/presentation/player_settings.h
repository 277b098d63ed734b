// The device settings the options screen switches (cake symbols, vibration) and the best run of
// each mode, read from their own file at creation and written back at every change. A missing or
// damaged file gives the defaults, says why in the log and is written anew; the game always goes
// on.
#pragma once

#include <optional>
#include <string>

#include "engine/base/event.h"
#include "engine/core/behaviour.h"
#include "persistence/settings_file.h"
#include "persistence/settings_writer.h"
#include "presentation/best_score.h"

class PlayerSettings : public engine::Behaviour {
 public:
  static constexpr const char* kFileName = "/settings.json";

  std::string path;  // set by the scene assembly
  engine::Event changed;

  void Awake() override;

  const persistence::Settings& values() const { return values_; }
  void SetCakeSymbols(bool on);
  void SetHaptics(bool on);
  // Weighs the points a run won against the best run of its mode; a beaten record is written.
  BestScore RecordRun(bool challenge, int points);

 private:
  void Change(bool persistence::Settings::*field, bool on);
  void Write();
  persistence::Settings values_;
  std::optional<persistence::settings_file::Writer> writer_;  // made at Awake, on `path`
};
