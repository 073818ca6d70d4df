#include "platform/strokelayer.h"

#include "platform/picturecompose.h"
#include "platform/pixelblend.h"
#include "platform/strokecoverage.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace zorevik {
namespace {

template <class T>
void GrowTo(std::vector<T> &v, std::size_t size)
{
    if (v.size() < size)
        v.resize(size);
}

} // namespace

StrokeLayer::StrokeLayer(std::initializer_list<SquareStroke> strokes, const QRect &bounds)
{
    Assign(strokes, bounds);
}

void StrokeLayer::Assign(std::initializer_list<SquareStroke> strokes, const QRect &bounds)
{
    count_ = static_cast<int>(std::min<std::size_t>(strokes.size(), kMaxStrokes));
    top_ = 0;
    rows_ = 0;
    reach_.Reset(QRect());
    firstReach_.Reset(QRect());
    StrokeReachRows rows[kMaxStrokes];
    int top = INT_MAX, bottom = INT_MIN;
    for (int s = 0; s < count_; ++s) {
        rows[s] = StrokeReachRows(strokes.begin()[s], bounds);
        if (rows[s].Top() <= rows[s].Bottom()) {
            top = std::min(top, rows[s].Top());
            bottom = std::max(bottom, rows[s].Bottom());
        }
    }
    if (top > bottom)
        return;
    top_ = top;
    const int count = count_;
    const int n = bottom - top + 1;
    rows_ = n;
    // Each stroke's run on each row, eight rows at a time where the processor has AVX2.
    span_ = static_cast<std::size_t>((n + 7) / 8 * 8);
    // (the arrays only ever grow, so that a layer made again in their memory finds them made:
    // every byte read is written first)
    GrowTo(runs_, span_ * kRunArrays);
    const int span = static_cast<int>(span_);
    const bool wide = ProcessorHasAvx2();
    for (int s = 0; s < kMaxStrokes; ++s) {
        int *const from = RunsOf(2 * s), *const to = RunsOf(2 * s + 1);
        if (s >= count) {
            std::fill(from, from + span, 0);
            std::fill(to, to + span, 0);
            continue;
        }
        const StrokeReachRows &r = rows[s];
        const int first = std::clamp(r.Top(), top, bottom + 1), last = std::clamp(r.Bottom(), first - 1, bottom);
#if defined(__x86_64__) && defined(__GNUC__)
        if (wide) {
            // eight rows at a time over the whole span, those outside the stroke's rows made 0 and 0
            for (int i = 0; i < span; i += 8)
                r.EightRunsWithin(top + i, first, last, from + i, to + i);
            continue;
        }
#endif
        std::fill(from, from + (first - top), 0);
        std::fill(to, to + (first - top), 0);
        std::fill(from + (last + 1 - top), from + span, 0);
        std::fill(to + (last + 1 - top), to + span, 0);
        int y = first;
        for (; y <= last; ++y) {
            int x0 = 0, x1 = -1;
            if (!r.Row(y, x0, x1))
                x0 = 0, x1 = -1;
            from[y - top] = x0;
            to[y - top] = x1 + 1;
        }
    }
    // The run over each row's runs, and the regions.
    const int widest = OverRuns(wide);
    const QRect kept(bounds.left(), top, bounds.width(), n);
    const int firstTop = std::max(rows[0].Top(), kept.top()), firstBottom = std::min(rows[0].Bottom(), kept.bottom());
    const int *const left = Left(), *const right = Right();
    reach_.Reset(kept);
    reach_.SetRuns(top, left, right, n);
    firstReach_.Reset(kept);
    if (firstTop <= firstBottom)
        firstReach_.SetRuns(firstTop, From(0) + (firstTop - top), To(0) + (firstTop - top), firstBottom - firstTop + 1);
    // Each stroke's coverage of the whole run of every row it touches (0 where it does not
    // reach), the rows of one stroke worked out at once. Each slot has room past the run for the
    // seven bytes CoverRun writes there and a group of eight read from its last pixels.
    stride_ = static_cast<std::size_t>((widest + 8 + 15) / 16 * 16);
    GrowTo(coverage_, static_cast<std::size_t>(n) * kMaxStrokes * stride_);
    GrowTo(jobs_, static_cast<std::size_t>(n));
    CoverJob *const jobs = jobs_.data();
    for (int s = 0; s < count; ++s) {
        const int *const from = From(s), *const to = To(s);
        int m = 0;
        for (int i = std::max(rows[s].Top() - top, 0); i <= std::min(rows[s].Bottom() - top, n - 1); ++i) {
            jobs[m] = CoverJob{top + i, left[i], right[i] - left[i], coverage_.data() + SlotOf(i, s)};
            m += from[i] < to[i] ? 1 : 0;
        }
        CoverRuns(rows[s], jobs, m);
    }
}

