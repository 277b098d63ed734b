// The balance simulator behind --balance: plays stages and challenges many times with the
// BalancePlayer at several skills, headless and without drawing, each run started by run setup
// itself, and gathers how every play ended. The plays of one run at one skill share a fresh
// scene seeded from the seed and that pair alone, so the results do not depend on how many
// processes share the work.
#pragma once

#include <cstdint>
#include <vector>

#include "app/designer_data.h"
#include "engine/data/text_resources.h"

struct BalanceSetup {
  int firstStage = 0;
  int lastStage = 60;
  std::vector<int> challenges;  // positions in the catalogue, played after the stages
  std::vector<float> skills{0.6f, 0.8f, 0.95f};
  int plays = 50;  // of every run at every skill
  std::uint64_t seed = 1;
  int jobs = 1;  // worker processes; 1 plays in this one
};

// How one play ended, as the game judged it.
struct BalancePlay {
  bool passed = false;      // level done
  bool outOfCream = false;  // lost with the stock used up; otherwise a loss is the time's
  float timeUsed = 0;       // seconds of play, from the first tap allowed
  int creamLeft = 0;
  int grade = -1;  // the dispenser's 0 to 2 on a pass; -1 when lost
};

// The plays of one run at one skill, with the run's numbers as run setup made them.
struct BalanceBatch {
  bool challenge = false;
  int number = 0;  // the stage, or the challenge's number as the game shows it
  float skill = 0;
  float timeLimit = 0;
  int goal = 0;
  int cream = 0;  // the stock at "go"
  float speed = 0;
  std::vector<BalancePlay> plays;
};

// Batches in order of run (stages, then challenges), each run at every skill in turn. Throws
// std::runtime_error when a worker process cannot be started or fails.
std::vector<BalanceBatch> RunBalance(DesignerData& data, const engine::TextResources& resources,
                                     const BalanceSetup& setup);
