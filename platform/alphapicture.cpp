#include "platform/alphapicture.h"

#include "platform/picturecompose.h"
#include "platform/pixelblend.h"
#include "platform/strokecoverage.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define ZOREVIK_BOX_AVX2 1
#include <immintrin.h>
#endif

namespace zorevik {
namespace {

constexpr int kMaxHalf = 64;  // larger boxes take the plain running sums
// Bytes past the last line, so that a block of sixteen read at the end of a run stays inside.
constexpr std::size_t kSlack = 16 + 2 * kMaxHalf;

// (sum + window / 2) / window for the sums of a window of bytes, by a multiplication: with sums
// below 2^16 and windows below 2^8 the rounded-up reciprocal gives the exact quotient.
struct Divider {
    explicit Divider(int window) : Divider(window, true) {}
    Divider(int window, bool checked)
        : half(static_cast<std::uint32_t>(window / 2)),
          reciprocal(static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + static_cast<std::uint64_t>(window) - 1) /
                                                static_cast<std::uint64_t>(window))),
          reciprocal16(static_cast<std::uint16_t>((65536 + window - 1) / window))
    {
        if (checked)
            exact16 = window <= 2 * kMaxHalf + 1 && SixteenExact()[static_cast<std::size_t>(window)];
    }
    std::uint8_t operator()(int sum) const
    {
        return static_cast<std::uint8_t>(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(sum) + half) * reciprocal) >> 32);
    }
    std::uint8_t Sixteen(std::uint32_t sum) const
    {
        return static_cast<std::uint8_t>(((sum + half) * reciprocal16) >> 16);
    }
    // For each window, whether the sixteen-bit multiplier gives the exact quotient for every sum a
    // window of bytes can have; worked out once.
    static const std::array<bool, 2 * kMaxHalf + 2> &SixteenExact()
    {
        static const std::array<bool, 2 * kMaxHalf + 2> exact = [] {
            std::array<bool, 2 * kMaxHalf + 2> e{};
            for (int window = 1; window <= 2 * kMaxHalf + 1; ++window) {
                const Divider d(window, false);
                bool ok = 255 * window + window / 2 < 65536;
                for (int sum = 0; ok && sum <= 255 * window; ++sum)
                    ok = d.Sixteen(static_cast<std::uint32_t>(sum)) == d(sum);
                e[static_cast<std::size_t>(window)] = ok;
            }
            return e;
        }();
        return exact;
    }

    std::uint32_t half, reciprocal;
    std::uint16_t reciprocal16;
    bool exact16 = false;
};

bool Vectorised(const Divider &divide)
{
#if defined(__SSE2__)
    return divide.exact16;
#else
    (void)divide;
    return false;
#endif
}

#if defined(__SSE2__)
// The sums of sixteen windows of `Count` bytes each `step` apart (Count 0: `count` of them).
template <int Count>
inline void SumBlock(const std::uint8_t *p, std::ptrdiff_t step, int count, __m128i &low, __m128i &high)
{
    const __m128i zero = _mm_setzero_si128();
    const int n = Count > 0 ? Count : count;
#pragma GCC unroll 16
    for (int k = 0; k < n; ++k, p += step) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        low = _mm_add_epi16(low, _mm_unpacklo_epi8(v, zero));
        high = _mm_add_epi16(high, _mm_unpackhi_epi8(v, zero));
    }
}

template <int Count>
void SumBlocksOf(const std::uint8_t *in, std::ptrdiff_t step, int count, int blocks, const Divider &divide,
                 std::uint8_t *out)
{
    const __m128i half = _mm_set1_epi16(static_cast<short>(divide.half));
    const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(divide.reciprocal16));
    for (int b = 0; b < blocks; ++b) {
        __m128i low = half, high = half;
        SumBlock<Count>(in + b * 16, step, count, low, high);
        low = _mm_mulhi_epu16(low, reciprocal);
        high = _mm_mulhi_epu16(high, reciprocal);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + b * 16), _mm_packus_epi16(low, high));
    }
}
#endif

