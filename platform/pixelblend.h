// Blending of stored (premultiplied ARGB32) pixels, shared by the picture operations and the text
// drawer so that a pixel blended by either comes out the same.
#pragma once

#include "platform/colour.h"

#include <QRgb>
#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace zorevik {

// x * y / 255, rounded, for bytes.
inline std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Premultiplied source over destination, the source first scaled by opacity / 255.
inline QRgb BlendOver(QRgb dst, QRgb src, std::uint32_t opacity)
{
    std::uint32_t sa = qAlpha(src);
    std::uint32_t sr = qRed(src), sg = qGreen(src), sb = qBlue(src);
    if (opacity != 255) {
        sa = MulDiv255(sa, opacity);
        sr = MulDiv255(sr, opacity);
        sg = MulDiv255(sg, opacity);
        sb = MulDiv255(sb, opacity);
    }
    if (sa == 255)
        return qRgba(static_cast<int>(sr), static_cast<int>(sg), static_cast<int>(sb), 255);
    if (sa == 0 && sr == 0 && sg == 0 && sb == 0)
        return dst;
    const std::uint32_t inv = 255 - sa;
    return qRgba(static_cast<int>(sr + MulDiv255(qRed(dst), inv)),
                 static_cast<int>(sg + MulDiv255(qGreen(dst), inv)),
                 static_cast<int>(sb + MulDiv255(qBlue(dst), inv)),
                 static_cast<int>(sa + MulDiv255(qAlpha(dst), inv)));
}

// A straight colour over a stored pixel where a shape covers coverage / 255 of it.
inline QRgb BlendColour(QRgb dst, Rgba colour, std::uint32_t coverage)
{
    if (coverage == 0)
        return dst;
    const std::uint32_t s = MulDiv255(colour.a, coverage);  // source alpha
    const std::uint32_t inv = 255 - s;
    return qRgba(static_cast<int>(MulDiv255(colour.r, s) + MulDiv255(qRed(dst), inv)),
                 static_cast<int>(MulDiv255(colour.g, s) + MulDiv255(qGreen(dst), inv)),
                 static_cast<int>(MulDiv255(colour.b, s) + MulDiv255(qBlue(dst), inv)),
                 static_cast<int>(s + MulDiv255(qAlpha(dst), inv)));
}

#if defined(__SSE2__)
// MulDiv255 lane by lane on sixteen-bit lanes holding bytes (their products fit sixteen bits).
// With t = x y + 128 = 256 a + b, (t + (t >> 8)) >> 8 is a + (a + b) / 256 and (257 t) >> 16 is
// a + (a + b + b / 256) / 256, the same since a + b < 511 and b < 256: one multiplication of
// the high half in place of two shifts and an addition.
inline __m128i MulDiv255x8(__m128i x, __m128i y)
{
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Four sixteen-bit values (lanes 0..3) each repeated over the four channels of its pixel: pixels
// 0 and 1 in the first result, 2 and 3 in the second.
inline void PerChannel(__m128i four, __m128i &first, __m128i &second)
{
    const __m128i pairs = _mm_unpacklo_epi16(four, four);  // v0 v0 v1 v1 v2 v2 v3 v3
    first = _mm_unpacklo_epi32(pairs, pairs);
    second = _mm_unpackhi_epi32(pairs, pairs);
}

// The four bytes at p in sixteen-bit lanes 0..3.
inline __m128i FourBytes(const std::uint8_t *p)
{
    int four;
    std::copy_n(p, 4, reinterpret_cast<std::uint8_t *>(&four));
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), _mm_setzero_si128());
}

// Black at alpha a (in every lane) by the coverages `cover` over the alphas d, eight sixteen-bit
// lanes: the alpha BlendColour gives for black over black.
inline __m128i BlendBlackx8(__m128i d, __m128i cover, __m128i a)
{
    const __m128i s = MulDiv255x8(a, cover);
    return _mm_add_epi16(s, MulDiv255x8(d, _mm_sub_epi16(_mm_set1_epi16(255), s)));
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define ZOREVIK_PIXEL_AVX2 1

// The same on sixteen lanes, for processors with AVX2 (the caller asks ProcessorHasAvx2()).
__attribute__((target("avx2"))) inline __m256i MulDiv255x16(__m256i x, __m256i y)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// The eight bytes at p, each in both sixteen-bit halves of its own 32-bit lane (pixels 0..3 in
// the low 128 bits, 4..7 in the high), as the 256-bit unpacks of eight pixels pair them.
__attribute__((target("avx2"))) inline __m256i EightPairs(const std::uint8_t *p)
{
    const __m256i v = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
    return _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
}

// Values in pairs (as EightPairs gives them) over the four channels of their pixels: for
// _mm256_unpacklo_epi8 of eight pixels (0, 1, 4, 5) in the first, for the unpackhi (2, 3, 6, 7)
// in the second.
__attribute__((target("avx2"))) inline void PerChannel8(__m256i pairs, __m256i &low, __m256i &high)
{
    low = _mm256_unpacklo_epi32(pairs, pairs);
    high = _mm256_unpackhi_epi32(pairs, pairs);
}

// The same on 32 lanes, for processors with AVX-512 (the caller asks ProcessorHasAvx512()): the
// 512-bit unpacks pair the pixels within each 128 bits as the 256-bit ones do.
#define ZOREVIK_PIXEL_AVX512 1
#define ZOREVIK_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
// GCC 12 takes the undefined vectors its AVX-512 intrinsics start from for uninitialized ones; its
// warning is turned off over the code that calls them.
#define ZOREVIK_AVX512_CODE_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
#define ZOREVIK_AVX512_CODE_END _Pragma("GCC diagnostic pop")
ZOREVIK_AVX512_CODE_BEGIN

ZOREVIK_AVX512 inline __m512i MulDiv255x32(__m512i x, __m512i y)
{
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(x, y), _mm512_set1_epi16(128));
    return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257));
}

// Sixteen bytes, each in both sixteen-bit halves of its own 32-bit lane, as EightPairs.
ZOREVIK_AVX512 inline __m512i SixteenPairs(__m128i bytes)
{
    const __m512i v = _mm512_maskz_cvtepu8_epi32(0xFFFF, bytes);
    return _mm512_or_si512(v, _mm512_slli_epi32(v, 16));
}

ZOREVIK_AVX512 inline void PerChannel16(__m512i pairs, __m512i &low, __m512i &high)
{
    low = _mm512_unpacklo_epi32(pairs, pairs);
    high = _mm512_unpackhi_epi32(pairs, pairs);
}

// The first `count` of sixteen lanes (all of them for 16 or more).
ZOREVIK_AVX512 inline __mmask16 FirstLanes16(int count)
{
    return count >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << std::max(count, 0)) - 1u);
}
ZOREVIK_AVX512_CODE_END
#endif

} // namespace zorevik
