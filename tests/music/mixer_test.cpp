// The voices and the mixer: volume and panning targets, the step of a
// frequency, the exact mixed values with interpolation and ramps, loops,
// ping-pong, the end of a sample, voice changes on restarts, and limits.
#include <gtest/gtest.h>

#include "tests/music/music_test_util.h"

namespace {

// A sample record over test-owned values (one readable value in front).
struct TestSample {
  std::vector<int16_t> storage;
  Sample sample{};
  TestSample(std::vector<int16_t> values, uint8_t loopType, uint32_t loopStart, uint32_t loopLength) {
    storage.assign(values.size() + 4, 0);
    std::copy(values.begin(), values.end(), storage.begin() + 1);
    sample.length = static_cast<uint32_t>(values.size());
    sample.loopType = loopType;
    sample.loopStart = loopStart;
    sample.loopLength = loopLength;
    sample.values = storage.data() + 1;
    uint32_t end = loopStart + loopLength;
    if (loopType == 1) sample.values[end] = sample.values[loopStart];
    if (loopType == 2) sample.values[end] = sample.values[end - 1];
  }
};

// A voice already at full volume (no ramp running) with the given step.
Voice SteadyVoice(Sample* s, uint64_t step, int left, int right) {
  Voice v{};
  v.sample = s;
  v.step = step;
  v.leftTarget = left;
  v.rightTarget = right;
  v.lastLeftTarget = static_cast<uint16_t>(left);
  v.lastRightTarget = static_cast<uint16_t>(right);
  v.leftVolume = left * 64;
  v.rightVolume = right * 64;
  v.rampFramesLeft = 0;
  return v;
}

constexpr uint64_t One = 1ull << 32;

// Loads a one-channel song so that UpdateVoice has a song to work in.
void LoadEmptySong() {
  XmModule m;
  m.patterns.push_back(XmPattern{});
  m.instruments.push_back(MakeInstrument(SquareWave(), 1, 0, 64));
  ASSERT_TRUE(LoadXm(m));
}

} // namespace

TEST(Mixer, VolumeAndPanningTargets) {
  LoadEmptySong();
  struct Case {
    int volume, envelope, global, fadeout, panning, panningEnvelope;
    int voiceVolume, right, left;
  } cases[] = {
      {64, 64, 64, 65536, 128, 32, 127, 63, 63},
      {64, 64, 64, 65536, 128, 64, 127, 127, 0}, // final panning 256: hard right
      {64, 64, 64, 65536, 0, 32, 127, 0, 127},
      {32, 64, 64, 65536, 255, 32, 63, 63, 0},
      {64, 32, 64, 32768, 64, 0, 31, 0, 31},     // 64 - 32 x 2 = 0
      {99, 64, 64, 65536, 128, 32, 127, 63, 63}, // volume limited to 64
  };
  for (const Case& c : cases) {
    Channel& ch = Music.song.channels[0];
    ch = Channel{};
    ch.volume = c.volume;
    ch.volumeEnvelope.value = c.envelope;
    Music.song.globalVolume = c.global;
    ch.fadeout = c.fadeout;
    ch.panning = c.panning;
    ch.panningEnvelope.value = c.panningEnvelope;
    ch.flags = UpdateVolume | UpdatePanning;
    UpdateVoice(ch, &Music.song.dummySample);
    const Voice& v = Music.song.voices[0];
    EXPECT_EQ(v.volume, c.voiceVolume);
    EXPECT_EQ(v.rightTarget, c.right);
    EXPECT_EQ(v.leftTarget, c.left);
    EXPECT_LE(ch.volume, 64);
  }
  StopSong();
}