// Sixteen outputs per block: out[i] = divide(sum over k < count of in[i + k * step]), for
// `blocks` blocks of sixteen side by side. The windows of the blurs of the face's scales have
// loops of their own, unrolled.
void SumBlocks(const std::uint8_t *in, std::ptrdiff_t step, int count, int blocks, const Divider &divide,
               std::uint8_t *out)
{
#if defined(__SSE2__)
    switch (count) {
    case 3: return SumBlocksOf<3>(in, step, count, blocks, divide, out);
    case 5: return SumBlocksOf<5>(in, step, count, blocks, divide, out);
    case 7: return SumBlocksOf<7>(in, step, count, blocks, divide, out);
    case 9: return SumBlocksOf<9>(in, step, count, blocks, divide, out);
    default: return SumBlocksOf<0>(in, step, count, blocks, divide, out);
    }
#else
    (void)in, (void)step, (void)count, (void)blocks, (void)divide, (void)out;
#endif
}

// Black at `alpha` times each pixel's coverage over `count` alphas, as BlendColour gives the alpha
// of black over black.
// The coverage is 0 past the run, where an alpha blended stays as it is, so the last group is worked
// whole when the line has `room` for it.
void BlendBlackRun(std::uint8_t *row, const std::uint8_t *coverage, int count, std::uint8_t alpha, int room)
{
    (void)room;
    int i = 0;
#if defined(__SSE2__)
    // eight at a time, in sixteen-bit lanes, as MulDiv255 below
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_set1_epi16(alpha);
    const int grouped = std::min((count + 7) / 8 * 8, room);
    for (; i + 8 <= grouped; i += 8) {
        const __m128i cover = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(coverage + i)), zero);
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + i)), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(row + i), _mm_packus_epi16(BlendBlackx8(d, cover, a), zero));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t s = MulDiv255(alpha, coverage[i]);
        row[i] = static_cast<std::uint8_t>(s + MulDiv255(row[i], 255 - s));
    }
}

// One box pass of `window` = 2h + 1 over the pixels of `out` in region: out = divide(sum of the
// window of in), along the rows (step 1) or down the columns (step = the stride). The planes share
// a layout; everything a window reads lies inside them.
// The sums of sixteen windows at a time of `Count` bytes (0: of `window`), as SumBlocks.
template <int Count>
void SumBlocksWith(const std::uint8_t *in, std::ptrdiff_t step, int window, int blocks, const Divider &divide,
                   std::uint8_t *out)
{
#if defined(__SSE2__)
    SumBlocksOf<Count>(in, step, window, blocks, divide, out);
#else
    (void)in, (void)step, (void)window, (void)blocks, (void)divide, (void)out;
#endif
}

template <int Count>
void PassWithinOf(const std::uint8_t *in, std::uint8_t *out, int stride, int h, bool columns,
                  const RowSpans &region, const Divider &divide)
{
    const int window = 2 * h + 1;
    const int step = columns ? stride : 1;
    const std::ptrdiff_t back = static_cast<std::ptrdiff_t>(h) * step;
    const bool vectorised = h <= kMaxHalf && Vectorised(divide);
    const QRect &b = region.Bounds();
    for (int y = std::max(b.top(), region.FirstRow()); y <= std::min(b.bottom(), region.LastRow()); ++y) {
        const int left = region.Left(y), right = region.Right(y);
        if (left >= right)
            continue;
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * stride + left;
        const std::uint8_t *first = in + at - back;
        std::uint8_t *dst = out + at;
        const int count = right - left;
        if (vectorised && right + 15 <= b.right() + 1) {
            // whole blocks: what they write past the run lies inside the bounds, the pass's own
            // values there
            SumBlocksWith<Count>(first, step, window, (count + 15) / 16, divide, dst);
            continue;
        }
        if (vectorised) {
            const int blocks = count / 16, rest = count % 16;
            SumBlocksWith<Count>(first, step, window, blocks, divide, dst);
            if (rest > 0) {
                // the last few through a block of its own, so that nothing past the run is written
                alignas(16) std::uint8_t tail[16];
                SumBlocksWith<Count>(first + blocks * 16, step, window, 1, divide, tail);
                std::copy(tail, tail + rest, dst + blocks * 16);
            }
            continue;
        }
        for (int i = 0; i < count; ++i) {
            int sum = 0;
            for (int k = 0; k < window; ++k)
                sum += first[i + static_cast<std::ptrdiff_t>(k) * step];
            dst[i] = divide(sum);
        }
    }
}

