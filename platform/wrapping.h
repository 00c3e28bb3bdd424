// wrapping.h - 32-bit arithmetic that wraps on purpose: grid values, pixel
// corners and audio sums that may leave the 32-bit range wrap in two's
// complement instead of relying on signed overflow. Header only; any thread.
#pragma once

#include <cstdint>

// The low 32 bits of v as a signed value.
inline int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// a + b with the wrap of 32-bit integers (only b's low 32 bits count).
inline int32_t AddWrapping(int32_t a, int64_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(static_cast<uint64_t>(b)));
}
