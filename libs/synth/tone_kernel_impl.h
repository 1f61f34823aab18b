// The kernel versions as inline functions, for the exported kernels (tone_kernel.cpp) and the
// voices' per-sample loops compiled for each instruction set (tone_render.cpp). The x86 versions
// carry their own target attributes, so the library runs on any x86-64 and uses only what the
// processor is found to have.
#pragma once
#include <cstdint>

#include "synth/tone_kernel.h"
#include "synth/tone_tables.h"

#define FRAC_MASK ((1 << 21) - 1)  // 64 table positions per tap of 2^27

static inline int64_t one_tap(int64_t d, int32_t h)
{
    const int64_t i = d >> 21;
    return (resampval64[i] + (((d & FRAC_MASK) * resampstep64[i]) >> 21)) * h;
}

// The taps from d on, one by one, in two independent sums.
static inline int64_t taps_plain(const int32_t *hist, int64_t d, int32_t c, int32_t last)
{
    int64_t a0 = 0, a1 = 0;
    for (; d + c <= last; d += 2LL * c, hist += 2) {
        a0 += one_tap(d, hist[0]);
        a1 += one_tap(d + c, hist[1]);
    }
    if (d <= last)
        a0 += one_tap(d, *hist);
    return a0 + a1;
}

// Per-step constants of a version, made where the step changes: none here.
struct kconst_plain {
    explicit kconst_plain(int32_t) {}
};

