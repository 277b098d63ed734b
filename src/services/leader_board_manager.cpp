#include "services/leader_board_manager.h"

#include <string>

#include "engine/core/log.h"

void LeaderBoardManager::Iniciar() {
  // The desktop build has no game-services provider: the sign-in fails quietly, as it does on a
  // phone without an account, and the game goes on.
  signedIn = false;
  engine::Log("leaderboard", "no game-services provider on this platform; not signed in");
}

void LeaderBoardManager::AddScoreToLeaderBoard(int score) {
  if (!signedIn) return;
  engine::Log("leaderboard", "score " + std::to_string(score) + " reported");
}
