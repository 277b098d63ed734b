// What the challenge list needs of the game: which challenges are passed, and starting one. The
// game controller implements it; the list finds it in its scene.
#pragma once

class ChallengeRuns {
 public:
  virtual ~ChallengeRuns() = default;

  virtual bool RetoSuperado(int retoId) const = 0;
  virtual void IniciarPartida(bool modo, int retoID) = 0;  // modo: a challenge run
};
