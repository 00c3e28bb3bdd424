// music_effects.cpp - what ProcessRow and ProcessTick apply to a channel:
// the volume column, the effect column with the extended effects, tone
// portamento, the vibrato and tremolo oscillators, tremor, the volume and
// panning envelopes and the instrument's auto-vibrato. The first tick is a
// row's tick 0, the later ticks the others. Integer arithmetic throughout;
// values that slides may push without bound wrap instead of overflowing.
#include "music/music_internal.h"

namespace {

// Changes a channel's volume, panning, period and envelope state for one tick and raises bits in
// ch.flags for what has to be updated. The first-tick functions mostly store parameters in the
// channel's memories and make one-off changes; the later-tick functions repeat slides from those
// memories, so they depend on the first tick having run. Vibrato, tremolo, tremor and arpeggio
// write to periodOffset or volumeOffset and leave the base period and volume alone. Jumps, speed
// and global volume go to the shared Music.song, where a later channel can override an earlier
// one.
const int Sine32[32] = {0,   12,  25,  37,  49,  60,  71,  81,  90,  98,  106, 112, 117, 122, 125, 126,
                        127, 126, 125, 122, 117, 112, 106, 98,  90,  81,  71,  60,  49,  37,  25,  12};

// A quarter sine wave from 0 to 64. The 65th entry lets AutoVibrato index the peak itself before
// it mirrors back.
const int Quarter64[65] = {0,  2,  3,  5,  6,  8,  9,  11, 12, 14, 16, 17, 19, 20, 22, 23, 24,
                           26, 27, 29, 30, 32, 33, 34, 36, 37, 38, 39, 41, 42, 43, 44, 45, 46,
                           47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 56, 57, 58, 59, 59, 60, 60,
                           61, 61, 62, 62, 62, 63, 63, 63, 64, 64, 64, 64, 64, 64};

// Adds without clamping, so a slide can take the volume below 0 or past 64 and code reading it has
// to expect that.
void AddVolume(Channel& ch, int delta) { ch.volume = Wrap32(static_cast<int64_t>(ch.volume) + delta); }
void AddPanning(Channel& ch, int delta) { ch.panning = Wrap32(static_cast<int64_t>(ch.panning) + delta); }
void AddPeriod(Channel& ch, int delta) { ch.period = Wrap32(static_cast<int64_t>(ch.period) + delta); }

// The oscillator value o of a vibrato or tremolo at position p; then p moves on.
int OscillatorStep(uint8_t& position, uint8_t speed, uint8_t depth, int waveform) {
  int p = position;
  int w;
  if (waveform == 0) {
    // Positions 0 to 63 make one full wave: the table holds the positive half and positions from
    // 32 on reuse it negated.
    w = p >= 32 ? -Sine32[p & 31] : Sine32[p & 31];
  } else if (waveform == 1) {
    w = p < 32 ? -16 * p : -(16 * p + 255);
  } else {
    w = p < 32 ? 127 : -127;
  }
  position = static_cast<uint8_t>((p + speed) & 63);
  // At the sine's peak a depth of 8 gives 127 * 8 >> 5 = 31.
  return (w * depth) >> 5;
}

void VibratoStep(Channel& ch) {
  int o = OscillatorStep(ch.vibratoPosition, ch.vibratoSpeed, ch.vibratoDepth, ch.waveformControl & 3);
  // Vibrato swings half as far as tremolo for the same depth: an oscillator value of 31 moves the
  // period by 15.
  ch.periodOffset = o >> 1;
  ch.flags |= UpdateFrequency;
}

void TremoloStep(Channel& ch) {
  // The high half of waveformControl belongs to tremolo and the low half to vibrato; extended
  // effects 7 and 4 set them.
  int o = OscillatorStep(ch.tremoloPosition, ch.tremoloSpeed, ch.tremoloDepth, (ch.waveformControl >> 4) & 3);
  ch.volumeOffset = o;
  ch.flags |= UpdateVolume;
}

// Moves the period towards the target from either side by four times the speed and stops exactly
// on it. With period 1000, target 1010 and speed 2 it goes to 1008, then 1010, and stays there.
void TonePortamentoStep(Channel& ch) {
  int64_t s = 4 * static_cast<int64_t>(ch.tonePortamentoSpeed);
  int64_t period = ch.period;
  if (period < ch.portamentoTarget) {
    period = period + s > ch.portamentoTarget ? ch.portamentoTarget : period + s;
  } else if (period > ch.portamentoTarget) {
    period = period - s < ch.portamentoTarget ? ch.portamentoTarget : period - s;
  }
  ch.period = static_cast<int32_t>(period);
  ch.flags |= UpdateFrequency;
}

void VolumeSlide(Channel& ch) {
  uint8_t m = ch.volumeSlideMemory;
  // A non-zero high half wins and the low half is ignored: 0x42 raises the volume by 4. Only 0x0y
  // lowers it.
  if (m >> 4) {
    AddVolume(ch, m >> 4);
  } else {
    AddVolume(ch, -(m & 15));
  }
  ch.flags |= UpdateVolume;
}

void TremorStep(Channel& ch) {
  uint8_t c = ch.tremorCounter;
  // Silences the channel by an offset that cancels the volume, so the volume itself survives for
  // the audible ticks. The counter runs from 0 to on + off + 1: with on 2 and off 1, ticks 0 to 2
  // sound and ticks 3 and 4 are silent.
  if (c > ch.tremorOn) ch.volumeOffset = Wrap32(-static_cast<int64_t>(ch.volume));
  uint8_t sum = static_cast<uint8_t>(ch.tremorOn + ch.tremorOff);
  ch.tremorCounter = c > sum ? 0 : static_cast<uint8_t>(c + 1);
  ch.flags |= UpdateVolume;
}

// Gives the volume after a retrigger; types 0 and 8 leave it as it is. Divisions drop the
// remainder, so type 6 turns 64 into 42, and the result is not clamped here.
int RetriggerVolume(int type, int volume) {
  switch (type) {
    case 1: return volume - 1;
    case 2: return volume - 2;
    case 3: return volume - 4;
    case 4: return volume - 8;
    case 5: return volume - 16;
    case 6: return volume * 2 / 3;
    case 7: return volume >> 1;
    case 9: return volume + 1;
    case 10: return volume + 2;
    case 11: return volume + 4;
    case 12: return volume + 8;
    case 13: return volume + 16;
    case 14: return (volume * 3) >> 1;
    case 15: return volume * 2;
    default: return volume;
  }
}

// The slope between two envelope points in 1/65536 per tick.
int32_t EnvelopeSlope(const EnvelopePoint& a, const EnvelopePoint& b) {
  int64_t dx = static_cast<int64_t>(b.x) - a.x;
  // Two points on the same tick would divide by zero; they get a flat slope instead. From (0, 64)
  // to (32, 32) the slope is -65536, one step down per tick.
  if (dx == 0) return 0;
  return Wrap32((static_cast<int64_t>(b.y) - a.y) * 65536 / dx);
}

// Advances an envelope by one tick. The index names the next point to reach: between points the
// value moves by the slope in 16.16 fixed point, and on a point's tick the exact height is loaded
// and the next slope worked out. With points (0, 64) and (32, 32) successive calls give 64, 63, 62
// and so on, and 32 on the 33rd call, where the envelope ends.
void EnvelopeStep(EnvelopeState& e, const EnvelopePoint* points, int count, uint8_t type, int sustain, int loopStart,
                  int loopEnd, bool keyOff) {
  if (e.ended) return;
  // Covers an envelope without points too: the value holds and no point is read beyond the count.
  if (e.index >= count) {
    e.tick = Wrap32(static_cast<int64_t>(e.tick) + 1);
    e.value = e.value16 >> 16;
    return;
  }
  if (e.tick != points[e.index].x) {
    e.value16 = Wrap32(static_cast<int64_t>(e.value16) + e.slope);
    e.tick = Wrap32(static_cast<int64_t>(e.tick) + 1);
    e.value = e.value16 >> 16;
    return;
  }
  // This test must precede the last-point test, or a loop ending on the last point would end the
  // envelope instead of repeating. The jump takes effect in the same call, so the loop start's
  // height is output in place of the loop end's. Releasing the key does not leave the loop.
  if ((type & EnvelopeLoop) && e.index == loopEnd) {
    e.index = loopStart;
    e.tick = points[e.index].x;
  }
  e.value = points[e.index].y;
  if (e.index == count - 1) {
    e.ended = true;
    return;
  }
  // Neither index nor tick moves here, so each call returns to this point and gives its height
  // until the key is released.
  if ((type & EnvelopeSustain) && e.index == sustain && !keyOff) return;
  e.index++;
  // Restarting from the point's exact height discards the rounding that the slope built up on the
  // way.
  e.value16 = Wrap32(static_cast<int64_t>(points[e.index - 1].y) << 16);
  e.slope = EnvelopeSlope(points[e.index - 1], points[e.index]);
  e.tick = Wrap32(static_cast<int64_t>(e.tick) + 1);
  e.value = e.value16 >> 16;
}

// Effect 0x15: puts the volume envelope at tick xx.
void SetEnvelopePosition(Channel& ch, const Instrument& ins, int xx) {
  EnvelopeState& e = ch.volumeEnvelope;
  int count = ins.volumeCount;
  const EnvelopePoint* x = ins.volumePoints;
  int k = 0;
  while (k + 1 < count && xx > x[k + 1].x) k++;
  // No segment contains xx: it lies past the last point, or there are fewer than two points. The
  // envelope then ends at its last height, or at 0 without points.
  if (k + 1 >= count) k = count;
  if (k >= count - 1) {
    e.ended = true;
    e.value = count > 0 ? x[count - 1].y : 0;
    return;
  }
  e.ended = false;
  e.tick = xx;
  e.slope = EnvelopeSlope(x[k], x[k + 1]);
  // Interpolates inside the segment. With points (0, 0), (16, 32) and (48, 0), xx = 24 falls in
  // the second one and gives 32 - 8 = 24, with point 2 as the next to reach.
  e.value16 = Wrap32((static_cast<int64_t>(x[k].y) << 16) + static_cast<int64_t>(xx - x[k].x) * e.slope);
  e.value = e.value16 >> 16;
  e.index = k + 1;
}

// The note delay's start of the row's note at tick y.
void NoteDelayStart(Channel& ch, const uint8_t* cell, Sample* sample) {
  ch.fadeout = 65536;
  ch.volume = sample->volume;
  // The restarted volume envelope begins with the value 64 if the old one stood above 9, otherwise
  // with 0.
  int keep = ch.volumeEnvelope.value > 9 ? 64 : 0;
  ch.volumeEnvelope = EnvelopeState{};
  ch.volumeEnvelope.value = keep;
  ch.volumeEnvelope.value16 = keep << 16;
  // The panning value is carried across the reset, which would otherwise clear it, so it holds
  // until PanningEnvelopeStep sets a new one.
  int32_t panValue = ch.panningEnvelope.value, panValue16 = ch.panningEnvelope.value16;
  ch.panningEnvelope = EnvelopeState{};
  ch.panningEnvelope.value = panValue;
  ch.panningEnvelope.value16 = panValue16;
  ch.autoVibratoCounter = 0;
  ch.autoVibratoPosition = 0;
  ch.keyOff = false;
  ResetTremoloVibrato(ch);
  ch.period = ch.notePeriod;
  ch.flags |= UpdateFrequency | UpdateVolume | UpdateTrigger;
  // Runs last so that a volume in the column replaces the sample's own volume set above.
  VolumeColumnFirstTick(ch, cell[CellVolume]);
}

void ExtendedFirstTick(Channel& ch, int x, int y, Sample* sample) {
  Song& song = Music.song;
  switch (x) {
    case 1:
      // A zero parameter reuses the last amount. Up and down have separate memories here, unlike
      // the ordinary portamento.
      if (y) ch.finePortamentoUpMemory = static_cast<uint8_t>(y);
      AddPeriod(ch, -4 * ch.finePortamentoUpMemory);
      break;
    case 2:
      if (y) ch.finePortamentoDownMemory = static_cast<uint8_t>(y);
      AddPeriod(ch, 4 * ch.finePortamentoDownMemory);
      break;
    case 4: ch.waveformControl = static_cast<uint8_t>((ch.waveformControl & 0xF0) | y); break;
    case 5: sample->fineTune = static_cast<int8_t>(y); break;
    case 6:
      if (y == 0) {
        ch.loopRow = song.row;
      } else {
        // The first pass loads the count and later passes count it down, jumping back while it is
        // not 0. With y = 2 the counter goes 2, 1, 0, so the section is played three times in all.
        ch.loopCounter = ch.loopCounter == 0 ? static_cast<uint8_t>(y) : static_cast<uint8_t>(ch.loopCounter - 1);
        if (ch.loopCounter != 0) song.pendingRow = ch.loopRow;
      }
      break;
    case 7: ch.waveformControl = static_cast<uint8_t>((ch.waveformControl & 0x0F) | (y << 4)); break;
    case 8:
      ch.panning = 16 * y;
      ch.flags |= UpdatePanning;
      break;
    case 0xA:
      // The memory is signed: this case stores -y, the next one y, and both subtract it, so y = 3
      // raises the volume by 3 here and lowers it by 3 there.
      if (y) ch.fineVolumeMemory = static_cast<int8_t>(-y);
      AddVolume(ch, -ch.fineVolumeMemory);
      break;
    case 0xB:
      if (y) ch.fineVolumeMemory = static_cast<int8_t>(y);
      AddVolume(ch, -ch.fineVolumeMemory);
      break;
    // The delay is counted in ticks: y = 2 at speed 6 holds for 12.
    case 0xE: song.patternDelay = y * song.speed; break;
    default: break;
  }
}

} // namespace

