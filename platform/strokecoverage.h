// The coverage of a square-ended stroke, row by row, shared by the strokes drawn on pictures and
// on alpha planes. Each pixel's coverage comes from the distances of its own centre to the
// rectangle's sides alone, so a stroke drawn on parts of a canvas gives the pixels of the stroke
// drawn on the whole.
#pragma once

#include "platform/picture.h"
#include "platform/picturecompose.h"
#include "platform/pixelblend.h"
#include "platform/rowspans.h"

#include <QRect>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace zorevik {

// floor and ceiling of a float within int's range, without a call into the maths library.
inline int FloorToInt(float v)
{
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v);
}
inline int CeilToInt(float v)
{
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v);
}

// Where a square stroke can touch pixels of `area` (canvas coordinates): its rows, and on each row
// the run of pixels whose centres lie inside the rectangle widened by the half pixel over which
// coverage fades. The bounds only save work, so they need not be exact; every pixel outside them
// has no coverage.
class StrokeReachRows {
public:
    StrokeReachRows() = default;  // touches nothing
    StrokeReachRows(const SquareStroke &stroke, const QRect &area)
    {
        if (area.isEmpty() || !(stroke.width > 0.0f))
            return;
        // The stroke's frame: its middle, the unit along it (any direction for a point) and across.
        const float dx = stroke.x2 - stroke.x1, dy = stroke.y2 - stroke.y1;
        const float length = std::hypot(dx, dy);
        ux = length > 0.0f ? dx / length : 1.0f, uy = length > 0.0f ? dy / length : 0.0f;
        mx = (stroke.x1 + stroke.x2) / 2.0f, my = (stroke.y1 + stroke.y2) / 2.0f;
        // Half the rectangle's extent along and across, plus the half pixel of fading.
        reachAlong = length / 2.0f + stroke.width / 2.0f + 0.5f;
        reachAcross = stroke.width / 2.0f + 0.5f;

        const float ex = std::fabs(ux) * reachAlong + std::fabs(uy) * reachAcross;
        const float ey = std::fabs(uy) * reachAlong + std::fabs(ux) * reachAcross;
        // (far outside the canvas the stroke is left out, so that every bound fits an int)
        if (!(std::fabs(mx) + ex < 1e8f && std::fabs(my) + ey < 1e8f))
            return;
        top = std::max(area.top(), FloorToInt(my - ey));
        bottom = std::min(area.bottom(), CeilToInt(my + ey));
        left = std::max(area.left(), FloorToInt(mx - ex));
        right = std::min(area.right(), CeilToInt(mx + ex));
        auto inverse = [](float a) { return std::fabs(a) < 1e-6f ? 0.0f : 1.0f / a; };
        along = Slab{inverse(ux), reachAlong};
        across = Slab{inverse(-uy), reachAcross};
    }

    // The first and last row (none when top > bottom), and the columns between which every run
    // lies.
    int Top() const { return top; }
    int Bottom() const { return bottom; }
    int Left() const { return left; }
    int Right() const { return right; }