static inline int64_t kernel_plain(const int32_t *hist, int32_t d, int32_t c, int32_t last, const kconst_plain &)
{
    return taps_plain(hist, d, c, last);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TONE_X86 1
// GCC 12 takes the intrinsics' own undefined fill values for uninitialized reads.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#define TARGET_AVX2 __attribute__((target("avx2,fma")))
#define TARGET_AVX512 __attribute__((target("avx2,fma,avx512f,avx512vl,avx512bw,avx512dq")))

// A group of taps in 64-bit lanes. Each tap's pair comes in one 64-bit load, its value in the low
// half and its step in the high half. The shifted interpolation fits 32 bits, so the low half of
// the logical 64-bit shift is the arithmetic one. The products take the low halves.
TARGET_AVX2 static inline __m256i taps4(__m256i d, __m256i e, __m256i h)
{
    const __m256i f = _mm256_and_si256(d, _mm256_set1_epi64x(FRAC_MASK));
    const __m256i interp = _mm256_srli_epi64(_mm256_mul_epi32(f, _mm256_srli_epi64(e, 32)), 21);
    return _mm256_mul_epi32(_mm256_add_epi32(e, interp), h);
}

// Four taps from d on; lanes past the end weigh 0 and load nothing from the table.
TARGET_AVX2 static inline __m256i gather4(__m256i d, const int32_t *hist, __m256i end)
{
    const __m256i in = _mm256_cmpgt_epi64(end, d);
    const __m256i e = _mm256_mask_i64gather_epi64(_mm256_setzero_si256(), (const long long *)resamppair,
                                                  _mm256_srli_epi64(d, 21), in, 8);
    return taps4(d, e, _mm256_cvtepi32_epi64(_mm_loadu_si128((const __m128i *)hist)));
}

TARGET_AVX2 static inline int64_t sum4(__m256i acc)
{
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    return _mm_cvtsi128_si64(half) + _mm_extract_epi64(half, 1);
}

// The lane offsets 0, c, 2c, 3c.
struct kconst_avx2 {
    __m256i offs;
    TARGET_AVX2 explicit kconst_avx2(int32_t c)
        : offs(_mm256_mul_epu32(_mm256_set1_epi64x(c), _mm256_setr_epi64x(0, 1, 2, 3)))
    {
    }
};

// Groups of 4 taps in two independent sums while a group holds 2 taps or more; the rest one by one.
TARGET_AVX2 static inline int64_t kernel_avx2(const int32_t *hist, int32_t d0, int32_t c, int32_t last,
                                              const kconst_avx2 &k)
{
    const __m256i end = _mm256_set1_epi64x(last + 1LL);
    __m256i a0 = _mm256_setzero_si256(), a1 = _mm256_setzero_si256();
    int64_t d = d0;
    for (; d + 5LL * c <= last; d += 8LL * c, hist += 8) {
        a0 = _mm256_add_epi64(a0, gather4(_mm256_add_epi64(_mm256_set1_epi64x(d), k.offs), hist, end));
        a1 = _mm256_add_epi64(a1, gather4(_mm256_add_epi64(_mm256_set1_epi64x(d + 4LL * c), k.offs), hist + 4, end));
    }
    for (; d + c <= last; d += 4LL * c, hist += 4)
        a0 = _mm256_add_epi64(a0, gather4(_mm256_add_epi64(_mm256_set1_epi64x(d), k.offs), hist, end));
    return sum4(_mm256_add_epi64(a0, a1)) + taps_plain(hist, d, c, last);
}

// A group of taps from the vector kernels' own pairs (2 x step low, value high) and fractions x 2^10
// (below 2^31, so the signed product takes them whole): the product's high half is the
// interpolation, (fraction x step) >> 21, and adds straight onto the value beside it.
TARGET_AVX2 static inline __m256i vtaps4(__m256i f10, __m256i e, __m256i h)
{
    const __m256i v = _mm256_srli_epi64(_mm256_add_epi32(e, _mm256_mul_epi32(f10, e)), 32);
    return _mm256_mul_epi32(v, h);
}

TARGET_AVX2 static inline __m256i hist4(const int32_t *hist)
{
    return _mm256_cvtepi32_epi64(_mm_loadu_si128((const __m128i *)hist));
}

// Unity step: the 8 taps at one table position 64 entries apart, with one fraction.
TARGET_AVX2 static inline int64_t unity_avx2(const int32_t *hist, int32_t d)
{
    const int32_t(*e)[2] = resampunity[d >> 21];
    const __m256i f10 = _mm256_set1_epi64x((int64_t)(d & FRAC_MASK) << 10);
    const __m256i lo = vtaps4(f10, _mm256_loadu_si256((const __m256i *)e), hist4(hist));
    const __m256i hi = vtaps4(f10, _mm256_loadu_si256((const __m256i *)(e + 4)), hist4(hist + 4));
    return sum4(_mm256_add_epi64(lo, hi));
}

// Through the table of the step: a tap's fraction in its row plus the sample's, less one position,
// is negative where it stays in the row and not where it carries to the next one; its low bits are
// the tap's own fraction either way.
TARGET_AVX2 static inline __m256i row4(const int32_t (*row)[2], int32_t width, __m256i f10, const int64_t *offs,
                                       const int32_t *hist)
{
    const __m256i u = _mm256_add_epi64(f10, _mm256_loadu_si256((const __m256i *)offs));
    const __m256d e = _mm256_blendv_pd(_mm256_loadu_pd((const double *)(row + width)),
                                       _mm256_loadu_pd((const double *)row), _mm256_castsi256_pd(u));
    const __m256i f = _mm256_and_si256(u, _mm256_set1_epi64x((int64_t)FRAC_MASK << 10));
    return vtaps4(f, _mm256_castpd_si256(e), hist4(hist));
}

// Whole groups in two independent sums, then the last taps, which reach past the kernel's end for
// most fractions: a group whose first tap does is left out (its pairs are all zeros). Steps a
// little above unity (9 to 12 taps, most notes of a chord) take three groups whatever the
// fraction, with no branch on it.
TARGET_AVX2 static inline int64_t table_avx2(const int32_t *hist, int32_t d, const tone_ktab *t)
{
    const int32_t(*row)[2] = t->pairs + (d >> 21) * t->width;
    const __m256i f10 = _mm256_set1_epi64x((int64_t)(d & FRAC_MASK) << 10);
    if (t->taps <= 12) {
        const __m256i a0 = row4(row, 16, f10, t->offs, hist), a1 = row4(row + 4, 16, f10, t->offs + 4, hist + 4);
        const __m256i a2 = row4(row + 8, 16, f10, t->offs + 8, hist + 8);
        return sum4(_mm256_add_epi64(_mm256_add_epi64(a0, a1), a2));
    }
    __m256i a0 = _mm256_setzero_si256(), a1 = _mm256_setzero_si256();
    int32_t j = 0;
    for (; j + 8 <= t->taps; j += 8) {
        a0 = _mm256_add_epi64(a0, row4(row + j, t->width, f10, t->offs + j, hist + j));
        a1 = _mm256_add_epi64(a1, row4(row + j + 4, t->width, f10, t->offs + j + 4, hist + j + 4));
    }
    for (; j < t->taps && d + (int64_t)j * t->c <= KERNEL_END; j += 4)
        a0 = _mm256_add_epi64(a0, row4(row + j, t->width, f10, t->offs + j, hist + j));
    return sum4(_mm256_add_epi64(a0, a1));
}

TARGET_AVX512 static inline __m512i taps8(__m512i d, __m512i e, __m512i h)
{
    const __m512i f = _mm512_and_si512(d, _mm512_set1_epi64(FRAC_MASK));
    const __m512i interp = _mm512_srli_epi64(_mm512_mul_epi32(f, _mm512_srli_epi64(e, 32)), 21);
    return _mm512_mul_epi32(_mm512_add_epi32(e, interp), h);
}

// Eight taps from d on; lanes past the end weigh 0 and load nothing at all.
TARGET_AVX512 static inline __m512i gather8(__m512i d, const int32_t *hist, __m512i end)
{
    const __mmask8 in = _mm512_cmplt_epi64_mask(d, end);
    const __m512i e = _mm512_mask_i64gather_epi64(_mm512_setzero_si512(), in, _mm512_srli_epi64(d, 21),
                                                  (const long long *)resamppair, 8);
    return taps8(d, e, _mm512_cvtepi32_epi64(_mm256_maskz_loadu_epi32(in, hist)));
}

// The lane offsets 0, c, ... 7c.
struct kconst_avx512 {
    __m512i offs;
    TARGET_AVX512 explicit kconst_avx512(int32_t c)
        : offs(_mm512_mul_epu32(_mm512_set1_epi64(c), _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7)))
    {
    }
};

