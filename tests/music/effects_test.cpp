// Per-tick traces of channel state for the effects, the volume column, the
// envelopes, the fadeout and the auto-vibrato, checked against the values
// the effect tables give.
#include <gtest/gtest.h>

#include <functional>

#include "tests/music/music_test_util.h"

namespace {

constexpr int Rows = 16;

// One channel, speed 6, a looping instrument with the given setup; row r of
// the pattern holds cells[r].
XmModule EffectSong(const std::vector<XmCell>& cells, const XmInstrument* instrument = nullptr, bool linear = true) {
  XmModule m;
  m.flags = linear ? 1 : 0;
  XmPattern p;
  p.rows = Rows;
  for (size_t r = 0; r < cells.size(); r++) p.At(static_cast<int>(r), 0, 1) = cells[r];
  if (cells.empty()) p.At(0, 0, 1) = {};
  m.patterns.push_back(p);
  m.instruments.push_back(instrument ? *instrument : MakeInstrument(SquareWave(), 1, 0, 64));
  return m;
}

// Runs `ticks` ticks and returns what `field` reads after each.
std::vector<int> Trace(int ticks, const std::function<int(const Channel&)>& field) {
  std::vector<int> values;
  for (int i = 0; i < ticks; i++) {
    RunTickWork();
    values.push_back(field(Music.song.channels[0]));
  }
  return values;
}

std::vector<int> TraceSong(const XmModule& m, int ticks, const std::function<int(const Channel&)>& field) {
  EXPECT_TRUE(LoadXm(m));
  std::vector<int> values = Trace(ticks, field);
  StopSong();
  return values;
}

int Volume(const Channel& c) { return c.volume; }
int Period(const Channel& c) { return c.period; }
int PeriodOffset(const Channel& c) { return c.periodOffset; }
int VolumeOffset(const Channel& c) { return c.volumeOffset; }
int EnvelopeValue(const Channel& c) { return c.volumeEnvelope.value; }

} // namespace

TEST(Effects, VolumeSlides) {
  struct Case {
    const char* what;
    XmCell cell;
    int after; // volume after the row's six ticks, from 64
  } cases[] = {
      {"volume column 0x64", {NoteC4, 1, 0x64, 0, 0}, 64 - 24},
      {"volume column 0x74 stops at 64", {NoteC4, 1, 0x74, 0, 0}, 64},
      {"volume column 0x84: first tick only", {NoteC4, 1, 0x84, 0, 0}, 60},
      {"A04", {NoteC4, 1, 0, 0x0A, 0x04}, 64 - 20},
      {"A40 up", {NoteC4, 1, 0x20, 0x0A, 0x40}, 16 + 20},
      {"C20", {NoteC4, 1, 0, 0x0C, 0x20}, 32},
      {"EB3", {NoteC4, 1, 0, 0x0E, 0xB3}, 61},
      {"EA3 raises", {NoteC4, 1, 0x20, 0x0E, 0xA3}, 19},
  };
  for (const Case& c : cases) {
    std::vector<int> v = TraceSong(EffectSong({c.cell}), 6, Volume);
    EXPECT_EQ(v.back(), c.after) << c.what;
  }
  // EA0 after EB3 shares the memory: down by 3 again.
  std::vector<int> v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x0E, 0xB3}, {0, 0, 0, 0x0E, 0xA0}}), 12, Volume);
  EXPECT_EQ(v[5], 61);
  EXPECT_EQ(v[11], 58);
}

TEST(Effects, ArpeggioOffsetsByTick) {
  std::vector<int> v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x00, 0x37}}), 6, PeriodOffset);
  EXPECT_EQ(v, (std::vector<int>{0, 3 * 64, 7 * 64, 0, 3 * 64, 7 * 64}));
  // Amiga: the difference of the two notes' periods.
  v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x00, 0x37}}, nullptr, false), 3, PeriodOffset);
  EXPECT_EQ(v[1], AmigaPeriod(51, 0) - AmigaPeriod(48, 0));
}

