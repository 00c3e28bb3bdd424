// The fixed-step clock that paces the race, the editor and the menu.
#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(FixedStep, EightyStepsPerSecondWhateverThePassRate) {
  FixedStepClock clock = {};
  int steps = StepsDue(clock, 1000);
  EXPECT_EQ(steps, 1);
  // Passes every millisecond for one second: 80 steps in all.
  for (uint32_t t = 1001; t <= 2000; t++) steps += StepsDue(clock, t);
  EXPECT_EQ(steps, 81);
  // Passes every 40 ms: 3 or 4 steps each, still 80 per second.
  int later = 0;
  for (uint32_t t = 2040; t <= 3000; t += 40) later += StepsDue(clock, t);
  EXPECT_EQ(later, 80);
}

TEST(FixedStep, StallDoesNotFastForward) {
  FixedStepClock clock = {};
  StepsDue(clock, 0);
  EXPECT_EQ(StepsDue(clock, 5000), MaxStepsPerPass);
  EXPECT_EQ(StepsDue(clock, 5001), 0);
  EXPECT_EQ(StepsDue(clock, 5013), 1);
  EXPECT_GT(MsUntilNextStep(clock, 5013), 0u);
  RestartSteps(clock, 9000);
  EXPECT_EQ(StepsDue(clock, 9012), 0);
  EXPECT_EQ(StepsDue(clock, 9013), 1);
}

TEST(FixedStep, SurvivesTheCounterWrapping) {
  FixedStepClock clock = {};
  StepsDue(clock, 0xFFFFFF00u);
  EXPECT_EQ(StepsDue(clock, 20), 0); // starts again from the new count
  EXPECT_EQ(StepsDue(clock, 33), 1);
}
