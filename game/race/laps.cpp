// laps.cpp - the lap counter that follows the car's cell along the course the
// track derives from its grid (track/road_course.cpp).
#include "game/race/laps.h"

namespace {

int Mod(int v, int m) { return ((v % m) + m) % m; }

}  // namespace

void ResetLapCounter(LapCounter& counter, int bestLapSteps) {
  counter = LapCounter{};
  counter.bestLapSteps = bestLapSteps > 0 ? bestLapSteps : 0;
}

void RestartLap(LapCounter& counter, int step) {
  counter.lastProgress = 0;
  counter.gatesPassed = 0;
  counter.lapStartStep = step;
}

int CurrentLapSteps(const LapCounter& counter, int step) { return step - counter.lapStartStep; }

LapEvent UpdateLapCounter(LapCounter& counter, const LapCourse& course, int cellX, int cellY, int step) {
  if (!course.hasLapLine || cellX < 0 || cellY < 0 || cellX > 50 || cellY > 50) return LapNothing;
  int p = course.progress[cellX][cellY];
  if (p < 0) return LapNothing; // off the course: the last course cell still counts
  const int length = course.length;
  int previous = counter.lastProgress;
  counter.lastProgress = p;
  int delta = Mod(p - previous, length);
  if (delta > length / 2) delta -= length;

  if (delta > 0 && delta <= MaxGateJump) {
    // The next gate in order; after both, the line (progress 0).
    int target = counter.gatesPassed < 2 ? course.gates[counter.gatesPassed] : 0;
    int ahead = Mod(target - previous, length);
    if (ahead < 1 || ahead > delta) return LapNothing;
    if (counter.gatesPassed < 2) {
      counter.gatesPassed++;
      return LapGatePassed;
    }
    int time = step - counter.lapStartStep;
    counter.hasSplit = counter.bestLapSteps > 0;
    counter.lastSplitSteps = counter.hasSplit ? time - counter.bestLapSteps : 0;
    bool best = counter.bestLapSteps == 0 || time < counter.bestLapSteps;
    if (best) counter.bestLapSteps = time;
    counter.lastLapSteps = time;
    counter.lapsDone++;
    RestartLap(counter, step);
    counter.lastProgress = p;
    return best ? LapBestCompleted : LapCompleted;
  }
  if (delta < 0 && delta >= -MaxGateJump && counter.gatesPassed > 0) {
    // Driving back through the last gate passed takes it back.
    int target = course.gates[counter.gatesPassed - 1];
    if (Mod(previous - target, length) < -delta) counter.gatesPassed--;
  }
  return LapNothing;
}
