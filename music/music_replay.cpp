// music_replay.cpp - the replay engine: RenderFrames walks the order table
// row by row and tick by tick, runs ProcessRow on a row's first tick and
// ProcessTick on the others for every channel, and lets the mixer render
// the frames of each tick. Runs on whichever thread renders (see
// music_internal.h).
#include <atomic>
#include <cmath>

#include "music/music_internal.h"

namespace {

// Stands in for a missing cell: with note and instrument 0, ProcessRow starts no note and keeps
// the channel's instrument.
const uint8_t EmptyCell[CellBytes] = {};

// Set by the game thread; atomic, as the output thread may be rendering.
std::atomic<void (*)(const SongRowStart& row)> RowWatcher{nullptr};

// Runs before ProcessRow touches the row, so the loop counters are those the row starts with. The
// caller passes in the pointer it tested, so a concurrent SetSongRowWatcher cannot swap it for
// null before the call.
void ReportRowStart(void (*watcher)(const SongRowStart& row)) {
  const Song& song = Music.song;
  SongRowStart start{};
  start.order = static_cast<uint32_t>(song.orderPosition);
  start.row = static_cast<uint32_t>(song.row);
  start.blockFrame = MixedFrames();
  start.channels = song.channelCount;
  for (uint32_t c = 0; c < song.channelCount && c < 64; c++) {
    start.loopCounters[c] = song.channels[c].loopCounter;
    start.loopRows[c] = song.channels[c].loopRow;
  }
  watcher(start);
}

const Pattern& CurrentPattern() {
  const Song& song = Music.song;
  return song.patterns[song.orders[song.orderPosition]];
}

// Cells lie row by row: in a 4-channel song, row 2, channel 3 is cell 2 * 4 + 3 = 11.
const uint8_t* CurrentCell(uint32_t channel) {
  const Song& song = Music.song;
  const Pattern& pattern = CurrentPattern();
  if (!pattern.cells || static_cast<uint32_t>(song.row) >= pattern.rows) return EmptyCell;
  return pattern.cells + (static_cast<size_t>(song.row) * song.channelCount + channel) * CellBytes;
}

// Part of a note with an instrument byte: the note's envelopes, fadeout and
// auto-vibrato start over.
void RestartInstrument(Channel& ch) {
  ch.volumeEnvelope = EnvelopeState{};
  ch.volumeEnvelope.value = 64;
  // The same value with 16 fraction bits; the two are set together.
  ch.volumeEnvelope.value16 = 64 << 16;
  ch.panningEnvelope = EnvelopeState{};
  ch.panningEnvelope.value = 32;
  ch.panningEnvelope.value16 = 32 << 16;
  // Full level. While keyOff is set, each tick takes off the instrument's fadeout until 0: a
  // fadeout of 1024 takes 64 ticks.
  ch.fadeout = 65536;
  ch.autoVibratoCounter = 0;
  ch.autoVibratoPosition = 0;
  ch.keyOff = false;
}

void ProcessRow(Channel& ch, const uint8_t* cell) {
  uint8_t note = cell[CellNote];
  uint8_t instrumentByte = cell[CellInstrument];
  uint8_t effect = cell[CellEffect];
  bool tonePortamento = effect == XmTonePortamento || effect == XmTonePortamentoVolumeSlide;
  // A slide to a note keeps the sounding instrument and note; the cell's note then only sets
  // notePeriod, leaving ch.period where it was.
  if (!tonePortamento) {
    if (instrumentByte >= 1 && instrumentByte <= 128) ch.instrument = static_cast<uint8_t>(instrumentByte - 1);
    if (note >= 1 && note <= 96) ch.note = static_cast<uint8_t>(note - 1);
  }
  Instrument* ins = ChannelInstrument(ch);
  Sample* sample = ChannelSample(ch);
  // Taken before anything below changes them, so that a note delay can put them back.
  int32_t startPeriod = ch.period, startVolume = ch.volume, startPanning = ch.panning;

  // When a tremolo ends, its last offset becomes part of the volume; this must happen before
  // volumeOffset is cleared.
  if (effect != XmTremolo && ch.lastEffect == XmTremolo) ch.volume = Wrap32(static_cast<int64_t>(ch.volume) + ch.volumeOffset);
  ch.lastEffect = effect;
  ch.volumeOffset = 0;
  ch.periodOffset = 0;
  ch.flags = UpdateFrequency | UpdateVolume;

  if (note >= 1 && note <= 96) {
    int n = note - 1 + sample->relativeNote;
    ch.effectiveNote = static_cast<uint8_t>(n);
    ch.notePeriod = NotePeriod(n, sample->fineTune);
    if (!tonePortamento) ch.period = ch.notePeriod;
    ch.flags |= UpdateTrigger;
  }
  // A note without an instrument byte keeps the channel's volume, panning and running envelopes.
  if (instrumentByte != 0) {
    ch.volume = sample->volume;
    ch.panning = sample->panning;
    RestartInstrument(ch);
    ResetTremoloVibrato(ch);
    ch.flags |= UpdateVolume | UpdatePanning;
  }
  // Comes after the sample's defaults, so the volume column has the last word over them.
  VolumeColumnFirstTick(ch, cell[CellVolume]);
  // Must follow RestartInstrument, which clears keyOff, and precede the envelope and fadeout
  // steps, which depend on it.
  if (note >= 97 || effect == XmKeyOff) ch.keyOff = true;
  if (ins->volumeType & EnvelopeOn) {
    VolumeEnvelopeStep(ch, *ins);
  } else if (ch.keyOff) {
    // Without a volume envelope, a released note drops to silence at once instead of fading.
    ch.volumeEnvelope.value = 0;
    ch.volumeEnvelope.value16 = 0;
  }
  if (ins->panningType & EnvelopeOn) PanningEnvelopeStep(ch, *ins);
  if (ch.keyOff) {
    ch.fadeout -= ins->fadeout;
    if (ch.fadeout < 0) ch.fadeout = 0;
  }
  EffectFirstTick(ch, cell, sample);
  if (effect == XmExtended && (cell[CellParameter] >> 4) == 0xD) {
    // Note delay: the row's note waits for its tick; nothing changes now.
    ch.period = startPeriod;
    // The note, instrument, notePeriod and any restarted envelopes stay as the row set them.
    ch.volume = startVolume;
    ch.panning = startPanning;
    ch.flags = 0;
  }
  AutoVibrato(ch, *ins);
  UpdateVoice(ch, sample);
}

void ProcessTick(Channel& ch, const uint8_t* cell) {
  Instrument* ins = ChannelInstrument(ch);
  Sample* sample = ChannelSample(ch);
  ch.volumeOffset = 0;
  ch.periodOffset = 0;
  ch.flags = 0;
  if (ins->volumeType & EnvelopeOn) VolumeEnvelopeStep(ch, *ins);
  if (ins->panningType & EnvelopeOn) PanningEnvelopeStep(ch, *ins);
  if (ch.keyOff) {
    ch.fadeout -= ins->fadeout;
    if (ch.fadeout < 0) ch.fadeout = 0;
    // The fadeout changes the level even when no effect does, so the volume has to be refreshed.
    ch.flags |= UpdateVolume;
  }
  VolumeColumnLaterTick(ch, cell[CellVolume]);
  EffectLaterTick(ch, cell, sample);
  AutoVibrato(ch, *ins);
  UpdateVoice(ch, sample);
}

// The tick work at the start of a tick. RenderSongEnded when a song without
// loop has run off the end of its order table.
int BeginTick() {
  Song& song = Music.song;
  if (song.tick == 0) {
    // -1 means no move is pending.
    if (song.pendingOrder != -1) song.orderPosition = song.pendingOrder;
    if (song.pendingRow != -1) song.row = song.pendingRow;
    song.pendingOrder = -1;
    song.pendingRow = -1;
    // A break or loop into a row the pattern does not have starts the
    // pattern from its first row instead of reading past its cells.
    if (song.row < 0 || static_cast<uint32_t>(song.row) >= CurrentPattern().rows) song.row = 0;
    song.jumpedThisRow = false;
    if (auto watcher = RowWatcher.load(std::memory_order_relaxed)) ReportRowStart(watcher);
    for (uint32_t c = 0; c < song.channelCount; c++) ProcessRow(song.channels[c], CurrentCell(c));
    // Still -1 unless a channel's effect chose the next row. An effect that sets only pendingOrder
    // would lose it on the pattern's last row, where the order is chosen below.
    if (song.pendingRow == -1) {
      if (static_cast<uint32_t>(song.row) + 1 < CurrentPattern().rows) {
        song.pendingRow = song.row + 1;
      } else {
        song.pendingRow = 0;
        if (static_cast<uint32_t>(song.orderPosition) + 1 < song.songLength) {
          song.pendingOrder = song.orderPosition + 1;
        } else if (song.noLoop) {
          return RenderSongEnded;
        } else {
          song.pendingOrder = song.restartPosition < song.songLength ? static_cast<int32_t>(song.restartPosition) : 0;
        }
      }
    }
  } else {
    for (uint32_t c = 0; c < song.channelCount; c++) ProcessTick(song.channels[c], CurrentCell(c));
  }
  song.tick++;
  // patternDelay counts extra ticks: speed 6 with a delay of 6 gives ticks 0 to 11, the row itself
  // being processed only on tick 0. Clearing it limits the delay to one row.
  if (song.tick >= song.speed + song.patternDelay) {
    song.tick = 0;
    song.patternDelay = 0;
  }
  song.samplesLeft = song.samplesPerTick;
  return RenderNormal;
}

} // namespace