void ResetTremoloVibrato(Channel& ch) {
  if (static_cast<int8_t>(ch.waveformControl) < 0x4F) ch.tremoloPosition = 0;
  // Restarts the vibrato wave only if bits 2 and 3 are clear; with waveform settings 4 to 7 it
  // runs on across notes.
  if ((ch.waveformControl & 0x0C) == 0) ch.vibratoPosition = 0;
}

void VolumeColumnFirstTick(Channel& ch, uint8_t v) {
  int y = v & 15;
  // 0x10 to 0x50 set the volume to 0 to 64, so 0x30 gives 32. The values 0x51 to 0x5F pass on to
  // the switch and do nothing.
  if (v >= 0x10 && v <= 0x50) {
    ch.volume = v - 0x10;
    return;
  }
  switch (v >> 4) {
    // 0x6 and 0x7 act here and again on each later tick, while 0x8 and 0x9 act only here.
    case 0x6:
    case 0x8: AddVolume(ch, -y); break;
    case 0x7:
    case 0x9: AddVolume(ch, y); break;
    case 0xA: ch.vibratoSpeed = static_cast<uint8_t>(y); break;
    case 0xB: ch.vibratoDepth = static_cast<uint8_t>(y); break;
    case 0xC:
      ch.panning = 16 * y;
      ch.flags |= UpdatePanning;
      break;
    case 0xD:
      AddPanning(ch, -y);
      ch.flags |= UpdatePanning;
      break;
    case 0xE:
      AddPanning(ch, y);
      ch.flags |= UpdatePanning;
      break;
    case 0xF:
      // Scaled by 16 to match the effect column's speed, so 0xF3 glides as fast as a tone
      // portamento of 0x30.
      if (y) ch.tonePortamentoSpeed = static_cast<uint8_t>(16 * y);
      ch.portamentoTarget = ch.notePeriod;
      // Without the trigger the sounding sample carries on and glides to the new note instead of
      // restarting.
      ch.flags &= static_cast<uint8_t>(~UpdateTrigger);
      break;
    default: break;
  }
}

