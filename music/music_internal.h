// music_internal.h - the music player's own records and the procedures its
// files share: the module heap and sources, the loaded song with its channels
// and voices, the replay engine, the mixer, the effects and the audio back
// ends. Only music/ (and the player's white-box tests) include this header;
// the rest of the program uses music/music.h.
//
// Threads: everything here runs on one thread at a time - the caller's thread
// while PlaySong loads and fills the first blocks, then only the output thread.
// The few values the game thread writes meanwhile are the atomics of
// PlayerControl; the statistics the getters read are the atomics of
// PlayerStats.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "music/music.h"
#include "platform/wrapping.h"

// ---------------------------------------------------------------------------
// Fixed sizes of the output

constexpr uint32_t OutputRate = 48000;   // frames per second
constexpr uint32_t BlockFrames = 1024;   // stereo frames per ring block
constexpr uint32_t RingBlocks = 16;      // blocks in the looping ring
constexpr uint32_t BlockBytes = 4096;    // 1024 frames x 4 bytes
constexpr uint32_t RingBytes = 65536;    // 16 blocks
constexpr uint32_t MaxSongChannels = 64;
constexpr size_t SongHeapBudget = size_t(256) << 20; // a module may use at most this much

// ---------------------------------------------------------------------------
// The module heap: one arena per loaded song, zero-filled, destroyed whole.

void CreateSongHeap();
// Zero-filled memory, or nullptr when the request would take the heap past
// SongHeapBudget (nothing is allocated then).
void* SongHeapAlloc(size_t bytes);
void DestroySongHeap();
bool SongHeapExists();
size_t SongHeapBytes(); // bytes handed out since CreateSongHeap

// ---------------------------------------------------------------------------
// Module sources (memory, file, the program's module table)

// Opens the source chosen by the PlaySong flags. Returns false when nothing
// can be read (file missing, resource not found); reads then deliver nothing.
bool OpenModuleSource(const void* data, uint32_t length, uint32_t flags);
// Copies the next count bytes to dst, as far as the data reaches; bytes past
// the end leave dst as it was. The read position always grows by count.
// Returns the bytes the data really held.
uint32_t ReadModule(void* dst, uint32_t count);
// Absolute (relative false) or relative seek; ignored when the result would
// lie outside 0..size.
void SeekModule(int64_t offset, bool relative);
int64_t ModuleReadPosition();
void CloseModuleSource();

// ---------------------------------------------------------------------------
// The loaded song

struct Sample {
  uint32_t length;     // in samples
  uint32_t loopStart;  // in samples
  uint32_t loopLength; // in samples; the whole length when there is no loop
  uint8_t volume;      // 0..64
  int8_t fineTune;     // 1/128 semitone
  uint8_t is16Bit;
  uint8_t panning;     // 0 left .. 255 right
  int8_t relativeNote;
  uint8_t packing;     // 0xAD: 4-bit delta-table data
  uint8_t loopType;    // 0 none, 1 forward, 2 ping-pong, 3 both bits
  uint32_t fileBytes;  // the data's bytes in the file (loading only)
  int16_t* values;     // length + 3 values (index -1 is readable and 0)
};

struct EnvelopePoint {
  uint16_t x; // tick
  uint16_t y; // value
};

constexpr int EnvelopePoints = 12;
constexpr uint8_t EnvelopeOn = 1;
constexpr uint8_t EnvelopeSustain = 2;
constexpr uint8_t EnvelopeLoop = 4;

struct Instrument {
  Sample* samples[16];
  uint8_t keyMap[96];
  EnvelopePoint volumePoints[EnvelopePoints];
  EnvelopePoint panningPoints[EnvelopePoints];
  uint8_t volumeCount, panningCount;
  uint8_t volumeSustain, volumeLoopStart, volumeLoopEnd;
  uint8_t panningSustain, panningLoopStart, panningLoopEnd;
  uint8_t volumeType, panningType;
  uint8_t vibratoType, vibratoSweep, vibratoDepth, vibratoRate;
  uint16_t fadeout; // twice the file's value
};

struct Pattern {
  uint32_t rows;
  uint8_t* cells; // rows x channels cells of 5 bytes; nullptr: all empty
};

