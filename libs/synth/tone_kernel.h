// The resampling kernel's inner loop, the voices' hot spot: the history weighted by the windowed
// sinc, interpolated between its table positions, one tap every c. A portable version, and on
// processors that have them versions with groups of 4 (AVX2) and 8 (AVX-512) taps, which gather
// the taps' table pairs, or load them in one piece at unity step and through a steady step's own
// table; the widest is picked at start-up, for the voices' whole per-sample loop
// (tone_render.cpp). All give exactly the same sums (integer arithmetic, added in any order).
#pragma once
#include <cstdint>

#define KERNEL_END ((1 << 30) - 1)  // the kernel spans 8 taps of 2^27
#define KERNEL_PAD 8                // history entries a vector version reads past the last tap

// Sum of kernel(d + j c) x hist[j] for j = 0, 1, ... while d + j c <= last (fp27 taps; 0 <= d,
// last <= KERNEL_END, 0 < c <= 2^27). hist must hold KERNEL_PAD readable entries beyond the last tap.
typedef int64_t (*tone_kernel_fn)(const int32_t *hist, int32_t d, int32_t c, int32_t last);

// The table pairs of every tap for one step c, row by row for each table position q of the first
// tap (d >> 21): row q holds, for taps j = 0 .. width - 1, pair q + (j c >> 21), and the tap reads
// row q or q + 1 as its own fraction carries or not. Taps past the kernel's end find zeros. With it
// the vector versions load the taps of a sample in one piece instead of gathering them. Made for
// steps from KTAB_MIN_C up to unity (fewer than 256 taps), where a voice's step stays put.
#define KTAB_MIN_C (1 << 22)
#define KTAB_PAIRS 1040  // rows x width at the largest over those steps
#define KTAB_WIDTH 256   // the widest row
struct tone_ktab {
    int32_t c;      // the step it is made for; 0 none
    int32_t taps;   // the most any sample has
    int32_t width;  // taps per row: that rounded up to 8
    int32_t pairs[KTAB_PAIRS][2];   // in the vector kernels' form (resamp_vpair)
    int64_t offs[KTAB_WIDTH];       // each tap's fraction past its row's, less one position, x 2^10
};
void tone_ktab_make(struct tone_ktab *k, int32_t c);
// The kernel to the end (last = KERNEL_END) through the table of its step; hist must hold width
// readable entries.
typedef int64_t (*tone_ktab_fn)(const int32_t *hist, int32_t d, const struct tone_ktab *k);

// The versions by instruction set.
enum { TONE_PORTABLE, TONE_AVX2, TONE_AVX512, TONE_NISA };
extern const char *const tone_isa_name[TONE_NISA];
extern const tone_kernel_fn tone_kernels[TONE_NISA];  // null where the processor lacks the set
extern const tone_ktab_fn tone_ktab_kernels[TONE_NISA];  // null also for the portable version
extern int tone_isa;  // the one the voices use: the widest there is