void VolumeColumnLaterTick(Channel& ch, uint8_t v) {
  int y = v & 15;
  switch (v >> 4) {
    case 0x6:
      AddVolume(ch, -y);
      ch.flags |= UpdateVolume;
      break;
    case 0x7:
      AddVolume(ch, y);
      ch.flags |= UpdateVolume;
      break;
    case 0xB:
      ch.vibratoDepth = static_cast<uint8_t>(y);
      VibratoStep(ch);
      break;
    case 0xD:
      AddPanning(ch, -y);
      ch.flags |= UpdatePanning;
      break;
    case 0xE:
      AddPanning(ch, y);
      ch.flags |= UpdatePanning;
      break;
    case 0xF: TonePortamentoStep(ch); break;
    default: break;
  }
}

void EffectFirstTick(Channel& ch, const uint8_t* cell, Sample* sample) {
  Song& song = Music.song;
  uint8_t xx = cell[CellParameter];
  int x = xx >> 4, y = xx & 15;
  switch (cell[CellEffect]) {
    case XmPortamentoUp:
    case XmPortamentoDown:
      // Up and down share this memory, so a zero parameter of either repeats the last speed of
      // both. The period itself moves on the later ticks.
      if (xx) ch.portamentoMemory = xx;
      break;
    case XmTonePortamento:
      if (xx) ch.tonePortamentoSpeed = xx;
      ch.portamentoTarget = ch.notePeriod;
      // Dropping the frequency update as well keeps this tick at the old pitch; TonePortamentoStep
      // raises it again on later ticks.
      ch.flags &= static_cast<uint8_t>(~(UpdateTrigger | UpdateFrequency));
      break;
    case XmVibrato:
      // Speed and depth are remembered separately: 0x40 sets speed 4 and keeps the depth.
      if (x) ch.vibratoSpeed = static_cast<uint8_t>(x);
      if (y) ch.vibratoDepth = static_cast<uint8_t>(y);
      VibratoStep(ch);
      break;
    case XmTonePortamentoVolumeSlide:
      if (xx) ch.volumeSlideMemory = xx;
      ch.portamentoTarget = ch.notePeriod;
      ch.flags &= static_cast<uint8_t>(~(UpdateTrigger | UpdateFrequency));
      break;
    case XmVibratoVolumeSlide:
      if (xx) ch.volumeSlideMemory = xx;
      VibratoStep(ch);
      break;
    case XmTremolo:
      if (x) ch.tremoloSpeed = static_cast<uint8_t>(x);
      if (y) ch.tremoloDepth = static_cast<uint8_t>(y);
      break;
    case XmSetPanning:
      ch.panning = xx;
      ch.flags |= UpdatePanning;
      break;
    case XmSampleOffset: {
      if (xx) ch.sampleOffsetMemory = static_cast<uint32_t>(xx) * 256;
      // Each channel owns two neighbouring voices and ch.voice picks one. The pointer difference
      // gives the channel's number, so ch must be an element of song.channels, not a copy.
      Voice& voice = song.voices[2 * static_cast<size_t>(&ch - song.channels) + ch.voice];
      uint64_t loopEnd = static_cast<uint64_t>(sample->loopStart) + sample->loopLength;
      // The offset counts in steps of 256, so 0x10 means 4096. At or beyond the loop's end there
      // is nothing to start from, so the trigger is dropped and the voice goes back to 0.
      if (ch.sampleOffsetMemory < loopEnd) {
        voice.startOffset = ch.sampleOffsetMemory;
      } else {
        ch.flags &= static_cast<uint8_t>(~UpdateTrigger);
        voice.position = 0;
        voice.fraction = 0;
        voice.startOffset = 0;
      }
      break;
    }
    case XmVolumeSlide:
      if (xx) ch.volumeSlideMemory = xx;
      break;
    case XmPositionJump:
      song.pendingOrder = xx >= song.songLength ? 0 : xx;
      song.pendingRow = 0;
      // Tells a pattern break handled afterwards in the same row to keep this order and set only
      // the row.
      song.jumpedThisRow = true;
      break;
    case XmSetVolume: ch.volume = xx; break;
    case XmPatternBreak:
      // The parameter is read as two decimal digits: 0x15 means row 15, not 21.
      song.pendingRow = 10 * x + y;
      if (!song.jumpedThisRow) {
        song.pendingOrder = static_cast<uint32_t>(song.orderPosition) + 1 >= song.songLength ? 0 : song.orderPosition + 1;
      }
      break;
    case XmExtended: ExtendedFirstTick(ch, x, y, sample); break;
    case XmSetSpeed:
      // Below 0x20 the parameter is ticks per row; from there on it is the tempo in beats per
      // minute. A tick lasts 2.5 / tempo seconds, so at 48 kHz a tempo of 125 gives 120000 / 125 =
      // 960 frames. The split also keeps 0 out of the division.
      if (xx < 0x20) {
        song.speed = xx;
      } else {
        song.samplesPerTick = 120000 / xx;
      }
      break;
    case XmSetGlobalVolume: song.globalVolume = xx > 64 ? 64 : xx; break;
    case XmGlobalVolumeSlide:
      if (xx) song.globalSlideMemory = xx;
      break;
    case XmSetEnvelopePosition:
      if (ChannelInstrument(ch)->volumeType & EnvelopeOn) SetEnvelopePosition(ch, *ChannelInstrument(ch), xx);
      break;
    case XmPanningSlide:
      if (xx) ch.panningSlideMemory = xx;
      ch.flags |= UpdatePanning;
      break;
    case XmMultiRetrigger:
      // Both halves are replaced together, unlike vibrato's: 0x03 sets interval 3 and clears the
      // type.
      if (xx) {
        ch.retriggerType = static_cast<uint8_t>(x);
        ch.retriggerInterval = static_cast<uint8_t>(y);
      }
      break;
    case XmTremor:
      if (xx) {
        ch.tremorOn = static_cast<uint8_t>(x);
        ch.tremorOff = static_cast<uint8_t>(y);
      }
      TremorStep(ch);
      break;
    case XmExtraFinePortamento:
      if (x == 1) {
        if (y) ch.extraFineUpMemory = static_cast<uint8_t>(y);
        // Moves by single period units, a quarter of the step that the fine portamento takes for
        // the same y.
        AddPeriod(ch, -ch.extraFineUpMemory);
      } else if (x == 2) {
        if (y) ch.extraFineDownMemory = static_cast<uint8_t>(y);
        AddPeriod(ch, ch.extraFineDownMemory);
      }
      break;
    default: break;
  }
}