    // The pixels x0..x1 of row y the stroke can touch; false when it touches none.
    bool Row(int y, int &x0, int &x1) const
    {
        const float py = static_cast<float>(y) - my;
        float lo = static_cast<float>(left) - mx, hi = static_cast<float>(right) - mx;
        along.Narrow(py * uy, lo, hi);
        across.Narrow(py * ux, lo, hi);
        if (hi < lo)
            return false;
        x0 = std::max(left, FloorToInt(lo + mx));
        x1 = std::min(right, CeilToInt(hi + mx));
        return x0 <= x1;
    }

#if defined(__x86_64__) && defined(__GNUC__)
    // Row() of the eight rows y .. y + 7 at once, where the processor has AVX2, with the same
    // operations in the same order: bit i of the answer is Row(y + i, x0[i], x1[i]).
    __attribute__((target("avx2"))) unsigned EightRows(int y, int x0[8], int x1[8]) const
    {
        const __m256 py = _mm256_sub_ps(
            _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(y), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))),
            _mm256_set1_ps(my));
        __m256 lo = _mm256_set1_ps(static_cast<float>(left) - mx), hi = _mm256_set1_ps(static_cast<float>(right) - mx);
        __m256 outside = _mm256_setzero_ps();
        along.Narrow8(_mm256_mul_ps(py, _mm256_set1_ps(uy)), lo, hi, outside);
        across.Narrow8(_mm256_mul_ps(py, _mm256_set1_ps(ux)), lo, hi, outside);
        const __m256i vx0 = _mm256_max_epi32(_mm256_set1_epi32(left), Floor8(_mm256_add_ps(lo, _mm256_set1_ps(mx))));
        const __m256i vx1 = _mm256_min_epi32(_mm256_set1_epi32(right), Ceil8(_mm256_add_ps(hi, _mm256_set1_ps(mx))));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(x0), vx0);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(x1), vx1);
        const __m256 none = _mm256_or_ps(_mm256_or_ps(outside, _mm256_cmp_ps(hi, lo, _CMP_LT_OQ)),
                                         _mm256_castsi256_ps(_mm256_cmpgt_epi32(vx0, vx1)));
        return static_cast<unsigned>(~_mm256_movemask_ps(none)) & 0xFFu;
    }

    // The same eight rows as runs [from, to), a row the stroke does not touch as 0, 0.
    __attribute__((target("avx2"))) void EightRuns(int y, int from[8], int to[8]) const
    {
        EightRunsWithin(y, INT_MIN, INT_MAX, from, to);
    }
    // The same, a row outside first .. last also as 0, 0 (eight rows wholly outside are not
    // worked out).
    __attribute__((target("avx2"))) void EightRunsWithin(int y, int first, int last, int from[8], int to[8]) const
    {
        if (y > last || y + 7 < first) {
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(from), _mm256_setzero_si256());
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(to), _mm256_setzero_si256());
            return;
        }
        alignas(32) int x0[8], x1[8];
        const unsigned touched = EightRows(y, x0, x1);
        const __m256i rows = _mm256_add_epi32(_mm256_set1_epi32(y), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i inside = _mm256_andnot_si256(
            _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(first), rows), _mm256_cmpgt_epi32(rows, _mm256_set1_epi32(last))),
            _mm256_set1_epi32(-1));
        const __m256i on = _mm256_and_si256(
            inside, _mm256_cmpgt_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(touched)),
                                                        _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128)),
                                       _mm256_setzero_si256()));
        const __m256i vx0 = _mm256_load_si256(reinterpret_cast<const __m256i *>(x0));
        const __m256i vx1 = _mm256_load_si256(reinterpret_cast<const __m256i *>(x1));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(from), _mm256_and_si256(on, vx0));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to), _mm256_and_si256(on, _mm256_add_epi32(vx1, _mm256_set1_epi32(1))));
    }
#endif

    float ux = 1.0f, uy = 0.0f, mx = 0.0f, my = 0.0f;
    float reachAlong = 0.0f, reachAcross = 0.0f;

private:
#if defined(__x86_64__) && defined(__GNUC__)
    // FloorToInt and CeilToInt of eight floats.
    __attribute__((target("avx2"))) static __m256i Floor8(__m256 v)
    {
        const __m256i i = _mm256_cvttps_epi32(v);
        return _mm256_add_epi32(i, _mm256_castps_si256(_mm256_cmp_ps(_mm256_cvtepi32_ps(i), v, _CMP_GT_OQ)));
    }
    __attribute__((target("avx2"))) static __m256i Ceil8(__m256 v)
    {
        const __m256i i = _mm256_cvttps_epi32(v);
        return _mm256_sub_epi32(i, _mm256_castps_si256(_mm256_cmp_ps(_mm256_cvtepi32_ps(i), v, _CMP_LT_OQ)));
    }
