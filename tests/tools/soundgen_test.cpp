// sounds_test.cpp - the generated sound effects: valid 16-bit mono PCM WAV
// files that the platform's effect service loads, surface effects whose
// opening (all that is heard while the race restarts them every frame) is not
// silent, a motor loop written at its idle rate whose end flows into its
// start without a jump, and lap chimes that start and end in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/platform.h"
#include "tests/tools/content_files.h"

namespace {

struct Wave {
  int rate = 0;
  std::vector<int16_t> samples;
  std::string problem; // empty when the header is sound
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

Wave ReadWave(const std::string& name) {
  Wave w;
  std::vector<uint8_t> b = ReadGameFile(name);
  if (b.size() < 44) { w.problem = "too short"; return w; }
  if (std::memcmp(&b[0], "RIFF", 4) || std::memcmp(&b[8], "WAVE", 4)) { w.problem = "not RIFF WAVE"; return w; }
  if (U32(b, 4) != b.size() - 8) { w.problem = "RIFF size"; return w; }
  size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= b.size()) {
    uint32_t size = U32(b, at + 4);
    if (at + 8 + size > b.size()) { w.problem = "chunk past the end"; return w; }
    if (!std::memcmp(&b[at], "fmt ", 4)) {
      if (size < 16 || U16(b, at + 8) != 1 || U16(b, at + 10) != 1 || U16(b, at + 22) != 16) {
        w.problem = "not 16-bit mono PCM";
        return w;
      }
      w.rate = static_cast<int>(U32(b, at + 12));
      if (U32(b, at + 16) != static_cast<uint32_t>(w.rate) * 2 || U16(b, at + 20) != 2) { w.problem = "rates"; return w; }
      haveFormat = true;
    } else if (!std::memcmp(&b[at], "data", 4)) {
      if (!haveFormat) { w.problem = "data before fmt"; return w; }
      w.samples.resize(size / 2);
      std::memcpy(w.samples.data(), &b[at + 8], w.samples.size() * 2);
      return w;
    }
    at += 8 + size + (size & 1);
  }
  w.problem = "no data";
  return w;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; i++) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / std::max<size_t>(1, to - from)) / 32768.0;
}

const struct {
  const char* name;
  int slot;
  bool surface; // restarted every frame while the car stands on its cell
} Effects[] = {{"datsfx/quitsch.wav", 0, true}, {"datsfx/004.wav", 3, true}, {"datsfx/002.wav", 4, true},
               {"datsfx/motor.wav", 5, false}, {"datsfx/lap.wav", 6, false}, {"datsfx/best.wav", 7, false}};

}  // namespace

TEST(ContentSounds, EffectsAreWavFilesTheEffectServiceLoads) {
  for (const auto& e : Effects) {
    Wave w = ReadWave(e.name);
    ASSERT_EQ(w.problem, "") << e.name;
    double seconds = static_cast<double>(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, 0.2) << e.name;
    EXPECT_LE(seconds, 3.0) << e.name;
    int16_t peak = 0;
    for (int16_t v : w.samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
    EXPECT_LT(peak, 32000) << e.name << " clips";
    EXPECT_GT(peak, 4000) << e.name << " is nearly silent";
    LoadEffect(e.slot, (std::string(GAME_FOLDER) + "/" + e.name).c_str());
    EXPECT_EQ(GetEffectFrequency(e.slot), w.rate) << e.name << " did not load";
  }
}

TEST(ContentSounds, SurfaceEffectsAreHeardInTheirFirstFrame) {
  for (const auto& e : Effects) {
    if (!e.surface) continue;
    Wave w = ReadWave(e.name);
    ASSERT_EQ(w.problem, "") << e.name;
    size_t frame = static_cast<size_t>(w.rate * 0.0125);
    EXPECT_GT(Rms(w.samples, 0, frame), 0.03) << e.name;
    // It starts from silence rather than with a jump.
    EXPECT_LT(std::abs(w.samples[0]), 1000) << e.name;
  }
}

TEST(ContentSounds, MotorLoopIsWrittenAtItsIdleRateAndJoinsWithoutAClick) {
  Wave w = ReadWave("datsfx/motor.wav");
  ASSERT_EQ(w.problem, "");
  EXPECT_EQ(w.rate, 8000);
  const std::vector<int16_t>& s = w.samples;
  ASSERT_GT(s.size(), 4000u);
  std::vector<int> steps;
  double mean = 0;
  for (size_t i = 0; i + 1 < s.size(); i++) steps.push_back(std::abs(s[i + 1] - s[i]));
  for (int16_t v : s) mean += v;
  mean /= static_cast<double>(s.size());
  std::sort(steps.begin(), steps.end());
  const int join = std::abs(s.front() - s.back());
  EXPECT_LE(join, steps[steps.size() * 95 / 100]) << "the loop point jumps";
  EXPECT_LT(std::fabs(mean), 200.0) << "a DC offset clicks when the loop starts and stops";
  // The loop has the beat of an engine: loud firing pops with quiet gaps, so
  // the level in 4 ms windows varies strongly.
  std::vector<double> windows;
  for (size_t at = 0; at + 32 <= s.size(); at += 32) windows.push_back(Rms(s, at, at + 32));
  std::sort(windows.begin(), windows.end());
  EXPECT_GT(windows[windows.size() * 9 / 10], 3.0 * windows[windows.size() / 10]);
}

// The lap and best-lap chimes: they start and end in silence and carry no DC
// offset (either would click), and the best lap's fanfare is the longer one,
// still sounding when the lap chime has ended.
TEST(ContentSounds, LapChimesAreCleanAndTheBestLapOneLasts) {
  Wave lap = ReadWave("datsfx/lap.wav"), best = ReadWave("datsfx/best.wav");
  for (const Wave* w : {&lap, &best}) {
    ASSERT_EQ(w->problem, "");
    const std::vector<int16_t>& s = w->samples;
    ASSERT_GT(s.size(), 1000u);
    EXPECT_LT(std::abs(s.front()), 300);
    EXPECT_LT(std::abs(s.back()), 100);
    double mean = 0;
    for (int16_t v : s) mean += v;
    EXPECT_LT(std::fabs(mean / static_cast<double>(s.size())), 0.001 * 32768);
    // Heard at once: loud within the first 50 ms.
    EXPECT_GT(Rms(s, 0, static_cast<size_t>(w->rate * 0.05)), 0.05);
  }
  double lapSeconds = static_cast<double>(lap.samples.size()) / lap.rate;
  size_t from = static_cast<size_t>(lapSeconds * best.rate);
  EXPECT_GT(Rms(best.samples, from, std::min(best.samples.size(), from + best.rate / 10)), 0.02);
}
