// music_mixer.cpp - the voices: UpdateVoice carries a channel's state into
// its voice once per tick (starting samples on the other voice of the pair
// so that the old note fades out), MixVoices resamples every sounding voice
// with linear interpolation and 64-frame volume ramps into the 32-bit mix
// accumulator. The accumulator wraps; no signed overflow is relied on.
// Where the processor has AVX2, the runs at volumes of 0 or above are mixed
// 8 frames at a time with the same integer results.
#include <cmath>
#include <cstring>

#include "music/music_internal.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DASH_MIX_AVX2 1
#endif

#if DASH_MIX_AVX2
// Static initialisers may run before the compiler's own processor probe.
static bool MixWithAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#else
static bool MixWithAvx2 = false;
#endif

namespace {

// Steps at or above 32 samples per frame would not fit the boundary count;
// frequencies are limited just below that.
constexpr int64_t MaxFrequency = 32 * int64_t(OutputRate) - 1;
constexpr uint32_t FloorStepFraction = 3579136; // the step of 40 Hz

// The accumulator's share of one product: (floor(p / 32) + [p < 0]) >> 1.
inline int64_t Scale(int64_t p) { return ((p >> 5) + (p < 0 ? 1 : 0)) >> 1; }

// One interpolated value, scaled by 32, at the 32.32 position pos:
// 32 s0 + floor((s1 - s0) floor(phi / 2) / 2^26), computed as
// floor((s0 2^31 + (s1 - s0) floor(phi / 2)) / 2^26), already in the 64 bits
// of the volume products. s0 and s1 come from one 32-bit read of two
// neighbouring values.
inline int64_t Interpolate(const int16_t* values, int64_t pos) {
  int32_t index = static_cast<int32_t>(pos >> 32);
  uint32_t fraction = static_cast<uint32_t>(pos);
  uint32_t pair;
  std::memcpy(&pair, values + index, 4);
  int64_t s0 = static_cast<int16_t>(pair);
  int64_t s1 = static_cast<int16_t>(pair >> 16);
  return (s0 * (int64_t(1) << 31) + (s1 - s0) * (fraction >> 1)) >> 26;
}

// Mixes m frames at volumes that stay at 0 or above. Scale(p) is
// (p + 32 [p < 0]) >> 6, and with such volumes p < 0 only where s < 0 (a
// product of 0 gets 32 >> 6 = 0 either way), so both sides share one
// rounding term. Without a ramp the volume steps stay out of the loop.
template <bool Ramp>
int64_t MixNonNegative(const int16_t* values, int32_t* out, uint32_t m, int64_t pos, const int64_t step,
                       int64_t left, int64_t right, const int64_t leftStep, const int64_t rightStep) {
  for (int32_t* const end = out + 2 * static_cast<size_t>(m); out != end; out += 2) {
    const int64_t s = Interpolate(values, pos);
    const int64_t round = (s >> 63) & 32;
    out[0] = AddWrapping(out[0], (s * left + round) >> 6);
    out[1] = AddWrapping(out[1], (s * right + round) >> 6);
    if (Ramp) {
      left += leftStep;
      right += rightStep;
    }
    pos += step;
  }
  return pos;
}

#if DASH_MIX_AVX2
// MixNonNegative for 8 frames at a time in AVX2 registers, over the first
// m - m % 8 frames; returns the number of frames mixed and leaves pos, left
// and right where the plain loop takes over. Every value is the one the
// plain loop computes, in 32-bit lanes:
// - The frame positions are carried as index and fraction lanes. Where the
//   step is at most 2 samples a frame, the 8 frames read at most 17
//   neighbouring values: two unaligned loads and a lane shuffle fetch their
//   pairs (a gather elsewhere, and near the sample's end). The lanes hold
//   frames 0, 1, 4, 5, 2, 3, 6, 7, so that the left, right interleave needs
//   no shuffle across the register halves.
// - The interpolation's product (s1 - s0) floor(phi / 2) needs 64 bits
//   (vpmuldq: both factors fit in signed 32 bits); the interpolated value s
//   fits in 32.
// - With a volume v = 64 h + l (0 <= l < 64), (s v + r) >> 6 is
//   s h + ((s l + r) >> 6): s l + r fits in 32 bits, and of s h the
//   accumulator keeps only the low 32 bits, which vpmulld gives. Volumes
//   that are whole multiples of 64 (every volume a finished ramp leaves
//   from silence) skip the second product.
template <bool Ramp, bool Whole>
__attribute__((target("avx2"))) uint32_t MixNonNegativeAvx2(const int16_t* values, int32_t* out, uint32_t m,
                                                             int64_t& pos, const int64_t step, int32_t& left,
                                                             int32_t& right, const int32_t leftStep,
                                                             const int32_t rightStep, const int64_t lastWindow) {
  const uint32_t groups = m / 8;
  if (groups == 0) return 0;
  static const int LaneFrame[8] = {0, 1, 4, 5, 2, 3, 6, 7};
  alignas(32) int32_t index[8], fraction[8], lefts[8], rights[8];
  for (int j = 0; j < 8; j++) {
    const int f = LaneFrame[j];
    const uint64_t p = static_cast<uint64_t>(pos) + static_cast<uint64_t>(step) * static_cast<uint64_t>(f);
    index[j] = static_cast<int32_t>(static_cast<uint32_t>(p >> 32));
    fraction[j] = static_cast<int32_t>(static_cast<uint32_t>(p));
    lefts[j] = static_cast<int32_t>(static_cast<uint32_t>(left) + static_cast<uint32_t>(leftStep) * f);
    rights[j] = static_cast<int32_t>(static_cast<uint32_t>(right) + static_cast<uint32_t>(rightStep) * f);
  }
  __m256i idx = _mm256_load_si256(reinterpret_cast<const __m256i*>(index));
  __m256i frac = _mm256_load_si256(reinterpret_cast<const __m256i*>(fraction));
  __m256i lv = _mm256_load_si256(reinterpret_cast<const __m256i*>(lefts));
  __m256i rv = _mm256_load_si256(reinterpret_cast<const __m256i*>(rights));
  const uint64_t step8 = static_cast<uint64_t>(step) * 8;
  const __m256i stepFraction = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(step8)));
  const __m256i stepIndex = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(step8 >> 32)));
  const __m256i leftStep8 = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(leftStep) * 8));
  const __m256i rightStep8 = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(rightStep) * 8));
  const __m256i signBit = _mm256_set1_epi32(INT32_MIN);
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i sixtyThree = _mm256_set1_epi32(63);
  const __m256i thirtyTwo = _mm256_set1_epi32(32);
  // The window: the lowest index of a group is frame 0's going forward and
  // frame 7's going backward.
  const bool window = step <= (int64_t(2) << 32) && step >= -(int64_t(2) << 32);
  uint64_t lowest = static_cast<uint64_t>(pos) + (step < 0 ? static_cast<uint64_t>(step) * 7 : 0);
  const int* base = reinterpret_cast<const int*>(values);
  __m256i lh = _mm256_srai_epi32(lv, 6), ll = _mm256_and_si256(lv, sixtyThree);
  __m256i rh = _mm256_srai_epi32(rv, 6), rl = _mm256_and_si256(rv, sixtyThree);
  for (uint32_t g = 0; g < groups; g++, out += 16, lowest += step8) {
    __m256i pair;
    const int64_t first = static_cast<int64_t>(lowest) >> 32;
    if (window && first <= lastWindow) {
      const __m256i offset = _mm256_sub_epi32(idx, _mm256_set1_epi32(static_cast<int32_t>(first)));
      const __m256i even = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + first));
      const __m256i odd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + first + 1));
      const __m256i half = _mm256_srli_epi32(offset, 1);
      const __m256i pick = _mm256_slli_epi32(_mm256_and_si256(offset, one), 31);
      pair = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(even, half), _mm256_permutevar8x32_epi32(odd, half),
                                _mm256_srai_epi32(pick, 31));
    } else {
      pair = _mm256_i32gather_epi32(base, idx, 2);
    }
    // s = 32 s0 + floor((s1 - s0) floor(phi / 2) / 2^26), as in Interpolate.
    const __m256i s0 = _mm256_srai_epi32(_mm256_slli_epi32(pair, 16), 16);
    const __m256i d = _mm256_sub_epi32(_mm256_srai_epi32(pair, 16), s0);
    const __m256i half = _mm256_srli_epi32(frac, 1);
    const __m256i te = _mm256_mul_epi32(d, half);
    const __m256i to = _mm256_mul_epi32(_mm256_srli_epi64(d, 32), _mm256_srli_epi64(half, 32));
    const __m256i t = _mm256_blend_epi32(_mm256_srli_epi64(te, 26), _mm256_slli_epi64(to, 6), 0xAA);
    const __m256i s = _mm256_add_epi32(_mm256_slli_epi32(s0, 5), t);
    __m256i l = _mm256_mullo_epi32(s, lh), r = _mm256_mullo_epi32(s, rh);
    if (!Whole) {
      // + (s l + 32 [s < 0]) >> 6 for each side.
      const __m256i round = _mm256_and_si256(_mm256_srai_epi32(s, 31), thirtyTwo);
      l = _mm256_add_epi32(l, _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(s, ll), round), 6));
      r = _mm256_add_epi32(r, _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(s, rl), round), 6));
    }
    // Lanes 0, 1, 4, 5 | 2, 3, 6, 7 interleave into frames 0-3 and 4-7.
    __m256i* o = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(o, _mm256_add_epi32(_mm256_loadu_si256(o), _mm256_unpacklo_epi32(l, r)));
    _mm256_storeu_si256(o + 1, _mm256_add_epi32(_mm256_loadu_si256(o + 1), _mm256_unpackhi_epi32(l, r)));
    // Next 8 positions: add the 64-bit step8 with the carry between lanes.
    const __m256i nextFrac = _mm256_add_epi32(frac, stepFraction);
    const __m256i carry = _mm256_cmpgt_epi32(_mm256_xor_si256(frac, signBit), _mm256_xor_si256(nextFrac, signBit));
    idx = _mm256_sub_epi32(_mm256_add_epi32(idx, stepIndex), carry);
    frac = nextFrac;
    if (Ramp) {
      lv = _mm256_add_epi32(lv, leftStep8);
      rv = _mm256_add_epi32(rv, rightStep8);
      lh = _mm256_srai_epi32(lv, 6);
      ll = _mm256_and_si256(lv, sixtyThree);
      rh = _mm256_srai_epi32(rv, 6);
      rl = _mm256_and_si256(rv, sixtyThree);
    }
  }
  const uint32_t done = groups * 8;
  pos = static_cast<int64_t>(static_cast<uint64_t>(pos) + static_cast<uint64_t>(step) * done);
  if (Ramp) {
    left = static_cast<int32_t>(static_cast<uint32_t>(left) + static_cast<uint32_t>(leftStep) * done);
    right = static_cast<int32_t>(static_cast<uint32_t>(right) + static_cast<uint32_t>(rightStep) * done);
  }
  return done;
}

