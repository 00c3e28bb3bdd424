// music_loader.cpp - LoadModule: reads one FastTracker 2 Extended Module
// through the open module source into the song heap: the header values, the
// order table, every pattern unpacked to 5-byte cells, every instrument with
// its key map and envelopes, every sample decoded to signed 16-bit values.
// Both layouts are read: 1.04 (patterns, then each instrument with its
// sample data) and the older 1.02 and 1.03 (every instrument and sample
// header, then the patterns, then all sample data; 1.02 keeps a pattern's
// row count in one byte). It checks what the player needs to stay inside its
// tables and refuses, with the reason in the load report, only what cannot
// be played; a short file reads as zeros where its headers are missing, and
// a sample that the end of the file cuts ends where its data ends.
#include <cstring>

#include "music/music_internal.h"
#include "platform/little_endian.h"

namespace {

constexpr uint32_t LongestSample = 1u << 22; // samples; a sample this long or longer is refused
constexpr uint32_t MaxSamplesPerInstrument = 255; // the low byte of the count
constexpr uint32_t SampleHeaderBytes = 40;
constexpr uint32_t PackedPatternLimit = 65536; // the packed size is a 16-bit field

// The load's own bookkeeping, wiped by every load: the scratch buffer for
// packed pattern data and every sample record in file order (the first 16
// of each instrument are its samples; any further ones are read and left
// unused, as trackers do).
struct LoadState {
  uint8_t* packed;
  Sample** samples;
  uint32_t sampleCount;
};
LoadState Load;

int Refuse(const char* reason) {
  Music.report.refusal = reason;
  return 0;
}

// Reads count bytes; what the file does not hold counts as missing.
void ReadCounted(void* dst, uint32_t count) {
  uint32_t got = ReadModule(dst, count);
  Music.report.missingBytes += count - got;
}

// Unpacks rows x channels cells from the packed bytes; cells past the
// packed data are empty.
void UnpackPattern(uint8_t* cells, uint32_t count, uint32_t instrumentCount, const uint8_t* packed, uint32_t size) {
  uint32_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? packed[at++] : (at++, 0); };
  for (uint32_t i = 0; i < count; i++) {
    uint8_t* cell = cells + i * CellBytes;
    uint8_t first = next();
    if (first & 0x80) {
      for (int field = 0; field < CellBytes; field++) {
        if (first & (1 << field)) cell[field] = next();
      }
    } else {
      cell[CellNote] = first;
      for (int field = 1; field < CellBytes; field++) cell[field] = next();
    }
    if (cell[CellInstrument] > instrumentCount) cell[CellInstrument] = 0;
  }
}

