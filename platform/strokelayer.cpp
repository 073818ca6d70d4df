#include "platform/strokelayer.h"

#include "platform/pixelblend.h"
#include "platform/strokecoverage.h"

#include <algorithm>
#include <climits>

namespace zorevik {

StrokeLayer::StrokeLayer(std::initializer_list<SquareStroke> strokes, const QRect &bounds)
    : count_(static_cast<int>(std::min<std::size_t>(strokes.size(), kMaxStrokes)))
{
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
    // (the regions hold the strokes' rows only)
    const QRect kept(bounds.left(), top, bounds.width(), bottom - top + 1);
    reach_ = RowSpans(kept);
    for (int s = 0; s < count_; ++s) {
        strokeReach_[s] = StrokeReachRegion(rows[s], kept);
        reach_.Add(strokeReach_[s]);
    }
    int widest = 0;
    for (int y = reach_.FirstRow(); y <= reach_.LastRow(); ++y)
        widest = std::max(widest, reach_.Right(y) - reach_.Left(y));
    // (room for the three bytes CoverRun writes past a run)
    stride_ = (widest + 4 + 15) / 16 * 16;
    std::size_t size = 0;
    for (int s = 0; s < count_; ++s) {
        first_[s] = strokeReach_[s].FirstRow();
        offset_[s] = size;
        size += static_cast<std::size_t>(std::max(strokeReach_[s].LastRow() - first_[s] + 1, 0)) *
                static_cast<std::size_t>(stride_);
    }
    coverage_.assign(size, 0);
    for (int s = 0; s < count_; ++s) {
        const RowSpans &own = strokeReach_[s];
        for (int y = own.FirstRow(); y <= own.LastRow(); ++y) {
            const int x0 = own.Left(y), count = own.Right(y) - x0;
            if (count <= 0)
                continue;
            std::uint8_t *run = &coverage_[At(s, y)] + (x0 - reach_.Left(y));
            CoverRun(rows[s], y, x0, count, run);
            std::fill_n(run + count, 3, std::uint8_t{0});  // the pixels past the stroke's own run
        }
    }
}

namespace {

#if defined(__SSE2__)
// Four pixels blended with colour c by the coverages of `Strokes` strokes in turn, as
// BlendColourRun blends them stroke after stroke, kept in sixteen-bit lanes between strokes (a
// channel never passes 255: its two parts are at most s and 255 - s); a stroke with no coverage
// of them leaves them as they are.
template <int Strokes>
inline void BlendGroup(QRgb *p, const std::uint8_t *const coverage[], int at, __m128i colour, __m128i alpha)
{
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    __m128i cover[Strokes];
    int any = 0;
    for (int s = 0; s < Strokes; ++s) {
        cover[s] = FourBytes(coverage[s] + at);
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

// Blends colour c onto `count` pixels by the coverages of `Strokes` strokes in turn; the coverage
// past the run need not be 0, and the row has `room` pixels from `row` on.
template <int Strokes>
void BlendColourRunsOf(QRgb *row, const std::uint8_t *const coverage[], int count, Rgba c, int room)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_setr_epi16(c.b, c.g, c.r, 255, c.b, c.g, c.r, 255);
    const __m128i alpha = _mm_set1_epi16(c.a);
    for (; i + 4 <= count; i += 4)
        BlendGroup<Strokes>(row + i, coverage, i, colour, alpha);
    if (i < count && i + 4 <= room) {
        // the last few as a group with nothing past the run
        alignas(4) std::uint8_t four[Strokes][4] = {};
        const std::uint8_t *tail[Strokes];
        for (int s = 0; s < Strokes; ++s) {
            std::copy(coverage[s] + i, coverage[s] + count, four[s]);
            tail[s] = four[s];
        }
        BlendGroup<Strokes>(row + i, tail, 0, colour, alpha);
        i = count;
    }
#else
    (void)room;
#endif
    for (; i < count; ++i)
        for (int s = 0; s < Strokes; ++s)
            row[i] = BlendColour(row[i], c, coverage[s][i]);
}

void BlendColourRuns(QRgb *row, const std::uint8_t *const coverage[], int strokes, int count, Rgba c, int room)
{
    static_assert(StrokeLayer::kMaxStrokes == 3);
    switch (strokes) {
    case 1: return BlendColourRunsOf<1>(row, coverage, count, c, room);
    case 2: return BlendColourRunsOf<2>(row, coverage, count, c, room);
    case 3: return BlendColourRunsOf<3>(row, coverage, count, c, room);
    default: return;
    }
}

// Black at `alpha` by the coverage over `count` alphas, as AlphaPicture::BlendSquareStroke blends
// them; the coverage past the run need not be 0, and the line has `room` bytes from `line` on.
void BlendBlackRunOf(std::uint8_t *line, const std::uint8_t *coverage, int count, std::uint8_t alpha, int room)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(alpha);
    auto group = [&](std::uint8_t *d, const std::uint8_t *eight) {
        const __m128i cover = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(eight)), zero);
        const __m128i under = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(d)), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(d), _mm_packus_epi16(BlendBlackx8(under, cover, a), zero));
    };
    for (; i + 8 <= count; i += 8)
        group(line + i, coverage + i);
    if (i < count && i + 8 <= room) {
        std::uint8_t eight[8] = {};
        std::copy(coverage + i, coverage + count, eight);
        group(line + i, eight);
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

} // namespace