#endif

// MixNonNegative, 8 frames at a time where the processor can. lastWindow is
// the highest index from which 17 values may be read at once.
template <bool Ramp>
int64_t MixNonNegativeFast(const int16_t* values, int32_t* out, uint32_t m, int64_t pos, const int64_t step,
                           int32_t left, int32_t right, const int32_t leftStep, const int32_t rightStep,
                           const int64_t lastWindow) {
#if DASH_MIX_AVX2
  if (MixWithAvx2) {
    const bool whole = !Ramp && (left & 63) == 0 && (right & 63) == 0;
    const uint32_t done =
        whole ? MixNonNegativeAvx2<Ramp, true>(values, out, m, pos, step, left, right, leftStep, rightStep, lastWindow)
              : MixNonNegativeAvx2<Ramp, false>(values, out, m, pos, step, left, right, leftStep, rightStep, lastWindow);
    out += 2 * static_cast<size_t>(done);
    m -= done;
  }
#else
  (void)lastWindow;
#endif
  return MixNonNegative<Ramp>(values, out, m, pos, step, left, right, leftStep, rightStep);
}

// Mixes m frames from the 32.32 position pos; returns the new position.
// The volumes advance by their ramp steps every frame.
int64_t MixFrames(const Sample& sample, int32_t* out, uint32_t m, int64_t pos, int64_t step, Voice& v) {
  const int16_t* values = sample.values;
  const int64_t lastWindow = static_cast<int64_t>(sample.length) - 16;
  int32_t left = v.leftVolume, right = v.rightVolume;
  const int32_t leftStep = v.leftRampStep, rightStep = v.rightRampStep;
  if (leftStep == 0 && rightStep == 0) {
    if (left == 0 && right == 0) return pos + step * static_cast<int64_t>(m); // silent: only the position moves
    if (left >= 0 && right >= 0) return MixNonNegativeFast<false>(values, out, m, pos, step, left, right, 0, 0, lastWindow);
  } else {
    // Both ends of a ramp at 0 or above: so is every volume between them.
    const int64_t leftEnd = left + static_cast<int64_t>(leftStep) * m;
    const int64_t rightEnd = right + static_cast<int64_t>(rightStep) * m;
    if (left >= 0 && right >= 0 && leftEnd >= 0 && rightEnd >= 0 && leftEnd <= INT32_MAX && rightEnd <= INT32_MAX) {
      pos = MixNonNegativeFast<true>(values, out, m, pos, step, left, right, leftStep, rightStep, lastWindow);
      v.leftVolume = static_cast<int32_t>(leftEnd);
      v.rightVolume = static_cast<int32_t>(rightEnd);
      return pos;
    }
  }
  // Negative volumes (a deep tremolo drives the volume below 0).
  for (uint32_t i = 0; i < m; i++) {
    int64_t s = Interpolate(values, pos);
    out[2 * i] = AddWrapping(out[2 * i], Scale(s * left));
    out[2 * i + 1] = AddWrapping(out[2 * i + 1], Scale(s * right));
    right = Wrap32(static_cast<int64_t>(right) + rightStep);
    left = Wrap32(static_cast<int64_t>(left) + leftStep);
    pos += step;
  }
  v.leftVolume = left;
  v.rightVolume = right;
  return pos;
}