void EffectLaterTick(Channel& ch, const uint8_t* cell, Sample* sample) {
  Song& song = Music.song;
  uint8_t xx = cell[CellParameter];
  int x = xx >> 4, y = xx & 15;
  switch (cell[CellEffect]) {
    case XmArpeggio:
      if (xx) {
        int semitones = 0;
        // Cycles through the base note, x and y semitones above it. On ticks divisible by 3 the
        // offset is 0, which brings the base note back.
        switch (song.tick % 3) {
          case 1: semitones = x; break;
          case 2: semitones = y; break;
          default: break;
        }
        if (song.linearFrequencies) {
          ch.periodOffset = 64 * semitones;
        } else {
          // Amiga periods are not evenly spaced, so the offset is the difference between the two
          // notes' periods.
          ch.periodOffset = Wrap32(static_cast<int64_t>(AmigaPeriod(ch.effectiveNote + semitones, sample->fineTune)) -
                                   AmigaPeriod(ch.effectiveNote, sample->fineTune));
        }
        ch.flags |= UpdateFrequency;
      }
      break;
    case XmPortamentoUp: {
      int64_t period = static_cast<int64_t>(ch.period) - 4 * ch.portamentoMemory;
      // Stops a long slide up at 1, so the period never reaches 0 or turns negative.
      ch.period = period < 1 ? 1 : static_cast<int32_t>(period);
      ch.flags |= UpdateFrequency;
      break;
    }
    case XmPortamentoDown:
      AddPeriod(ch, 4 * ch.portamentoMemory);
      ch.flags |= UpdateFrequency;
      break;
    case XmTonePortamento: TonePortamentoStep(ch); break;
    case XmVibrato: VibratoStep(ch); break;
    case XmTonePortamentoVolumeSlide:
      TonePortamentoStep(ch);
      VolumeSlide(ch);
      break;
    case XmVibratoVolumeSlide:
      VibratoStep(ch);
      VolumeSlide(ch);
      break;
    case XmTremolo: TremoloStep(ch); break;
    case XmVolumeSlide: VolumeSlide(ch); break;
    case XmExtended:
      switch (x) {
        case 9:
          // Testing y first avoids a remainder by zero. With y = 3 and speed 12 the note restarts
          // on ticks 3, 6 and 9.
          if (y && song.tick % y == 0) ch.flags |= UpdateFrequency | UpdateVolume | UpdateTrigger;
          break;
        case 0xC:
          if (song.tick == y) {
            ch.volume = 0;
            ch.flags |= UpdateVolume;
          }
          break;
        case 0xD:
          if (song.tick == y) {
            NoteDelayStart(ch, cell, sample);
          } else {
            // On ticks other than y, updates raised before this call are dropped.
            ch.flags = 0;
          }
          break;
        default: break;
      }
      break;
    case XmGlobalVolumeSlide: {
      int mx = song.globalSlideMemory >> 4, my = song.globalSlideMemory & 15;
      // As in the other slides the high half wins. The result stays within 0 to 64: 62 with a
      // slide of 4 up gives 64.
      if (mx) {
        song.globalVolume = song.globalVolume + mx > 64 ? 64 : song.globalVolume + mx;
      } else {
        song.globalVolume = song.globalVolume - my < 0 ? 0 : song.globalVolume - my;
      }
      break;
    }
    case XmPanningSlide: {
      int mx = ch.panningSlideMemory >> 4, my = ch.panningSlideMemory & 15;
      if (mx) {
        ch.panning = ch.panning + mx > 255 ? 255 : ch.panning + mx;
      } else {
        ch.panning = ch.panning - my < 0 ? 0 : ch.panning - my;
      }
      ch.flags |= UpdatePanning;
      break;
    }
    case XmMultiRetrigger:
      // An interval of 0 means no retrigger and must not reach the remainder. Type 0 restarts the
      // sample at an unchanged volume.
      if (ch.retriggerInterval && song.tick % ch.retriggerInterval == 0) {
        ch.flags |= UpdateTrigger;
        if (ch.retriggerType) {
          ch.volume = Wrap32(RetriggerVolume(ch.retriggerType, ch.volume));
          ch.flags |= UpdateVolume;
        }
      }
      break;
    case XmTremor: TremorStep(ch); break;
    default: break;
  }
}

