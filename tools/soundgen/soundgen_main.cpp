// soundgen_main.cpp - synthesises the four sound effects of the race as
// 16-bit mono PCM WAV files:
//   soundgen SFX_FOLDER
// writes quitsch.wav (tyre squeal), 004.wav (hit), 002.wav (rough ground),
// motor.wav (the engine loop), lap.wav (a lap completed) and best.wav (a new
// best lap). Deterministic: a fixed-seed noise generator,
// no clocks, the same bytes on every run.
//
// The race restarts the surface effects on every step while the car stands on
// such a cell (80 times a second), so only their opening is heard over and
// over: 12.5 ms between two steps, or one 21 ms audio block where the device
// mixes a block at a time. Each one is shaped so that this opening, repeated,
// still sounds like what it is. The motor loop is played at 8000 Hz at rest and up
// to 12800 Hz at top speed, so it is written at 8000 Hz as the idle sound, and
// its end runs straight into its start.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/numbers.h"

namespace {

constexpr int EffectRate = 44100;
constexpr int MotorRate = 8000;

// Fixed-seed noise, the same sequence on every run.
struct Noise {
  uint32_t state;
  double Next() { // -1..1
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// Two-pole resonant band-pass (state-variable filter), frequency in Hz.
struct BandPass {
  double low = 0, band = 0, f = 0, q = 0;
  BandPass(double hz, double rate, double damping) : f(2 * std::sin(Pi * hz / rate)), q(damping) {}
  double Run(double x) {
    low += f * band;
    double high = x - low - q * band;
    band += f * high;
    return band;
  }
};

// One-pole low-pass.
struct LowPass {
  double y = 0, a = 0;
  LowPass(double hz, double rate) : a(1 - std::exp(-2 * Pi * hz / rate)) {}
  double Run(double x) { return y += a * (x - y); }
};

std::vector<uint8_t> Wav(const std::vector<double>& samples, int rate, double peak) {
  double top = 1e-9;
  for (double s : samples) top = std::fmax(top, std::fabs(s));
  const double gain = peak / top;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; k++) out.push_back(static_cast<uint8_t>(v >> (8 * k))); };
  auto u16 = [&](uint32_t v) { for (int k = 0; k < 2; k++) out.push_back(static_cast<uint8_t>(v >> (8 * k))); };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);             // PCM
  u16(1);             // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);             // block align
  u16(16);            // bits per sample
  tag("data");
  u32(dataBytes);
  for (double s : samples) {
    long v = std::lround(s * gain * 32767.0);
    v = v > 32767 ? 32767 : (v < -32768 ? -32768 : v);
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return out;
}

// Tyre squeal: a howl at 1500 Hz with its overtones. The opening 30 ms hold a
// steady pitch, so that restarting the sound keeps continuing the same wave:
// 1500 Hz fits whole cycles into every even number of milliseconds (the race
// steps come 12 or 13 ms apart) and into the 1024 frames of a 48 kHz audio
// block (21.33 ms), which is how often a restart reaches the loudspeaker.
// After that the pitch wavers and the howl fades like a tyre sliding.
std::vector<double> Squeal() {
  const int n = EffectRate * 7 / 10;
  std::vector<double> s(n);
  Noise noise{12345};
  const double base = 1500.0;
  double phase = 0;
  LowPass wobbleNoise(6.0, EffectRate);
  BandPass hiss(2600, EffectRate, 0.6);
  for (int i = 0; i < n; i++) {
    double t = static_cast<double>(i) / EffectRate;
    double steady = t < 0.03 ? 1.0 : std::exp(-(t - 0.03) * 6.0);
    double wobble = wobbleNoise.Run(noise.Next()) * 6.0 + 0.012 * std::sin(2 * Pi * 7.3 * t);
    double hz = base * (1.0 + (1.0 - steady) * (wobble * 0.4 + 0.04 * std::sin(2 * Pi * 3.1 * t)));
    phase += 2 * Pi * hz / EffectRate;
    double tone = std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.22 * std::sin(3 * phase) + 0.04 * std::sin(5 * phase);
    double grit = hiss.Run(noise.Next()) * (t < 0.0125 ? 0.05 : 0.35);
    double env = std::fmin(1.0, t / 0.0005);
    if (t > 0.45) env *= std::exp(-(t - 0.45) * 14.0);
    s[i] = (tone + grit) * env;
  }
  return s;
}

// Barrier hit: a hard knock at the very start (heard as a rattle of knocks
// when restarted every frame), then the thud of the impact with a hollow
// plastic ring and a scrape.
std::vector<double> Hit() {
  const int n = EffectRate * 6 / 10;
  std::vector<double> s(n);
  Noise noise{777};
  BandPass crack(1800, EffectRate, 0.9);
  BandPass body(180, EffectRate, 0.25);
  LowPass scrape(1500, EffectRate);
  const double partials[4][3] = {{95, 1.0, 18}, {240, 0.5, 25}, {610, 0.3, 30}, {1370, 0.18, 40}}; // Hz, level, decay
  double thudPhase = 0;
  for (int i = 0; i < n; i++) {
    double t = static_cast<double>(i) / EffectRate;
    double knock = crack.Run(noise.Next()) * std::exp(-t * 900.0) * 2.5; // the first 3 ms
    thudPhase += 2 * Pi * (70 + 90 * std::exp(-t * 40.0)) / EffectRate;   // pitch falls as it settles
    double thud = std::sin(thudPhase) * std::exp(-t * 14.0) * std::fmin(1.0, t / 0.0008);
    double ring = 0;
    for (const auto& p : partials) ring += p[1] * std::sin(2 * Pi * p[0] * t) * std::exp(-t * p[2]);
    double boom = body.Run(noise.Next()) * std::exp(-t * 22.0);
    double scr = scrape.Run(noise.Next()) * std::exp(-t * 5.0) * (t > 0.02 ? 0.35 : 0.0);
    s[i] = knock + thud * 1.1 + ring * 0.4 * std::fmin(1.0, t / 0.001) + boom * 0.8 + scr;
  }
  return s;
}

// Rough ground: the opening 12.5 ms is one bump, a low thump with grit that
// dies away before 12.5 ms, so the repetition is a rumble of bumps (like a
// rumble strip) rather than a buzz of cut-off noise. Then irregular bumps and
// gravel rattle for the rest of the sound.
std::vector<double> Rumble() {
  const int n = EffectRate / 2;
  std::vector<double> s(n, 0.0);
  Noise noise{4242};
  // Bump starts: the first at 0, then 14..40 ms apart.
  std::vector<double> bumps = {0.0};
  while (bumps.back() < 0.42) bumps.push_back(bumps.back() + 0.014 + 0.026 * (noise.Next() * 0.5 + 0.5));
  for (size_t b = 0; b < bumps.size(); b++) {
    const double start = bumps[b];
    const double level = b == 0 ? 1.0 : 0.45 + 0.45 * (noise.Next() * 0.5 + 0.5);
    const double hz = 55 + 35 * (noise.Next() * 0.5 + 0.5);
    BandPass grit(350 + 250 * (noise.Next() * 0.5 + 0.5), EffectRate, 0.5);
    const int first = static_cast<int>(start * EffectRate);
    for (int i = first; i < n && i < first + EffectRate / 40; i++) {
      double t = static_cast<double>(i - first) / EffectRate;
      // A window that rises in 1 ms and is back at zero after 12 ms.
      double env = t < 0.012 ? std::sin(Pi * t / 0.012) : 0.0;
      env *= env;
      double thump = std::sin(2 * Pi * hz * t) * (1.0 - t / 0.012);
      double g = grit.Run(noise.Next());
      s[i] += level * env * (thump * 0.9 + g * 0.8);
    }
  }
  // Gravel rattle under it all after the first bump.
  BandPass rattle(900, EffectRate, 0.7);
  for (int i = 0; i < n; i++) {
    double t = static_cast<double>(i) / EffectRate;
    double r = rattle.Run(noise.Next());
    double env = t < 0.0125 ? 0.0 : std::fmin(1.0, (t - 0.0125) / 0.02) * std::exp(-(t - 0.0125) * 4.0);
    double click = noise.Next() > 0.985 ? noise.Next() * 0.6 : 0.0;
    s[i] += env * (r * 0.18 + click * 0.3);
  }
  double fade = 0.06;
  for (int i = 0; i < n; i++) {
    double left = static_cast<double>(n - 1 - i) / EffectRate;
    if (left < fade) s[i] *= left / fade;
  }
  return s;
}

// Motor: a small engine idling, 36 firings a second at 8000 Hz (58 at the top
// speed's 12800 Hz). Each firing is an exhaust pop: a short burst rung
// through the exhaust's resonances (a low boom, a bark and some rasp, so that
// small speakers carry it too), with a little valve clatter. The loop is
// two seconds long; pops near the end spill over into the start, and the
// filters are run round the loop until they settle, so the last sample flows
// into the first.
std::vector<double> Motor() {
  const int n = MotorRate * 2;
  const int firings = 72;
  std::vector<double> dry(n, 0.0);
  Noise noise{2024};
  for (int k = 0; k < firings; k++) {
    // A twin's uneven beat: alternate firings come a little early and strong.
    double at = (k + (k % 2 ? -0.06 : 0.0)) * static_cast<double>(n) / firings;
    double level = (k % 2 ? 1.0 : 0.78) * (0.9 + 0.1 * noise.Next());
    double decay = 160 + 30 * noise.Next();
    for (int j = 0; j < MotorRate / 20; j++) {
      double t = j / static_cast<double>(MotorRate);
      double pos = at + j;
      int i = static_cast<int>(std::floor(pos)) % n;
      double attack = std::fmin(1.0, t / 0.0012);
      double pop = level * attack * std::exp(-t * decay) * (noise.Next() + 0.8 * std::sin(2 * Pi * 140 * t));
      dry[i] += pop;
    }
  }
  // Mechanical clatter: faint ticks at twice the firing rate.
  for (int k = 0; k < firings * 2; k++) {
    int i0 = static_cast<int>(std::lround((k + 0.37) * static_cast<double>(n) / (firings * 2))) % n;
    for (int j = 0; j < 40; j++) dry[(i0 + j) % n] += 0.12 * noise.Next() * std::exp(-j / 8.0);
  }
  // Exhaust pipe and body resonances, run circularly.
  BandPass pipe(160, MotorRate, 0.3), body(75, MotorRate, 0.4), bark(430, MotorRate, 0.5), rasp(950, MotorRate, 0.6),
      hiss(1700, MotorRate, 0.9);
  LowPass soft(2600, MotorRate);
  std::vector<double> wet(n);
  for (int pass = 0; pass < 4; pass++)
    for (int i = 0; i < n; i++) {
      double x = dry[i];
      wet[i] = soft.Run(x * 0.2 + pipe.Run(x) * 0.5 + body.Run(x) * 0.3 + bark.Run(x) * 0.45 + rasp.Run(x) * 0.3 +
                        hiss.Run(x) * 0.12);
    }
  double mean = 0;
  for (double v : wet) mean += v;
  mean /= n;
  for (double& v : wet) v -= mean;
  return wet;
}

// One struck chime note starting at `at` seconds: a bright bell partial
// set with a 2 ms attack, mixed into s.
void AddChime(std::vector<double>& s, double at, double hz, double level, double decay) {
  const double partials[4][3] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {3.01, 0.18, 0.4}, {4.2, 0.08, 0.25}};
  const int first = static_cast<int>(at * EffectRate);
  for (int i = first; i < static_cast<int>(s.size()); i++) {
    double t = static_cast<double>(i - first) / EffectRate;
    double attack = std::fmin(1.0, t / 0.002);
    double v = 0;
    for (const auto& p : partials) v += p[1] * std::sin(2 * Pi * hz * p[0] * t) * std::exp(-t / (decay * p[2]));
    s[i] += level * attack * v;
  }
}