#endif

    // Each slab |a x + b| < h seen along a row narrows the run.
    struct Slab {
        float inverse = 0.0f, h = 0.0f;
        void Narrow(float b, float &lo, float &hi) const
        {
            if (inverse == 0.0f) {
                if (std::fabs(b) >= h)
                    hi = lo - 1.0f;  // the row lies outside the slab
                return;
            }
            const float t1 = (-h - b) * inverse, t2 = (h - b) * inverse;
            lo = std::max(lo, std::min(t1, t2));
            hi = std::min(hi, std::max(t1, t2));
        }
#if defined(__x86_64__) && defined(__GNUC__)
        // The same for eight rows, those outside the slab marked in `outside`.
        __attribute__((target("avx2"))) void Narrow8(__m256 b, __m256 &lo, __m256 &hi, __m256 &outside) const
        {
            const __m256 vh = _mm256_set1_ps(h);
            if (inverse == 0.0f) {
                const __m256 absB = _mm256_and_ps(b, _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)));
                outside = _mm256_or_ps(outside, _mm256_cmp_ps(absB, vh, _CMP_GE_OQ));
                return;
            }
            const __m256 vi = _mm256_set1_ps(inverse);
            const __m256 minusH = _mm256_xor_ps(vh, _mm256_castsi256_ps(_mm256_set1_epi32(INT_MIN)));
            const __m256 t1 = _mm256_mul_ps(_mm256_sub_ps(minusH, b), vi);
            const __m256 t2 = _mm256_mul_ps(_mm256_sub_ps(vh, b), vi);
            // (std::max(a, b) is b only when a < b, as the blend below)
            const __m256 low = _mm256_blendv_ps(t1, t2, _mm256_cmp_ps(t2, t1, _CMP_LT_OQ));
            const __m256 high = _mm256_blendv_ps(t1, t2, _mm256_cmp_ps(t1, t2, _CMP_LT_OQ));
            lo = _mm256_blendv_ps(lo, low, _mm256_cmp_ps(lo, low, _CMP_LT_OQ));
            hi = _mm256_blendv_ps(hi, high, _mm256_cmp_ps(high, hi, _CMP_LT_OQ));
        }
#endif
    };

    int top = 0, bottom = -1, left = 0, right = -1;
    Slab along, across;
};

// The pixels of `bounds` a stroke can touch, as a region: the runs its drawing goes over.
inline RowSpans StrokeReachRegion(const SquareStroke &stroke, const QRect &bounds)
{
    RowSpans region(bounds);
    const StrokeReachRows reach(stroke, bounds);
    region.Reserve(reach.Top(), reach.Bottom());
    for (int y = reach.Top(); y <= reach.Bottom(); ++y) {
        int x0 = 0, x1 = 0;
        if (reach.Row(y, x0, x1))
            region.Add(y, x0, x1 + 1);
    }
    return region;
}

// One run for CoverRuns: the pixels start .. start + count - 1 of row y, into coverage.
struct CoverJob {
    int y, start, count;
    std::uint8_t *coverage;
};

#if defined(__x86_64__) && defined(__GNUC__)
// CoverRun of each job, eight pixels at a time where the processor has AVX2, with the operations
// of the single pixel in the same order (so each pixel comes out the same), in whole eights (up
// to seven bytes past each run are written).
__attribute__((target("avx2"))) inline void CoverEights(const StrokeReachRows &reach, const CoverJob *jobs, int n)
{
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 vux = _mm256_set1_ps(reach.ux), vuy = _mm256_set1_ps(reach.uy), vmx = _mm256_set1_ps(reach.mx);
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    const __m256 vAlong = _mm256_set1_ps(reach.reachAlong), vAcross = _mm256_set1_ps(reach.reachAcross);
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256 scale = _mm256_set1_ps(255.0f), halfUnit = _mm256_set1_ps(0.5f);
    for (const CoverJob *job = jobs; job != jobs + n; ++job) {
        const __m256 vpy = _mm256_set1_ps(static_cast<float>(job->y) - reach.my);
        for (int i = 0; i < job->count; i += 8) {
            const __m256 x = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(job->start + i), steps));
            const __m256 px = _mm256_sub_ps(x, vmx);
            const __m256 a = _mm256_sub_ps(
                vAlong, _mm256_and_ps(_mm256_add_ps(_mm256_mul_ps(px, vux), _mm256_mul_ps(vpy, vuy)), absMask));
            const __m256 c = _mm256_sub_ps(
                vAcross, _mm256_and_ps(_mm256_sub_ps(_mm256_mul_ps(vpy, vux), _mm256_mul_ps(px, vuy)), absMask));
            const __m256 cover = _mm256_mul_ps(_mm256_max_ps(_mm256_min_ps(a, one), zero),
                                               _mm256_max_ps(_mm256_min_ps(c, one), zero));
            const __m256i bytes = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(cover, scale), halfUnit));
            const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(job->coverage + i), _mm_packus_epi16(words, words));
        }
    }
}
#endif