// Pattern cell bytes.
constexpr int CellNote = 0, CellInstrument = 1, CellVolume = 2, CellEffect = 3, CellParameter = 4;
constexpr int CellBytes = 5;

// XM effect numbers, the pattern cell's CellEffect byte (the letter or digit
// trackers show it as, and its parameter).
enum XmEffect : uint8_t {
  XmArpeggio = 0x00, // 0xy: alternate note, +x, +y semitones
  XmPortamentoUp = 0x01, // 1xx
  XmPortamentoDown = 0x02, // 2xx
  XmTonePortamento = 0x03, // 3xx: slide to the note
  XmVibrato = 0x04, // 4xy: speed x, depth y
  XmTonePortamentoVolumeSlide = 0x05, // 5xy: 3 continued plus volume slide
  XmVibratoVolumeSlide = 0x06, // 6xy: 4 continued plus volume slide
  XmTremolo = 0x07, // 7xy
  XmSetPanning = 0x08, // 8xx
  XmSampleOffset = 0x09, // 9xx: start xx * 256 samples in
  XmVolumeSlide = 0x0A, // Axy: up x (or, when x is 0, down y) per tick
  XmPositionJump = 0x0B, // Bxx: to order xx
  XmSetVolume = 0x0C, // Cxx
  XmPatternBreak = 0x0D, // Dxy: to row 10x + y of the next order
  XmExtended = 0x0E, // Exy: sub-effect x
  XmSetSpeed = 0x0F, // Fxx: ticks per row below 0x20, tempo from 0x20
  XmSetGlobalVolume = 0x10, // Gxx
  XmGlobalVolumeSlide = 0x11, // Hxy
  XmKeyOff = 0x14, // Kxx
  XmSetEnvelopePosition = 0x15, // Lxx: volume envelope tick
  XmPanningSlide = 0x19, // Pxy
  XmMultiRetrigger = 0x1B, // Rxy: retrigger every y ticks, volume change x
  XmTremor = 0x1D, // Txy: sound x ticks, then silence y
  XmExtraFinePortamento = 0x21, // X1y up, X2y down
};

// Channel update flags, read by UpdateVoice.
constexpr uint8_t UpdateFrequency = 1;
constexpr uint8_t UpdateVolume = 2;
constexpr uint8_t UpdatePanning = 4;
constexpr uint8_t UpdateTrigger = 8;

struct EnvelopeState {
  int32_t tick;
  int32_t index;
  int32_t slope;   // 1/65536 units per tick
  int32_t value16; // 16.16 fixed point
  int32_t value;   // integer part
  bool ended;
};

struct Channel {
  uint8_t note; // 0..95
  uint8_t flags;
  uint8_t instrument; // 0-based
  uint8_t voice;      // 0 or 1: which voice of the channel's pair is current
  int32_t period;
  int32_t volume;
  int32_t volumeOffset;
  int32_t periodOffset;
  int32_t panning;
  EnvelopeState volumeEnvelope;
  EnvelopeState panningEnvelope;
  int32_t autoVibratoCounter;
  int32_t autoVibratoPosition;
  bool keyOff;
  int32_t fadeout; // 0..65536
  int32_t notePeriod;
  uint32_t sampleOffsetMemory;
  int32_t portamentoTarget;
  uint8_t loopCounter;
  int32_t loopRow;
  uint8_t effectiveNote;
  uint8_t lastEffect;
  uint8_t portamentoMemory;
  uint8_t extraFineDownMemory, extraFineUpMemory;
  uint8_t volumeSlideMemory;
  uint8_t panningSlideMemory;
  uint8_t retriggerType, retriggerInterval;
  uint8_t tonePortamentoSpeed;
  uint8_t vibratoPosition, vibratoSpeed, vibratoDepth;
  uint8_t tremoloPosition, tremoloSpeed, tremoloDepth;
  uint8_t tremorCounter, tremorOn, tremorOff;
  uint8_t waveformControl;
  int8_t fineVolumeMemory;
  uint8_t finePortamentoUpMemory, finePortamentoDownMemory;
};

