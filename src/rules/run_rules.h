// The rules of one run as a plain value: its clock, its goal, its score, what a filled or a fake
// cake is worth, when the run ends and how a finished level is graded. The controller hands it
// what happens on the play field and acts on its answers; a listener (the run's presenter) hears
// every change, to show it. Nothing here knows the scene: a test, the balance simulator and a
// replay step it alike.
#pragma once

#include "rules/run_end_reason.h"

// What a run tells whoever shows it, in the order it happens. Every hook does nothing unless
// overridden.
class RunListener {
 public:
  virtual ~RunListener() = default;

  virtual void TimeChanged(float /*timeLeft*/) {}
  virtual void TimeRunningOut(float /*timeLeft*/) {}  // once, on the step ten seconds are left
  virtual void TimeUp() {}                            // once, before the run ends on the clock
  virtual void GoalChanged(int /*goalLeft*/) {}
  virtual void ScoreChanged(int /*score*/) {}
  virtual void PointsScored(int /*points*/) {}  // a fill or a fake cake, shown at the cake
};

// The numbers run setup decides a run by.
struct RunSetup {
  bool challenge = false;
  int number = 0;         // the stage, or the challenge's number as the game shows it
  float timeLimit = 0;    // seconds
  int goal = 0;           // cakes to fill
  int startScore = 0;     // the total the run starts from: the run's points are the rise
  int colour = 0;         // a challenge's colour, the only one that counts
  bool goalTime = false;  // a challenge against the clock only: every cake scores, none counts
};

// What changes as a run is played.
struct RunNumbers {
  float timeLeft = 0;
  int goalLeft = 10;
  int score = 0;
  int cream = 1;            // the stock as the dispenser last reported it
  bool runningOut = false;  // the clock has warned
  bool timeUp = false;
};

// How a finished level went: the grade (2 at one shot a cake, 1 at up to three shots more,
// else 0) and the experience it earns.
enum class Grade : int { Poor = 0, Good = 1, Perfect = 2 };

class RunRules {
 public:
  static constexpr int kFakePenalty = 10;     // points a fake cake costs
  static constexpr float kRunningOutAt = 10;  // seconds left when the clock starts to warn

  RunRules() = default;
  RunRules(const RunSetup& setup, RunListener* listener);

  // --- The run's numbers ---
  const RunSetup& Setup() const { return setup_; }
  bool Challenge() const { return setup_.challenge; }
  int Number() const { return setup_.number; }
  float TimeLeft() const { return n_.timeLeft; }
  int GoalLeft() const { return n_.goalLeft; }
  int Score() const { return n_.score; }
  int Won() const { return n_.score - setup_.startScore; }
  int Cream() const { return n_.cream; }
  bool TimeIsUp() const { return n_.timeUp; }
  const RunNumbers& Numbers() const { return n_; }
  // The run goes on from `numbers`, told to nobody: a replay's checkpoint, or a test that starts
  // a run where it needs one (a second left, the goal met).
  void Resume(const RunNumbers& numbers) { n_ = numbers; }

  // --- Time ---
  // One step of the clock; true on the step the time runs out (once a run).
  bool Tick(float dt);

  // --- Scoring ---
  // Whether a cake of `colour` is the one the run asks for.
  bool CountsForGoal(int colour) const { return setup_.challenge && colour == setup_.colour; }
  // A filled cake: its points, and whether it counts towards the goal, by the mode (a special
  // cake refills the dispenser in every mode). Returns whether it scored.
  bool FillCake(int points, int colour);
  void FakeCake();
  void AddPoints(int points);  // saturating: a tampered total cannot wrap
  void SetCream(int cream) { n_.cream = cream; }

  // --- Run end ---
  // A drop is gone: the run ends with the goal met, or with no cream and none of it in the air
  // (`creamFalling`: drops fired while the stock lasted are still on their way).
  bool EndsWhenDropGone(bool creamFalling) const;
  bool GoalMet() const { return n_.goalLeft == 0; }
  RunEndReason LossReason() const { return ReasonFor(n_.timeLeft); }
  static Grade GradeFor(int shots, int cakes);

 private:
  void CountFill(int points);
  void Scored(int points);

  RunSetup setup_;
  RunListener* listener_ = nullptr;  // may be null: nobody shows this run
  RunNumbers n_;
};
