/*
 * Blends rows of premultiplied pixels over others, and composes pictures whose rows were sorted
 * beforehand into runs. BlendRow turns the rounding into a template argument and takes the widest
 * step that the processor and the set limit allow; the pixels are the same at each width.
 * SpanPicture scans its picture once, when built, so that ComposeOnto, going row by row through
 * ComposeRow, can pass over long clear stretches, copy long opaque ones and blend the rest.
 */
#include "platform/picturecompose.h"

#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define ZOREVIK_BLEND_AVX2 1
#include <immintrin.h>
#endif

#include <algorithm>
#include <utility>

namespace zorevik {
namespace {

// Runs shorter than this are not worth their own step: a short clear gap or a short opaque
// stretch between blended pixels is blended with them, which leaves the same pixels.
constexpr int ShortRun = 16;

// Each channel c of x times a / 255, the two roundings.
inline std::uint32_t ChannelMul(std::uint32_t c, std::uint32_t a, BlendRounding rounding)
{
    // Exact rounds c * a / 255 to the nearest; Painter can come out one lower. For 253 * 191 =
    // 48323, or 189.502 after the division, Exact gives (48451 + 189) >> 8 = 190 and Painter gives
    // (48323 + 188 + 128) >> 8 = 189.
    if (rounding == BlendRounding::Exact) {
        const std::uint32_t t = c * a + 128;
        return (t + (t >> 8)) >> 8;
    }
    const std::uint32_t t = c * a;
    return (t + (t >> 8) + 128) >> 8;
}

inline QRgb BlendPixel(QRgb dst, QRgb src, BlendRounding rounding)
{
    // With premultiplied input a source channel is at most its alpha and the scaled target at most
    // 255 - alpha, so the sum fits a byte. Other input wraps within its channel, just as the byte
    // additions of the wide steps do.
    const std::uint32_t inv = 255 - (src >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t c = ((src >> shift) & 0xffu) + ChannelMul((dst >> shift) & 0xffu, inv, rounding);
        out |= (c & 0xffu) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Four premultiplied pixels s over d.
template <BlendRounding R>
inline __m128i Blend4(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i inv = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
    // Copies the factor into both 16-bit halves of each pixel, and the unpacking below doubles it
    // again, giving one factor for each of the four channels. A source alpha of 128 gives 127,
    // then 0x007F007F.
    inv = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
    __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(inv, inv));
    __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(inv, inv));
    if constexpr (R == BlendRounding::Exact) {
        // (t + (t >> 8)) >> 8 is (t * 257) >> 16 for every 16-bit t.
        const __m128i by257 = _mm_set1_epi16(0x0101);
        low = _mm_mulhi_epu16(_mm_add_epi16(low, half), by257);
        high = _mm_mulhi_epu16(_mm_add_epi16(high, half), by257);
    } else {
        // Nothing overflows 16 unsigned bits: the largest sum is 65025 + 254 + 128 = 65407.
        low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), half), 8);
        high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), half), 8);
    }
    return _mm_add_epi8(_mm_packus_epi16(low, high), s);
}
#endif

#if defined(ZOREVIK_BLEND_AVX2)

// Eight premultiplied pixels s over d, the same arithmetic as Blend4, where the processor has
// AVX2.
template <BlendRounding R>
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(0x80);
    __m256i inv = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24));
    inv = _mm256_or_si256(inv, _mm256_slli_epi32(inv, 16));
    // The unpacking works inside each 128-bit half, and so does the packing at the end, so the
    // pixels return to their places without a permutation.
    __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(inv, inv));
    __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(inv, inv));
    if constexpr (R == BlendRounding::Exact) {
        const __m256i by257 = _mm256_set1_epi16(0x0101);
        low = _mm256_mulhi_epu16(_mm256_add_epi16(low, half), by257);
        high = _mm256_mulhi_epu16(_mm256_add_epi16(high, half), by257);
    } else {
        low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), half), 8);
        high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), half), 8);
    }
    return _mm256_add_epi8(_mm256_packus_epi16(low, high), s);
}

