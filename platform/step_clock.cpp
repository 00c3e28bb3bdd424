// step_clock.cpp - the fixed-step clock of the race, the editor and the menu:
// steps of 12.5 ms of the millisecond clock, at most a few per pass after a
// stall. Pure arithmetic on TickMs values; calls no back end.
#include "platform/platform.h"

int StepsDue(FixedStepClock& clock, uint32_t now) {
  if (!clock.started) {
    clock.started = true;
    clock.nextStep = static_cast<double>(now) + FrameTimeMs;
    return 1;
  }
  // The millisecond counter wrapped (after 49 days): start again from now.
  if (static_cast<double>(now) + 1000.0 < clock.nextStep - FrameTimeMs) RestartSteps(clock, now);
  int steps = 0;
  while (static_cast<double>(now) >= clock.nextStep && steps < MaxStepsPerPass) {
    clock.nextStep += FrameTimeMs;
    steps++;
  }
  // A long stall: drop what is left of the backlog rather than race ahead.
  if (static_cast<double>(now) >= clock.nextStep) clock.nextStep = static_cast<double>(now) + FrameTimeMs;
  return steps;
}

void RestartSteps(FixedStepClock& clock, uint32_t now) {
  clock.started = true;
  clock.nextStep = static_cast<double>(now) + FrameTimeMs;
}

uint32_t MsUntilNextStep(const FixedStepClock& clock, uint32_t now) {
  if (!clock.started) return 0;
  double wait = clock.nextStep - static_cast<double>(now);
  if (wait <= 0) return 0;
  return static_cast<uint32_t>(wait + 0.999);
}