// Handles the boundary the voice has reached, by the sample's loop type.
void HandleBoundary(Voice& v, const Sample& s, int64_t& pos) {
  const int64_t loopStart = static_cast<int64_t>(s.loopStart) << 32;
  const int64_t loopEnd = (static_cast<int64_t>(s.loopStart) + s.loopLength) << 32;
  if (s.loopType == 1) {
    int64_t over = (pos >> 32) - (static_cast<int64_t>(s.loopStart) + s.loopLength);
    int64_t length = s.loopLength;
    int64_t wrapped = ((over % length) + length) % length;
    pos = ((static_cast<int64_t>(s.loopStart) + wrapped) << 32) | static_cast<uint32_t>(pos);
  } else if (s.loopType == 2) {
    if (v.direction == 0) {
      pos = 2 * loopEnd - pos;
      v.direction = 1;
    } else {
      pos = 2 * loopStart - pos;
      v.direction = 0;
    }
    for (;;) {
      if (v.direction == 0 && pos > loopEnd) {
        pos = 2 * loopEnd - pos;
        v.direction = 1;
      } else if (v.direction != 0 && pos < loopStart) {
        pos = 2 * loopStart - pos;
        v.direction = 0;
      } else {
        break;
      }
    }
  } else {
    v.sample = nullptr;
    pos = 0;
  }
}

} // namespace

