// The world leaderboard client: signs the player in at start-up, reports the total score when
// progress is committed, and opens the leaderboard from the menu's button. Offline (no server
// address) every sign-in fails the way it does on a phone without a provider: the button is
// disabled and the game goes on.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class GameServices;

class LeaderBoardManager : public engine::Behaviour {
 public:
  engine::Button* LeaderBoardButton = nullptr;
  std::string iOSLeaderBoard = "total";  // no operation of this build reads it
  std::string androidLeaderBoard = "total";
  GameServices* services = nullptr;       // none: offline
  std::function<void()> showLeaderBoard;  // opens the leaderboard screen

  void Iniciar();  // start-up: activates the client and signs the player in
  void Login();
  void OnShowLeaderBoard();  // the menu's button: the leaderboard, or a sign-in first
  void AddScoreToLeaderBoard(int newScore);  // only while signed in; nothing is queued
  void LoginFail();

  bool signedIn() const;  // asked of the client each time
};
