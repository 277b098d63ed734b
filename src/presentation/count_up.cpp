#include "presentation/count_up.h"

void CountUp::Retarget(int value, float seconds) {
  from_ = shown_;
  to_ = value;
  elapsed_ = 0;
  seconds_ = seconds;
  if (seconds_ <= 0) shown_ = to_;
}

int CountUp::Step(float dt) {
  if (!rolling()) return shown_;
  elapsed_ += dt;
  if (elapsed_ >= seconds_) {
    shown_ = to_;
  } else {
    // The share of the way is cut towards the start, so the roll never overshoots; the span
    // is wide enough for any two ints.
    const long long span = static_cast<long long>(to_) - from_;
    const double share = static_cast<double>(elapsed_ / seconds_);
    shown_ = static_cast<int>(from_ + static_cast<long long>(static_cast<double>(span) * share));
  }
  return shown_;
}