void VolumeEnvelopeStep(Channel& ch, const Instrument& ins) {
  ch.flags |= UpdateVolume;
  EnvelopeStep(ch.volumeEnvelope, ins.volumePoints, ins.volumeCount, ins.volumeType, ins.volumeSustain,
               ins.volumeLoopStart, ins.volumeLoopEnd, ch.keyOff);
}

void PanningEnvelopeStep(Channel& ch, const Instrument& ins) {
  ch.flags |= UpdatePanning;
  EnvelopeStep(ch.panningEnvelope, ins.panningPoints, ins.panningCount, ins.panningType, ins.panningSustain,
               ins.panningLoopStart, ins.panningLoopEnd, ch.keyOff);
}

// Adds the instrument's own vibrato, a wave of 256 positions between -64 and 64, to the channel's
// period offset. It must follow the effects of the tick, because vibrato and arpeggio overwrite
// that offset.
void AutoVibrato(Channel& ch, const Instrument& ins) {
  int p = ch.autoVibratoPosition & 255;
  int w;
  switch (ins.vibratoType) {
    case 0: {
      int q = p & 127;
      // Mirrors the quarter table into a half wave: position 160 gives q = 32 and the value -45,
      // position 100 gives index 28 and the value 41.
      int i = q <= 64 ? q : 128 - q;
      w = p >= 128 ? -Quarter64[i] : Quarter64[i];
      break;
    }
    case 1: w = p < 128 ? 64 : -64; break;
    // Falls from 0 to -64, jumps to 64 at position 128 and falls back to 0; the default case rises
    // instead.
    case 2: w = (128 - ((p + 128) & 255)) >> 1; break;
    default: w = (128 - ((128 - p) & 255)) >> 1; break;
  }
  int d = ins.vibratoDepth * w;
  // Fades the vibrato in: with sweep 10 and counter 5 it has half its depth. A sweep of 0 gives
  // full depth at once and skips the division.
  if (ins.vibratoSweep != 0) d = d * ch.autoVibratoCounter / ins.vibratoSweep;
  // The wave peaks at 64 and the shift divides by 64, so the depth is the largest swing in period
  // units.
  ch.periodOffset = Wrap32(static_cast<int64_t>(ch.periodOffset) + (d >> 6));
  // The counter stops at the sweep, which holds the depth at its full value until a new note
  // clears it.
  ch.autoVibratoCounter = ch.autoVibratoCounter + 1 < ins.vibratoSweep ? ch.autoVibratoCounter + 1 : ins.vibratoSweep;
  ch.autoVibratoPosition = (p + ins.vibratoRate) & 255;
  ch.flags |= UpdateFrequency;
}
