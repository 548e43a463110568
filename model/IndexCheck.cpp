/*
 * Tests a whole index array against a vertex count by folding all indexes into an accumulator and
 * deciding once at the end, so a bad index does not stop the loop early. The vector forms take
 * whole blocks and hand the remaining indexes to belowScalar, which also settles arrays shorter
 * than a block. indicesBelow picks the form its caller names, and the caller gets that name from
 * widestIndexCheck or indexCheckAvailable.
 */
#include "model/IndexCheck.h"

#if defined(__SSE2__) || defined(_M_X64)
#define LD_INDEX_SSE2 1
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Needs the GCC-style target attribute and processor query used below, so other compilers get the
// narrower forms.
#define LD_INDEX_AVX2 1
#include <immintrin.h>
#endif

namespace {

// For v below 2^31, v - vertexCount has its sign bit set exactly when v is in range; v of
// 2^31 or more is never in range, and ~v clears the bit for it.
bool belowScalar(const uint32_t* v, size_t n, uint32_t vertexCount)
{
    // Starts with the sign bit set, so an empty array passes. With vertexCount 3, index 2 gives
    // 0xFFFFFFFF and keeps the bit, index 3 gives 0 and clears it; 0xFFFFFFFF less 3 still has the
    // bit, and only ~v removes it.
    uint32_t all = 0x80000000u;
    for (size_t i = 0; i < n; ++i)
        all &= (v[i] - vertexCount) & ~v[i];
    return (all & 0x80000000u) != 0;
}

#ifdef LD_INDEX_SSE2
bool belowSse2(const uint32_t* v, size_t n, uint32_t vertexCount)
{
    size_t i = 0;
    const __m128i count = _mm_set1_epi32(int(vertexCount));
    __m128i a = _mm_set1_epi32(-1), b = a;
    for (; i + 8 <= n; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i + 4));
        a = _mm_and_si128(a, _mm_andnot_si128(x, _mm_sub_epi32(x, count)));
        b = _mm_and_si128(b, _mm_andnot_si128(y, _mm_sub_epi32(y, count)));
    }
    // The mask gathers the four lanes' sign bits; 0xF means that no lane lost its bit.
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(a, b))) == 0xF && belowScalar(v + i, n - i, vertexCount);
}
#endif

#ifdef LD_INDEX_AVX2
// The largest index, unsigned, against vertexCount - 1: one instruction per eight indexes,
// so the check keeps up with the indexes coming in from the cache.
__attribute__((target("avx2"))) bool belowAvx2(const uint32_t* v, size_t n, uint32_t vertexCount)
{
    // vertexCount - 1 would wrap to 0xFFFFFFFF here and let every index through.
    if (vertexCount == 0)
        return n == 0;
    size_t i = 0;
    __m256i a = _mm256_setzero_si256(), b = a, c = a, d = a;
    for (; i + 32 <= n; i += 32) {
        a = _mm256_max_epu32(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i)));
        b = _mm256_max_epu32(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i + 8)));
        c = _mm256_max_epu32(c, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i + 16)));
        d = _mm256_max_epu32(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i + 24)));
    }
    const __m256i largest = _mm256_max_epu32(_mm256_max_epu32(a, b), _mm256_max_epu32(c, d));
    const __m256i last = _mm256_set1_epi32(int(vertexCount - 1));
    // AVX2 has no unsigned 32-bit comparison, so the maximum stands in for one. With vertexCount
    // 100, last is 99: a largest index of 99 leaves the maximum at 99 and passes, 100 raises it
    // and fails.
    const __m256i inRange = _mm256_cmpeq_epi32(_mm256_max_epu32(largest, last), last);
    return _mm256_movemask_ps(_mm256_castsi256_ps(inRange)) == 0xFF && belowScalar(v + i, n - i, vertexCount);
}

bool hasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace

bool indexCheckAvailable(IndexCheck check)
{
    switch (check) {
    case IndexCheck::Scalar:
        return true;
    case IndexCheck::Sse2:
#ifdef LD_INDEX_SSE2
        return true;
#else
        return false;
#endif
    case IndexCheck::Avx2:
#ifdef LD_INDEX_AVX2
        return hasAvx2();
#else
        return false;
#endif
    }
    return false;
}

IndexCheck widestIndexCheck()
{
    static const IndexCheck widest = indexCheckAvailable(IndexCheck::Avx2)   ? IndexCheck::Avx2
                                     : indexCheckAvailable(IndexCheck::Sse2) ? IndexCheck::Sse2
                                                                             : IndexCheck::Scalar;
    return widest;
}

// The processor is not tested here: Avx2 may be asked for only where indexCheckAvailable allows
// it. A form that was not compiled in falls through to the scalar one.
bool indicesBelow(const uint32_t* v, size_t n, uint32_t vertexCount, IndexCheck check)
{
#ifdef LD_INDEX_AVX2
    if (check == IndexCheck::Avx2)
        return belowAvx2(v, n, vertexCount);
#endif
#ifdef LD_INDEX_SSE2
    if (check == IndexCheck::Sse2)
        return belowSse2(v, n, vertexCount);
#endif
    (void)check;
    return belowScalar(v, n, vertexCount);
}

bool indicesBelow(const uint16_t* v, size_t n, uint32_t vertexCount)
{
    uint16_t largest = 0;
    for (size_t i = 0; i < n; ++i)
        largest = v[i] > largest ? v[i] : largest;
    // The separate test for n matters when vertexCount is 0: an empty array must pass, but 0 < 0
    // is false.
    return n == 0 || largest < vertexCount;
}
