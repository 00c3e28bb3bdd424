// medals.cpp - medal times from an author time and the medal a total wins.
// Pure arithmetic on race steps (80 a second).
#include "game/career/career.h"

namespace {

// Percent of the author time, rounded up to a whole step, in 64 bits.
int PercentOf(int steps, int percent) {
  long long v = (static_cast<long long>(steps) * percent + 99) / 100;
  return v > 0x7fffffff ? 0x7fffffff : static_cast<int>(v);
}

}  // namespace

MedalTimes MedalTimesFor(int authorSteps) {
  MedalTimes m = {};
  if (authorSteps <= 0) return m;
  m.author = authorSteps;
  m.gold = PercentOf(authorSteps, 105);
  m.silver = PercentOf(authorSteps, 115);
  m.bronze = PercentOf(authorSteps, 130);
  return m;
}

Medal MedalFor(const MedalTimes& m, int totalSteps) {
  if (m.author <= 0 || totalSteps <= 0) return MedalNone;
  if (totalSteps <= m.gold) return MedalGold;
  if (totalSteps <= m.silver) return MedalSilver;
  if (totalSteps <= m.bronze) return MedalBronze;
  return MedalNone;
}

const char* MedalName(Medal medal) {
  switch (medal) {
    case MedalGold: return "GOLD";
    case MedalSilver: return "SILVER";
    case MedalBronze: return "BRONZE";
    default: return "NONE";
  }
}
