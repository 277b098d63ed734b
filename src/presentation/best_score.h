// A run's points weighed against the most won in one run before it.
#pragma once

struct BestScore {
  int run = 0;           // the run's own points
  int best = 0;          // the best once the run is counted
  bool newBest = false;  // the run beat the best before it; an equal score does not
};
BestScore AgainstBest(int score, int previousBest);
