// Square-ended antialiased strokes drawn pixel by pixel, shadows put from alpha planes, and the
// clipped copies that let a picture be redrawn in parts.
#include "platform/alphapicture.h"
#include "platform/picture.h"
#include "platform/picturecompose.h"
#include "platform/pixelblend.h"
#include "platform/rowspans.h"
#include "platform/strokecoverage.h"

#include <algorithm>

namespace zorevik {
namespace {

// Blends colour c onto `count` pixels by their coverage: BlendColour, four pixels at a time. The
// coverage is 0 past the run, where a pixel blended is left as it is, so the last group is worked
// whole when the row has `room` for it.
void BlendColourRun(QRgb *row, const std::uint8_t *coverage, int count, Rgba c, int room)
{
    int i = 0;
    const int grouped = std::min((count + 3) / 4 * 4, room);
#if defined(__SSE2__)
    // the colour's part by the source alpha s, the destination's by 255 - s
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_setr_epi16(c.b, c.g, c.r, 255, c.b, c.g, c.r, 255);
    const __m128i alpha = _mm_set1_epi16(c.a), full = _mm_set1_epi16(255);
    for (; i + 4 <= grouped; i += 4) {
        const __m128i cover = FourBytes(coverage + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(cover, zero)) == 0xFFFF)
            continue;
        __m128i s01, s23;
        PerChannel(MulDiv255x8(alpha, cover), s01, s23);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + i));
        const __m128i d01 = _mm_unpacklo_epi8(d, zero), d23 = _mm_unpackhi_epi8(d, zero);
        const __m128i o01 = _mm_add_epi16(MulDiv255x8(colour, s01), MulDiv255x8(d01, _mm_sub_epi16(full, s01)));
        const __m128i o23 = _mm_add_epi16(MulDiv255x8(colour, s23), MulDiv255x8(d23, _mm_sub_epi16(full, s23)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + i), _mm_packus_epi16(o01, o23));
    }
#endif
    for (; i < count; ++i)
        row[i] = BlendColour(row[i], c, coverage[i]);
}

// Black at the alphas a over `count` pixels of s, into d (which may be s): as BlendOver of a black
// pixel of that alpha.
#if defined(ZOREVIK_PIXEL_AVX2)
// Black at the eight alphas at a over the eight pixels p, as PutShadowRun below.
__attribute__((target("avx2"))) inline __m256i PutShadowEight(__m256i p, const std::uint8_t *a)
{
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    const __m256i alphaOnly = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    __m256i aLow, aHigh;
    PerChannel8(EightPairs(a), aLow, aHigh);
    const __m256i low = _mm256_add_epi16(MulDiv255x16(_mm256_unpacklo_epi8(p, zero), _mm256_sub_epi16(full, aLow)),
                                         _mm256_and_si256(aLow, alphaOnly));
    const __m256i high = _mm256_add_epi16(MulDiv255x16(_mm256_unpackhi_epi8(p, zero), _mm256_sub_epi16(full, aHigh)),
                                          _mm256_and_si256(aHigh, alphaOnly));
    return _mm256_packus_epi16(low, high);
}

// Eight at a time the same way, where the processor has AVX2: all of them.
__attribute__((target("avx2"), always_inline)) inline int PutShadowEights(QRgb *d, const QRgb *s, const std::uint8_t *a,
                                                                         int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i));
        std::uint64_t eight;
        std::copy_n(a + i, 8, reinterpret_cast<std::uint8_t *>(&eight));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d + i), eight == 0 ? p : PutShadowEight(p, a + i));
    }
    if (i < count) {
        // the last few under a mask (their alphas are read on: a plane has room past each line)
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i p = _mm256_maskload_epi32(reinterpret_cast<const int *>(s + i), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int *>(d + i), mask, PutShadowEight(p, a + i));
        i = count;
    }
    return i;
}
#endif

// A run of a row to put the shadow over: its pixels, those under them and their alphas.
struct PutJob {
    QRgb *d;
    const QRgb *s;
    const std::uint8_t *a;
    int count;
};

#if defined(ZOREVIK_PIXEL_AVX2)
// Every job's run, eight pixels at a time.
__attribute__((target("avx2"))) void PutShadowJobsAvx2(const PutJob *jobs, int n)
{
    for (const PutJob *job = jobs; job != jobs + n; ++job)
        PutShadowEights(job->d, job->s, job->a, job->count);
}
#endif

