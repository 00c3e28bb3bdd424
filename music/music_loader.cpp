// music_loader.cpp - LoadModule: reads one FastTracker 2 Extended Module
// through the open module source into the song heap: the header values, the
// order table, every pattern unpacked to 5-byte cells, every instrument with
// its key map and envelopes, every sample decoded to signed 16-bit values.
// It checks what the player needs to stay inside its tables and nothing
// more; a short file reads as zeros where its data is missing.
#include <cstring>

#include "music/music_internal.h"
#include "platform/little_endian.h"


namespace {

uint8_t ReadByte() {
  uint8_t b = 0;
  ReadModule(&b, 1);
  return b;
}

// Reads one pattern's packed cells into rows x channels cells.
void UnpackPattern(uint8_t* cells, uint32_t count, uint32_t instrumentCount) {
  for (uint32_t i = 0; i < count; i++) {
    uint8_t* cell = cells + i * CellBytes;
    uint8_t first = ReadByte();
    if (first & 0x80) {
      for (int field = 0; field < CellBytes; field++) {
        if (first & (1 << field)) cell[field] = ReadByte();
      }
    } else {
      cell[CellNote] = first;
      for (int field = 1; field < CellBytes; field++) cell[field] = ReadByte();
    }
    if (cell[CellInstrument] > instrumentCount) cell[CellInstrument] = 0;
  }
}

// Copies the 208 bytes from the key map to the fadeout into the record and
// keeps every envelope access inside the 12 stored points.
void ParseInstrument(Instrument& ins, const uint8_t* b) {
  std::memcpy(ins.keyMap, b, 96);
  for (int i = 0; i < EnvelopePoints; i++) {
    ins.volumePoints[i] = {ReadLE16(b + 96 + 4 * i), ReadLE16(b + 98 + 4 * i)};
    ins.panningPoints[i] = {ReadLE16(b + 144 + 4 * i), ReadLE16(b + 146 + 4 * i)};
  }
  ins.volumeCount = b[192];
  ins.panningCount = b[193];
  ins.volumeSustain = b[194];
  ins.volumeLoopStart = b[195];
  ins.volumeLoopEnd = b[196];
  ins.panningSustain = b[197];
  ins.panningLoopStart = b[198];
  ins.panningLoopEnd = b[199];
  ins.volumeType = b[200];
  ins.panningType = b[201];
  ins.vibratoType = b[202];
  ins.vibratoSweep = b[203];
  ins.vibratoDepth = b[204];
  ins.vibratoRate = b[205];
  ins.fadeout = static_cast<uint16_t>(ReadLE16(b + 206) * 2);
  if (ins.volumeCount < 2) ins.volumeType = 0;
  if (ins.panningCount < 2) ins.panningType = 0;
  // A count beyond the stored points counts as 12; the loop start is the only
  // index that is ever used to read a point, so it stays below the count
  // (the sustain and loop end points are only compared with the index).
  if (ins.volumeCount > EnvelopePoints) ins.volumeCount = EnvelopePoints;
  if (ins.panningCount > EnvelopePoints) ins.panningCount = EnvelopePoints;
  if (ins.volumeCount > 0 && ins.volumeLoopStart >= ins.volumeCount) ins.volumeLoopStart = ins.volumeCount - 1;
  if (ins.panningCount > 0 && ins.panningLoopStart >= ins.panningCount) ins.panningLoopStart = ins.panningCount - 1;
}

// Builds a sample record from its file header (header bytes past the
// declared size count as zero). nullptr when memory runs out.
Sample* MakeSample(const uint8_t* h) {
  uint32_t length = ReadLE32(h);
  uint32_t loopStart = ReadLE32(h + 4);
  uint32_t loopLength = ReadLE32(h + 8);
  uint8_t type = h[14];
  if (type & 0x10) {
    length /= 2;
    loopStart /= 2;
    loopLength /= 2;
  }
  if (loopStart > length) loopStart = length;
  if (static_cast<uint64_t>(loopStart) + loopLength > length) loopLength = length - loopStart;
  uint8_t loopType = type & 3;
  if (loopType == 0 || loopLength == 0) {
    loopStart = 0;
    loopLength = length;
    loopType = 0;
  }
  // Room for length + 3 values as the format needs, plus one readable zero
  // in front of the first (a backward pass may end a fraction below it).
  auto* sample = static_cast<Sample*>(SongHeapAlloc(sizeof(Sample) + 2 * (static_cast<size_t>(length) + 4)));
  if (!sample) return nullptr;
  sample->length = length;
  sample->loopStart = loopStart;
  sample->loopLength = loopLength;
  sample->volume = h[12];
  sample->fineTune = static_cast<int8_t>(h[13]);
  sample->is16Bit = (type & 0x10) ? 1 : 0;
  sample->panning = h[15];
  sample->relativeNote = static_cast<int8_t>(h[16]);
  sample->packing = h[17];
  sample->loopType = loopType;
  sample->values = reinterpret_cast<int16_t*>(sample + 1) + 1;
  return sample;
}

// Reads and decodes one sample's data. False when the sample is too long.
bool ReadSampleData(Sample& s) {
  if (s.length >= (1u << 22)) return false;
  int16_t* v = s.values;
  if (s.packing == 0xAD) {
    int8_t table[16] = {};
    ReadModule(table, 16);
    uint32_t bytes = (s.length + 1) / 2;
    uint8_t running = 0;
    for (uint32_t i = 0; i < bytes; i++) {
      uint8_t b = ReadByte();
      running = static_cast<uint8_t>(running + table[b & 15]);
      v[2 * i] = static_cast<int16_t>(static_cast<int8_t>(running) * 256);
      running = static_cast<uint8_t>(running + table[b >> 4]);
      v[2 * i + 1] = static_cast<int16_t>(static_cast<int8_t>(running) * 256);
    }
    return true;
  }
  if (s.is16Bit) {
    // Read as little-endian bytes, then put together: the same on any host.
    auto* bytes = reinterpret_cast<uint8_t*>(v);
    ReadModule(bytes, 2 * s.length);
    for (uint32_t i = 0; i < s.length; i++) {
      v[i] = static_cast<int16_t>(ReadLE16(bytes + 2 * i));
    }
  } else {
    // The bytes land in the upper half of the value array, then spread down.
    auto* bytes = reinterpret_cast<uint8_t*>(v) + s.length;
    ReadModule(bytes, s.length);
    for (uint32_t i = 0; i < s.length; i++) v[i] = static_cast<int16_t>(static_cast<int8_t>(bytes[i]) * 256);
  }
  uint16_t sum = 0;
  for (uint32_t i = 0; i < s.length; i++) {
    sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(v[i]));
    v[i] = static_cast<int16_t>(sum);
  }
  return true;
}

