// The resampling kernel's inner loop, the voices' hot spot: the history weighted by the windowed
// sinc, interpolated between its table positions, one tap every c. A portable version, and on
// processors that have them versions with 4-lane (AVX2) and 8-lane (AVX-512) gathers, which load
// the taps in one piece at unity step; the widest is picked at start-up, for the voices' whole
// per-sample loop (tone_render.cpp). All give exactly the same sums (integer arithmetic, added in
// any order).
#pragma once
#include <cstdint>

#define KERNEL_END ((1 << 30) - 1)  // the kernel spans 8 taps of 2^27
#define KERNEL_PAD 8                // history entries the AVX2 version reads past the last tap

// Sum of kernel(d + j c) x hist[j] for j = 0, 1, ... while d + j c <= last (fp27 taps; 0 <= d,
// last <= KERNEL_END, 0 < c <= 2^27). hist must hold KERNEL_PAD readable entries beyond the last tap.
typedef int64_t (*tone_kernel_fn)(const int32_t *hist, int32_t d, int32_t c, int32_t last);

// The versions by instruction set.
enum { TONE_PORTABLE, TONE_AVX2, TONE_AVX512, TONE_NISA };
extern const char *const tone_isa_name[TONE_NISA];
extern const tone_kernel_fn tone_kernels[TONE_NISA];  // null where the processor lacks the set
extern int tone_isa;  // the one the voices use: the widest there is