#if defined(ZOREVIK_BOX_AVX2)
// The box pass where the processor has AVX2: the same sums and the same reciprocal, thirty-two
// outputs a block in sixteen-bit lanes.
struct BoxAvx2 {
    __m256i half, reciprocal;
};

// The sums of sixteen windows of `Count` bytes (0: `count`) each `step` apart, divided, widened
// into one register.
template <int Count>
__attribute__((target("avx2"))) inline __m128i Box16Avx2(const std::uint8_t *p, std::ptrdiff_t step, int count,
                                                         const BoxAvx2 &box)
{
    const int n = Count > 0 ? Count : count;
    __m256i sums = box.half;
#pragma GCC unroll 16
    for (int k = 0; k < n; ++k, p += step)
        sums = _mm256_add_epi16(sums, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))));
    sums = _mm256_mulhi_epu16(sums, box.reciprocal);
    return _mm_packus_epi16(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
}

// The same for thirty-two windows side by side.
template <int Count>
__attribute__((target("avx2"))) inline __m256i Box32Avx2(const std::uint8_t *p, std::ptrdiff_t step, int count,
                                                         const BoxAvx2 &box)
{
    const int n = Count > 0 ? Count : count;
    __m256i low = box.half, high = box.half;
#pragma GCC unroll 16
    for (int k = 0; k < n; ++k, p += step) {
        low = _mm256_add_epi16(low, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))));
        high =
            _mm256_add_epi16(high, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16))));
    }
    low = _mm256_mulhi_epu16(low, box.reciprocal);
    high = _mm256_mulhi_epu16(high, box.reciprocal);
    // the packing keeps the 128-bit halves apart: outputs 0-7, 16-23, 8-15, 24-31
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

template <int Count>
__attribute__((target("avx2"))) inline void Put16Avx2(std::uint8_t *dst, const std::uint8_t *src, std::ptrdiff_t step,
                                                      int count, const BoxAvx2 &box)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), Box16Avx2<Count>(src, step, count, box));
}

template <int Count>
__attribute__((target("avx2"))) inline void Put32Avx2(std::uint8_t *dst, const std::uint8_t *src, std::ptrdiff_t step,
                                                      int count, const BoxAvx2 &box)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst), Box32Avx2<Count>(src, step, count, box));
}