int StrokeLayer::OverRuns(bool wide)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (wide)
        return OverRunsAvx2();
#else
    (void)wide;
#endif
    int *const left = RunsOf(kLeft), *const right = RunsOf(kRight);
    int widest = 0;
    for (std::size_t i = 0; i < span_; ++i) {
        int l = INT_MAX, r = INT_MIN;
        for (int s = 0; s < kMaxStrokes; ++s) {
            const int f = From(s)[i], t = To(s)[i];
            const bool on = f < t;
            l = on ? std::min(l, f) : l;
            r = on ? std::max(r, t) : r;
        }
        const bool any = l < r;
        left[i] = any ? l : 0;
        right[i] = any ? r : 0;
        widest = std::max(widest, right[i] - left[i]);
    }
    return widest;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight rows at a time.
__attribute__((target("avx2"))) int StrokeLayer::OverRunsAvx2()
{
    int *const left = RunsOf(kLeft), *const right = RunsOf(kRight);
    __m256i widest = _mm256_setzero_si256();
    for (std::size_t i = 0; i < span_; i += 8) {
        __m256i l = _mm256_set1_epi32(INT_MAX), r = _mm256_set1_epi32(INT_MIN);
        for (int s = 0; s < kMaxStrokes; ++s) {
            const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(From(s) + i));
            const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(To(s) + i));
            const __m256i on = _mm256_cmpgt_epi32(t, f);
            l = _mm256_blendv_epi8(l, _mm256_min_epi32(l, f), on);
            r = _mm256_blendv_epi8(r, _mm256_max_epi32(r, t), on);
        }
        const __m256i any = _mm256_cmpgt_epi32(r, l);
        l = _mm256_and_si256(l, any);
        r = _mm256_and_si256(r, any);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(left + i), l);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(right + i), r);
        widest = _mm256_max_epi32(widest, _mm256_sub_epi32(r, l));
    }
    alignas(32) int lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(lanes), widest);
    return *std::max_element(lanes, lanes + 8);
}
#endif