// Fades the last `seconds` to silence and takes out the mean, so the sound
// ends without a click and sits centred on zero.
void FinishChime(std::vector<double>& s, double seconds) {
  const int fade = static_cast<int>(seconds * EffectRate);
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < n; i++) {
    int left = n - 1 - i;
    if (left < fade) s[i] *= static_cast<double>(left) / fade;
  }
  double mean = 0;
  for (double v : s) mean += v;
  mean /= n;
  // The correction follows the sound's own envelope (1 at the start, 0 at the
  // end), so the silent end stays silent.
  double weight = 0;
  for (int i = 0; i < n; i++) weight += static_cast<double>(n - 1 - i) / (n - 1);
  double k = mean * n / weight;
  for (int i = 0; i < n; i++) s[i] -= k * static_cast<double>(n - 1 - i) / (n - 1);
}

// Lap completed: two quick chime notes a fifth apart (C6, G6), like a
// timing beep at the line; short enough not to cover the next corner.
std::vector<double> LapChime() {
  std::vector<double> s(EffectRate * 6 / 10, 0.0);
  AddChime(s, 0.0, 1046.5, 0.8, 0.12);
  AddChime(s, 0.09, 1568.0, 1.0, 0.18);
  FinishChime(s, 0.08);
  return s;
}

