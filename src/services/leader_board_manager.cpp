#include "services/leader_board_manager.h"

#include <string>

#include "engine/core/log.h"

void LeaderBoardManager::Iniciar() { Login(); }

void LeaderBoardManager::Login() {
  // No provider answers on this platform: the outcome is a failed sign-in.
  LoginFail();
}

void LeaderBoardManager::LoginFail() {
  signedIn_ = false;
  if (LeaderBoardButton) LeaderBoardButton->interactable = false;
  engine::Log("leaderboard", "Fail loggin");
}

void LeaderBoardManager::OnShowLeaderBoard() {
  if (!signedIn_) Login();
}

void LeaderBoardManager::AddScoreToLeaderBoard(int newScore) {
  if (!signedIn_) return;
  engine::Log("leaderboard", "reporting " + std::to_string(newScore));
}
