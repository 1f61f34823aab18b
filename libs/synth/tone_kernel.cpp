#include "synth/tone_kernel.h"

#include "synth/tone_tables.h"

#define FRAC_MASK ((1 << 21) - 1)  // 64 table positions per tap of 2^27

int64_t tone_kernel_plain(const int32_t *hist, int32_t d0, int32_t c, int32_t last)
{
    int64_t acc = 0;
    for (int64_t d = d0; d <= last; d += c, hist++) {
        const int64_t i = d >> 21;
        acc += (resampval64[i] + (((d & FRAC_MASK) * resampstep64[i]) >> 21)) * *hist;
    }
    return acc;
}

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// Four taps in 64-bit lanes. One gather brings each tap's pair, its value in the low half and its
// step in the high half. The shifted interpolation fits 32 bits, so the low half of the logical
// 64-bit shift is the arithmetic one. Lanes past `last` weigh 0 and load nothing.
__attribute__((target("avx2"), always_inline)) static inline __m256i four_taps(__m256i d, const int32_t *hist, __m256i end)
{
    const __m256i in = _mm256_cmpgt_epi64(end, d);
    const __m256i e = _mm256_mask_i64gather_epi64(_mm256_setzero_si256(), (const long long *)resamppair,
                                                  _mm256_srli_epi64(d, 21), in, 8);
    const __m256i f = _mm256_and_si256(d, _mm256_set1_epi64x(FRAC_MASK));
    const __m256i interp = _mm256_srli_epi64(_mm256_mul_epi32(f, _mm256_srli_epi64(e, 32)), 21);
    const __m256i kv = _mm256_and_si256(in, _mm256_add_epi32(e, interp));
    const __m256i h = _mm256_cvtepi32_epi64(_mm_loadu_si128((const __m128i *)hist));
    return _mm256_mul_epi32(kv, h);
}

__attribute__((target("avx2"))) static int64_t kernel_avx2(const int32_t *hist, int32_t d, int32_t c, int32_t last)
{
    const __m256i end = _mm256_set1_epi64x(last + 1), c8 = _mm256_set1_epi64x(8LL * c);
    __m256i lo = _mm256_add_epi64(_mm256_set1_epi64x(d), _mm256_setr_epi64x(0, c, 2LL * c, 3LL * c));
    __m256i hi = _mm256_add_epi64(lo, _mm256_set1_epi64x(4LL * c));
    __m256i acc = _mm256_setzero_si256();
    for (; d <= last; d += 8 * c, hist += 8) {  // d + 8 c stays below 2^31
        acc = _mm256_add_epi64(acc, _mm256_add_epi64(four_taps(lo, hist, end), four_taps(hi, hist + 4, end)));
        lo = _mm256_add_epi64(lo, c8);
        hi = _mm256_add_epi64(hi, c8);
    }
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    return _mm_cvtsi128_si64(half) + _mm_extract_epi64(half, 1);
}

static tone_kernel_fn find_gather(void)
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? kernel_avx2 : nullptr;
}
const tone_kernel_fn tone_kernel_gather = find_gather();
#else
const tone_kernel_fn tone_kernel_gather = nullptr;
#endif

tone_kernel_fn tone_kernel = tone_kernel_gather ? tone_kernel_gather : tone_kernel_plain;
