// The saves as game-event trace lines, stamped with the frame they happen in.
#pragma once

#include "engine/core/scene.h"
#include "rules/progress.h"

class Trace;

class SaveTrace final : public ProgressListener {
 public:
  SaveTrace(Trace& trace, const engine::Scene& scene) : trace_(trace), scene_(scene) {}

  void Saving() override;
  void SaveFailed(const std::string& why) override;
  void SaveDamaged(const std::string& reason, const std::string& movedTo, bool kept) override;

 private:
  Trace& trace_;
  const engine::Scene& scene_;
};
