// The resampling kernel's inner loop, the voices' hot spot: the history weighted by the windowed
// sinc, interpolated between its table positions, one tap every c. A portable version, and on
// processors that have them one with 8-lane gathers; the faster is picked at start-up. Both give
// exactly the same sums (integer arithmetic, added in any order).
#pragma once
#include <cstdint>

#define KERNEL_END ((1 << 30) - 1)  // the kernel spans 8 taps of 2^27
#define KERNEL_PAD 8                // history entries the 8-lane version reads past the last tap

// Sum of kernel(d + j c) x hist[j] for j = 0, 1, ... while d + j c <= last (fp27 taps; 0 <= d,
// last <= KERNEL_END, 0 < c <= 2^27). hist must hold KERNEL_PAD readable entries beyond the last tap.
typedef int64_t (*tone_kernel_fn)(const int32_t *hist, int32_t d, int32_t c, int32_t last);

int64_t tone_kernel_plain(const int32_t *hist, int32_t d, int32_t c, int32_t last);
extern const tone_kernel_fn tone_kernel_gather;  // null where the processor lacks the gathers
extern tone_kernel_fn tone_kernel;  // the one the voices use: the gathers where there are any