// Reads one pattern: its header (row count in one byte, less one, in 1.02),
// then its packed data, which ends where the header's packed size says.
// The header's own length is honoured where it is longer than its fields.
int ReadPattern(Pattern& pattern, bool rowsInOneByte) {
  Song& song = Music.song;
  int64_t start = ModuleReadPosition();
  uint32_t fields = rowsInOneByte ? 8 : 9;
  uint8_t ph[9] = {};
  ReadCounted(ph, fields);
  uint32_t headerLength = ReadLE32(ph);
  uint32_t rows = rowsInOneByte ? ph[5] + 1u : ReadLE16(ph + 5);
  uint32_t packedSize = rowsInOneByte ? ReadLE16(ph + 6) : ReadLE16(ph + 7);
  if (headerLength > fields) SeekModule(start + headerLength, false);
  pattern.rows = rows;
  if (packedSize == 0) return 1;
  if (rows == 0 || rows > 256) return Refuse("a pattern with notes has 0 rows or more than 256");
  uint32_t count = rows * song.channelCount;
  pattern.cells = static_cast<uint8_t*>(SongHeapAlloc(static_cast<size_t>(count) * CellBytes));
  if (!pattern.cells) return Refuse("it needs more memory than the player allows");
  uint32_t got = ReadModule(Load.packed, packedSize);
  Music.report.missingBytes += packedSize - got;
  std::memset(Load.packed + got, 0, packedSize - got);
  UnpackPattern(pattern.cells, count, song.instrumentCount, Load.packed, packedSize);
  return 1;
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

// Fits the loop inside the length: a start past the end leaves no loop, a
// loop past the end is cut there, and a sample without loop "loops" over
// its whole length from 0.
void FitLoop(Sample& s) {
  if (s.loopStart > s.length) s.loopStart = s.length;
  if (static_cast<uint64_t>(s.loopStart) + s.loopLength > s.length) s.loopLength = s.length - s.loopStart;
  if (s.loopType == 0 || s.loopLength == 0) {
    s.loopStart = 0;
    s.loopLength = s.length;
    s.loopType = 0;
  }
}

// Builds a sample record from its file header (header bytes past the
// declared size count as zero). nullptr when memory runs out.
Sample* MakeSample(const uint8_t* h) {
  uint32_t lengthBytes = ReadLE32(h);
  uint32_t length = lengthBytes;
  uint32_t loopStart = ReadLE32(h + 4);
  uint32_t loopLength = ReadLE32(h + 8);
  uint8_t type = h[14];
  if (type & 0x10) {
    length /= 2;
    loopStart /= 2;
    loopLength /= 2;
  }
  if (length >= LongestSample) return nullptr;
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
  sample->loopType = type & 3;
  // A 16-bit sample of an odd byte count keeps its last byte in the file.
  sample->fileBytes = sample->packing == 0xAD ? 16 + (length + 1) / 2 : lengthBytes;
  sample->values = reinterpret_cast<int16_t*>(sample + 1) + 1;
  FitLoop(*sample);
  return sample;
}

// Reads and decodes one sample's data. Where the file ends inside it, the
// sample ends with the last value the file holds.
void ReadSampleData(Sample& s) {
  int16_t* v = s.values;
  uint32_t delivered = 0;
  if (s.packing == 0xAD) {
    int8_t table[16] = {};
    delivered = ReadModule(table, 16);
    uint32_t bytes = (s.length + 1) / 2;
    uint8_t running = 0;
    uint32_t i = 0;
    for (; i < bytes; i++) {
      uint8_t b = 0;
      if (ReadModule(&b, 1) == 0) break;
      running = static_cast<uint8_t>(running + table[b & 15]);
      v[2 * i] = static_cast<int16_t>(static_cast<int8_t>(running) * 256);
      running = static_cast<uint8_t>(running + table[b >> 4]);
      v[2 * i + 1] = static_cast<int16_t>(static_cast<int8_t>(running) * 256);
    }
    delivered += i;
    uint32_t held = delivered < 16 ? 0 : 2 * i;
    if (held < s.length) {
      for (uint32_t k = held; k <= s.length; k++) v[k] = 0;
      s.length = held;
    }
  } else {
    uint32_t held;
    if (s.is16Bit) {
      // Read as little-endian bytes, then put together: the same on any host.
      auto* bytes = reinterpret_cast<uint8_t*>(v);
      delivered = ReadModule(bytes, 2 * s.length);
      held = delivered / 2;
      for (uint32_t i = 0; i < held; i++) v[i] = static_cast<int16_t>(ReadLE16(bytes + 2 * i));
      if (s.fileBytes > 2 * s.length) {
        uint8_t spare = 0;
        delivered += ReadModule(&spare, s.fileBytes - 2 * s.length);
      }
    } else {
      // The bytes land in the upper half of the value array, then spread down.
      auto* bytes = reinterpret_cast<uint8_t*>(v) + s.length;
      delivered = ReadModule(bytes, s.length);
      held = delivered;
      for (uint32_t i = 0; i < held; i++) v[i] = static_cast<int16_t>(static_cast<int8_t>(bytes[i]) * 256);
    }
    uint16_t sum = 0;
    for (uint32_t i = 0; i < held; i++) {
      sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(v[i]));
      v[i] = static_cast<int16_t>(sum);
    }
    if (held < s.length) {
      for (uint32_t k = held; k <= s.length; k++) v[k] = 0;
      s.length = held;
    }
  }
  if (delivered < s.fileBytes) {
    Music.report.missingBytes += s.fileBytes - delivered;
    Music.report.shortSamples++;
    FitLoop(s);
  }
}

// The value the interpolation reads at the loop end.
void SetGuardValue(Sample& s) {
  uint32_t loopEnd = s.loopStart + s.loopLength;
  if (s.loopType == 1) s.values[loopEnd] = s.values[s.loopStart];
  if (s.loopType == 2 && loopEnd > 0) s.values[loopEnd] = s.values[loopEnd - 1];
}

void ReadSamplesOf(uint32_t first, uint32_t count) {
  for (uint32_t s = first; s < first + count; s++) {
    ReadSampleData(*Load.samples[s]);
    SetGuardValue(*Load.samples[s]);
  }
}

// Reads one instrument's header and its sample headers; in 1.04 files its
// sample data as well.
int ReadInstrument(Instrument& ins, bool withData) {
  uint8_t ih[33] = {};
  ReadCounted(ih, sizeof ih);
  uint32_t headerSize = ReadLE32(ih);
  uint32_t sampleCount = ih[27];
  uint32_t sampleHeaderSize = ReadLE32(ih + 29);
  if (sampleCount == 0) {
    SeekModule(static_cast<int32_t>(headerSize - 33u), true);
    return 1;
  }
  // A size of 0 is what some writers put for the usual 40 bytes.
  if (sampleHeaderSize == 0) sampleHeaderSize = SampleHeaderBytes;
  uint8_t body[208] = {};
  ReadCounted(body, sizeof body);
  ParseInstrument(ins, body);
  SeekModule(static_cast<int32_t>(headerSize - 241u), true);
  uint32_t first = Load.sampleCount;
  for (uint32_t s = 0; s < sampleCount; s++) {
    uint8_t sh[SampleHeaderBytes] = {};
    uint32_t take = sampleHeaderSize < SampleHeaderBytes ? sampleHeaderSize : SampleHeaderBytes;
    ReadCounted(sh, take);
    if (sampleHeaderSize > take) SeekModule(static_cast<int64_t>(sampleHeaderSize - take), true);
    Sample* sample = MakeSample(sh);
    if (!sample) {
      if (ReadLE32(sh) >= ((sh[14] & 0x10) ? 2 * LongestSample : LongestSample))
        return Refuse("a sample is 4,194,304 samples long or longer");
      return Refuse("it needs more memory than the player allows");
    }
    if (s < 16) ins.samples[s] = sample;
    Load.samples[Load.sampleCount++] = sample;
  }
  if (withData) ReadSamplesOf(first, sampleCount);
  return 1;
}

} // namespace

