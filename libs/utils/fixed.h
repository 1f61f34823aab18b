// Fixed-point formats of the engine: every number is a signed 32-bit integer with an implied binary point.
#pragma once
#include <cstdint>

#define FP20_ONE (1 << 20)  // pitches (semitones), volumes (steps), pans, times, bank parameters
#define FP22_ONE (1 << 22)  // read position and rate in a wave
#define FP27_ONE (1 << 27)  // samples, gains, weights, filter coefficients

typedef int32_t fp20_t;
typedef int32_t fp22_t;
typedef int32_t fp27_t;

// Product of two fixed-point numbers, computed on 64 bits, shifted right arithmetically.
static inline int32_t fp_mul(int32_t a, int32_t b, int shift)
{
    return (int32_t)(((int64_t)a * b) >> shift);
}

// A 64-bit intermediate brought back to 32 bits, saturated rather than wrapped.
// Out of range is rare (a full-scale overload), so the test is a branch the processor predicts.
static inline int32_t fp_sat32(int64_t v)
{
    if (__builtin_expect(v != (int32_t)v, 0))
        return v < 0 ? INT32_MIN : INT32_MAX;
    return (int32_t)v;
}

static inline int32_t fp20_from_int(int32_t i) { return (int32_t)((uint32_t)i << 20); }
