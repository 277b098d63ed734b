// Experience: what a run earns by how it ended, and how many points make a player level. The
// amounts are the designer's (game.json's "experience"), handed over by the scene assembly.
#pragma once

#include "engine/core/random.h"
#include "rules/run_rules.h"

// Whole points from min to max, drawn evenly; a band of one amount draws nothing.
struct ExperienceBand {
  int min = 0;
  int max = 0;
  bool operator==(const ExperienceBand&) const = default;
};

struct ExperienceAwards {
  float perLevel = 0;  // points that make a player level
  ExperienceBand lost, perfect, good, poor;

  float ForLoss(engine::Random& random) const { return Draw(lost, random); }
  float ForGrade(Grade grade, engine::Random& random) const;
  static float Draw(const ExperienceBand& band, engine::Random& random);
  bool operator==(const ExperienceAwards&) const = default;
};
