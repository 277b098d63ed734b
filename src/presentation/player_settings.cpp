/*
 * Keeps the settings in memory and saves the whole set after a change. Awake loads them and
 * creates the writer, so it must run before a setter or RecordRun. The switches go through Change,
 * which also raises `changed`; a new record is written without raising it.
 */
#include "presentation/player_settings.h"

#include <chrono>

#include "engine/core/log.h"
#include "persistence/save_file.h"

namespace {
constexpr const char* kTag = "settings";
}  // namespace

void PlayerSettings::Awake() {
  persistence::settings_file::Loaded loaded = persistence::settings_file::Load(path);
  values_ = std::move(loaded.settings);
  writer_.emplace(path, values_);
  for (const std::string& problem : loaded.problems) engine::Log(kTag, problem);
  // This comes before the Write below, which would otherwise save over the damaged contents.
  if (loaded.damaged) {
    // Whoever wants to look at what was there still can: the file is moved, not overwritten.
    auto aside = persistence::save_file::SetAside(path, std::chrono::system_clock::now());
    engine::Log(kTag, aside ? "kept the damaged file as " + aside.value().string() : aside.error());
  }
  if (!loaded.problems.empty()) Write();
}

void PlayerSettings::SetCakeSymbols(bool on) { Change(&persistence::Settings::cakeSymbols, on); }
void PlayerSettings::SetHaptics(bool on) { Change(&persistence::Settings::haptics, on); }

BestScore PlayerSettings::RecordRun(bool challenge, int points) {
  // A reference into values_, so assigning the new best changes what Write saves.
  int& record = challenge ? values_.bestChallengeRun : values_.bestLevelRun;
  const BestScore run = AgainstBest(points, record);
  if (run.newBest) {
    record = run.best;
    Write();
  }
  return run;
}

void PlayerSettings::Change(bool persistence::Settings::*field, bool on) {
  // Listeners of `changed` already read the new value, which stays in memory even when saving
  // fails.
  values_.*field = on;
  Write();
  changed.Raise();
}

void PlayerSettings::Write() {
  persistence::Status written = writer_->Save(values_);
  if (!written) engine::Log(kTag, "the switches hold until the game ends: " + written.error());
}