// Returns the dummy for an instrument number out of range, so callers need no null test.
Instrument* ChannelInstrument(const Channel& channel) {
  Song& song = Music.song;
  if (channel.instrument >= song.instrumentCount) return &song.dummyInstrument;
  return &song.instruments[channel.instrument];
}

Sample* ChannelSample(const Channel& channel) {
  Song& song = Music.song;
  if (channel.instrument >= song.instrumentCount) return &song.dummySample;
  const Instrument& ins = song.instruments[channel.instrument];
  // The key map is indexed by the note as written, before the sample's relativeNote is added.
  uint8_t entry = ins.keyMap[channel.note < 96 ? channel.note : 95];
  if (entry >= 16 || !ins.samples[entry]) return &song.dummySample;
  return ins.samples[entry];
}

// Interpolates between the periods of the note and its neighbour in the direction of fineTune, in
// 128ths. Note 48 has 1712 and note 49 has 1616, so fineTune 64 gives 1712 - 48 = 1664; fineTune
// -64 uses note 47 (1814) and gives 1763.
int32_t AmigaPeriod(int note, int fineTune) {
  auto p = [](int m) -> int64_t {
    double v = std::nearbyint(13.375 * std::exp2((132.0 - m) / 12.0));
    return v > 2147483647.0 ? 2147483647 : static_cast<int64_t>(v);
  };
  int d = fineTune >= 0 ? 1 : -1;
  int64_t base = p(note);
  int64_t period = base + static_cast<int64_t>(fineTune) * (p(note + d) - base) * d / 128;
  return Wrap32(period);
}

