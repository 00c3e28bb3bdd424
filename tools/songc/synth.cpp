// synth.cpp - renders each instrument's sample from the synthesis parameters
// of the song source: oscillators and noise with glides and decays, a swept
// resonant low-pass, a high-pass, soft saturation, then normalising, 8- or
// 16-bit quantising and the tuning that makes note C-4 sound middle C.
// Everything is deterministic: noise comes from a seeded generator.
#include <algorithm>
#include <cmath>

#include "platform/numbers.h"
#include "tools/songc/song.h"

namespace {

constexpr double MiddleC = 261.6255653;  // Hz of C-4
constexpr double XmC4Rate = 8363.0;      // sample rate that XM plays for C-4 at no tuning

// Seeded xorshift noise in -1..1.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
    if (state == 0) state = 1;
  }
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (double)state / 2147483648.0 - 1.0;
  }
};

// One cycle of a waveform at phase 0..1.
double WaveValue(Wave wave, double phase, double width) {
  switch (wave) {
    case Wave::Sine: return std::sin(2.0 * Pi * phase);
    case Wave::Triangle: return phase < 0.25 ? 4.0 * phase : phase < 0.75 ? 2.0 - 4.0 * phase : 4.0 * phase - 4.0;
    case Wave::Saw: return 2.0 * phase - 1.0;
    case Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
    // Centred: a pulse of width w spends w of its cycle at +1, so its mean
    // is 2w - 1 and is taken off (the square's is 0 already).
    case Wave::Pulse: return (phase < width ? 1.0 : -1.0) - (2.0 * width - 1.0);
    case Wave::Noise: return 0.0;
  }
  return 0.0;
}

// Band-limits the hard edges of the saw, square and pulse a little (polyBLEP)
// so that the high notes do not fold back into harsh noise.
double Blep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double SmoothWave(Wave wave, double phase, double dt, double width) {
  double v = WaveValue(wave, phase, width);
  if (wave == Wave::Saw) {
    v -= Blep(phase, dt);
  } else if (wave == Wave::Square || wave == Wave::Pulse) {
    double w = wave == Wave::Square ? 0.5 : width;
    v += Blep(phase, dt);
    double p2 = phase - w;
    if (p2 < 0.0) p2 += 1.0;
    v -= Blep(p2, dt);
  }
  return v;
}

double LayerAmplitude(const Layer& layer, double t) {
  double a = 1.0;
  if (layer.attack > 0.0 && t < layer.attack) a = t / layer.attack;
  if (layer.decay > 0.0 && t > layer.hold) a *= std::exp(-(t - layer.hold) / layer.decay);
  return a * layer.gain;
}

// A one-shot or freely looped sample: oscillators in Hz over the whole length.
std::vector<double> RenderOneShot(const SampleRecipe& recipe) {
  size_t n = (size_t)std::lround(recipe.length * recipe.rate);
  std::vector<double> out(n, 0.0);
  for (const Layer& layer : recipe.layers) {
    Noise noise(layer.seed);
    double base = layer.freq > 0.0 ? layer.freq : recipe.pitch * layer.ratio;
    for (int u = 0; u < layer.unison; ++u) {
      double cents = layer.unison > 1 ? layer.spread * (u - (layer.unison - 1) / 2.0) : 0.0;
      double detune = std::pow(2.0, cents / 1200.0);
      double phase = layer.unison > 1 ? std::fmod(0.37 * u, 1.0) : 0.0;
      double copyGain = 1.0 / std::sqrt((double)layer.unison);
      for (size_t i = 0; i < n; ++i) {
        double t = (double)i / recipe.rate;
        double f = base;
        if (layer.freqEnd >= 0.0 && layer.glide > 0.0) f = layer.freqEnd + (base - layer.freqEnd) * std::exp(-t / layer.glide);
        f *= detune;
        double dt = f / recipe.rate;
        double v = layer.wave == Wave::Noise ? noise.Next() : SmoothWave(layer.wave, phase, dt, layer.width);
        out[i] += v * LayerAmplitude(layer, t) * copyGain;
        phase += dt;
        phase -= std::floor(phase);
      }
    }
  }
  return out;
}