struct Voice {
  int32_t volume;
  uint32_t panning;
  uint32_t startOffset;
  int32_t rightTarget, leftTarget;
  uint32_t position;
  uint64_t step; // 32.32: integer part in the high word
  uint16_t lastRightTarget, lastLeftTarget;
  int32_t rightRampStep, leftRampStep;
  Sample* sample; // nullptr: idle
  uint32_t fraction;
  int32_t rightVolume, leftVolume; // 1/64 volume units
  uint16_t rampFramesLeft;
  uint8_t direction; // 0 forward, otherwise backward
};

// The loaded module and its playback state. Wiped by every load.
struct Song {
  uint32_t songLength;
  uint32_t restartPosition;
  uint32_t channelCount;
  uint32_t patternCount;
  uint32_t patternSlots;
  uint32_t instrumentCount;
  bool linearFrequencies;
  uint8_t orders[256];
  Pattern* patterns;
  Instrument* instruments;
  Channel* channels;
  Voice* voices;
  Sample dummySample;        // stands for every missing sample
  int16_t dummyValues[4];
  Instrument dummyInstrument; // stands for a missing instrument: no samples

  // Playback state.
  int32_t samplesLeft;
  int32_t tick;
  int32_t speed;
  int32_t patternDelay;
  int32_t orderPosition;
  int32_t row;
  int32_t pendingOrder; // -1: none
  int32_t pendingRow;   // -1: none
  int32_t samplesPerTick;
  int32_t globalVolume;
  uint8_t globalSlideMemory;
  bool jumpedThisRow; // a position jump (B) came on the current row
  bool noLoop;
};

// Reads the module through the open source into the heap. 1 on success, 0
// on failure (the caller destroys the heap).
int LoadModule();

// ---------------------------------------------------------------------------
// Replay engine

constexpr int RenderNormal = 0;
constexpr int RenderSongEnded = 1;

// Adds n frames (at most what is left of the current block) to the mix
// accumulator, advancing ticks and rows.
int RenderFrames(uint32_t n);
// Runs the tick work that RenderFrames does when a tick begins, without
// mixing, and leaves no frames of that tick to render (white-box tests).
int RunTickWork();
int32_t AmigaPeriod(int note, int fineTune);
int32_t NotePeriod(int note, int fineTune); // by the song's frequency table
// The sample a channel's note plays (the dummy sample when there is none).
Sample* ChannelSample(const Channel& channel);
Instrument* ChannelInstrument(const Channel& channel);

// ---------------------------------------------------------------------------
// Effects (applied by ProcessRow and ProcessTick)

void VolumeColumnFirstTick(Channel& ch, uint8_t v);
void VolumeColumnLaterTick(Channel& ch, uint8_t v);
void EffectFirstTick(Channel& ch, const uint8_t* cell, Sample* sample);
void EffectLaterTick(Channel& ch, const uint8_t* cell, Sample* sample);
void VolumeEnvelopeStep(Channel& ch, const Instrument& ins);
void PanningEnvelopeStep(Channel& ch, const Instrument& ins);
void AutoVibrato(Channel& ch, const Instrument& ins);
void ResetTremoloVibrato(Channel& ch);

// ---------------------------------------------------------------------------
// Mixer

void UpdateVoice(Channel& ch, Sample* sample);
// Adds the next k frames of every voice at the mix cursor and advances it.
void MixVoices(uint32_t k);
// Mixes k frames of one voice into out (2 x k values, left first).
void MixVoice(Voice& voice, int32_t* out, uint32_t k);
// Frames of the current block already mixed.
uint32_t MixedFrames();
// Zeroes the accumulator and puts the mix cursor at its start.
void ResetMix();
// Whether the mixer takes its AVX2 loops: on where the processor has AVX2;
// white-box tests turn it off to check the plain loops give the same sums.
bool MixingWithAvx2();
void SetMixingWithAvx2(bool on);

// ---------------------------------------------------------------------------
// Output: the statistics and the values the game thread writes.

struct PlayerStats {
  std::atomic<uint32_t> ringIndex;
  std::atomic<uint32_t> elapsed;
  std::atomic<uint32_t> levels[RingBlocks];
  std::atomic<uint32_t> positions[RingBlocks];
  std::atomic<uint32_t> title[6]; // 24 bytes, little-endian packed
  std::atomic<uint32_t> blocksFilled; // every block fill, for tests
  std::atomic<uint32_t> info[4];      // channels, patterns, instruments, song length
};