#if defined(ZOREVIK_PIXEL_AVX512)
ZOREVIK_AVX512_CODE_BEGIN
// The same sixteen pixels at a time where the processor has AVX-512, writing no byte past a run.
__attribute__((target("avx512f,avx512bw,avx512vl"))) inline void CoverSixteens(const StrokeReachRows &reach,
                                                                              const CoverJob *jobs, int n)
{
    const __m512i steps = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 vux = _mm512_set1_ps(reach.ux), vuy = _mm512_set1_ps(reach.uy), vmx = _mm512_set1_ps(reach.mx);
    const __m512 one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps();
    const __m512 vAlong = _mm512_set1_ps(reach.reachAlong), vAcross = _mm512_set1_ps(reach.reachAcross);
    const __m512i absMask = _mm512_set1_epi32(0x7FFFFFFF);
    const __m512 scale = _mm512_set1_ps(255.0f), halfUnit = _mm512_set1_ps(0.5f);
    for (const CoverJob *job = jobs; job != jobs + n; ++job) {
        const __m512 vpy = _mm512_set1_ps(static_cast<float>(job->y) - reach.my);
        for (int i = 0; i < job->count; i += 16) {
            const __m512 x = _mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(job->start + i), steps));
            const __m512 px = _mm512_sub_ps(x, vmx);
            const __m512 a = _mm512_sub_ps(vAlong, _mm512_castsi512_ps(_mm512_and_si512(
                                              _mm512_castps_si512(_mm512_add_ps(_mm512_mul_ps(px, vux), _mm512_mul_ps(vpy, vuy))), absMask)));
            const __m512 c = _mm512_sub_ps(vAcross, _mm512_castsi512_ps(_mm512_and_si512(
                                              _mm512_castps_si512(_mm512_sub_ps(_mm512_mul_ps(vpy, vux), _mm512_mul_ps(px, vuy))), absMask)));
            const __m512 cover = _mm512_mul_ps(_mm512_max_ps(_mm512_min_ps(a, one), zero),
                                               _mm512_max_ps(_mm512_min_ps(c, one), zero));
            const __m512i bytes = _mm512_cvttps_epi32(_mm512_add_ps(_mm512_mul_ps(cover, scale), halfUnit));
            const int left = job->count - i;
            const __mmask16 keep =
                left >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << left) - 1u);
            _mm_mask_storeu_epi8(job->coverage + i, keep, _mm512_cvtepi32_epi8(bytes));
        }
    }
}
ZOREVIK_AVX512_CODE_END
#endif

// The coverage of the pixels start .. start + count - 1 of row y by the stroke `reach` was made
// for, into coverage[0 .. count - 1]; up to seven bytes past them are written too (with the
// coverage of the pixels there, which may lie outside the stroke's reach).
inline void CoverRun(const StrokeReachRows &reach, int y, int start, int count, std::uint8_t *coverage)
{
    const float ux = reach.ux, uy = reach.uy, mx = reach.mx;
    const float reachAlong = reach.reachAlong, reachAcross = reach.reachAcross;
    const float py = static_cast<float>(y) - reach.my;
    int i = 0;
#if defined(ZOREVIK_PIXEL_AVX512)
    if (count >= 8 && ProcessorHasAvx512()) {
        const CoverJob job{y, start, count, coverage};
        CoverSixteens(reach, &job, 1);
        return;
    }
    if (count >= 8 && ProcessorHasAvx2()) {
        const CoverJob job{y, start, count, coverage};
        CoverEights(reach, &job, 1);
        return;
    }
#endif
#if defined(__SSE2__)
    // Four pixels at a time, with the operations of the single pixel below in the same
    // order, so each pixel comes out the same either way.
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
    const __m128 vux = _mm_set1_ps(ux), vuy = _mm_set1_ps(uy), vpy = _mm_set1_ps(py);
    const __m128 vmx = _mm_set1_ps(mx), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    const __m128 vAlong = _mm_set1_ps(reachAlong), vAcross = _mm_set1_ps(reachAcross);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 scale = _mm_set1_ps(255.0f), halfUnit = _mm_set1_ps(0.5f);
    for (; i < count; i += 4) {
        const __m128 x = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(start + i), steps));
        const __m128 px = _mm_sub_ps(x, vmx);
        const __m128 a = _mm_sub_ps(
            vAlong, _mm_and_ps(_mm_add_ps(_mm_mul_ps(px, vux), _mm_mul_ps(vpy, vuy)), absMask));
        const __m128 c = _mm_sub_ps(
            vAcross, _mm_and_ps(_mm_sub_ps(_mm_mul_ps(vpy, vux), _mm_mul_ps(px, vuy)), absMask));
        const __m128 cover = _mm_mul_ps(_mm_max_ps(_mm_min_ps(a, one), zero),
                                        _mm_max_ps(_mm_min_ps(c, one), zero));
        const __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(cover, scale), halfUnit));
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), _mm_setzero_si128());
        const int four = _mm_cvtsi128_si32(packed);
        std::copy_n(reinterpret_cast<const std::uint8_t *>(&four), 4, coverage + i);
    }
