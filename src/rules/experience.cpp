#include "rules/experience.h"

float ExperienceAwards::ForGrade(Grade grade, engine::Random& random) const {
  switch (grade) {
    case Grade::Perfect:
      return Draw(perfect, random);
    case Grade::Good:
      return Draw(good, random);
    case Grade::Poor:
      break;
  }
  return Draw(poor, random);
}

float ExperienceAwards::Draw(const ExperienceBand& band, engine::Random& random) {
  if (band.min == band.max) return static_cast<float>(band.min);
  return static_cast<float>(random.RangeInclusive(band.min, band.max));
}