TEST(Mixer, StepOfAFrequency) {
  LoadEmptySong();
  struct Case {
    bool linear;
    int period, offset;
    uint64_t step;
  } cases[] = {
      {true, 4608, 0, 748308572},       // 8363 Hz
      {true, 4608 - 1792, 0, 1 * One + ((48000ull * 0) << 32) / 48000 + 0},
      {true, 0, 0, 3579139},            // period + offset = 0: 40 Hz
      {false, 10, -20, 3579139},        // negative: 40 Hz in Amiga mode too
      {false, 14317456 / 48000, 0, One + ((14317456ull / (14317456 / 48000) % 48000) << 32) / 48000},
      {false, 1, 0, (31ull << 32) | ((47999ull << 32) / 48000)}, // 14 MHz: limited below 32 samples
  };
  // 4608 - 1792 is 28 semitones above C-4: 8363 x 2^(1792/768) = 42147 Hz.
  cases[1].step = (42147ull << 32) / 48000;
  for (const Case& c : cases) {
    Channel& ch = Music.song.channels[0];
    Music.song.linearFrequencies = c.linear;
    ch.period = c.period;
    ch.periodOffset = c.offset;
    ch.flags = UpdateFrequency;
    UpdateVoice(ch, &Music.song.dummySample);
    EXPECT_EQ(Music.song.voices[0].step, c.step) << c.period;
  }
  StopSong();
}

TEST(Mixer, ExactValuesWithInterpolation) {
  // Full scale at voice volume 127 hard left: 133,165,088 per frame.
  TestSample full(std::vector<int16_t>(100, 32767), 0, 0, 100);
  Voice v = SteadyVoice(&full.sample, One, 127, 0);
  int32_t out[8] = {};
  MixVoice(v, out, 4);
  EXPECT_EQ(out[0], 133165088);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[6], 133165088);
  // Half-way between 0 and 1000 at a quarter step: s = 32 x 0 + 1000 x 2^30 / 2^26.
  TestSample ramp({0, 1000, 2000, 3000}, 0, 0, 4);
  v = SteadyVoice(&ramp.sample, One / 4, 64, 10);
  int32_t q[8] = {};
  MixVoice(v, q, 4);
  for (int i = 0; i < 4; i++) {
    int64_t s = 8000 * i; // 32 x 250 x i
    EXPECT_EQ(q[2 * i], ((s * 64 * 64) >> 5) >> 1);
    EXPECT_EQ(q[2 * i + 1], ((s * 640) >> 5) >> 1);
  }
  // Centred: both sides from the same product.
  v = SteadyVoice(&ramp.sample, One / 4, 50, 50);
  int32_t centred[8] = {};
  MixVoice(v, centred, 4);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(centred[2 * i], ((8000ll * i * 3200) >> 5) >> 1);
    EXPECT_EQ(centred[2 * i + 1], centred[2 * i]);
  }
  // Negative products round as the formula says: (p / 32 + 1) >> 1.
  TestSample neg({-1, -1}, 0, 0, 2);
  v = SteadyVoice(&neg.sample, One, 1, 1);
  int32_t n[2] = {};
  MixVoice(v, n, 1);
  EXPECT_EQ(n[0], ((-32 * 64 >> 5) + 1) >> 1);
}

TEST(Mixer, RampsFadeNewNotesInOver64Frames) {
  TestSample s(std::vector<int16_t>(1000, 1000), 0, 0, 1000);
  Voice v{};
  v.sample = &s.sample;
  v.step = One;
  v.leftTarget = 64;
  v.rightTarget = 32;
  std::vector<int32_t> out(200, 0);
  MixVoice(v, out.data(), 100);
  // Frame i mixes at volume i x step: left step 64, right step 32.
  for (int i : {0, 1, 63}) EXPECT_EQ(out[2 * i], ((32000ll * 64 * i) >> 5) >> 1) << i;
  EXPECT_EQ(out[2 * 64], ((32000ll * 64 * 64) >> 5) >> 1);
  EXPECT_EQ(out[2 * 99 + 1], ((32000ll * 32 * 64) >> 5) >> 1);
  EXPECT_EQ(v.rampFramesLeft, 0);
  EXPECT_EQ(v.leftVolume, 64 * 64);
}

