// Experience awards without a scene: the grade's band, and a band of one amount that draws
// nothing, so the draws after it stay where they were.
#include "rules/experience.h"

#include <gtest/gtest.h>

namespace {

const ExperienceAwards kAwards{
    .perLevel = 100, .lost = {5, 5}, .perfect = {20, 20}, .good = {10, 14}, .poor = {5, 14}};

TEST(Experience, EachGradeDrawsFromItsOwnBand) {
  engine::Random random(3);
  for (int i = 0; i < 200; ++i) {
    const float good = kAwards.ForGrade(Grade::Good, random);
    const float poor = kAwards.ForGrade(Grade::Poor, random);
    EXPECT_TRUE(good >= 10 && good <= 14) << good;
    EXPECT_TRUE(poor >= 5 && poor <= 14) << poor;
  }
  EXPECT_EQ(kAwards.ForGrade(Grade::Perfect, random), 20);
  EXPECT_EQ(kAwards.ForLoss(random), 5);
}

TEST(Experience, AFixedAmountTakesNoDraw) {
  engine::Random drawn(11), untouched(11);
  kAwards.ForGrade(Grade::Perfect, drawn);
  kAwards.ForLoss(drawn);
  EXPECT_EQ(drawn.RangeInclusive(0, 1000000), untouched.RangeInclusive(0, 1000000));
}

}  // namespace
