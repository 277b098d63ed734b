// Why a lost run ended, for the game-over screen to say.
#pragma once

enum class RunEndReason { TimeUp, OutOfCream };

// The run's clock ends it below this many seconds left.
inline constexpr float kTimeUpBelow = 0.2f;

// A lost run ended on the clock when its time had run out, else because the cream ran out.
constexpr RunEndReason ReasonFor(float timeLeft) {
  return timeLeft < kTimeUpBelow ? RunEndReason::TimeUp : RunEndReason::OutOfCream;
}

// The localization key of the reason.
constexpr const char* ReasonKey(RunEndReason reason) {
  return reason == RunEndReason::TimeUp ? "ended_time_up" : "ended_out_of_cream";
}