namespace {

#if defined(__SSE2__)
// Four pixels blended with colour c by the coverages of `Strokes` strokes in turn, as
// BlendColourRun blends them stroke after stroke, kept in sixteen-bit lanes between strokes (a
// channel never passes 255: its two parts are at most s and 255 - s); a stroke with no coverage
// of them leaves them as they are. Only the coverage of the lanes `keep` holds is taken.
template <int Strokes>
inline void BlendGroup(QRgb *p, const std::uint8_t *const coverage[], int at, __m128i keep, __m128i colour,
                       __m128i alpha)
{
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    __m128i cover[Strokes];
    int any = 0;
    for (int s = 0; s < Strokes; ++s) {
        cover[s] = _mm_and_si128(FourBytes(coverage[s] + at), keep);
        any |= _mm_movemask_epi8(_mm_cmpeq_epi16(cover[s], zero)) ^ 0xFFFF;
    }
    if (any == 0)
        return;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    __m128i d01 = _mm_unpacklo_epi8(d, zero), d23 = _mm_unpackhi_epi8(d, zero);
    for (int s = 0; s < Strokes; ++s) {
        __m128i s01, s23;
        PerChannel(MulDiv255x8(alpha, cover[s]), s01, s23);
        d01 = _mm_add_epi16(MulDiv255x8(colour, s01), MulDiv255x8(d01, _mm_sub_epi16(full, s01)));
        d23 = _mm_add_epi16(MulDiv255x8(colour, s23), MulDiv255x8(d23, _mm_sub_epi16(full, s23)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(d01, d23));
}
#endif

// A run of a row to blend: its first pixel, the coverage of each stroke reaching into it from
// there (in their order) and its length.
struct BlendJob {
    QRgb *row;
    const std::uint8_t *coverage[StrokeLayer::kMaxStrokes];
    int strokes, count, room;
};

#if defined(ZOREVIK_PIXEL_AVX2)
// Eight pixels at a time the same way, where the processor has AVX2: all `count` of them. The
// colour's lanes are made once for all the runs.
template <int Strokes>
__attribute__((target("avx2"), always_inline)) inline void BlendGroupsOf8(QRgb *row, const std::uint8_t *const coverage[],
                                                                         int count, __m256i colour, __m256i alpha)
{
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t any = 0;
        for (int s = 0; s < Strokes; ++s) {
            std::uint64_t eight;
            std::copy_n(coverage[s] + i, 8, reinterpret_cast<std::uint8_t *>(&eight));
            any |= eight;
        }
        if (any == 0)
            continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + i));
        __m256i low = _mm256_unpacklo_epi8(d, zero), high = _mm256_unpackhi_epi8(d, zero);
        for (int s = 0; s < Strokes; ++s) {
            __m256i sLow, sHigh;
            PerChannel8(MulDiv255x16(alpha, EightPairs(coverage[s] + i)), sLow, sHigh);
            low = _mm256_add_epi16(MulDiv255x16(colour, sLow), MulDiv255x16(low, _mm256_sub_epi16(full, sLow)));
            high = _mm256_add_epi16(MulDiv255x16(colour, sHigh), MulDiv255x16(high, _mm256_sub_epi16(full, sHigh)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(row + i), _mm256_packus_epi16(low, high));
    }
    if (i < count) {
        // the last few under a mask, their coverage past the run read but not taken
        const int rest = count - i;
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int *>(row + i), mask);
        __m256i low = _mm256_unpacklo_epi8(d, zero), high = _mm256_unpackhi_epi8(d, zero);
        for (int s = 0; s < Strokes; ++s) {
            __m256i sLow, sHigh;
            PerChannel8(MulDiv255x16(alpha, _mm256_and_si256(EightPairs(coverage[s] + i), mask)), sLow, sHigh);
            low = _mm256_add_epi16(MulDiv255x16(colour, sLow), MulDiv255x16(low, _mm256_sub_epi16(full, sLow)));
            high = _mm256_add_epi16(MulDiv255x16(colour, sHigh), MulDiv255x16(high, _mm256_sub_epi16(full, sHigh)));
        }
        _mm256_maskstore_epi32(reinterpret_cast<int *>(row + i), mask, _mm256_packus_epi16(low, high));
    }
}

// Every job's run, eight pixels at a time.
__attribute__((target("avx2"))) void BlendJobsAvx2(const BlendJob *jobs, int n, Rgba c)
{
    const __m256i colour = _mm256_setr_epi16(c.b, c.g, c.r, 255, c.b, c.g, c.r, 255, c.b, c.g, c.r, 255, c.b, c.g,
                                             c.r, 255);
    const __m256i alpha = _mm256_set1_epi16(c.a);
    for (const BlendJob *job = jobs; job != jobs + n; ++job) {
        switch (job->strokes) {
        case 1: BlendGroupsOf8<1>(job->row, job->coverage, job->count, colour, alpha); break;
        case 2: BlendGroupsOf8<2>(job->row, job->coverage, job->count, colour, alpha); break;
        case 3: BlendGroupsOf8<3>(job->row, job->coverage, job->count, colour, alpha); break;
        default: break;
        }
    }
}
#endif

#if defined(ZOREVIK_PIXEL_AVX512)
ZOREVIK_AVX512_CODE_BEGIN
// Sixteen pixels at a time the same way, where the processor has AVX-512, the last few under a
// mask (their coverage past the run not taken).
template <int Strokes>
ZOREVIK_AVX512 __attribute__((always_inline)) inline void BlendGroupsOf16(QRgb *row, const std::uint8_t *const coverage[],
                                                                         int count, __m512i colour, __m512i alpha)
{
    const __m512i zero = _mm512_setzero_si512(), full = _mm512_set1_epi16(255);
    for (int i = 0; i < count; i += 16) {
        const __mmask16 keep = FirstLanes16(count - i);
        __m128i cover[Strokes];
        __m128i any = _mm_setzero_si128();
        for (int s = 0; s < Strokes; ++s) {
            cover[s] = _mm_maskz_loadu_epi8(keep, coverage[s] + i);
            any = _mm_or_si128(any, cover[s]);
        }
        if (_mm_test_all_zeros(any, any))
            continue;
        const __m512i d = _mm512_maskz_loadu_epi32(keep, row + i);
        __m512i low = _mm512_unpacklo_epi8(d, zero), high = _mm512_unpackhi_epi8(d, zero);
        for (int s = 0; s < Strokes; ++s) {
            __m512i sLow, sHigh;
            PerChannel16(MulDiv255x32(alpha, SixteenPairs(cover[s])), sLow, sHigh);
            low = _mm512_add_epi16(MulDiv255x32(colour, sLow), MulDiv255x32(low, _mm512_sub_epi16(full, sLow)));
            high = _mm512_add_epi16(MulDiv255x32(colour, sHigh), MulDiv255x32(high, _mm512_sub_epi16(full, sHigh)));
        }
        _mm512_mask_storeu_epi32(row + i, keep, _mm512_packus_epi16(low, high));
    }
}

ZOREVIK_AVX512 void BlendJobsAvx512(const BlendJob *jobs, int n, Rgba c)
{
    const __m512i colour = _mm512_set1_epi64(static_cast<long long>(
        std::uint64_t{c.b} | std::uint64_t{c.g} << 16 | std::uint64_t{c.r} << 32 | std::uint64_t{255} << 48));
    const __m512i alpha = _mm512_set1_epi16(c.a);
    for (const BlendJob *job = jobs; job != jobs + n; ++job) {
        switch (job->strokes) {
        case 1: BlendGroupsOf16<1>(job->row, job->coverage, job->count, colour, alpha); break;
        case 2: BlendGroupsOf16<2>(job->row, job->coverage, job->count, colour, alpha); break;
        case 3: BlendGroupsOf16<3>(job->row, job->coverage, job->count, colour, alpha); break;
        default: break;
        }
    }
}
ZOREVIK_AVX512_CODE_END
#endif

// Blends colour c onto `count` pixels by the coverages of `Strokes` strokes in turn; the coverage
// past the run need not be 0 but is read for three bytes, and the row has `room` pixels from `row`
// on.
template <int Strokes>
void BlendColourRunsOf(QRgb *row, const std::uint8_t *const coverage[], int count, Rgba c, int room)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_setr_epi16(c.b, c.g, c.r, 255, c.b, c.g, c.r, 255);
    const __m128i alpha = _mm_set1_epi16(c.a);
    const __m128i lanes = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    for (; i + 4 <= count; i += 4)
        BlendGroup<Strokes>(row + i, coverage, i, _mm_set1_epi16(-1), colour, alpha);
    if (i < count && i + 4 <= room) {
        // the last few as a group, the lanes past the run left out (their bytes are read: the
        // layer's slots have room past every run)
        BlendGroup<Strokes>(row + i, coverage, i, _mm_cmplt_epi16(lanes, _mm_set1_epi16(static_cast<short>(count - i))),
                            colour, alpha);
        i = count;
    }
#else
    (void)room;
#endif
    for (; i < count; ++i)
        for (int s = 0; s < Strokes; ++s)
            row[i] = BlendColour(row[i], c, coverage[s][i]);
}