int32_t NotePeriod(int note, int fineTune) {
  // 64 units a semitone, falling as pitch rises: note 48 gives 4608, and fineTune 64 lowers that
  // by 32, half a semitone.
  if (Music.song.linearFrequencies) return 7680 - 64 * note - fineTune / 2;
  return AmigaPeriod(note, fineTune);
}

// Null turns the reports off. The watcher is called from BeginTick on the rendering thread, so it
// holds up rendering while it runs.
void SetSongRowWatcher(void (*watcher)(const SongRowStart& row)) { RowWatcher.store(watcher); }

// Cuts the request at tick boundaries, as voices change only there. With 960 samples a tick and
// none left over, 1024 frames are mixed as 960 and 64, and 896 stay in samplesLeft for the next
// call.
int RenderFrames(uint32_t n) {
  Song& song = Music.song;
  while (n > 0) {
    if (song.samplesLeft == 0 && BeginTick() == RenderSongEnded) return RenderSongEnded;
    uint32_t k = static_cast<uint32_t>(song.samplesLeft) < n ? static_cast<uint32_t>(song.samplesLeft) : n;
    MixVoices(k);
    Music.stats.elapsed.store(Music.stats.elapsed.load(std::memory_order_relaxed) + k * 20 / 960, std::memory_order_relaxed);
    song.samplesLeft -= static_cast<int32_t>(k);
    n -= k;
  }
  return RenderNormal;
}

// Advances the song by one tick without mixing. Clearing samplesLeft afterwards makes the next
// RenderFrames start the following tick at once.
int RunTickWork() {
  Song& song = Music.song;
  song.samplesLeft = 0;
  int result = BeginTick();
  song.samplesLeft = 0;
  return result;
}
