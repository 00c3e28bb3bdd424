// The limiter on the device's final mix: loud sums of music and effects come
// out under full scale with their sign and shape, what fits passes bit for
// bit, and after a loud passage the gain comes back to unity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/output_limiter.h"

namespace {

std::vector<int16_t> Limit(OutputLimiter& limiter, const std::vector<int32_t>& sum) {
  std::vector<int16_t> out(sum.size());
  LimitOutput(limiter, sum.data(), out.data(), static_cast<int>(sum.size() / 2));
  return out;
}

// A sine of the given amplitude, the right channel at a third of the left.
std::vector<int32_t> Sine(int frames, double amplitude, double hz) {
  std::vector<int32_t> s(2 * static_cast<size_t>(frames));
  for (int i = 0; i < frames; i++) {
    double v = amplitude * std::sin(2 * 3.14159265358979 * hz * i / 48000.0);
    s[2 * i] = static_cast<int32_t>(std::lround(v));
    s[2 * i + 1] = static_cast<int32_t>(std::lround(v / 3));
  }
  return s;
}

}  // namespace

TEST(OutputLimiter, LoudSumsStayUnderFullScaleWithTheirSign) {
  // 16 full-scale effects on full-scale music is the most the mixer can add.
  const int32_t most = 17 * 32767;
  struct Case {
    const char* name;
    std::vector<int32_t> sum;
  };
  std::vector<Case> cases = {
      {"just over the ceiling", Sine(4800, LimiterCeiling + 1, 440)},
      {"just under full scale", Sine(4800, 32767, 440)},
      {"twice full scale", Sine(4800, 65534, 100)},
      {"every slot at full scale", Sine(4800, most, 50)},
      {"full-scale square, lowest sample", std::vector<int32_t>(9600, -32768)},
      {"most negative sum", std::vector<int32_t>(9600, -17 * 32768)},
  };
  // One spike of every slot at once in silence.
  std::vector<int32_t> spike(9600, 0);
  spike[4000] = most;
  spike[4001] = -most;
  cases.push_back({"a single spike", spike});
  // Alternating extremes, the hardest to follow.
  std::vector<int32_t> alternating(9600);
  for (size_t i = 0; i < alternating.size(); i++) alternating[i] = i % 4 < 2 ? most : -most;
  cases.push_back({"alternating extremes", alternating});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputLimiter limiter{};
    std::vector<int16_t> out = Limit(limiter, c.sum);
    int beyond = 0, flipped = 0, louder = 0;
    for (size_t i = 0; i < out.size(); i++) {
      if (std::abs(out[i]) > LimiterCeiling) beyond++;
      if ((out[i] > 0 && c.sum[i] < 0) || (out[i] < 0 && c.sum[i] > 0)) flipped++;
      if (std::abs(out[i]) > std::llabs(c.sum[i])) louder++;
    }
    EXPECT_EQ(beyond, 0) << "samples past the ceiling";
    EXPECT_EQ(flipped, 0) << "samples of the wrong sign";
    EXPECT_EQ(louder, 0) << "samples made louder";
    // Loud input still comes out loud: the limiter does not mute it.
    int highest = 0;
    for (int16_t v : out) highest = std::max(highest, std::abs(static_cast<int>(v)));
    EXPECT_GT(highest, LimiterCeiling * 9 / 10);
  }
}

TEST(OutputLimiter, WhatFitsPassesBitForBitAndTheGainComesBack) {
  // Music as loud as the ceiling allows, untouched.
  OutputLimiter limiter{};
  std::vector<int32_t> music = Sine(48000, LimiterCeiling, 330);
  music[100] = -LimiterCeiling;
  EXPECT_EQ(Limit(limiter, music), std::vector<int16_t>(music.begin(), music.end()));

  // A crash on the music lowers the gain; a fifth of a second after it the
  // music passes bit for bit again.
  std::vector<int32_t> crash = Sine(2400, 3 * 32767, 80);
  Limit(limiter, crash);
  std::vector<int32_t> after = Sine(9600, 20000, 330);
  std::vector<int16_t> out = Limit(limiter, after);
  EXPECT_FALSE(std::equal(out.begin(), out.begin() + 200, after.begin())) << "the gain did not drop for the crash";
  std::vector<int16_t> tail(out.begin() + 2 * 9600 - 2000, out.end());
  EXPECT_EQ(tail, std::vector<int16_t>(after.end() - 2000, after.end()));
}