// Every job's run, four pixels at a time where the processor has SSE2.
void BlendJobs(const BlendJob *jobs, int n, Rgba c)
{
    static_assert(StrokeLayer::kMaxStrokes == 3);
    for (const BlendJob *job = jobs; job != jobs + n; ++job) {
        switch (job->strokes) {
        case 1: BlendColourRunsOf<1>(job->row, job->coverage, job->count, c, job->room); break;
        case 2: BlendColourRunsOf<2>(job->row, job->coverage, job->count, c, job->room); break;
        case 3: BlendColourRunsOf<3>(job->row, job->coverage, job->count, c, job->room); break;
        default: break;
        }
    }
}

// Black at `alpha` by the coverage over `count` alphas, as AlphaPicture::BlendSquareStroke blends
// them; the coverage past the run need not be 0 but is read for seven bytes, and the line has `room`
// bytes from `line` on.
void BlendBlackRunOf(std::uint8_t *line, const std::uint8_t *coverage, int count, std::uint8_t alpha, int room)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(alpha);
    auto group = [&](std::uint8_t *d, const std::uint8_t *eight, __m128i keep) {
        const __m128i cover =
            _mm_and_si128(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(eight)), zero), keep);
        const __m128i under = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(d)), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(d), _mm_packus_epi16(BlendBlackx8(under, cover, a), zero));
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i cover = _mm_loadu_si128(reinterpret_cast<const __m128i *>(coverage + i));
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + i));
        const __m128i low = BlendBlackx8(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi8(cover, zero), a);
        const __m128i high = BlendBlackx8(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi8(cover, zero), a);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line + i), _mm_packus_epi16(low, high));
    }
    for (; i + 8 <= count; i += 8)
        group(line + i, coverage + i, _mm_set1_epi16(-1));
    if (i < count && i + 8 <= room) {
        // (the bytes past the run are read, not taken)
        group(line + i, coverage + i,
              _mm_cmplt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<short>(count - i))));
        i = count;
    }
