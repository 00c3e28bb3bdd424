// output_limiter.h - brings the device's mixed sum (music plus effects, which
// together can pass full scale) under a ceiling without clipping, and leaves
// every frame that already fits untouched while the gain is at unity.
#pragma once

#include <cstdint>

// Highest sample the limiter lets out: about -0.2 dBFS, below full scale.
constexpr int LimiterCeiling = 32000;

// One per output; starts at unity (zero-initialised means unity).
struct OutputLimiter {
  float reduction; // 1 - gain: 0 passes the sum as it is
};

// Writes frames stereo frames of sum (interleaved, any size) to out as 16-bit
// samples. A frame that would pass the ceiling lowers the gain at once to fit;
// the gain then returns to unity over about a tenth of a second.
void LimitOutput(OutputLimiter& limiter, const int32_t* sum, int16_t* out, int frames);