TEST(Effects, Portamentos) {
  // Portamento up with memory 0x10: -64 per later tick; never below 1.
  std::vector<int> v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x01, 0x10}, {0, 0, 0, 0x01, 0x00}}), 12, Period);
  EXPECT_EQ(v[0], 4608);
  EXPECT_EQ(v[5], 4608 - 5 * 64);
  EXPECT_EQ(v[11], 4608 - 10 * 64);
  v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x01, 0xFF}}), 12, Period);
  EXPECT_EQ(v[5], 1);
  v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x02, 0x01}}), 6, Period);
  EXPECT_EQ(v[5], 4608 + 20);
  // Fine and extra-fine portamentos act once on the first tick.
  v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x0E, 0x12}, {0, 0, 0, 0x0E, 0x10}, {0, 0, 0, 0x21, 0x23}}), 18, Period);
  EXPECT_EQ(v[5], 4608 - 8);
  EXPECT_EQ(v[11], 4608 - 16);
  EXPECT_EQ(v[17], 4608 - 16 + 3);
}

TEST(Effects, TonePortamentoKeepsThePitchAndSlides) {
  // Row 0: C-4; row 1: D-4 with 3 0x10 slides 64 per later tick from 4608
  // to 4480, stopping exactly there, without restarting the sample.
  std::vector<XmCell> cells = {{NoteC4, 1, 0, 0, 0}, {NoteC4 + 2, 1, 0, 0x03, 0x10}};
  XmModule m = EffectSong(cells);
  ASSERT_TRUE(LoadXm(m));
  Trace(6, Period);
  Voice* before = Music.song.voices[0].sample ? &Music.song.voices[0] : &Music.song.voices[1];
  std::vector<int> v = Trace(6, Period);
  EXPECT_EQ(v, (std::vector<int>{4608, 4544, 4480, 4480, 4480, 4480}));
  EXPECT_EQ(Music.song.channels[0].voice, before - Music.song.voices); // no new start
  StopSong();
  // The volume column's 0xF5 with a note jumps to the new pitch at once,
  // still without restarting the sample.
  cells[1] = {NoteC4 + 2, 1, 0xF5, 0, 0};
  m = EffectSong(cells);
  ASSERT_TRUE(LoadXm(m));
  Trace(6, Period);
  int voice = Music.song.channels[0].voice;
  v = Trace(2, Period);
  EXPECT_EQ(v[0], 4480);
  EXPECT_EQ(Music.song.channels[0].voice, voice);
  StopSong();
}

TEST(Effects, Oscillators) {
  // Vibrato 4 with speed 8, depth 15 on a sine: positions 0, 8, 16, ...
  std::vector<int> v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x04, 0x8F}}), 6, PeriodOffset);
  auto vib = [](int w) { return ((w * 15) >> 5) >> 1; };
  EXPECT_EQ(v, (std::vector<int>{vib(0), vib(90), vib(127), vib(90), vib(0), vib(-90)}));
  // Tremolo 7 with a square wave (E72): +127 then -127 scaled by depth 8.
  v = TraceSong(EffectSong({{0, 0, 0, 0x0E, 0x72}, {NoteC4, 1, 0, 0x07, 0x88}}), 12, VolumeOffset);
  EXPECT_EQ(std::vector<int>(v.begin() + 6, v.end()), (std::vector<int>{0, 31, 31, 31, 31, -32}));
  // Ramp down (E41): 0, -16*p.
  v = TraceSong(EffectSong({{0, 0, 0, 0x0E, 0x41}, {NoteC4, 1, 0, 0x04, 0x14}}), 9, PeriodOffset);
  EXPECT_EQ(v[6], 0);
  EXPECT_EQ(v[7], ((-16 * 1 * 4) >> 5) >> 1);
  EXPECT_EQ(v[8], ((-16 * 2 * 4) >> 5) >> 1);
}