// PassWithinOf with the blocks of AVX2. A run whose blocks of sixteen fit before the bounds' right
// end is worked in whole blocks, as there; any other ends in a block that ends on its last pixel,
// overlapping the one before it with the same values, and only a run of fewer than sixteen goes
// through a block of its own.
template <int Count>
__attribute__((target("avx2"))) void PassWithinAvx2(const std::uint8_t *in, std::uint8_t *out, int stride, int h,
                                                    bool columns, const RowSpans &region, const Divider &divide)
{
    const int window = 2 * h + 1;
    const std::ptrdiff_t step = columns ? stride : 1;
    const std::ptrdiff_t back = static_cast<std::ptrdiff_t>(h) * step;
    const BoxAvx2 box{_mm256_set1_epi16(static_cast<short>(divide.half)),
                      _mm256_set1_epi16(static_cast<short>(divide.reciprocal16))};
    const QRect &b = region.Bounds();
    const int end = b.right() + 1;
    const int top = std::max(b.top(), region.FirstRow()), bottom = std::min(b.bottom(), region.LastRow());
    const std::uint8_t *inRow = in + static_cast<std::ptrdiff_t>(top) * stride - back;
    std::uint8_t *outRow = out + static_cast<std::ptrdiff_t>(top) * stride;
    for (int y = top; y <= bottom; ++y, inRow += stride, outRow += stride) {
        const int left = region.Left(y), count = region.Right(y) - left;
        if (count <= 0)
            continue;
        const std::uint8_t *src = inRow + left;
        std::uint8_t *dst = outRow + left;
        int i = 0;
        if (left + (count + 15) / 16 * 16 <= end) {
            for (; i + 16 < count; i += 32)
                Put32Avx2<Count>(dst + i, src + i, step, window, box);
            if (i < count)
                Put16Avx2<Count>(dst + i, src + i, step, window, box);
        } else if (count >= 32) {
            for (; i + 32 <= count; i += 32)
                Put32Avx2<Count>(dst + i, src + i, step, window, box);
            const int rest = count - i;
            if (rest > 16)
                Put32Avx2<Count>(dst + count - 32, src + count - 32, step, window, box);
            else if (rest > 0)
                Put16Avx2<Count>(dst + count - 16, src + count - 16, step, window, box);
        } else if (count >= 16) {
            Put16Avx2<Count>(dst, src, step, window, box);
            Put16Avx2<Count>(dst + count - 16, src + count - 16, step, window, box);
        } else {
            alignas(16) std::uint8_t tail[16];
            _mm_store_si128(reinterpret_cast<__m128i *>(tail), Box16Avx2<Count>(src, step, window, box));
            std::copy(tail, tail + count, dst);
        }
    }
}
#endif

#if defined(ZOREVIK_BOX_AVX2)
// Thirty-two bytes at p widened into two registers of sixteen-bit lanes.
__attribute__((target("avx2"))) inline void Widen32(const std::uint8_t *p, __m256i &low, __m256i &high)
{
    low = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    high = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16)));
}

// Sums with the half window added, divided and packed back into thirty-two bytes.
__attribute__((target("avx2"))) inline __m256i Divided32(__m256i low, __m256i high, const BoxAvx2 &box)
{
    low = _mm256_mulhi_epu16(low, box.reciprocal);
    high = _mm256_mulhi_epu16(high, box.reciprocal);
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

// The pair of passes over a block of 32 columns: the pass along the rows row by row, then the
// pass down the columns keeping the sums of its window, a row coming in and one going out at
// each step.
template <int Count>
__attribute__((target("avx2"))) void PairBlockAvx2(const std::uint8_t *in, std::uint8_t *across, std::uint8_t *out,
                                                   std::ptrdiff_t stride, int h, int x, int top, int bottom,
                                                   const BoxAvx2 &box)
{
    const int window = 2 * h + 1;
    for (int y = top; y <= bottom; ++y) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * stride + x;
        Put32Avx2<Count>(across + at, in + at - h, 1, window, box);
    }
    __m256i low = box.half, high = box.half;
    const std::uint8_t *row = across + static_cast<std::ptrdiff_t>(top - h) * stride + x;
    for (int k = 0; k < 2 * h; ++k, row += stride) {
        __m256i l, r;
        Widen32(row, l, r);
        low = _mm256_add_epi16(low, l);
        high = _mm256_add_epi16(high, r);
    }
    // (row: the row coming in; gone: the one going out)
    const std::uint8_t *gone = across + static_cast<std::ptrdiff_t>(top - h) * stride + x;
    std::uint8_t *dst = out + static_cast<std::ptrdiff_t>(top) * stride + x;
    for (int y = top; y <= bottom; ++y, row += stride, gone += stride, dst += stride) {
        __m256i l, r;
        Widen32(row, l, r);
        low = _mm256_add_epi16(low, l);
        high = _mm256_add_epi16(high, r);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst), Divided32(low, high, box));
        Widen32(gone, l, r);
        low = _mm256_sub_epi16(low, l);
        high = _mm256_sub_epi16(high, r);
    }
}