// Converts the accumulator into 2048 16-bit samples at the master volume;
// returns the levels word (average left << 16 | average right).
uint32_t ConvertBlock(const int32_t* mix, int16_t* out, uint32_t masterVolume);
// The master volume factor of a SetSongVolume level.
uint32_t VolumeFactor(uint32_t level);
void SetSongTitle(const char* text);

// ---------------------------------------------------------------------------
// Audio back ends: open a 48 kHz stereo 16-bit stream, start a looping ring,
// ask the play position in bytes, stop.

struct AudioBackEnd {
  int (*open)();
  int (*start)(const int16_t* ring, uint32_t bytes);
  uint32_t (*position)();
  void (*stop)();
};
extern const AudioBackEnd DeviceAudio; // the platform's sound device
extern const AudioBackEnd ClockAudio;  // no device; AdvanceSongClock moves it
const int16_t* ClockAudioRing();       // the ring the clock back end was given

// ---------------------------------------------------------------------------
// The player's state: one record, Music, defined in music_output.cpp. Each
// part says when it is wiped; everything is zero at program start.

// Values the game thread writes and the output thread reads between blocks.
// Kept across songs (the stop request and the jump are set anew by PlaySong).
struct PlayerControl {
  std::atomic<uint32_t> stopRequest;
  std::atomic<uint8_t> paused;
  std::atomic<uint32_t> masterVolume; // 1..32768; 0: not yet set
  std::atomic<uint32_t> jumpRequest;  // order position + 1; 0: none
};

// The output's resources: the thread, the device and the heap are released
// together by ReleaseSong; the selected output is kept.
struct OutputState {
  // A program that ends while a song plays (exit from anywhere, a lost
  // display) ends the thread here at the latest: destroying a running
  // std::thread would abort the program.
  ~OutputState();
  std::thread thread;
  bool deviceOpen;
  const AudioBackEnd* backEnd;
  int selectedOutput;
  uint32_t fillIndex;
  alignas(16) int16_t ring[RingBytes / 2];
  char titleCopy[24]; // GetSongTitle's text, game thread only
};

// The mix of the block being filled. Reset by ResetMix before every block.
struct MixState {
  int32_t accumulator[BlockFrames * 2]; // wraps; no signed overflow
  uint32_t cursor;                      // frames of the block already mixed
};

constexpr uint32_t SourceCacheBytes = 8192;
enum SourceKind { SourceNone, SourceMemory, SourceFile };

// The source of the load in progress. Set by OpenModuleSource, wiped by
// CloseModuleSource.
struct ModuleSource {
  SourceKind kind;
  uint64_t size;     // bytes the data holds (files: the largest 32-bit value)
  int64_t position;  // read position; may run past the size
  const uint8_t* data;
  FILE* file;
  uint8_t cache[SourceCacheBytes];
  int64_t cacheBase;    // -1: empty
  uint32_t cacheFilled; // bytes of the cache the file really delivered
};

// The program's built-in modules. Set by SetSongResources and kept.
struct ResourceTable {
  const SongResource* entries;
  uint32_t count;
};

// The heap of the loaded song. Set by CreateSongHeap, wiped by DestroySongHeap.
struct HeapBlock;
struct HeapState {
  bool exists;
  HeapBlock* blocks;
  size_t bytes;
};

// The clock back end's position and ring. Set by ClockStart, kept until the
// next one.
struct ClockState {
  std::atomic<uint32_t> position;
  std::atomic<const int16_t*> ring;
};

struct MusicPlayer {
  Song song;               // the loaded module; wiped by every load
  MixState mix;            // reset before every block
  PlayerStats stats;       // cleared by every PlaySong
  PlayerControl control;   // kept across songs
  OutputState output;      // released by ReleaseSong
  ModuleSource source;     // wiped by CloseModuleSource
  ResourceTable resources; // kept
  HeapState heap;          // wiped by DestroySongHeap
  ClockState clock;        // set by ClockStart
  SongLoadReport report;   // set by every load, kept until the next
};
extern MusicPlayer Music;