#endif
    for (; i < count; ++i) {
        const float px = static_cast<float>(start + i) - mx;
        const float a = reachAlong - std::fabs(px * ux + py * uy);
        const float c = reachAcross - std::fabs(py * ux - px * uy);
        const float cover = std::max(std::min(a, 1.0f), 0.0f) * std::max(std::min(c, 1.0f), 0.0f);
        coverage[i] = static_cast<std::uint8_t>(static_cast<int>(cover * 255.0f + 0.5f));
    }
}

// CoverRun of each of `n` runs of one stroke (up to seven bytes past each are written).
inline void CoverRuns(const StrokeReachRows &reach, const CoverJob *jobs, int n)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (ProcessorHasAvx512()) {
        CoverSixteens(reach, jobs, n);
        return;
    }
    if (ProcessorHasAvx2()) {
        CoverEights(reach, jobs, n);
        return;
    }
#endif
    for (const CoverJob *job = jobs; job != jobs + n; ++job)
        CoverRun(reach, job->y, job->start, job->count, job->coverage);
}

// Calls row(y, x0, count, coverage) for each run of at most 256 pixels of a row of `area` (canvas
// coordinates) that the stroke can touch, coverage[i] being that of pixel x0 + i in 0..255 (and 0
// for the eight after the run);
// clip(y, lo, hi) may narrow each row to its pixels lo..hi (false: none of the row).
template <class RowFn, class ClipFn>
void ForEachStrokeRunClipped(const SquareStroke &stroke, const QRect &area, ClipFn &&clip, RowFn &&row)
{
    const StrokeReachRows reach(stroke, area);
    // (eight more, left at 0 past each run, so that a run may be blended in whole groups)
    alignas(16) std::uint8_t coverage[256 + 8];
    for (int y = reach.Top(); y <= reach.Bottom(); ++y) {
        int lo = INT_MIN, hi = INT_MAX, x0 = 0, x1 = 0;
        if (!clip(y, lo, hi) || hi < reach.Left() || lo > reach.Right() || !reach.Row(y, x0, x1))
            continue;
        x0 = std::max(x0, lo);
        x1 = std::min(x1, hi);
        if (x0 > x1)
            continue;
        for (int start = x0; start <= x1; start += 256) {
            const int count = std::min(256, x1 - start + 1);
            CoverRun(reach, y, start, count, coverage);
            std::fill_n(coverage + count, 8, std::uint8_t{0});
            row(y, start, count, static_cast<const std::uint8_t *>(coverage));
        }
    }
}

template <class RowFn>
void ForEachStrokeRun(const SquareStroke &stroke, const QRect &area, RowFn &&row)
{
    ForEachStrokeRunClipped(stroke, area, [](int, int &, int &) { return true; }, row);
}

// The same, only over the runs of a region.
template <class RowFn>
void ForEachStrokeRun(const SquareStroke &stroke, const RowSpans &region, RowFn &&row)
{
    const QRect &b = region.Bounds();
    const int top = std::max(b.top(), region.FirstRow()), bottom = std::min(b.bottom(), region.LastRow());
    if (top > bottom)
        return;
    ForEachStrokeRunClipped(
        stroke, QRect(b.left(), top, b.width(), bottom - top + 1),
        [&](int y, int &lo, int &hi) {
            lo = region.Left(y);
            hi = region.Right(y) - 1;
            return lo <= hi;
        },
        row);
}

} // namespace zorevik