__attribute__((target("avx2"))) void PairBlockOfAvx2(const std::uint8_t *in, std::uint8_t *across, std::uint8_t *out,
                                                     std::ptrdiff_t stride, int h, int x, int top, int bottom,
                                                     const Divider &divide)
{
    const BoxAvx2 box{_mm256_set1_epi16(static_cast<short>(divide.half)),
                      _mm256_set1_epi16(static_cast<short>(divide.reciprocal16))};
    switch (2 * h + 1) {
    case 3: return PairBlockAvx2<3>(in, across, out, stride, h, x, top, bottom, box);
    case 5: return PairBlockAvx2<5>(in, across, out, stride, h, x, top, bottom, box);
    case 7: return PairBlockAvx2<7>(in, across, out, stride, h, x, top, bottom, box);
    case 9: return PairBlockAvx2<9>(in, across, out, stride, h, x, top, bottom, box);
    default: return PairBlockAvx2<0>(in, across, out, stride, h, x, top, bottom, box);
    }
}
#endif

#if defined(ZOREVIK_BOX_AVX2) && defined(ZOREVIK_PIXEL_AVX512)
ZOREVIK_AVX512_CODE_BEGIN
// The pair of passes over a block of 64 columns where the processor has AVX-512, the same sums
// and reciprocal as PairBlockAvx2's in lanes twice as many.
struct BoxAvx512 {
    __m512i half, reciprocal, order;
};

// Sixty-four bytes at p widened into two registers of sixteen-bit lanes.
ZOREVIK_AVX512 inline void Widen64(const std::uint8_t *p, __m512i &low, __m512i &high)
{
    low = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)));
    high = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32)));
}

// Sums with the half window added, divided and packed back into sixty-four bytes in their order
// (the packing interleaves the two registers' eights within each 128 bits).
ZOREVIK_AVX512 inline __m512i Divided64(__m512i low, __m512i high, const BoxAvx512 &box)
{
    low = _mm512_mulhi_epu16(low, box.reciprocal);
    high = _mm512_mulhi_epu16(high, box.reciprocal);
    return _mm512_permutexvar_epi64(box.order, _mm512_packus_epi16(low, high));
}

template <int Count>
ZOREVIK_AVX512 void PairBlockAvx512(const std::uint8_t *in, std::uint8_t *across, std::uint8_t *out,
                                    std::ptrdiff_t stride, int h, int x, int top, int bottom, const BoxAvx512 &box)
{
    const int window = 2 * h + 1;
    const int n = Count > 0 ? Count : window;
    for (int y = top; y <= bottom; ++y) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * stride + x;
        const std::uint8_t *p = in + at - h;
        __m512i low = box.half, high = box.half;
#pragma GCC unroll 16
        for (int k = 0; k < n; ++k) {
            __m512i l, r;
            Widen64(p + k, l, r);
            low = _mm512_add_epi16(low, l);
            high = _mm512_add_epi16(high, r);
        }
        _mm512_storeu_si512(across + at, Divided64(low, high, box));
    }
    __m512i low = box.half, high = box.half;
    const std::uint8_t *row = across + static_cast<std::ptrdiff_t>(top - h) * stride + x;
    for (int k = 0; k < 2 * h; ++k, row += stride) {
        __m512i l, r;
        Widen64(row, l, r);
        low = _mm512_add_epi16(low, l);
        high = _mm512_add_epi16(high, r);
    }
    // (row: the row coming in; gone: the one going out)
    const std::uint8_t *gone = across + static_cast<std::ptrdiff_t>(top - h) * stride + x;
    std::uint8_t *dst = out + static_cast<std::ptrdiff_t>(top) * stride + x;
    for (int y = top; y <= bottom; ++y, row += stride, gone += stride, dst += stride) {
        __m512i l, r;
        Widen64(row, l, r);
        low = _mm512_add_epi16(low, l);
        high = _mm512_add_epi16(high, r);
        _mm512_storeu_si512(dst, Divided64(low, high, box));
        Widen64(gone, l, r);
        low = _mm512_sub_epi16(low, l);
        high = _mm512_sub_epi16(high, r);
    }
}