TEST(Effects, TremorThreeOnTwoOff) {
  std::vector<int> v =
      TraceSong(EffectSong({{NoteC4, 1, 0, 0x1D, 0x21}, {0, 0, 0, 0x1D, 0x00}}), 12, [](const Channel& c) {
        return c.volume + c.volumeOffset > 0 ? 1 : 0;
      });
  EXPECT_EQ(v, (std::vector<int>{1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1}));
}

TEST(Effects, RetriggersCutsAndDelays) {
  // Multi retrigger R13 (volume -1 every 3 ticks).
  std::vector<int> v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x1B, 0x13}}), 6, Volume);
  EXPECT_EQ(v, (std::vector<int>{64, 64, 64, 63, 63, 63}));
  // E93 restarts the note on ticks 3: the channel moves to its other voice.
  XmModule m = EffectSong({{NoteC4, 1, 0, 0x0E, 0x93}});
  ASSERT_TRUE(LoadXm(m));
  std::vector<int> voices = Trace(6, [](const Channel& c) { return c.voice; });
  EXPECT_EQ(voices, (std::vector<int>{0, 0, 0, 1, 1, 1}));
  StopSong();
  // EC2 cuts at tick 2.
  v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x0E, 0xC2}}), 6, Volume);
  EXPECT_EQ(v, (std::vector<int>{64, 64, 0, 0, 0, 0}));
  // ED2: the note starts on tick 2; the row's volume column is applied then.
  m = EffectSong({{NoteC4, 1, 0x30, 0x0E, 0xD2}});
  ASSERT_TRUE(LoadXm(m));
  std::vector<int> started = Trace(4, [](const Channel& c) { return Music.song.voices[c.voice].sample ? c.volume : -1; });
  EXPECT_EQ(started, (std::vector<int>{-1, -1, 32, 32}));
  StopSong();
}

TEST(Effects, SampleOffset) {
  XmInstrument ins = MakeInstrument(SquareWave(1024), 1, 0, 1024);
  XmModule m = EffectSong({{NoteC4, 1, 0, 0x09, 0x02}}, &ins);
  ASSERT_TRUE(LoadXm(m));
  RunTickWork();
  EXPECT_EQ(Music.song.voices[0].position, 512u);
  StopSong();
  // An offset at or beyond the loop end does not start the note.
  m = EffectSong({{NoteC4, 1, 0, 0x09, 0x04}}, &ins);
  ASSERT_TRUE(LoadXm(m));
  RunTickWork();
  EXPECT_EQ(Music.song.voices[0].sample, nullptr);
  StopSong();
}

TEST(Effects, PanningAndGlobalVolume) {
  std::vector<int> v =
      TraceSong(EffectSong({{NoteC4, 1, 0, 0x08, 0x40}, {0, 0, 0, 0x19, 0x20}, {0, 0, 0xD3, 0x0E, 0x8F}}), 18,
                [](const Channel& c) { return c.panning; });
  EXPECT_EQ(v[5], 0x40);
  EXPECT_EQ(v[11], 0x40 + 5 * 2);
  EXPECT_EQ(v[17], 0xF0 - 5 * 3); // the column's slide ran before E8F on the first tick
  XmModule m = EffectSong({{NoteC4, 1, 0, 0x10, 0x30}, {0, 0, 0, 0x11, 0x02}, {0, 0, 0, 0x11, 0xF0}});
  ASSERT_TRUE(LoadXm(m));
  std::vector<int> g = Trace(18, [](const Channel&) { return Music.song.globalVolume; });
  EXPECT_EQ(g[5], 0x30);
  EXPECT_EQ(g[11], 0x30 - 10);
  EXPECT_EQ(g[17], 64);
  StopSong();
}