// A looped tonal sample: every oscillator runs a whole number of cycles per
// loop, so the loop repeats exactly; the part before the loop carries the
// filter sweep and lets the filters settle.
std::vector<double> RenderCycle(const SampleRecipe& recipe, size_t& loopStart, size_t& loopLength) {
  size_t loop = (size_t)recipe.cycle * (size_t)recipe.cycles;
  size_t pre = 0;
  if (recipe.lowpass > 0.0 || recipe.highpass > 0.0) {
    double sweep = recipe.lowpassEnd >= 0.0 ? 6.0 * recipe.lowpassTime * recipe.rate : 0.0;
    size_t settle = (size_t)sweep + 2 * loop;
    pre = (settle + loop - 1) / loop * loop;
  }
  size_t n = pre + loop;
  std::vector<double> out(n, 0.0);
  for (const Layer& layer : recipe.layers) {
    Noise noise(layer.seed);
    for (int u = 0; u < layer.unison; ++u) {
      double cycles = std::round(recipe.cycles * layer.ratio + (layer.unison > 1 ? layer.spread * (u - (layer.unison - 1) / 2.0) : 0.0));
      double phase0 = layer.unison > 1 ? std::fmod(0.37 * u, 1.0) : 0.0;
      double copyGain = 1.0 / std::sqrt((double)layer.unison);
      double dt = cycles / (double)loop;
      for (size_t i = 0; i < n; ++i) {
        double phase = std::fmod(phase0 + (double)(i % loop) * dt, 1.0);
        double v = layer.wave == Wave::Noise ? noise.Next() : SmoothWave(layer.wave, phase, dt, layer.width);
        out[i] += v * layer.gain * copyGain;
      }
    }
  }
  // (Noise does not repeat with the loop: cycle samples are meant for tones.)
  loopStart = pre;
  loopLength = loop;
  return out;
}

// Resonant low-pass (swept) and high-pass biquads, run over the sample in place.
void Filter(const SampleRecipe& recipe, std::vector<double>& x, size_t freezeAt) {
  auto run = [&](bool low) {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double lastCut = -1.0;
    for (size_t i = 0; i < x.size(); ++i) {
      double cut;
      if (low) {
        double t = (double)std::min(i, freezeAt) / recipe.rate;
        cut = recipe.lowpassEnd >= 0.0 ? recipe.lowpassEnd + (recipe.lowpass - recipe.lowpassEnd) * std::exp(-t / recipe.lowpassTime) : recipe.lowpass;
        if (i >= freezeAt && recipe.lowpassEnd >= 0.0) cut = recipe.lowpassEnd;
      } else {
        cut = recipe.highpass;
      }
      cut = std::clamp(cut, 10.0, 0.45 * recipe.rate);
      if (std::fabs(cut - lastCut) > 1e-9) {
        double w = 2.0 * Pi * cut / recipe.rate;
        double alpha = std::sin(w) / (2.0 * (low ? recipe.resonance : 0.7071));
        double c = std::cos(w);
        double a0 = 1.0 + alpha;
        if (low) {
          b0 = (1.0 - c) / 2.0 / a0; b1 = (1.0 - c) / a0; b2 = b0;
        } else {
          b0 = (1.0 + c) / 2.0 / a0; b1 = -(1.0 + c) / a0; b2 = b0;
        }
        a1 = -2.0 * c / a0; a2 = (1.0 - alpha) / a0;
        lastCut = cut;
      }
      double y = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1; x1 = x[i]; y2 = y1; y1 = y;
      x[i] = y;
    }
  };
  if (recipe.lowpass > 0.0) run(true);
  if (recipe.highpass > 0.0) run(false);
}