#if defined(ZOREVIK_PIXEL_AVX512)
ZOREVIK_AVX512_CODE_BEGIN
// Black at sixteen alphas over sixteen pixels, as PutShadowEight.
ZOREVIK_AVX512 inline __m512i PutShadowSixteen(__m512i p, __m128i alphas)
{
    const __m512i zero = _mm512_setzero_si512(), full = _mm512_set1_epi16(255);
    const __m512i alphaOnly = _mm512_set1_epi64(static_cast<long long>(0xFFFF000000000000ull));
    __m512i aLow, aHigh;
    PerChannel16(SixteenPairs(alphas), aLow, aHigh);
    const __m512i low = _mm512_add_epi16(MulDiv255x32(_mm512_unpacklo_epi8(p, zero), _mm512_sub_epi16(full, aLow)),
                                         _mm512_and_si512(aLow, alphaOnly));
    const __m512i high = _mm512_add_epi16(MulDiv255x32(_mm512_unpackhi_epi8(p, zero), _mm512_sub_epi16(full, aHigh)),
                                          _mm512_and_si512(aHigh, alphaOnly));
    return _mm512_packus_epi16(low, high);
}

// Every job's run sixteen pixels at a time, where the processor has AVX-512, the last few under
// a mask (whole sixteens are loaded and stored plainly: a masked load waits longer here).
ZOREVIK_AVX512 void PutShadowJobsAvx512(const PutJob *jobs, int n)
{
    for (const PutJob *job = jobs; job != jobs + n; ++job) {
        int i = 0;
        for (; i + 16 <= job->count; i += 16) {
            const __m128i alphas = _mm_loadu_si128(reinterpret_cast<const __m128i *>(job->a + i));
            _mm512_storeu_si512(job->d + i, PutShadowSixteen(_mm512_loadu_si512(job->s + i), alphas));
        }
        if (i < job->count) {
            const __mmask16 keep = FirstLanes16(job->count - i);
            const __m512i p = _mm512_maskz_loadu_epi32(keep, job->s + i);
            _mm512_mask_storeu_epi32(job->d + i, keep, PutShadowSixteen(p, _mm_maskz_loadu_epi8(keep, job->a + i)));
        }
    }
}
ZOREVIK_AVX512_CODE_END
#endif

// Four pixels at a time where the processor has SSE2 (the eight-pixel steps go by PutShadowJobsAvx2).
void PutShadowRun(QRgb *d, const QRgb *s, const std::uint8_t *a, int count)
{
    int i = 0;
#if defined(__SSE2__)
    // its channels times 255 - a, and a added to its alpha
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i alphaOnly = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    for (; i + 4 <= count; i += 4) {
        const __m128i four = FourBytes(a + i);
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(four, zero)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), p);
            continue;
        }
        __m128i a01, a23;
        PerChannel(four, a01, a23);
        const __m128i o01 = _mm_add_epi16(MulDiv255x8(_mm_unpacklo_epi8(p, zero), _mm_sub_epi16(full, a01)),
                                          _mm_and_si128(a01, alphaOnly));
        const __m128i o23 = _mm_add_epi16(MulDiv255x8(_mm_unpackhi_epi8(p, zero), _mm_sub_epi16(full, a23)),
                                          _mm_and_si128(a23, alphaOnly));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), _mm_packus_epi16(o01, o23));
    }
#endif
    for (; i < count; ++i)
        d[i] = a[i] != 0 ? BlendOver(s[i], static_cast<QRgb>(a[i]) << 24, 255) : s[i];
}

} // namespace

void Picture::BlendSquareStroke(const SquareStroke &stroke, Rgba c, QPoint origin, const QRect &clip)
{
    if (IsEmpty() || c.a == 0)
        return;
    uchar *const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    ForEachStrokeRun(stroke, clip & QRect(origin, image_.size()), [&](int y, int x0, int count, const std::uint8_t *coverage) {
        BlendColourRun(reinterpret_cast<QRgb *>(bits + (y - origin.y()) * stride) + (x0 - origin.x()), coverage, count, c,
                       image_.width() - (x0 - origin.x()));
    });
}