TEST(Effects, VolumeEnvelopeSustainLoopAndKeyOff) {
  XmInstrument ins = MakeInstrument(SquareWave(), 1, 0, 64);
  ins.volumeEnvelope = {{0, 64}, {4, 32}, {8, 32}, {10, 0}};
  ins.volumeType = 1 | 2;
  ins.volumeSustain = 1;
  std::vector<XmCell> cells(Rows);
  cells[0] = {NoteC4, 1, 0, 0, 0};
  cells[2] = {97, 0, 0, 0, 0}; // key off on tick 12
  std::vector<int> v = TraceSong(EffectSong(cells, &ins), 24, EnvelopeValue);
  EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 6), (std::vector<int>{64, 56, 48, 40, 32, 32}));
  EXPECT_EQ(v[11], 32); // held at the sustain point
  // After the key off the envelope runs on: point 2 at tick 16, point 3 at 18.
  EXPECT_EQ(v[16], 32);
  EXPECT_EQ(v[17], 16);
  EXPECT_EQ(v[18], 0);
  EXPECT_EQ(v[23], 0);
  // A loop whose end is the last point loops for ever.
  ins.volumeType = 1 | 4;
  ins.volumeLoopStart = 1;
  ins.volumeLoopEnd = 3;
  XmModule m = EffectSong({{NoteC4, 1, 0, 0, 0}}, &ins);
  ASSERT_TRUE(LoadXm(m));
  v = Trace(40, EnvelopeValue);
  // Six ticks a round: the loop end leads back to point 1.
  for (int round : {0, 6, 12, 18}) {
    EXPECT_EQ(v[9 + round], 16) << round;
    EXPECT_EQ(v[10 + round], 32) << round;
  }
  EXPECT_FALSE(Music.song.channels[0].volumeEnvelope.ended);
  StopSong();
  // Without an envelope, key off silences the note at once.
  XmInstrument plain = MakeInstrument(SquareWave(), 1, 0, 64);
  v = TraceSong(EffectSong({{NoteC4, 1, 0, 0, 0}, {97, 0, 0, 0, 0}}, &plain), 7, EnvelopeValue);
  EXPECT_EQ(v[5], 64);
  EXPECT_EQ(v[6], 0);
}

TEST(Effects, SetEnvelopePosition) {
  XmInstrument ins = MakeInstrument(SquareWave(), 1, 0, 64);
  ins.volumeEnvelope = {{0, 0}, {10, 40}, {20, 60}};
  ins.volumeType = 1;
  std::vector<int> v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x15, 15}}, &ins), 2, EnvelopeValue);
  EXPECT_EQ(v[0], 50); // half-way from 40 to 60
  v = TraceSong(EffectSong({{NoteC4, 1, 0, 0x15, 30}}, &ins), 2, EnvelopeValue);
  EXPECT_EQ(v[0], 60); // past the last point: ended at its value
}

TEST(Effects, FadeoutAfterKeyOff) {
  XmInstrument ins = MakeInstrument(SquareWave(), 1, 0, 64);
  ins.volumeEnvelope = {{0, 64}, {1, 64}};
  ins.volumeType = 1;
  ins.fadeout = 4096; // 8192 a tick
  std::vector<int> v =
      TraceSong(EffectSong({{NoteC4, 1, 0, 0x14, 0}}, &ins), 9, [](const Channel& c) { return c.fadeout; });
  EXPECT_EQ(v, (std::vector<int>{57344, 49152, 40960, 32768, 24576, 16384, 8192, 0, 0}));
}

TEST(Effects, AutoVibratoSweep) {
  XmInstrument ins = MakeInstrument(SquareWave(), 1, 0, 64);
  ins.vibratoType = 1; // square: +64
  ins.vibratoSweep = 4;
  ins.vibratoDepth = 8;
  ins.vibratoRate = 1;
  std::vector<int> v = TraceSong(EffectSong({{NoteC4, 1, 0, 0, 0}}, &ins), 6, PeriodOffset);
  // d = 8 x 64 = 512 scaled by 0, 1/4, 2/4, 3/4, 1: offsets d / 64.
  EXPECT_EQ(v, (std::vector<int>{0, 2, 4, 6, 8, 8}));
}
