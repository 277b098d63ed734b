// A number that rolls from what is shown to a new value over a set time instead of jumping: it
// never passes the new value and lands on it exactly.
#pragma once

class CountUp {
 public:
  // Rolls from the value shown now to `value` in `seconds`; 0 or less shows it at once.
  void Retarget(int value, float seconds);
  // Advances by `dt` seconds and returns the value to show.
  int Step(float dt);

  int shown() const { return shown_; }
  bool rolling() const { return shown_ != to_; }

 private:
  int from_ = 0;
  int to_ = 0;
  int shown_ = 0;
  float elapsed_ = 0;
  float seconds_ = 0;
};