#else
    (void)room;
#endif
    for (; i < count; ++i) {
        const std::uint32_t s = MulDiv255(alpha, coverage[i]);
        line[i] = static_cast<std::uint8_t>(s + MulDiv255(line[i], 255 - s));
    }
}

#if defined(ZOREVIK_PIXEL_AVX512)
ZOREVIK_AVX512_CODE_BEGIN
// `count` bytes of `source`, or 0 where there is none, into a run: sixty-four at a time under a
// mask, writing nothing past it.
ZOREVIK_AVX512 inline void SetAlphaRunAvx512(std::uint8_t *run, const std::uint8_t *source, int count)
{
    for (int i = 0; i < count; i += 64) {
        const int rest = count - i;
        const __mmask64 keep = rest >= 64 ? ~__mmask64{0} : (__mmask64{1} << rest) - 1;
        const __m512i v = source != nullptr ? _mm512_maskz_loadu_epi8(keep, source + i) : _mm512_setzero_si512();
        _mm512_mask_storeu_epi8(run + i, keep, v);
    }
}

// Black at `alpha` by the coverage over `count` alphas of `source` (0 where there is none), into
// a run, as BlendBlackRunOf blends them in place: thirty-two at a time in sixteen-bit lanes under
// a mask, writing nothing past the run. (Taken from the source, not from the run just written:
// a load waiting on a store under a mask would wait for it.)
ZOREVIK_AVX512 [[gnu::always_inline]] inline void BlendBlackRunAvx512(std::uint8_t *run, const std::uint8_t *source, const std::uint8_t *coverage,
                                        int count, std::uint8_t alpha)
{
    const __m512i a = _mm512_set1_epi16(alpha), full = _mm512_set1_epi16(255);
    for (int i = 0; i < count; i += 32) {
        const int rest = count - i;
        const __mmask32 keep = rest >= 32 ? ~__mmask32{0} : (__mmask32{1} << rest) - 1;
        const __m512i cover = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(keep, coverage + i));
        const __m512i d = source != nullptr ? _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(keep, source + i))
                                            : _mm512_setzero_si512();
        const __m512i s = MulDiv255x32(a, cover);
        const __m512i blended = _mm512_add_epi16(s, MulDiv255x32(d, _mm512_sub_epi16(full, s)));
        _mm256_mask_storeu_epi8(run + i, keep, _mm512_maskz_cvtepi16_epi8(~__mmask32{0}, blended));
    }
}
ZOREVIK_AVX512_CODE_END
#endif

} // namespace