// New best lap: a rising arpeggio C6 E6 G6 C7, the last note held and
// shimmering, plainly a fanfare beside the two-note lap chime.
std::vector<double> BestChime() {
  std::vector<double> s(EffectRate * 13 / 10, 0.0);
  const double notes[4] = {1046.5, 1318.5, 1568.0, 2093.0};
  for (int k = 0; k < 4; k++) AddChime(s, 0.075 * k, notes[k], k == 3 ? 1.0 : 0.7, k == 3 ? 0.35 : 0.12);
  // A quiet octave below under the held note, with a slow shimmer.
  const int first = static_cast<int>(0.225 * EffectRate);
  for (int i = first; i < static_cast<int>(s.size()); i++) {
    double t = static_cast<double>(i - first) / EffectRate;
    double shimmer = 1.0 + 0.3 * std::sin(2 * Pi * 6.0 * t);
    s[i] += 0.25 * shimmer * std::fmin(1.0, t / 0.01) * std::exp(-t / 0.4) * std::sin(2 * Pi * 1046.5 * t);
  }
  FinishChime(s, 0.15);
  return s;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen SFX_FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = Write(dir + "/quitsch.wav", Wav(Squeal(), EffectRate, 0.45)) &&
            Write(dir + "/004.wav", Wav(Hit(), EffectRate, 0.6)) &&
            Write(dir + "/002.wav", Wav(Rumble(), EffectRate, 0.5)) &&
            Write(dir + "/motor.wav", Wav(Motor(), MotorRate, 0.32)) &&
            Write(dir + "/lap.wav", Wav(LapChime(), EffectRate, 0.45)) &&
            Write(dir + "/best.wav", Wav(BestChime(), EffectRate, 0.5));
  if (!ok) std::fprintf(stderr, "soundgen: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