// Takes the sample's DC offset out, so that the mixed song stays centred on
// zero (an offset wastes headroom and clicks where notes start and stop).
// Decays from phase 0, saturation of uneven waves and pulse widths all leave
// some. A looped sample loses its loop's mean as a constant, which keeps the
// loop seamless; a one-shot loses its mean in proportion to its own smoothed
// loudness, so that its silent start and faded end stay silent.
void Centre(std::vector<double>& x, bool looped, size_t loopStart, size_t loopLength, double rate) {
  if (x.empty()) return;
  // The stretch [0, end) that is centred in proportion to its loudness.
  size_t end = x.size();
  if (looped && loopLength > 0) {
    double sum = 0.0;
    for (size_t i = loopStart; i < loopStart + loopLength; ++i) sum += x[i];
    double mean = sum / (double)loopLength;
    for (double& v : x) v -= mean;
    end = loopStart;
  }
  if (end == 0) return;
  // Loudness: |x| through a 5 ms one-pole low-pass run forwards and back.
  std::vector<double> level(end);
  double a = 1.0 - std::exp(-1.0 / (0.005 * rate));
  double y = 0.0;
  for (size_t i = 0; i < end; ++i) level[i] = y += a * (std::fabs(x[i]) - y);
  y = 0.0;
  for (size_t i = end; i-- > 0;) level[i] = y += a * (level[i] - y);
  // Before a loop the correction fades out towards the loop's start, where
  // the centred loop takes over without a step.
  if (end < x.size())
    for (size_t i = 0; i < end; ++i) level[i] *= (double)(end - i) / (double)end;
  double sum = 0.0, weight = 0.0;
  for (size_t i = 0; i < end; ++i) {
    sum += x[i];
    weight += level[i];
  }
  if (weight <= 0.0) return;
  double k = sum / weight;
  for (size_t i = 0; i < end; ++i) x[i] -= k * level[i];
}

void Synthesise(Instrument& ins) {
  // A cycle sample's rate is the one at which note C-4 plays it, so that its
  // filter frequencies are those heard at C-4 and follow the note played.
  SampleRecipe recipe = ins.recipe;
  if (recipe.cycle > 0) recipe.rate = MiddleC * recipe.cycle;
  std::vector<double> x;
  size_t loopStart = 0, loopLength = 0;
  size_t freezeAt;
  if (recipe.cycle > 0) {
    x = RenderCycle(recipe, loopStart, loopLength);
    freezeAt = loopStart >= 2 * loopLength ? loopStart - 2 * loopLength : 0;
  } else {
    x = RenderOneShot(recipe);
    freezeAt = x.size();
  }
  Filter(recipe, x, freezeAt);
  if (recipe.drive > 0.0) {
    double norm = std::tanh(recipe.drive);
    for (double& v : x) v = std::tanh(recipe.drive * v) / norm;
  }
  if (recipe.cycle == 0 && recipe.loop != LoopKind::None) {
    loopStart = (size_t)std::lround(recipe.loopStart * recipe.rate);
    size_t end = recipe.loopEnd > 0.0 ? (size_t)std::lround(recipe.loopEnd * recipe.rate) : x.size();
    end = std::min(end, x.size());
    loopStart = std::min(loopStart, end);
    loopLength = end - loopStart;
    x.resize(end);
  }
  bool looped = recipe.cycle > 0 || recipe.loop != LoopKind::None;
  // One-shots end in silence: a fade-out over the last tenth of the sound
  // (at least 2 ms), so that a tail cut by the sample's end does not click.
  if (recipe.loop == LoopKind::None && recipe.cycle == 0) {
    size_t fade = std::min(x.size(), std::max((size_t)(0.002 * recipe.rate), x.size() / 10));
    for (size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= (double)i / (double)fade;
  }
  Centre(x, looped, loopStart, loopLength, recipe.rate);
  double peak = 1e-9;
  for (double v : x) peak = std::max(peak, std::fabs(v));
  double scale = recipe.normalize / peak;
  ins.data.resize(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    double v = x[i] * scale;
    if (recipe.bits == 8) {
      long q = std::clamp(std::lround(v * 127.0), -128L, 127L);
      ins.data[i] = (int16_t)(q * 256);
    } else {
      ins.data[i] = (int16_t)std::clamp(std::lround(v * 32767.0), -32768L, 32767L);
    }
  }
  ins.loopStartSample = looped ? (uint32_t)loopStart : 0;
  ins.loopLength = looped ? (uint32_t)loopLength : 0;

  // Tuning: the sample's tone f0 recorded at the sample rate must sound
  // middle C at note C-4, where XM plays 8363 Hz times 2^(tuning / 12).
  double f0 = recipe.cycle > 0 ? recipe.rate / recipe.cycle : recipe.pitch > 0.0 ? recipe.pitch : MiddleC;
  double semis = 12.0 * std::log2(MiddleC * recipe.rate / (XmC4Rate * f0));
  ins.relativeNote = (int)std::lround(semis);
  ins.fineTune = std::clamp((int)std::lround((semis - ins.relativeNote) * 128.0) + ins.fineTuneAdjust, -128, 127);
}

}  // namespace

void SynthesiseInstruments(Song& song) {
  for (Instrument& ins : song.instruments) Synthesise(ins);
}
