// The world leaderboard client: signs the player in at start-up, reports the total score when
// progress is committed, and opens the leaderboard from the menu's button. The desktop build has
// no game-services provider, so every sign-in fails the way it does on a phone without one: the
// button is disabled and the game goes on.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class LeaderBoardManager : public engine::Behaviour {
 public:
  engine::Button* LeaderBoardButton = nullptr;

  void Iniciar();  // start-up: activates the client and signs the player in
  void Login();
  void OnShowLeaderBoard();  // the menu's button: the leaderboard, or a sign-in first
  void AddScoreToLeaderBoard(int newScore);  // only while signed in; nothing is queued
  void LoginFail();

  bool signedIn() const { return signedIn_; }

 private:
  bool signedIn_ = false;
};
