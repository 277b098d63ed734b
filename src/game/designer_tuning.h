// The designer's tuning of the controller, from game.json: the scene assembly reads it from the
// designer data and hands it over once, whole.
#pragma once

#include "engine/data/curve.h"
#include "game/remote_range.h"
#include "game/run_record.h"
#include "rules/experience.h"

struct DesignerTuning {
  float version = 0;                      // the designer data's: the saved progress starts at it
  engine::Curve curvaTiempo;              // time limit by level
  engine::Curve probabilidadDeContinuar;  // special-cake threshold by player level
  ExperienceAwards experience;            // what a run earns, and a player level's points
  // What a key no remote answer holds is; the game starts with these values but for the preview
  // of the next cake, which waits for an answer.
  RunTuning remoteDefaults;
  RemoteRanges remoteRanges;  // a remote value outside its range is ignored
};