ZOREVIK_AVX512 void PairBlockOfAvx512(const std::uint8_t *in, std::uint8_t *across, std::uint8_t *out,
                                      std::ptrdiff_t stride, int h, int x, int top, int bottom, const Divider &divide)
{
    const BoxAvx512 box{_mm512_set1_epi16(static_cast<short>(divide.half)),
                        _mm512_set1_epi16(static_cast<short>(divide.reciprocal16)),
                        _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7)};
    switch (2 * h + 1) {
    case 3: return PairBlockAvx512<3>(in, across, out, stride, h, x, top, bottom, box);
    case 5: return PairBlockAvx512<5>(in, across, out, stride, h, x, top, bottom, box);
    case 7: return PairBlockAvx512<7>(in, across, out, stride, h, x, top, bottom, box);
    case 9: return PairBlockAvx512<9>(in, across, out, stride, h, x, top, bottom, box);
    default: return PairBlockAvx512<0>(in, across, out, stride, h, x, top, bottom, box);
    }
}
ZOREVIK_AVX512_CODE_END
#endif

template <int Count>
void PassWithinBest(const std::uint8_t *in, std::uint8_t *out, int stride, int h, bool columns,
                    const RowSpans &region, const Divider &divide)
{
#if defined(ZOREVIK_BOX_AVX2)
    if (h <= kMaxHalf && ProcessorHasAvx2() && Vectorised(divide))
        return PassWithinAvx2<Count>(in, out, stride, h, columns, region, divide);
#endif
    PassWithinOf<Count>(in, out, stride, h, columns, region, divide);
}

void PassWithin(const std::uint8_t *in, std::uint8_t *out, int stride, int h, bool columns,
                const RowSpans &region, const Divider &divide)
{
    switch (2 * h + 1) {
    case 3: return PassWithinBest<3>(in, out, stride, h, columns, region, divide);
    case 5: return PassWithinBest<5>(in, out, stride, h, columns, region, divide);
    case 7: return PassWithinBest<7>(in, out, stride, h, columns, region, divide);
    case 9: return PassWithinBest<9>(in, out, stride, h, columns, region, divide);
    default: return PassWithinBest<0>(in, out, stride, h, columns, region, divide);
    }
}

} // namespace

AlphaPicture::AlphaPicture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), stride_((width_ + 15) / 16 * 16),
      alpha_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_) + kSlack, 0)
{
}

AlphaPicture::AlphaPicture(const Picture &picture, const QRect &rect) : AlphaPicture(rect.width(), rect.height())
{
    for (int y = 0; y < height_; ++y) {
        const QRgb *row = picture.Row(rect.y() + y) + rect.x();
        std::uint8_t *dst = Line(y);
        for (int x = 0; x < width_; ++x)
            dst[x] = static_cast<std::uint8_t>(qAlpha(row[x]));
    }
}

void AlphaPicture::WriteInto(Picture &picture, QPoint at) const
{
    for (int y = 0; y < height_; ++y) {
        QRgb *row = picture.Row(at.y() + y) + at.x();
        const std::uint8_t *src = Line(y);
        for (int x = 0; x < width_; ++x)
            row[x] = static_cast<QRgb>(src[x]) << 24;
    }
}