// Groups of 8 taps in two independent sums while a group holds 3 taps or more (above unity the
// last group is often nearly empty); the rest one by one.
TARGET_AVX512 static inline int64_t kernel_avx512(const int32_t *hist, int32_t d0, int32_t c, int32_t last,
                                                  const kconst_avx512 &k)
{
    const __m512i end = _mm512_set1_epi64(last + 1LL);
    __m512i a0 = _mm512_setzero_si512(), a1 = _mm512_setzero_si512();
    int64_t d = d0;
    for (; d + 10LL * c <= last; d += 16LL * c, hist += 16) {
        a0 = _mm512_add_epi64(a0, gather8(_mm512_add_epi64(_mm512_set1_epi64(d), k.offs), hist, end));
        a1 = _mm512_add_epi64(a1, gather8(_mm512_add_epi64(_mm512_set1_epi64(d + 8LL * c), k.offs), hist + 8, end));
    }
    for (; d + 2LL * c <= last; d += 8LL * c, hist += 8)
        a0 = _mm512_add_epi64(a0, gather8(_mm512_add_epi64(_mm512_set1_epi64(d), k.offs), hist, end));
    return _mm512_reduce_add_epi64(_mm512_add_epi64(a0, a1)) + taps_plain(hist, d, c, last);
}

TARGET_AVX512 static inline __m512i vtaps8(__m512i f10, __m512i e, __m512i h)
{
    const __m512i v = _mm512_srli_epi64(_mm512_add_epi32(e, _mm512_mul_epi32(f10, e)), 32);
    return _mm512_mul_epi32(v, h);
}

TARGET_AVX512 static inline __m512i hist8(const int32_t *hist)
{
    return _mm512_cvtepi32_epi64(_mm256_loadu_si256((const __m256i *)hist));
}

TARGET_AVX512 static inline int64_t unity_avx512(const int32_t *hist, int32_t d)
{
    const __m512i f10 = _mm512_set1_epi64((int64_t)(d & FRAC_MASK) << 10);
    return _mm512_reduce_add_epi64(vtaps8(f10, _mm512_loadu_si512(resampunity[d >> 21]), hist8(hist)));
}

TARGET_AVX512 static inline __m512i row8(const int32_t (*row)[2], int32_t width, __m512i f10, const int64_t *offs,
                                         const int32_t *hist)
{
    const __m512i u = _mm512_add_epi64(f10, _mm512_loadu_si512(offs));
    const __m512i e = _mm512_mask_loadu_epi64(_mm512_loadu_si512(row + width), _mm512_movepi64_mask(u), row);
    const __m512i f = _mm512_and_si512(u, _mm512_set1_epi64((int64_t)FRAC_MASK << 10));
    return vtaps8(f, e, hist8(hist));
}

TARGET_AVX512 static inline int64_t table_avx512(const int32_t *hist, int32_t d, const tone_ktab *t)
{
    const int32_t(*row)[2] = t->pairs + (d >> 21) * t->width;
    const __m512i f10 = _mm512_set1_epi64((int64_t)(d & FRAC_MASK) << 10);
    __m512i a0 = _mm512_setzero_si512(), a1 = _mm512_setzero_si512();
    int32_t j = 0;
    for (; j + 16 <= t->taps; j += 16) {
        a0 = _mm512_add_epi64(a0, row8(row + j, t->width, f10, t->offs + j, hist + j));
        a1 = _mm512_add_epi64(a1, row8(row + j + 8, t->width, f10, t->offs + j + 8, hist + j + 8));
    }
    for (; j < t->taps && d + (int64_t)j * t->c <= KERNEL_END; j += 8)
        a0 = _mm512_add_epi64(a0, row8(row + j, t->width, f10, t->offs + j, hist + j));
    return _mm512_reduce_add_epi64(_mm512_add_epi64(a0, a1));
}
#endif
