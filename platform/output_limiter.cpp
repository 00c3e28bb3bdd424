// output_limiter.cpp - the limiter on the device's final mix. Runs on the
// device's thread, inside the mixer.
#include "platform/output_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Fraction of the gap to unity closed per frame (48 kHz: a time constant of
// about 20 ms) and the least step, so that the gain gets back to exactly 1.
constexpr float ReleaseFraction = 1.0f / 1000.0f;
constexpr float ReleaseStep = 1.0f / 8000.0f;

int Limited(int32_t sample, float gain) {
  int v = static_cast<int>(std::lrintf(static_cast<float>(sample) * gain));
  return v > LimiterCeiling ? LimiterCeiling : (v < -LimiterCeiling ? -LimiterCeiling : v);
}

}  // namespace

void LimitOutput(OutputLimiter& limiter, const int32_t* sum, int16_t* out, int frames) {
  for (int i = 0; i < frames; i++) {
    const int32_t left = sum[2 * i], right = sum[2 * i + 1];
    const int64_t peak = std::max(std::llabs(left), std::llabs(right));
    float gain = 1.0f - limiter.reduction;
    if (static_cast<float>(peak) * gain > static_cast<float>(LimiterCeiling)) {
      gain = static_cast<float>(LimiterCeiling) / static_cast<float>(peak);
      limiter.reduction = 1.0f - gain;
    }
    if (limiter.reduction == 0.0f) {
      // At unity the sum fits: passed on bit for bit.
      out[2 * i] = static_cast<int16_t>(left);
      out[2 * i + 1] = static_cast<int16_t>(right);
      continue;
    }
    out[2 * i] = static_cast<int16_t>(Limited(left, gain));
    out[2 * i + 1] = static_cast<int16_t>(Limited(right, gain));
    float step = limiter.reduction * ReleaseFraction;
    limiter.reduction -= step > ReleaseStep ? step : ReleaseStep;
    if (limiter.reduction < 0.0f) limiter.reduction = 0.0f;
  }
}