// A whole row, eight pixels at a time. The last eight (or four) are blended from the pixels as
// they were before the row was touched, so the step may end on the row's last pixel even where
// it overlaps the step before; a row of fewer than four is loaded and stored under a mask.
template <BlendRounding R>
__attribute__((target("avx2"))) void BlendRowAvx2(QRgb *dst, const QRgb *src, int count)
{
    if (count >= 8) {
        // With 20 pixels last is 12: the loop writes 0 to 15, then the tail writes 12 to 19.
        // Blending the tail only after the loop would put the source over pixels 12 to 15 twice.
        // With exactly 8 the loop does not run and the tail is the whole row.
        const int last = count - 8;
        const __m256i tail = Blend8<R>(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + last)),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dst + last)));
        for (int i = 0; i < last; i += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dst + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), Blend8<R>(s, d));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + last), tail);
        return;
    }
    if (count >= 4) {
        const int last = count - 4;
        // Both blends are worked out before either is stored, since they overlap for fewer than 8
        // pixels: with 5, the head covers 0 to 3 and the tail 1 to 4.
        const __m128i head = Blend4<R>(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst)));
        const __m128i tail = Blend4<R>(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + last)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + last)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), head);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + last), tail);
        return;
    }
    if (count > 0) {
        // A count of 3 sets lanes 0 to 2 and leaves lane 3 clear; a clear lane is neither read nor
        // written, so memory past the row's end is not touched.
        const __m128i mask = _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_setr_epi32(0, 1, 2, 3));
        const __m128i s = _mm_maskload_epi32(reinterpret_cast<const int *>(src), mask);
        const __m128i d = _mm_maskload_epi32(reinterpret_cast<const int *>(dst), mask);
        _mm_maskstore_epi32(reinterpret_cast<int *>(dst), mask, Blend4<R>(s, d));
    }
}

const bool HasAvx2 = __builtin_cpu_supports("avx2");
// All three parts must be present before the processor counts as having AVX-512.
const bool HasAvx512 =
    __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
// The widest step allowed, whatever the processor could do. Relaxed access is enough because no
// other data is published through it.
std::atomic<StepWidth> Steps{StepWidth::Widest};
#endif

// The plain loop at the end handles rows of fewer than four pixels where SSE2 is built in, and
// whole rows where it is not.
template <BlendRounding R>
void BlendRowOf(QRgb *dst, const QRgb *src, int count)
{
#if defined(ZOREVIK_BLEND_AVX2)
    if (ProcessorHasAvx2()) {
        BlendRowAvx2<R>(dst, src, count);
        return;
    }
#endif
    int i = 0;
#if defined(__SSE2__)
    if (count >= 4) {
        // Four at a time; the last four, which may overlap the step before, blended from the
        // pixels as they were.
        const int last = count - 4;
        const __m128i tail = Blend4<R>(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + last)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + last)));
        for (; i < last; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), Blend4<R>(s, d));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + last), tail);
        return;
    }
#endif
    for (; i < count; ++i)
        dst[i] = BlendPixel(dst[i], src[i], R);
}

}  // namespace

bool ProcessorHasAvx2()
{
#if defined(ZOREVIK_BLEND_AVX2)
    // Only Narrow rules AVX2 out, while AVX-512 below needs the limit to be Widest.
    return HasAvx2 && Steps.load(std::memory_order_relaxed) != StepWidth::Narrow;
#else
    return false;
#endif
}

bool ProcessorHasAvx512()
{
#if defined(ZOREVIK_BLEND_AVX2)
    return HasAvx512 && Steps.load(std::memory_order_relaxed) == StepWidth::Widest;
#else
    return false;
#endif
}

void TakeSteps(StepWidth width)
{
#if defined(ZOREVIK_BLEND_AVX2)
    Steps.store(width, std::memory_order_relaxed);
#else
    (void)width;
#endif
}

void BlendRow(QRgb *dst, const QRgb *src, int count, BlendRounding rounding)
{
    // The choice is made once for a row, so the inner loops carry no test of the rounding.
    if (rounding == BlendRounding::Exact)
        BlendRowOf<BlendRounding::Exact>(dst, src, count);
    else
        BlendRowOf<BlendRounding::Painter>(dst, src, count);
}

SpanPicture::SpanPicture(Picture picture, BlendRounding rounding, int dx, int dy)
    : image_(std::move(picture)), rounding_(rounding), dx_(dx), dy_(dy)
{
    const int height = image_.IsEmpty() ? 0 : image_.Height();
    if (height > 0) {
        // The pointer is good only while image_ keeps this pixel memory; constBits() does not
        // detach a shared image.
        bits_ = image_.Image().constBits();
        stride_ = image_.Image().bytesPerLine();
    }
    const int width = image_.IsEmpty() ? 0 : image_.Width();
    left_.assign(static_cast<std::size_t>(height), 0);
    right_.assign(static_cast<std::size_t>(height), 0);
    // One entry more than there are rows: the runs of row y go from firstRun_[y] up to, not
    // including, firstRun_[y + 1], and the last entry closes the last row. A row without runs has
    // two equal entries.
    firstRun_.assign(static_cast<std::size_t>(height) + 1, 0);
    for (int y = 0; y < height; ++y) {
        firstRun_[static_cast<std::size_t>(y)] = static_cast<int>(runs_.size());
        const QRgb *row = Row(y);
        // Clear means all four bytes zero: a pixel of alpha 0 with colour still adds to what
        // lies below, so it is blended.
        int left = 0, right = width;
        // A row that is wholly clear ends with left and right both at the width, an empty range,
        // and gets no runs.
        while (left < right && row[left] == 0)
            ++left;
        while (right > left && row[right - 1] == 0)
            --right;
        left_[static_cast<std::size_t>(y)] = left;
        right_[static_cast<std::size_t>(y)] = right;
        // The runs of all rows lie in one vector; this mark keeps a run from being joined to the
        // last one of the row above.
        const std::size_t rowStart = runs_.size();
        for (int x = left; x < right;) {
            const bool clear = row[x] == 0, opaque = (row[x] >> 24) == 255;
            int end = x + 1;
            // The stretch goes on while the pixels stay of one kind: clear, opaque or in between.
            while (end < right && (row[end] == 0) == clear && ((row[end] >> 24) == 255) == opaque)
                ++end;
            if (!clear) {
                // Blended pixels 0 to 4, clear 5 to 9 and opaque 10 to 19 become one blended run 0
                // to 20, as both the gap and the opaque stretch are under 16. Were the opaque
                // stretch 10 to 39, it would be a run of its own, and blended pixels after it
                // would start a third.
                const bool ownRun = opaque && end - x >= ShortRun;
                // Joined to the blended run before it when there is one, ends adjacent or
                // across a short gap.
                if (!ownRun && runs_.size() > rowStart && !runs_.back().Opaque &&
                    x - runs_.back().To < ShortRun)
                    runs_.back().To = end;
                else
                    runs_.push_back(Run{x, end, ownRun});
            }
            x = end;
        }
    }
    firstRun_[static_cast<std::size_t>(height)] = static_cast<int>(runs_.size());
}