void BlendStrokeLayer(Picture &picture, const StrokeLayer &layer, Rgba colour, const RowSpans &clip)
{
    if (picture.IsEmpty() || colour.a == 0 || layer.rows_ == 0)
        return;
    const int W = picture.Width();
    const QRect &cb = clip.Bounds();
    const int top = std::max({layer.top_, clip.FirstRow(), cb.top(), 0});
    const int bottom = std::min({layer.top_ + layer.rows_ - 1, clip.LastRow(), cb.bottom(),
                                 picture.Height() - 1});
    if (top > bottom)
        return;
    uchar *const bits = picture.Image().bits();
    const qsizetype stride = picture.Image().bytesPerLine();
    const bool wide = ProcessorHasAvx2(), widest = ProcessorHasAvx512();
    // The runs are gathered a batch at a time and blended together, so that the blend's lanes are
    // made once per batch.
    constexpr int kBatch = 64;
    BlendJob jobs[StrokeLayer::kMaxStrokes][kBatch];
    int n[StrokeLayer::kMaxStrokes] = {};
    // (rows are blended apart from one another, so in any order)
    auto blend = [&] {
        for (int k = 0; k < StrokeLayer::kMaxStrokes; ++k) {
            if (n[k] == 0)
                continue;
#if defined(ZOREVIK_PIXEL_AVX512)
            if (widest)
                BlendJobsAvx512(jobs[k], n[k], colour);
            else
#else
            (void)widest;
#endif
#if defined(ZOREVIK_PIXEL_AVX2)
            if (wide)
                BlendJobsAvx2(jobs[k], n[k], colour);
            else
#else
            (void)wide;
#endif
                BlendJobs(jobs[k], n[k], colour);
            n[k] = 0;
        }
    };
    const int *const left = layer.Left(), *const right = layer.Right();
    const int *const from[] = {layer.From(0), layer.From(1), layer.From(2)};
    const int *const to[] = {layer.To(0), layer.To(1), layer.To(2)};
    for (int y = top; y <= bottom; ++y) {
        const int i = y - layer.top_;
        const RowSpans::Run &run = clip.StoredRun(y);
        const int lo = std::max({run.left, left[i], 0}), hi = std::min({run.right, right[i], W});
        if (lo >= hi)
            continue;
        // only the strokes that reach into the run, in their order, chosen without branches
        // (whether a stroke reaches is no pattern to predict)
        static_assert(StrokeLayer::kMaxStrokes == 3);
        auto reaches = [&](int s) {
            return (s < layer.count_) & (std::max(from[s][i], lo) < std::min(to[s][i], hi));
        };
        const bool r0 = reaches(0), r1 = reaches(1), r2 = reaches(2);
        const int strokes = int{r0} + int{r1} + int{r2};
        if (strokes == 0)
            continue;
        // (every stroke has its slot on every row)
        const std::uint8_t *const p0 = layer.CoverageAt(i, 0) + (lo - left[i]);
        const std::uint8_t *const p1 = p0 + layer.stride_, *const p2 = p1 + layer.stride_;
        // (gathered by how many strokes reach in: each kind blended in a run of its own, as a
        // branch on the kind that changes from row to row is no pattern to predict either)
        const int kind = strokes - 1;
        BlendJob &job = jobs[kind][n[kind]];
        job.coverage[0] = r0 ? p0 : r1 ? p1 : p2;
        job.coverage[1] = r0 && r1 ? p1 : p2;
        job.coverage[2] = p2;
        job.strokes = strokes;
        job.row = reinterpret_cast<QRgb *>(bits + y * stride) + lo;
        job.count = hi - lo;
        job.room = W - lo;
        if (++n[kind] == kBatch)
            blend();
    }
    blend();
}

