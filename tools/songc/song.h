// song.h - the song compiler's model of one module: the song source is parsed
// into this, the instruments are synthesised into it, and the XM writer turns
// it into a FastTracker 2 Extended Module file. Host tool only, never linked
// into the game.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One pattern cell, exactly the five bytes of an XM cell.
struct Cell {
  uint8_t note = 0;        // 0 none, 1..96 C-0..B-7, 97 key off
  uint8_t instrument = 0;  // 0 none, 1..instrument count
  uint8_t volume = 0;      // volume-column byte
  uint8_t effect = 0;
  uint8_t parameter = 0;
};

// How a sample's layers make sound.
enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise };

// One sound source inside a synthesised sample; the sample is their sum.
struct Layer {
  Wave wave = Wave::Sine;
  double gain = 1.0;
  // Pitch: in one-shot samples a frequency in Hz that glides from freq to
  // freqEnd with time constant glide; in looped (cycle) samples a ratio of
  // the cycle's frequency.
  double freq = 0.0, freqEnd = -1.0, glide = 0.0;
  double ratio = 1.0;
  int unison = 1;         // detuned copies (cycle samples: one more or less cycle per loop each)
  double spread = 1.0;    // detune between copies: cycles per loop, or cents in one-shots
  double width = 0.5;     // pulse width
  double attack = 0.0;    // seconds of linear fade-in
  double decay = 0.0;     // exponential decay time constant in seconds (0 = none)
  double hold = 0.0;      // seconds before the decay starts
  uint32_t seed = 1;      // noise generator seed
};

enum class LoopKind { None = 0, Forward = 1, PingPong = 2 };

// Synthesis parameters of an instrument's one sample.
struct SampleRecipe {
  int bits = 16;
  double rate = 44100.0;  // sample rate of one-shots (played at this rate for C-4 when unpitched)
  double length = 0.5;    // seconds, one-shots and ping-pong samples
  double pitch = 0.0;     // Hz of the tone that C-4 should sound for pitched one-shots; 0 = unpitched
  int cycle = 0;          // samples per cycle: a looped tonal sample when not 0
  int cycles = 1;         // cycles in one loop of a cycle sample
  LoopKind loop = LoopKind::None;
  double loopStart = 0.0, loopEnd = 0.0;  // seconds, ping-pong or forward one-shot loops
  double lowpass = 0.0, lowpassEnd = -1.0, lowpassTime = 0.05;  // Hz, 0 = off
  double resonance = 0.7;  // filter Q
  double highpass = 0.0;   // Hz, 0 = off
  double drive = 0.0;      // soft saturation amount
  double normalize = 0.95; // peak level of the stored sample
  std::vector<Layer> layers;
};

struct Envelope {
  std::vector<std::pair<int, int>> points;  // tick, value 0..64
  int sustain = -1, loopStart = -1, loopEnd = -1;
};

struct Instrument {
  std::string name;
  SampleRecipe recipe;
  int volume = 64;
  int panning = 128;
  int fineTuneAdjust = 0;   // extra fine-tune on top of the computed tuning
  Envelope volumeEnvelope, panningEnvelope;
  int fadeout = 0;
  int vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
  // Filled by the synthesiser:
  std::vector<int16_t> data;  // 16-bit values (8-bit samples keep the low byte 0)
  uint32_t loopStartSample = 0, loopLength = 0;
  int relativeNote = 0, fineTune = 0;
};

struct Pattern {
  std::string name;
  int rows = 64;
  std::vector<Cell> cells;  // rows x channels, row by row
};

struct Song {
  std::string title;
  int speed = 6, tempo = 125;
  double gainDb = 0.0;  // whole-song level change, applied to every volume
  bool linear = true;
  std::vector<std::string> channels;
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
  std::vector<int> order;
  int restart = 0;
};

// Parses a song source; on error prints "file:line: message" and returns false.
bool ParseSong(const std::string& path, Song& song);
// Applies the song's gain to the instruments' volumes and to the volumes set
// in the patterns (volume column and effect C).
void ApplySongGain(Song& song);
// Renders every instrument's sample from its synthesis parameters.
void SynthesiseInstruments(Song& song);
// Serialises the song as an XM module.
std::vector<uint8_t> WriteXm(const Song& song);
// Playing time of one pass through the order table and of the loop, in seconds
// (follows speed, tempo, breaks, jumps and pattern loops).
void MeasureSong(const Song& song, double& total, double& loopStart);