void BlendStrokeLayer(Picture &picture, const StrokeLayer &layer, Rgba colour, const RowSpans &clip)
{
    if (picture.IsEmpty() || colour.a == 0 || layer.Count() == 0)
        return;
    const RowSpans &reach = layer.Reach();
    const int W = picture.Width();
    const QRect &cb = clip.Bounds();
    const int top = std::max({reach.FirstRow(), clip.FirstRow(), cb.top(), 0});
    const int bottom = std::min({reach.LastRow(), clip.LastRow(), cb.bottom(), picture.Height() - 1});
    if (top > bottom)
        return;
    uchar *const bits = picture.Image().bits();
    const qsizetype stride = picture.Image().bytesPerLine();
    const std::uint8_t *coverage[StrokeLayer::kMaxStrokes];
    for (int y = top; y <= bottom; ++y) {
        if (reach.RowEmpty(y) || clip.RowEmpty(y))
            continue;
        const int left = reach.Left(y);
        const int lo = std::max({clip.Left(y), left, 0}), hi = std::min({clip.Right(y), reach.Right(y), W});
        if (lo >= hi)
            continue;
        // only the strokes that reach into the run, in their order
        int strokes = 0;
        for (int s = 0; s < layer.Count(); ++s) {
            const RowSpans &own = layer.Reach(s);
            if (std::max(own.Left(y), lo) < std::min(own.Right(y), hi))
                coverage[strokes++] = layer.Coverage(s, y) + (lo - left);
        }
        if (strokes > 0)
            BlendColourRuns(reinterpret_cast<QRgb *>(bits + y * stride) + lo, coverage, strokes, hi - lo, colour, W - lo);
    }
}

void BlendStrokeLayer(AlphaPicture &plane, QPoint origin, const StrokeLayer &layer, int stroke, QPoint shift,
                      std::uint8_t alpha, const RowSpans &clip)
{
    if (alpha == 0 || stroke < 0 || stroke >= layer.Count())
        return;
    const RowSpans &own = layer.Reach(stroke), &reach = layer.Reach();
    const QRect area = clip.Bounds() & QRect(origin, QSize(plane.Width(), plane.Height()));
    if (area.isEmpty() || own.FirstRow() > own.LastRow())
        return;
    const int top = std::max({own.FirstRow() + shift.y(), clip.FirstRow(), area.top()});
    const int bottom = std::min({own.LastRow() + shift.y(), clip.LastRow(), area.bottom()});
    for (int y = top; y <= bottom; ++y) {
        const int ly = y - shift.y();
        if (own.RowEmpty(ly) || clip.RowEmpty(y))
            continue;
        const int lo = std::max({clip.Left(y), own.Left(ly) + shift.x(), area.left()});
        const int hi = std::min({clip.Right(y), own.Right(ly) + shift.x(), area.right() + 1});
        if (lo >= hi)
            continue;
        BlendBlackRunOf(plane.Line(y - origin.y()) + (lo - origin.x()),
                        layer.Coverage(stroke, ly) + (lo - reach.Left(ly) - shift.x()), hi - lo, alpha,
                        plane.Width() - (lo - origin.x()));
    }
}

} // namespace zorevik
