// The world leaderboard client: signs the player in at start-up, reports the total score when
// progress is committed, and opens the leaderboard from the menu's button. Offline (no server
// address, or a server that does not answer) every sign-in fails and the game goes on; the button
// still opens the screen, which says it is offline, and tries to sign in again.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"

class GameServices;
class QueuedRuns;

class LeaderBoardManager : public engine::Behaviour {
 public:
  std::string iOSLeaderBoard = "total";  // no operation of this build reads it
  std::string androidLeaderBoard = "total";
  GameServices* services = nullptr;  // none: offline
  const QueuedRuns* runs = nullptr;  // the runs sent instead of totals, where the server takes them
  std::function<void()> showLeaderBoard;  // opens the leaderboard screen
  std::function<void()> signInEnded;      // either way: the open screen asks again

  void Iniciar();  // start-up: activates the client and signs the player in
  void Login();
  void OnShowLeaderBoard();  // the menu's button: the leaderboard, signing in first if need be
  // Only while signed in, and only to a server that takes no runs (the runs carry the points to
  // one that does); nothing is queued.
  void AddScoreToLeaderBoard(int newScore);
  void LoginFail();

  bool signedIn() const;  // asked of the client each time
};
