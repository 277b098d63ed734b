/*
 * Ties one button's state to the outcome of a sign-in and gates score reports and the leaderboard
 * on what the services client says at that moment. Having no client takes the same path as a
 * refused sign-in.
 */
#include "services/leader_board_manager.h"

#include <string>

#include "engine/core/log.h"
#include "services/game_services.h"

namespace {
constexpr const char* kTag = "leaderboard";
}

void LeaderBoardManager::Iniciar() { Login(); }

bool LeaderBoardManager::signedIn() const { return services && services->signedIn(); }

void LeaderBoardManager::Login() {
  if (!services) {
    LoginFail();
    return;
  }
  // The callback holds `this`, so the manager must still exist when the answer comes.
  services->SignIn([this](bool success) {
    if (!success) {
      LoginFail();
      return;
    }
    engine::Log(kTag, "loggin succes");
    if (LeaderBoardButton) LeaderBoardButton->interactable = true;
  });
}

void LeaderBoardManager::LoginFail() {
  if (LeaderBoardButton) LeaderBoardButton->interactable = false;
  engine::Log(kTag, "Fail loggin");
}

void LeaderBoardManager::OnShowLeaderBoard() {
  if (!signedIn()) {
    // A press while signed out only starts the sign-in; success enables the button but does not
    // open the leaderboard.
    Login();
    return;
  }
  if (showLeaderBoard) showLeaderBoard();
}

void LeaderBoardManager::AddScoreToLeaderBoard(int newScore) {
  if (!signedIn()) return;
  services->ReportScore(androidLeaderBoard, newScore, [](bool success) {
    engine::Log(kTag, success ? "update ok" : "Update Fail");
  });
}
