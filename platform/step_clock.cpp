// step_clock.cpp - the pacing clocks: the fixed-step clock of the race and
// the editor (steps of 12.5 ms of the millisecond clock, at most a few per
// pass after a stall), the menu's frame pacing, and the race's display frames
// with the steps due by a frame's moment. Pure arithmetic on TickMs values;
// calls no back end.
#include <cmath>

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

// The outer loop's menu pacing: a frame runs only when strictly more than
// FrameTimeMs have passed since the last one. Unsigned subtraction keeps the
// test right across a wrap of the millisecond counter.
bool MenuFrameDue(uint32_t now, uint32_t last) {
  uint32_t elapsed = now - last;
  return static_cast<float>(elapsed) > FrameTimeMs;
}

void StartRaceFrames(RaceFrameClock& frames, int refreshRate, uint32_t now) {
  frames.frameMs = 1000.0 / (refreshRate > 0 ? refreshRate : 60);
  frames.nextFrame = static_cast<double>(now);
  frames.started = true;
}

bool RaceFrameDue(RaceFrameClock& frames, uint32_t now, double& moment) {
  double t = static_cast<double>(now);
  if (!frames.started) StartRaceFrames(frames, 60, now);
  // More than a frame behind (a stall), or the counter wrapped: the frames
  // start again from now rather than hurry to catch up.
  if (t - frames.nextFrame > frames.frameMs || t + 1000.0 < frames.nextFrame - frames.frameMs) frames.nextFrame = t;
  if (t < frames.nextFrame) return false;
  moment = frames.nextFrame;
  frames.nextFrame += frames.frameMs;
  return true;
}

uint32_t MsUntilRaceFrame(const RaceFrameClock& frames, uint32_t now) {
  double wait = frames.nextFrame - static_cast<double>(now);
  if (!frames.started || wait <= 0) return 0;
  return static_cast<uint32_t>(std::ceil(wait));
}

int StepsDueBy(FixedStepClock& steps, double moment) {
  uint32_t whole = static_cast<uint32_t>(moment);
  int due = StepsDue(steps, whole);
  // A step due within the moment's last fraction of a millisecond.
  if (steps.nextStep <= moment) due += StepsDue(steps, whole + 1);
  return due;
}

float StepFraction(const FixedStepClock& steps, double moment) {
  if (!steps.started) return 1.0f;
  double lastStep = steps.nextStep - FrameTimeMs;
  double t = (moment - lastStep) / FrameTimeMs;
  if (t < 0) return 0.0f;
  if (t > 1) return 1.0f;
  return static_cast<float>(t);
}