// The value the interpolation reads at the loop end.
void SetGuardValue(Sample& s) {
  uint32_t loopEnd = s.loopStart + s.loopLength;
  if (s.loopType == 1) s.values[loopEnd] = s.values[s.loopStart];
  if (s.loopType == 2 && loopEnd > 0) s.values[loopEnd] = s.values[loopEnd - 1];
}

} // namespace

int LoadModule() {
  Song& song = Music.song;
  song = Song{};
  song.dummySample.values = song.dummyValues + 1;

  uint8_t header[336] = {};
  ReadModule(header, sizeof header);
  SeekModule(60 + static_cast<int64_t>(ReadLE32(header + 60)), false);

  char title[21] = {};
  int length = 0;
  for (int i = 0; i < 20; i++) {
    uint8_t c = header[17 + i];
    if (c >= 0x20 && c < 0x80) title[length++] = static_cast<char>(c);
  }
  SetSongTitle(title);

  song.songLength = ReadLE16(header + 64);
  song.restartPosition = ReadLE16(header + 66);
  song.channelCount = header[68];
  song.patternCount = ReadLE16(header + 70);
  song.instrumentCount = header[72];
  song.linearFrequencies = (header[74] & 1) != 0;
  std::memcpy(song.orders, header + 80, 256);
  if (song.songLength == 0 || song.songLength > 256 || song.patternCount == 0) return 0;
  uint32_t highest = 0;
  for (uint32_t i = 0; i < song.songLength; i++) {
    if (song.orders[i] > highest) highest = song.orders[i];
  }
  song.patternSlots = song.patternCount > highest + 1 ? song.patternCount : highest + 1;
  if (song.channelCount == 0 || song.channelCount > MaxSongChannels) return 0;

  // One block for the voices, the channels, the pattern table and the
  // instruments; each part starts on a 16-byte boundary, as its structs need.
  auto aligned = [](size_t bytes) { return (bytes + 15) & ~static_cast<size_t>(15); };
  size_t voiceBytes = aligned(sizeof(Voice) * 2 * song.channelCount);
  size_t channelBytes = aligned(sizeof(Channel) * song.channelCount);
  size_t patternBytes = aligned(sizeof(Pattern) * song.patternSlots);
  size_t instrumentBytes = sizeof(Instrument) * song.instrumentCount;
  auto* block = static_cast<uint8_t*>(SongHeapAlloc(voiceBytes + channelBytes + patternBytes + instrumentBytes));
  if (!block) return 0;
  song.voices = reinterpret_cast<Voice*>(block);
  song.channels = reinterpret_cast<Channel*>(block + voiceBytes);
  song.patterns = reinterpret_cast<Pattern*>(block + voiceBytes + channelBytes);
  song.instruments = reinterpret_cast<Instrument*>(block + voiceBytes + channelBytes + patternBytes);
  song.speed = ReadLE16(header + 76);
  uint32_t bpm = ReadLE16(header + 78);
  song.samplesPerTick = bpm == 0 ? 120000 : static_cast<int32_t>(120000 / bpm);
  song.globalVolume = 64;

  for (uint32_t p = 0; p < song.patternCount; p++) {
    uint8_t ph[9] = {};
    ReadModule(ph, sizeof ph);
    uint32_t rows = ReadLE16(ph + 5);
    Pattern& pattern = song.patterns[p];
    pattern.rows = rows;
    if (ReadLE16(ph + 7) == 0) continue;
    if (rows == 0 || rows > 256) return 0;
    uint32_t count = rows * song.channelCount;
    pattern.cells = static_cast<uint8_t*>(SongHeapAlloc(static_cast<size_t>(count) * CellBytes));
    if (!pattern.cells) return 0;
    UnpackPattern(pattern.cells, count, song.instrumentCount);
  }
  for (uint32_t p = song.patternCount; p < song.patternSlots; p++) {
    Pattern& pattern = song.patterns[p];
    pattern.rows = 64;
    pattern.cells = static_cast<uint8_t*>(SongHeapAlloc(static_cast<size_t>(64) * song.channelCount * CellBytes));
    if (!pattern.cells) return 0;
  }

  for (uint32_t i = 0; i < song.instrumentCount; i++) {
    Instrument& ins = song.instruments[i];
    uint8_t ih[33] = {};
    ReadModule(ih, sizeof ih);
    uint32_t headerSize = ReadLE32(ih);
    uint32_t sampleCount = ih[27];
    uint32_t sampleHeaderSize = ReadLE32(ih + 29);
    if (sampleCount == 0) {
      SeekModule(static_cast<int32_t>(headerSize - 33u), true);
      continue;
    }
    if (sampleHeaderSize > 40 || sampleCount > 16) return 0;
    uint8_t body[208] = {};
    ReadModule(body, sizeof body);
    ParseInstrument(ins, body);
    SeekModule(static_cast<int32_t>(headerSize - 241u), true);
    for (uint32_t s = 0; s < sampleCount; s++) {
      uint8_t sh[40] = {};
      ReadModule(sh, sampleHeaderSize);
      ins.samples[s] = MakeSample(sh);
      if (!ins.samples[s]) return 0;
    }
    for (uint32_t s = 0; s < sampleCount; s++) {
      if (!ReadSampleData(*ins.samples[s])) return 0;
      SetGuardValue(*ins.samples[s]);
    }
  }

  Music.stats.info[0].store(song.channelCount);
  Music.stats.info[1].store(song.patternCount);
  Music.stats.info[2].store(song.instrumentCount);
  Music.stats.info[3].store(song.songLength);
  song.samplesLeft = 0;
  song.tick = 0;
  song.patternDelay = 0;
  song.orderPosition = 0;
  song.row = 0;
  song.pendingOrder = 0;
  song.pendingRow = 0;
  return 1;
}

SongInfo GetSongInfo() {
  SongInfo info{};
  info.channels = Music.stats.info[0].load();
  info.patterns = Music.stats.info[1].load();
  info.instruments = Music.stats.info[2].load();
  info.songLength = Music.stats.info[3].load();
  return info;
}
