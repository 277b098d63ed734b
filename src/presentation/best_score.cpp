#include "presentation/best_score.h"

BestScore AgainstBest(int score, int previousBest) {
  if (score > previousBest) return {score, score, true};
  return {score, previousBest, false};
}