TEST(Mixer, LoopsPingPongAndSampleEnds) {
  std::vector<int16_t> values(300);
  for (int i = 0; i < 300; i++) values[i] = static_cast<int16_t>(i);
  // Forward loop from 100, length 100: 199.5 + 3.75 = 203.25 continues at 103.25.
  TestSample forward(values, 1, 100, 100);
  Voice v = SteadyVoice(&forward.sample, 3 * One + One * 3 / 4, 0, 0);
  v.position = 199;
  v.fraction = 0x80000000u;
  int32_t out[4] = {};
  MixVoice(v, out, 1);
  EXPECT_EQ(v.position, 103u);
  EXPECT_EQ(v.fraction, 0x40000000u);
  EXPECT_EQ(v.direction, 0);
  // Ping-pong 100..200: moving forward to 203.25 continues backward at 196.75.
  TestSample pingPong(values, 2, 100, 100);
  v = SteadyVoice(&pingPong.sample, 3 * One + One * 3 / 4, 0, 0);
  v.position = 199;
  v.fraction = 0x80000000u;
  MixVoice(v, out, 1);
  EXPECT_EQ(v.position, 196u);
  EXPECT_EQ(v.fraction, 0xC0000000u);
  EXPECT_NE(v.direction, 0);
  // ... and moving backward from 101 past 100 (to 97.25) turns forward at 102.75.
  v.position = 101;
  v.fraction = 0;
  MixVoice(v, out, 1);
  EXPECT_EQ(v.position, 102u);
  EXPECT_EQ(v.fraction, 0xC0000000u);
  EXPECT_EQ(v.direction, 0);
  // Without a loop the sample plays to its end, the last value interpolated
  // toward 0, and the voice stops.
  TestSample once({1000, 1000}, 0, 0, 2);
  v = SteadyVoice(&once.sample, One / 2, 64, 0);
  int32_t end[10] = {};
  MixVoice(v, end, 5);
  EXPECT_EQ(end[2 * 2], ((32000ll * 4096) >> 5) >> 1);      // at 1.0
  EXPECT_EQ(end[2 * 3], ((16000ll * 4096) >> 5) >> 1);      // at 1.5: half-way to 0
  EXPECT_EQ(end[2 * 4], 0);
  EXPECT_EQ(v.sample, nullptr);
  // Loop type 3 stops at its loop end; the dummy sample stops at once.
  TestSample both(values, 3, 10, 10);
  v = SteadyVoice(&both.sample, One, 1, 1);
  std::vector<int32_t> more(100);
  MixVoice(v, more.data(), 50);
  EXPECT_EQ(v.sample, nullptr);
  TestSample none({}, 0, 0, 0);
  v = SteadyVoice(&none.sample, One, 64, 64);
  MixVoice(v, more.data(), 10);
  EXPECT_EQ(v.sample, nullptr);
}

// A one-sample forward loop reached within 32 / 2^32 of its end: the call
// mixes all its frames (it used to spin there for ever) and the voice stays
// in its loop, sounding the looped value.
TEST(Mixer, OneSampleLoopJustBeforeItsEndKeepsPlaying) {
  TestSample single({500, 500, 500, 700}, 1, 3, 1);
  Voice v = SteadyVoice(&single.sample, One / 2, 64, 64);
  v.position = 3;
  v.fraction = 0xFFFFFFF8u;
  std::vector<int32_t> out(2 * 100);
  MixVoice(v, out.data(), 100);
  EXPECT_EQ(v.sample, &single.sample);
  EXPECT_EQ(v.position, 3u);
  EXPECT_EQ(out[2 * 99], ((700ll * 32 * 4096) >> 5) >> 1);
}

TEST(Mixer, RestartsUseTheOtherVoiceOfThePair) {
  XmModule m;
  XmPattern p;
  p.rows = 4;
  p.At(0, 0, 1) = {NoteC4, 1, 0, 0, 0};
  p.At(1, 0, 1) = {NoteC4, 1, 0, 0, 0};
  m.patterns.push_back(p);
  m.speed = 1;
  m.instruments.push_back(MakeInstrument(SquareWave(), 1, 0, 64));
  ASSERT_TRUE(LoadXm(m));
  ResetMix();
  RenderFrames(950);
  EXPECT_EQ(Music.song.channels[0].voice, 0);
  RenderFrames(20); // the second note starts at frame 960: the old voice fades out, the new fades in
  const Voice& old = Music.song.voices[0];
  const Voice& fresh = Music.song.voices[1];
  EXPECT_EQ(Music.song.channels[0].voice, 1);
  EXPECT_EQ(old.leftTarget, 0);
  EXPECT_EQ(old.rampFramesLeft, 54);
  EXPECT_EQ(fresh.rampFramesLeft, 54);
  EXPECT_EQ(fresh.leftVolume, 10 * fresh.leftRampStep);
  // A third start within the fade moves back to the first voice, from silence.
  Channel& ch = Music.song.channels[0];
  ch.flags = UpdateTrigger;
  UpdateVoice(ch, ChannelSample(ch));
  EXPECT_EQ(ch.voice, 0);
  EXPECT_EQ(Music.song.voices[0].leftVolume, 0);
  EXPECT_EQ(Music.song.voices[0].position, 0u);
  StopSong();
}