void BlendStrokeLayer(AlphaPicture &plane, QPoint origin, const StrokeLayer &layer, int stroke, QPoint shift,
                      std::uint8_t alpha, const RowSpans &clip)
{
    if (alpha == 0 || stroke < 0 || stroke >= layer.count_ || layer.rows_ == 0)
        return;
    const QRect area = clip.Bounds() & QRect(origin, QSize(plane.Width(), plane.Height()));
    if (area.isEmpty())
        return;
    const int top = std::max({layer.top_ + shift.y(), clip.FirstRow(), area.top()});
    const int bottom = std::min({layer.top_ + layer.rows_ - 1 + shift.y(), clip.LastRow(), area.bottom()});
    const int *const left = layer.Left(), *const froms = layer.From(stroke), *const tos = layer.To(stroke);
    for (int y = top; y <= bottom; ++y) {
        const int i = y - shift.y() - layer.top_;
        const int from = froms[i] + shift.x(), to = tos[i] + shift.x();
        const RowSpans::Run &run = clip.StoredRun(y);
        const int lo = std::max({run.left, from, area.left()}), hi = std::min({run.right, to, area.right() + 1});
        if (lo >= hi)
            continue;
        BlendBlackRunOf(plane.Line(y - origin.y()) + (lo - origin.x()),
                        layer.CoverageAt(i, stroke) + (lo - shift.x() - left[i]), hi - lo, alpha,
                        plane.Width() - (lo - origin.x()));
    }
}

namespace {

// What BlendStrokeLayerOver walks: the plane's and the plane under's bytes (none: transparent),
// the rows and the stroke's runs and coverage.
struct OverRows {
    std::uint8_t *plane;
    const std::uint8_t *under;
    std::ptrdiff_t stride;
    int width;
    QPoint origin, shift;
    QRect area;
    int first, last;  // the layer's rows, moved (none when last < first)
    const int *left, *froms, *tos;
    const std::uint8_t *coverage;  // the stroke's slot of the layer's first row
    std::size_t rowStep;           // from a row's slot to the next row's
    std::uint8_t alpha;
};

void BlendOverRows(const OverRows &o, const RowSpans &clip)
{
    for (int y = std::max(o.area.top(), clip.FirstRow()); y <= std::min(o.area.bottom(), clip.LastRow()); ++y) {
        const RowSpans::Run &run = clip.StoredRun(y);
        const int l = std::max(run.left, o.area.left()), r = std::min(run.right, o.area.right() + 1);
        if (l >= r)
            continue;
        // the row as it lies under, then the stroke over it
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y - o.origin.y()) * o.stride;
        std::uint8_t *const line = o.plane + at;
        SetAlphaRun(line + (l - o.origin.x()), o.under != nullptr ? o.under + at + (l - o.origin.x()) : nullptr, r - l);
        if (y < o.first || y > o.last)
            continue;
        const int i = y - o.first;
        const int lo = std::max(l, o.froms[i] + o.shift.x()), hi = std::min(r, o.tos[i] + o.shift.x());
        if (lo < hi)
            BlendBlackRunOf(line + (lo - o.origin.x()),
                            o.coverage + static_cast<std::size_t>(i) * o.rowStep + (lo - o.shift.x() - o.left[i]),
                            hi - lo, o.alpha, o.width - (lo - o.origin.x()));
    }
}