void Picture::BlendSquareStroke(const SquareStroke &stroke, Rgba c, const RowSpans &clip)
{
    if (IsEmpty() || c.a == 0 || clip.Bounds().isEmpty())
        return;
    const QRect canvas(QPoint(0, 0), image_.size());
    if (!canvas.contains(clip.Bounds())) {
        const RowSpans inside = clip.Cut(canvas);
        if (!inside.Bounds().isEmpty())
            BlendSquareStroke(stroke, c, inside);
        return;
    }
    uchar *const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    ForEachStrokeRun(stroke, clip,
                     [&](int y, int x0, int count, const std::uint8_t *coverage) {
                         BlendColourRun(reinterpret_cast<QRgb *>(bits + y * stride) + x0, coverage, count, c,
                                        image_.width() - x0);
                     });
}

void Picture::PutShadow(int x, int y, const AlphaPicture &shadow, const RowSpans &within)
{
    if (!IsEmpty())
        PutShadowOver(*this, x, y, shadow, within);
}

void Picture::PutShadowOver(const Picture &under, int x, int y, const AlphaPicture &shadow, const RowSpans &within)
{
    if (IsEmpty() || under.Width() != Width() || under.Height() != Height())
        return;
    const QRect area = within.Bounds() & QRect(0, 0, Width(), Height());
    const QRect shaded(x, y, shadow.Width(), shadow.Height());
    // (the rows by their stride: a row asked for one by one would check for sharing each time)
    uchar *const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    // (under may be this picture: its rows are taken after this one's, which detached it)
    const uchar *const underBits = under.image_.constBits();
    const qsizetype underStride = under.image_.bytesPerLine();
    const bool wide = ProcessorHasAvx2(), widest = ProcessorHasAvx512();
    // The shaded runs are gathered a batch at a time and put together.
    constexpr int kBatch = 64;
    PutJob jobs[kBatch];
    int n = 0;
    auto put = [&] {
#if defined(ZOREVIK_PIXEL_AVX512)
        if (widest) {
            PutShadowJobsAvx512(jobs, n);
            n = 0;
            return;
        }
#else
        (void)widest;
#endif
#if defined(ZOREVIK_PIXEL_AVX2)
        if (wide) {
            PutShadowJobsAvx2(jobs, n);
            n = 0;
            return;
        }
#else
        (void)wide;
#endif
        for (int i = 0; i < n; ++i)
            PutShadowRun(jobs[i].d, jobs[i].s, jobs[i].a, jobs[i].count);
        n = 0;
    };
    for (int row = std::max(area.top(), within.FirstRow()); row <= std::min(area.bottom(), within.LastRow()); ++row) {
        const RowSpans::Run &run = within.StoredRun(row);
        const int left = std::max(run.left, area.left());
        const int right = std::min(run.right, area.right() + 1);
        if (left >= right)
            continue;
        QRgb *d = reinterpret_cast<QRgb *>(bits + row * stride);
        const QRgb *s = reinterpret_cast<const QRgb *>(underBits + row * underStride);
        // the part of the run the shadow lies over, the rest only copied
        const bool rowShaded = row >= shaded.top() && row <= shaded.bottom();
        const int from = rowShaded ? std::clamp(shaded.left(), left, right) : right;
        const int to = rowShaded ? std::clamp(shaded.right() + 1, from, right) : right;
        if (s != d && from > left)
            std::copy(s + left, s + from, d + left);
        if (s != d && right > to)
            std::copy(s + to, s + right, d + to);
        if (from < to) {
            jobs[n++] = PutJob{d + from, s + from, shadow.Line(row - y) + (from - x), to - from};
            if (n == kBatch)
                put();
        }
    }
    if (n > 0)
        put();
}

void Picture::CopyRegion(const Picture &source, const RowSpans &region)
{
    if (source.Width() != Width() || source.Height() != Height())
        return;
    const QRect area = region.Bounds() & QRect(0, 0, Width(), Height());
    for (int row = std::max(area.top(), region.FirstRow()); row <= std::min(area.bottom(), region.LastRow()); ++row) {
        const int left = std::max(region.Left(row), area.left());
        const int right = std::min(region.Right(row), area.right() + 1);
        if (left < right)
            std::copy(source.Row(row) + left, source.Row(row) + right, Row(row) + left);
    }
}

} // namespace zorevik