uint32_t MixedFrames() { return Music.mix.cursor; }

bool MixingWithAvx2() { return MixWithAvx2; }
void SetMixingWithAvx2(bool on) { MixWithAvx2 = on; }

void ResetMix() {
  for (int32_t& value : Music.mix.accumulator) value = 0;
  Music.mix.cursor = 0;
}

void UpdateVoice(Channel& ch, Sample* sample) {
  Song& song = Music.song;
  size_t pair = 2 * static_cast<size_t>(&ch - song.channels);
  if (ch.flags & UpdateTrigger) {
    Voice* old = &song.voices[pair + ch.voice];
    if (old->sample) {
      ch.voice ^= 1;
      Voice& next = song.voices[pair + ch.voice];
      next.volume = old->volume;
      next.panning = old->panning;
      next.startOffset = old->startOffset;
      next.rightTarget = old->rightTarget;
      next.leftTarget = old->leftTarget;
      next.position = old->position;
      next.step = old->step;
      next.lastRightTarget = old->lastRightTarget;
      next.lastLeftTarget = old->lastLeftTarget;
      next.rightRampStep = old->rightRampStep;
      next.leftRampStep = old->leftRampStep;
      old->volume = 0;
      old->rightTarget = 0;
      old->leftTarget = 0;
    }
    Voice& v = song.voices[pair + ch.voice];
    v.sample = sample;
    v.fraction = 0;
    v.rightVolume = 0;
    v.leftVolume = 0;
    v.rampFramesLeft = 0;
    v.direction = 0;
    v.position = v.startOffset;
    v.startOffset = 0;
  }
  Voice& v = song.voices[pair + ch.voice];
  if (ch.volume < 0) ch.volume = 0;
  if (ch.volume > 64) ch.volume = 64;
  if (ch.flags & UpdateVolume) {
    int64_t volume = static_cast<int64_t>(ch.volume) + ch.volumeOffset;
    // The first four factors are multiplied in 32 bits (wrapping), the
    // product with the fadeout in 64.
    uint32_t product = static_cast<uint32_t>(static_cast<uint64_t>(volume)) *
                       static_cast<uint32_t>(ch.volumeEnvelope.value) * static_cast<uint32_t>(song.globalVolume) * 255u;
    int64_t full = static_cast<int64_t>(static_cast<int32_t>(product)) * ch.fadeout;
    v.volume = static_cast<int32_t>(full >> 35);
    v.rightTarget = static_cast<int32_t>(static_cast<int64_t>(v.volume) * v.panning / 255);
    v.leftTarget = static_cast<int32_t>(static_cast<int64_t>(v.volume) * (255 - static_cast<int64_t>(v.panning)) / 255);
  }
  if (ch.flags & UpdatePanning) {
    int64_t centreDistance = ch.panning - 128;
    if (centreDistance < 0) centreDistance = -centreDistance;
    int64_t final = ch.panning + (static_cast<int64_t>(ch.panningEnvelope.value) - 32) * ((128 - centreDistance) >> 5);
    if (final < 0) final = 0;
    if (final >= 255) {
      v.panning = 255;
      v.rightTarget = v.volume;
      v.leftTarget = 0;
    } else {
      v.panning = static_cast<uint32_t>(final);
      v.rightTarget = static_cast<int32_t>(static_cast<int64_t>(v.volume) * final / 255);
      v.leftTarget = static_cast<int32_t>(static_cast<int64_t>(v.volume) * (255 - final) / 255);
    }
  }
  if (ch.flags & UpdateFrequency) {
    int64_t q = static_cast<int64_t>(ch.period) + ch.periodOffset;
    int64_t f;
    if (q <= 0) {
      f = 40;
    } else if (song.linearFrequencies) {
      double exponent = (4608.0 - ch.period + ch.periodOffset) / 768.0;
      double hz = std::nearbyint(8363.0 * std::exp2(exponent));
      f = hz > static_cast<double>(MaxFrequency) ? MaxFrequency : static_cast<int64_t>(hz);
    } else {
      f = 14317456 / q;
    }
    if (f > MaxFrequency) f = MaxFrequency;
    uint64_t integer = static_cast<uint64_t>(f) / OutputRate;
    uint64_t fraction = ((static_cast<uint64_t>(f) % OutputRate) << 32) / OutputRate;
    v.step = (integer << 32) | fraction;
  }
}