void AlphaPicture::BlendSquareStroke(const SquareStroke &stroke, std::uint8_t alpha, QPoint origin, const QRect &clip)
{
    if (alpha == 0)
        return;
    ForEachStrokeRun(stroke, clip & QRect(origin, QSize(width_, height_)),
                     [&](int y, int x0, int count, const std::uint8_t *coverage) {
                         BlendBlackRun(Line(y - origin.y()) + (x0 - origin.x()), coverage, count, alpha,
                                       stride_ - (x0 - origin.x()));
                     });
}

void AlphaPicture::BlendSquareStroke(const SquareStroke &stroke, std::uint8_t alpha, QPoint origin,
                                     const RowSpans &clip)
{
    const QRect plane(origin, QSize(width_, height_));
    if (alpha == 0 || clip.Bounds().isEmpty())
        return;
    if (!plane.contains(clip.Bounds())) {
        const RowSpans inside = clip.Cut(plane);
        if (!inside.Bounds().isEmpty())
            BlendSquareStroke(stroke, alpha, origin, inside);
        return;
    }
    ForEachStrokeRun(stroke, clip, [&](int y, int x0, int count, const std::uint8_t *coverage) {
        BlendBlackRun(Line(y - origin.y()) + (x0 - origin.x()), coverage, count, alpha, stride_ - (x0 - origin.x()));
    });
}

void AlphaPicture::BlurFast(int radius)
{
    if (width_ == 0 || height_ == 0 || radius <= 0)
        return;
    const int first = radius / 2, second = radius - first;
    for (const int h : {first, second}) {
        if (h <= 0)
            continue;
        PassRows(h);
        PassColumns(h);
    }
}

// Every output byte is the sum of its window divided, so sixteen of them are worked at once:
// rows are padded with zeros so that no window needs a bound.
void AlphaPicture::PassRows(int h)
{
    const Divider divide(2 * h + 1);
    const bool vectorised = h <= kMaxHalf && Vectorised(divide);
    // the line with h transparent pixels before it and enough after it for whole blocks
    std::vector<std::uint8_t> line(static_cast<std::size_t>(stride_ + 2 * h + 16), 0);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t *row = Line(y);
        std::copy(row, row + width_, line.begin() + h);
        if (vectorised) {
            SumBlocks(line.data(), 1, 2 * h + 1, stride_ / 16, divide, row);
            std::fill(row + width_, row + stride_, 0);
            continue;
        }
        int sum = 0;
        for (int i = 0; i < 2 * h + 1; ++i)
            sum += line[static_cast<std::size_t>(i)];
        for (int i = 0; i < width_; ++i) {
            row[i] = divide(sum);
            sum += line[static_cast<std::size_t>(i + 2 * h + 1)] - line[static_cast<std::size_t>(i)];
        }
    }
}

void AlphaPicture::PassColumns(int h)
{
    const Divider divide(2 * h + 1);
    // the plane with h transparent lines above and below it
    std::vector<std::uint8_t> source(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_ + 2 * h), 0);
    std::copy(alpha_.begin(), alpha_.begin() + static_cast<std::ptrdiff_t>(stride_) * height_,
              source.begin() + static_cast<std::ptrdiff_t>(h) * stride_);
    auto sourceLine = [&](int y) { return &source[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_)]; };
    if (h <= kMaxHalf && Vectorised(divide)) {
        for (int y = 0; y < height_; ++y)
            SumBlocks(sourceLine(y), stride_, 2 * h + 1, stride_ / 16, divide, Line(y));
        return;
    }
    std::vector<int> sums(static_cast<std::size_t>(width_), 0);
    for (int y = 0; y < 2 * h + 1; ++y)
        for (int x = 0; x < width_; ++x)
            sums[static_cast<std::size_t>(x)] += sourceLine(y)[x];
    for (int y = 0; y < height_; ++y) {
        std::uint8_t *row = Line(y);
        for (int x = 0; x < width_; ++x)
            row[x] = divide(sums[static_cast<std::size_t>(x)]);
        if (y + 1 == height_)
            break;
        const std::uint8_t *leaving = sourceLine(y), *entering = sourceLine(y + 2 * h + 1);
        for (int x = 0; x < width_; ++x)
            sums[static_cast<std::size_t>(x)] += entering[x] - leaving[x];
    }
}


