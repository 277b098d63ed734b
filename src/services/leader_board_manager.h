// The world leaderboard client: signs the player in at start-up and reports the total score.
#pragma once

#include "engine/core/behaviour.h"

class LeaderBoardManager : public engine::Behaviour {
 public:
  bool signedIn = false;

  void Iniciar();  // start-up: activates the client and signs the player in
  void AddScoreToLeaderBoard(int score);  // reports the total score when signed in
};