int LoadModule() {
  Song& song = Music.song;
  song = Song{};
  song.dummySample.values = song.dummyValues + 1;
  Music.report = SongLoadReport{};
  Load = LoadState{};

  uint8_t header[336] = {};
  ReadModule(header, sizeof header);
  if (std::memcmp(header, "Extended Module:", 16) != 0)
    return Refuse("it is not an XM module (it does not begin with \"Extended Module:\")");
  Music.report.version = ReadLE16(header + 58);
  // 1.02 and 1.03 put the instruments before the patterns; other values
  // are read as 1.04, the layout every later tracker writes.
  const bool oldLayout = Music.report.version == 0x0102 || Music.report.version == 0x0103;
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
  if (song.songLength == 0) return Refuse("its order list is empty");
  if (song.songLength > 256) return Refuse("its order list is longer than 256 entries");
  uint32_t highest = 0;
  for (uint32_t i = 0; i < song.songLength; i++) {
    if (song.orders[i] > highest) highest = song.orders[i];
  }
  song.patternSlots = song.patternCount > highest + 1 ? song.patternCount : highest + 1;
  if (song.channelCount == 0) return Refuse("it has no channels");
  if (song.channelCount > MaxSongChannels) return Refuse("it has more than 64 channels");

  // One block for the voices, the channels, the pattern table and the
  // instruments; each part starts on a 16-byte boundary, as its structs need.
  auto aligned = [](size_t bytes) { return (bytes + 15) & ~static_cast<size_t>(15); };
  size_t voiceBytes = aligned(sizeof(Voice) * 2 * song.channelCount);
  size_t channelBytes = aligned(sizeof(Channel) * song.channelCount);
  size_t patternBytes = aligned(sizeof(Pattern) * song.patternSlots);
  size_t instrumentBytes = sizeof(Instrument) * song.instrumentCount;
  auto* block = static_cast<uint8_t*>(SongHeapAlloc(voiceBytes + channelBytes + patternBytes + instrumentBytes));
  Load.packed = static_cast<uint8_t*>(SongHeapAlloc(PackedPatternLimit));
  Load.samples = static_cast<Sample**>(
      SongHeapAlloc(sizeof(Sample*) * MaxSamplesPerInstrument * (static_cast<size_t>(song.instrumentCount) + 1)));
  if (!block || !Load.packed || !Load.samples) return Refuse("it needs more memory than the player allows");
  song.voices = reinterpret_cast<Voice*>(block);
  song.channels = reinterpret_cast<Channel*>(block + voiceBytes);
  song.patterns = reinterpret_cast<Pattern*>(block + voiceBytes + channelBytes);
  song.instruments = reinterpret_cast<Instrument*>(block + voiceBytes + channelBytes + patternBytes);
  song.speed = ReadLE16(header + 76);
  uint32_t bpm = ReadLE16(header + 78);
  song.samplesPerTick = bpm == 0 ? 120000 : static_cast<int32_t>(120000 / bpm);
  song.globalVolume = 64;

  if (oldLayout) {
    for (uint32_t i = 0; i < song.instrumentCount; i++) {
      if (!ReadInstrument(song.instruments[i], false)) return 0;
    }
  }
  for (uint32_t p = 0; p < song.patternCount; p++) {
    if (!ReadPattern(song.patterns[p], Music.report.version == 0x0102)) return 0;
  }
  for (uint32_t p = song.patternCount; p < song.patternSlots; p++) {
    Pattern& pattern = song.patterns[p];
    pattern.rows = 64;
    pattern.cells = static_cast<uint8_t*>(SongHeapAlloc(static_cast<size_t>(64) * song.channelCount * CellBytes));
    if (!pattern.cells) return Refuse("it needs more memory than the player allows");
  }
  if (oldLayout) {
    ReadSamplesOf(0, Load.sampleCount);
  } else {
    for (uint32_t i = 0; i < song.instrumentCount; i++) {
      if (!ReadInstrument(song.instruments[i], true)) return 0;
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

SongLoadReport GetSongLoadReport() { return Music.report; }
