// The score's roll: it moves only towards the new value, never past it, and lands on it exactly.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "presentation/count_up.h"
#include "presentation/score_counter.h"
#include "support/game_harness.h"
#include "support/run_numbers.h"

namespace {

// One roll for the first test, which steps a CountUp by dt until it stops and checks each shown
// number on the way. The later tests retarget a roll that is still moving, then watch the same
// behaviour through the HUD label of a running game.
struct RollCase {
  const char* name;
  int from, to;
  float seconds, dt;
};

TEST(CountUp, RollsMonotonicallyAndLandsExactlyOnTheNewValue) {
  for (const RollCase& c :
       {RollCase{"up", 0, 1234, 0.45f, 1 / 60.0f}, RollCase{"one point", 99, 100, 0.45f, 1 / 60.0f},
        RollCase{"down", 500, 490, 0.45f, 1 / 60.0f},
        RollCase{"long frames", 10, 2000, 0.45f, 0.2f},
        RollCase{"widest span", INT_MIN, INT_MAX, 0.45f, 1 / 30.0f},
        RollCase{"at once", 7, 70, 0, 1 / 60.0f}}) {
    CountUp roll;
    // Zero seconds sets the starting number without a roll, so the next call rolls from c.from.
    roll.Retarget(c.from, 0);
    roll.Retarget(c.to, c.seconds);
    const bool rising = c.to >= c.from;
    int last = roll.shown();
    float time = 0;
    // The extra second bounds the loop, so a roll that never ends fails the checks below instead
    // of hanging.
    while (roll.rolling() && time < c.seconds + 1) {
      const int shown = roll.Step(c.dt);
      time += c.dt;
      EXPECT_TRUE(rising ? shown >= last && shown <= c.to : shown <= last && shown >= c.to)
          << c.name << ": " << shown << " after " << last;
      last = shown;
    }
    EXPECT_EQ(roll.shown(), c.to) << c.name;
    EXPECT_LE(time, c.seconds + 2 * c.dt) << c.name << " rolled past its time";
  }
}

TEST(CountUp, ANewValueMidRollStartsFromWhatIsShown) {
  CountUp roll;
  roll.Retarget(1000, 1);
  const int midway = roll.Step(0.5f);
  ASSERT_GT(midway, 0);
  ASSERT_LT(midway, 1000);
  roll.Retarget(990, 1);
  // 990 is below the old goal of 1000 but above midway, so the number must still rise.
  const int next = roll.Step(0.1f);
  EXPECT_GE(next, midway);  // heads for 990 from where it stood, never back to 0
  EXPECT_LE(next, 990);
  roll.Step(1);
  EXPECT_EQ(roll.shown(), 990);
}

TEST(CountUp, ARunStartsOnItsStartingScoreWithoutARoll) {
  GameHarness h;
  GameManager& gm = h.gm();
  support::ChangeRun(gm, [&](RunNumbers& n) { n.score = 4321; });
  gm.SalvarDatos();
  h.StartPlaying();
  EXPECT_EQ(h.ui().hud.score->text, "4321");
  gm.SumarPuntos(100);
  h.Tick();
  EXPECT_NE(h.ui().hud.score->text, "4421");  // a fill rolls...
  h.Advance(1);
  EXPECT_EQ(h.ui().hud.score->text, "4421");  // ...to the new score
}

}  // namespace