void MixVoice(Voice& v, int32_t* out, uint32_t r) {
  while (r > 0 && v.sample) {
    const Sample& s = *v.sample;
    // The position is read as signed: a backward pass may end a fraction of
    // a sample below a loop that starts at 0.
    int64_t pos = (static_cast<int64_t>(static_cast<int32_t>(v.position)) << 32) | v.fraction;
    const int64_t loopEnd = static_cast<int64_t>(s.loopStart) + s.loopLength;
    int64_t distance;
    if (v.direction == 0) {
      int64_t boundary = (pos >> 32) < loopEnd ? loopEnd : s.length;
      distance = (boundary << 32) - pos;
    } else {
      distance = pos - (static_cast<int64_t>(s.loopStart) << 32);
    }
    if (distance < 0) {
      // Already past the boundary (a start offset beyond a shorter sample,
      // or the last frame of a pass a hair beyond it): take the boundary now
      // rather than leave the voice stuck there.
      HandleBoundary(v, s, pos);
      v.position = static_cast<uint32_t>(static_cast<uint64_t>(pos) >> 32);
      v.fraction = static_cast<uint32_t>(pos);
      continue;
    }
    if ((v.step >> 5) == 0) v.step = (v.step & 0xFFFFFFFF00000000ull) | FloorStepFraction;
    const uint64_t step5 = v.step >> 5;
    const uint64_t distance5 = static_cast<uint64_t>(distance) >> 5;
    uint64_t n = (distance5 + step5 - 1) / step5;
    if (n > 0xFFFFFFFFu) n = 0xFFFFFFFFu; // counts past 32 bits are far beyond any call
    const int64_t step = static_cast<int64_t>(v.step) * (v.direction == 0 ? 1 : -1);
    if (n == 0) {
      // Less than 32 / 2^32 of a sample before the boundary: take it now. A
      // one-sample forward loop maps that position onto itself, and taking
      // the boundary again would never end; such a voice mixes one frame,
      // which carries it past the loop end.
      const int64_t before = pos;
      const uint8_t direction = v.direction;
      HandleBoundary(v, s, pos);
      v.position = static_cast<uint32_t>(static_cast<uint64_t>(pos) >> 32);
      v.fraction = static_cast<uint32_t>(pos);
      if (!v.sample || pos != before || v.direction != direction) continue;
      n = 1;
    }
    {
      uint32_t m = static_cast<uint32_t>(n < r ? n : r);
      const bool boundaryInside = n <= r;
      if (v.rampFramesLeft == 0 || v.rightTarget != v.lastRightTarget || v.leftTarget != v.lastLeftTarget) {
        v.lastRightTarget = static_cast<uint16_t>(v.rightTarget);
        v.lastLeftTarget = static_cast<uint16_t>(v.leftTarget);
        v.rightRampStep = Wrap32((static_cast<int64_t>(v.rightTarget) * 64 - v.rightVolume) >> 6);
        v.leftRampStep = Wrap32((static_cast<int64_t>(v.leftTarget) * 64 - v.leftVolume) >> 6);
        v.rampFramesLeft = (v.rightRampStep != 0 || v.leftRampStep != 0) ? 64 : 0;
      }
      const bool ramp = v.rampFramesLeft > 0;
      bool cutShort = false;
      if (ramp && v.rampFramesLeft < m) {
        m = v.rampFramesLeft;
        cutShort = true;
      }
      pos = MixFrames(s, out, m, pos, step, v);
      out += 2 * m;
      r -= m;
      if (ramp) {
        v.rampFramesLeft = static_cast<uint16_t>(v.rampFramesLeft - m);
        if (v.rampFramesLeft == 0) {
          v.rightRampStep = 0;
          v.leftRampStep = 0;
        }
      }
      v.position = static_cast<uint32_t>(static_cast<uint64_t>(pos) >> 32);
      v.fraction = static_cast<uint32_t>(pos);
      if (cutShort || !boundaryInside) continue;
    }
    HandleBoundary(v, s, pos);
    v.position = static_cast<uint32_t>(static_cast<uint64_t>(pos) >> 32);
    v.fraction = static_cast<uint32_t>(pos);
  }
}

void MixVoices(uint32_t k) {
  Song& song = Music.song;
  if (Music.mix.cursor + k > BlockFrames) Music.mix.cursor = 0; // callers render at most one block at a time
  int32_t* out = Music.mix.accumulator + 2 * Music.mix.cursor;
  for (uint32_t i = 0; i < 2 * song.channelCount; i++) {
    if (song.voices[i].sample) MixVoice(song.voices[i], out, k);
  }
  Music.mix.cursor += k;
}