#if defined(ZOREVIK_PIXEL_AVX512)
ZOREVIK_AVX512_CODE_BEGIN
// The same walk in code built for AVX-512, so that the steps of each row are not calls, the
// stroke blended from the plane under (not from the row just put: a load waiting on a store under
// a mask would wait for it).
ZOREVIK_AVX512 void BlendOverRowsAvx512(const OverRows &o, const RowSpans &clip)
{
    for (int y = std::max(o.area.top(), clip.FirstRow()); y <= std::min(o.area.bottom(), clip.LastRow()); ++y) {
        const RowSpans::Run &run = clip.StoredRun(y);
        const int l = std::max(run.left, o.area.left()), r = std::min(run.right, o.area.right() + 1);
        if (l >= r)
            continue;
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y - o.origin.y()) * o.stride;
        std::uint8_t *const line = o.plane + at;
        const std::uint8_t *const below = o.under != nullptr ? o.under + at : nullptr;
        SetAlphaRunAvx512(line + (l - o.origin.x()), below != nullptr ? below + (l - o.origin.x()) : nullptr, r - l);
        if (y < o.first || y > o.last)
            continue;
        const int i = y - o.first;
        const int lo = std::max(l, o.froms[i] + o.shift.x()), hi = std::min(r, o.tos[i] + o.shift.x());
        if (lo >= hi)
            continue;
        BlendBlackRunAvx512(line + (lo - o.origin.x()), below != nullptr ? below + (lo - o.origin.x()) : nullptr,
                            o.coverage + static_cast<std::size_t>(i) * o.rowStep + (lo - o.shift.x() - o.left[i]),
                            hi - lo, o.alpha);
    }
}
ZOREVIK_AVX512_CODE_END
#endif

} // namespace

void BlendStrokeLayerOver(AlphaPicture &plane, const AlphaPicture *under, QPoint origin, const StrokeLayer &layer,
                          int stroke, QPoint shift, std::uint8_t alpha, const RowSpans &clip)
{
    if (under != nullptr && (under->Width() != plane.Width() || under->Height() != plane.Height()))
        return;
    const QRect area = clip.Bounds() & QRect(origin, QSize(plane.Width(), plane.Height()));
    if (area.isEmpty())
        return;
    const bool blends = alpha != 0 && stroke >= 0 && stroke < layer.count_ && layer.rows_ > 0;
    OverRows o;
    o.plane = plane.Line(0);
    o.under = under != nullptr ? under->Line(0) : nullptr;
    o.stride = plane.Height() > 1 ? plane.Line(1) - plane.Line(0) : 0;
    o.width = plane.Width();
    o.origin = origin;
    o.shift = shift;
    o.area = area;
    o.first = blends ? layer.top_ + shift.y() : 0;
    o.last = blends ? o.first + layer.rows_ - 1 : -1;
    o.left = layer.Left();
    o.froms = blends ? layer.From(stroke) : nullptr;
    o.tos = blends ? layer.To(stroke) : nullptr;
    o.coverage = blends ? layer.CoverageAt(0, stroke) : nullptr;
    o.rowStep = StrokeLayer::kMaxStrokes * layer.stride_;
    o.alpha = alpha;
#if defined(ZOREVIK_PIXEL_AVX512)
    if (ProcessorHasAvx512()) {
        BlendOverRowsAvx512(o, clip);
        return;
    }
#endif
    BlendOverRows(o, clip);
}

} // namespace zorevik
