/*
 * Builds the pair table of a step and finds, at start-up, which kernel versions the processor can
 * run. Thin wrappers give the inline kernels addresses, remaking the step's constants on each
 * call. The processor checks fill two arrays of functions, and the default version comes from the
 * first.
 */
#include "synth/tone_kernel.h"

#include "synth/tone_kernel_impl.h"

const char *const tone_isa_name[TONE_NISA] = {"portable", "AVX2", "AVX-512"};

void tone_ktab_make(tone_ktab *k, int32_t c)
{
    // A first tap below c starts in row (c - 1) >> 21 at most; one more row serves its carries.
    // For c = 2^26 that makes 16 taps, width 16 and 33 rows.
    const int32_t taps = KERNEL_END / c + 1, width = (taps + 7) & ~7, rows = ((c - 1) >> 21) + 2;
    for (int32_t q = 0; q < rows; q++)
        for (int32_t j = 0; j < width; j++)
            resamp_vpair(k->pairs[q * width + j], q + (((int64_t)j * c) >> 21));
    // A tap 0.75 into its position is stored as -0.25; a sample fraction of 0.5 makes it +0.25, so
    // it reads row q + 1 at 0.25.
    for (int32_t j = 0; j < width; j++)
        k->offs[j] = ((((int64_t)j * c) & FRAC_MASK) - (FRAC_MASK + 1)) * 1024;
    k->c = c;
    k->taps = taps;
    k->width = width;
}

static int64_t plain(const int32_t *hist, int32_t d, int32_t c, int32_t last)
{
    return kernel_plain(hist, d, c, last, kconst_plain(c));
}

#ifdef TONE_X86
// At unity step the 8 taps always reach the kernel's end.
TARGET_AVX2 static int64_t avx2(const int32_t *hist, int32_t d, int32_t c, int32_t last)
{
    return c == FP27_ONE && last == KERNEL_END ? unity_avx2(hist, d) : kernel_avx2(hist, d, c, last, kconst_avx2(c));
}

TARGET_AVX512 static int64_t avx512(const int32_t *hist, int32_t d, int32_t c, int32_t last)
{
    return c == FP27_ONE && last == KERNEL_END ? unity_avx512(hist, d) : kernel_avx512(hist, d, c, last, kconst_avx512(c));
}

TARGET_AVX2 static int64_t ktab_avx2(const int32_t *hist, int32_t d, const tone_ktab *k) { return table_avx2(hist, d, k); }

TARGET_AVX512 static int64_t ktab_avx512(const int32_t *hist, int32_t d, const tone_ktab *k)
{
    return table_avx512(hist, d, k);
}

static bool has_avx2()
{
    // Needed because static initializers call this, perhaps before the runtime has set up its
    // processor data.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

static bool has_avx512()
{
    return has_avx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
}
const tone_kernel_fn tone_kernels[TONE_NISA] = {plain, has_avx2() ? avx2 : nullptr, has_avx512() ? avx512 : nullptr};
const tone_ktab_fn tone_ktab_kernels[TONE_NISA] = {nullptr, has_avx2() ? ktab_avx2 : nullptr,
                                                   has_avx512() ? ktab_avx512 : nullptr};
#else
const tone_kernel_fn tone_kernels[TONE_NISA] = {plain, nullptr, nullptr};
const tone_ktab_fn tone_ktab_kernels[TONE_NISA] = {nullptr, nullptr, nullptr};
#endif

// Must stay below tone_kernels: initializers run in order, and an earlier read would find nulls
// and pick portable.
int tone_isa = tone_kernels[TONE_AVX512] ? TONE_AVX512 : tone_kernels[TONE_AVX2] ? TONE_AVX2 : TONE_PORTABLE;
