#include "services/leader_board_manager.h"

#include <string>

#include "engine/core/log.h"
#include "services/game_services.h"
#include "services/queued_runs.h"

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
  services->SignIn([this](bool success) {
    if (success) {
      engine::Log(kTag, "loggin succes");
    } else {
      LoginFail();
    }
    if (signInEnded) signInEnded();
  });
}

void LeaderBoardManager::LoginFail() { engine::Log(kTag, "Fail loggin"); }

// A tap that does nothing reads as a broken button: the screen opens at once, waiting for the
// sign-in or saying it is offline.
void LeaderBoardManager::OnShowLeaderBoard() {
  if (!signedIn()) Login();
  if (showLeaderBoard) showLeaderBoard();
}

void LeaderBoardManager::AddScoreToLeaderBoard(int newScore) {
  if (!signedIn() || (runs && runs->serverTakesRuns())) return;
  services->ReportScore(androidLeaderBoard, newScore, [](bool success) {
    engine::Log(kTag, success ? "update ok" : "Update Fail");
  });
}