TEST(Mixer, ExtremeStepsAndLongCounts) {
  // The largest step the limit allows crosses a 1-sample ping-pong loop many
  // times a frame; the slowest step (40 Hz) on a long sample gives counts far
  // beyond 32 bits. Both stay inside the sample.
  std::vector<int16_t> values(4000000, 100);
  TestSample tiny(std::vector<int16_t>(4, 5000), 2, 1, 1);
  Voice v = SteadyVoice(&tiny.sample, (31ull << 32) | 0xFFFFFFFFu, 64, 64);
  std::vector<int32_t> out(2048);
  MixVoice(v, out.data(), 1024);
  EXPECT_GE(v.position, 1u);
  EXPECT_LE(v.position, 2u);
  TestSample longOne(values, 1, 0, 4000000);
  v = SteadyVoice(&longOne.sample, 1, 64, 64); // shifted step 0: replaced by 40 Hz
  MixVoice(v, out.data(), 1024);
  EXPECT_EQ(v.step, 3579136u);
  EXPECT_EQ(v.position, 0u);
  EXPECT_EQ(v.fraction, 1024u * 3579136u);
}

// The 8-frame loops give the plain loops' values wherever a voice can be:
// steps below and above the 2 samples a frame up to which neighbouring
// values are read together, both directions of a ping-pong loop, runs that
// end near the sample's last value or start a fraction below its first,
// steady volumes that are and are not multiples of 64, and ramps.
TEST(Mixer, WideLoopsMixTheSameValuesAsThePlainOnes) {
  if (!MixingWithAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  std::vector<int16_t> values(700);
  uint32_t seed = 7;
  for (int16_t& x : values) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<int16_t>(seed >> 16);
  }
  struct Case {
    uint8_t loopType;
    uint64_t step;
    uint32_t position, fraction;
    uint8_t direction;
    int left, right;  // steady volume targets, or ramp targets from silence
    int extraLeft;    // added to the steady left volume (not a multiple of 64)
    bool ramp;
  } cases[] = {
      {1, One / 3, 0, 0, 0, 64, 20, 0, false},
      {1, 2 * One, 650, 0x12345678u, 0, 300, 9000, 37, false},
      {1, 2 * One + 1, 640, 0, 0, 5000, 5000, 0, false},
      {1, 3 * One + One / 7, 600, 0, 0, 100, 32000, 5, false},
      {2, One + One / 5, 650, 0, 1, 8000, 1, 63, false},
      {2, 2 * One, 120, 0x80000000u, 1, 32640, 32640, 1, false},
      {2, One / 2, 0, 0xFFFFFFFFu, 0, 700, 300, 0, true},
      {0, One * 3 / 2, 500, 0, 0, 12000, 20000, 0, true},
      {0, One / 9, 690, 0, 0, 40, 80, 11, false},
  };
  for (const Case& c : cases) {
    TestSample s(values, c.loopType, c.loopType ? 100 : 0, c.loopType ? 600 : 700);
    Voice start = SteadyVoice(&s.sample, c.step, c.left, c.right);
    start.position = c.position;
    start.fraction = c.fraction;
    start.direction = c.direction;
    start.leftVolume += c.extraLeft;
    if (c.ramp) start.leftVolume = start.rightVolume = start.lastLeftTarget = start.lastRightTarget = 0;
    std::vector<int32_t> wide(2 * 3000, 5), plain(2 * 3000, 5);
    Voice a = start, b = start;
    MixVoice(a, wide.data(), 3000);
    SetMixingWithAvx2(false);
    MixVoice(b, plain.data(), 3000);
    SetMixingWithAvx2(true);
    EXPECT_EQ(wide, plain) << "step " << c.step << " at " << c.position;
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.fraction, b.fraction);
    EXPECT_EQ(a.leftVolume, b.leftVolume);
    EXPECT_EQ(a.sample, b.sample);
  }
}