void SpanPicture::WidenRows()
{
    // A range that starts at the width and ends at 0 is empty, so the rows are widened only to
    // each other's bounds.
    WidenRows(Height() > 0 ? image_.Width() : 0, 0);
}

// Gives the rows from the first to the last that is not clear the same bounds, clear rows between
// them included. Rows with bounds 3 to 7 and 2 to 5 both get 2 to 7; a range of 0 to 4 makes that
// 0 to 7. The runs stay as they were, so ComposeRow draws the same pixels.
void SpanPicture::WidenRows(int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, image_.IsEmpty() ? 0 : image_.Width());
    int first = -1, last = -1, left = 0, right = 0;
    for (int y = 0; y < Height(); ++y) {
        // A clear row has both bounds at the width, which would pull the common right bound out to
        // the picture's edge.
        if (Left(y) >= Right(y))
            continue;
        if (first < 0) {
            left = Left(y);
            right = Right(y);
            first = y;
        }
        left = std::min(left, Left(y));
        right = std::max(right, Right(y));
        last = y;
    }
    if (from < to) {
        left = std::min(left, from);
        right = std::max(right, to);
    }
    // When every row is clear, first is still -1 and the test of y stops the loop before it
    // indexes anything.
    for (int y = first; y >= 0 && y <= last; ++y) {
        left_[static_cast<std::size_t>(y)] = left;
        right_[static_cast<std::size_t>(y)] = right;
    }
    if (first >= 0) {
        wideFirst_ = first;
        wideLast_ = last;
        wideLeft_ = left;
        wideRight_ = right;
    }
}

void SpanPicture::ComposeRow(int y, QRgb *dst, int offset, int from, int to) const
{
    // The offset is the target column of this picture's column 0, and dst is the start of the
    // target's row. For a run 4 to 10 at offset -6 with from at 0, a is 0 and b is 4, read from
    // source columns 6 to 9.
    const QRgb *src = Row(y);
    const int end = firstRun_[static_cast<std::size_t>(y) + 1];
    for (int k = firstRun_[static_cast<std::size_t>(y)]; k < end; ++k) {
        const Run &run = runs_[static_cast<std::size_t>(k)];
        const int a = std::max(run.From + offset, from), b = std::min(run.To + offset, to);
        if (a >= b)
            continue;
        if (run.Opaque)
            CopyRow(dst + a, src + (a - offset), b - a);
#if defined(ZOREVIK_BLEND_AVX2)
        else if (ProcessorHasAvx2() && rounding_ == BlendRounding::Exact)
            BlendRowAvx2<BlendRounding::Exact>(dst + a, src + (a - offset), b - a);
#endif
        else
            BlendRow(dst + a, src + (a - offset), b - a, rounding_);
    }
}

void SpanPicture::ComposeOnto(Picture &target, int x, int y) const
{
    if (IsEmpty() || target.IsEmpty())
        return;
    const int left = x + dx_, top = y + dy_;
    const int width = target.Width();
    QImage &image = target.Image();
    // Taken once, before the loop: bits() first gives the target pixels of its own if it shares
    // them, so the pointer holds for all the rows.
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Starts at the first row that falls inside the target: with top at -3, row 3 lands on target
    // row 0. The columns are cut in ComposeRow.
    for (int r = std::max(0, -top); r < Height() && top + r < target.Height(); ++r)
        ComposeRow(r, reinterpret_cast<QRgb *>(bits + (top + r) * stride), left, 0, width);
}

}  // namespace zorevik