template <class RunFn>
void AlphaPicture::ForEachRunOf(QPoint origin, const RowSpans &region, RunFn &&run)
{
    const QRect area = region.Bounds() & QRect(origin, QSize(width_, height_));
    for (int y = std::max(area.top(), region.FirstRow()); y <= std::min(area.bottom(), region.LastRow()); ++y) {
        const int left = std::max(region.Left(y), area.left()), right = std::min(region.Right(y), area.right() + 1);
        if (left < right)
            run(y - origin.y(), left - origin.x(), right - left);
    }
}

void AlphaPicture::Clear(QPoint origin, const RowSpans &region)
{
    ForEachRunOf(origin, region, [&](int y, int x, int count) { SetAlphaRun(Line(y) + x, nullptr, count); });
}

void AlphaPicture::CopyRegion(const AlphaPicture &from, QPoint origin, const RowSpans &region)
{
    if (from.width_ != width_ || from.height_ != height_)
        return;
    ForEachRunOf(origin, region, [&](int y, int x, int count) { SetAlphaRun(Line(y) + x, from.Line(y) + x, count); });
}

int AlphaPicture::PairBlockWidth()
{
#if defined(ZOREVIK_BOX_AVX2) && defined(ZOREVIK_PIXEL_AVX512)
    if (ProcessorHasAvx512())
        return 64;
#endif
    return 32;
}

bool AlphaPicture::PairBlocksDone(int h)
{
#if defined(ZOREVIK_BOX_AVX2)
    return h > 0 && h <= kMaxHalf && Vectorised(Divider(2 * h + 1)) && ProcessorHasAvx2();
#else
    (void)h;
    return false;
#endif
}

bool AlphaPicture::BoxPairBlock(const AlphaPicture &in, AlphaPicture &out, int h, int x, int top, int bottom)
{
#if defined(ZOREVIK_BOX_AVX2)
    if (in.width_ != width_ || in.height_ != height_ || out.width_ != width_ || out.height_ != height_ ||
        !PairBlocksDone(h))
        return false;
    const QRect inner = QRect(0, 0, width_, height_).adjusted(h, h, -h, -h);
    const int block = PairBlockWidth();
    if (top > bottom || !inner.contains(QRect(x, top, block, bottom - top + 1)))
        return false;
#if defined(ZOREVIK_PIXEL_AVX512)
    if (block == 64) {
        PairBlockOfAvx512(in.alpha_.data(), alpha_.data(), out.alpha_.data(), stride_, h, x, top, bottom,
                          Divider(2 * h + 1));
        return true;
    }
#endif
    PairBlockOfAvx2(in.alpha_.data(), alpha_.data(), out.alpha_.data(), stride_, h, x, top, bottom,
                    Divider(2 * h + 1));
    return true;
#else
    (void)in, (void)out, (void)h, (void)x, (void)top, (void)bottom;
    return false;
#endif
}

void AlphaPicture::BoxPassFrom(const AlphaPicture &in, int h, bool columns, const RowSpans &region)
{
    if (in.width_ != width_ || in.height_ != height_ || h <= 0)
        return;
    const QRect inner = QRect(0, 0, width_, height_).adjusted(h, h, -h, -h);
    // (a region already inside is taken as it is: a conditional expression with the cut would
    // copy it)
    if (inner.contains(region.Bounds()))
        PassWithin(in.alpha_.data(), alpha_.data(), stride_, h, columns, region, Divider(2 * h + 1));
    else
        PassWithin(in.alpha_.data(), alpha_.data(), stride_, h, columns, region.Cut(inner), Divider(2 * h + 1));
}

} // namespace zorevik
