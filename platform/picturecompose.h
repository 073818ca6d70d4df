// Composing one picture onto another many times over, fast: a picture prepared once with, for
// each row, its runs of opaque and of partly transparent pixels (the fully transparent ones lie
// between the runs and are skipped), so that a composition copies the opaque runs, blends only
// the partly transparent ones and never looks at the clear pixels.
//
// The blends give exactly what the slower ways give: BlendRounding::Exact what
// Picture::PutImage gives at full opacity, BlendRounding::Painter what QPainter's source-over
// gives when it draws a shape straight onto the picture.
#pragma once

#include "platform/picture.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace zorevik {

enum class BlendRounding {
    Exact,   // c + d (255 - a) / 255 rounded to nearest, as PutImage
    Painter  // the painter's (x a + (x a >> 8) + 128) >> 8
};

// Premultiplied source pixels over the destination, `count` of them.
void BlendRow(QRgb *dst, const QRgb *src, int count, BlendRounding rounding);

// Whether the processor has AVX2: code built for it as well may take its wider steps.
bool ProcessorHasAvx2();
// Whether it has AVX-512 (F, BW and VL), for steps twice as wide again.
bool ProcessorHasAvx512();
// How wide the steps may be: the processor's widest, AVX2 at most (ProcessorHasAvx512() answers
// false) or neither (both answer false). The tests check each narrower way against the wider
// with it.
enum class StepWidth { Widest, Avx2, Narrow };
void TakeSteps(StepWidth width);

// Moves one vector of pixels, whatever the alignment.
template <class Vector>
[[gnu::always_inline]] inline void MovePixels(QRgb *dst, const QRgb *src)
{
    Vector v;
    std::memcpy(&v, src, sizeof v);
    std::memcpy(dst, &v, sizeof v);
}

// Eight and four pixels as one vector: two or one instruction each, as the code around them is
// built (a caller built for AVX2 moves eight at once).
typedef std::uint32_t EightPixels __attribute__((vector_size(32)));
typedef std::uint32_t FourPixels __attribute__((vector_size(16)));

// Copies `count` pixels; for the short rows of small pictures, without a call.
[[gnu::always_inline]] inline void CopyRow(QRgb *dst, const QRgb *src, int count)
{
    if (count > 32) {
        // Sixteen at a time, the last sixteen ending at the last pixel (maybe again over some).
        for (int i = 0; i + 16 < count; i += 16) {
            MovePixels<EightPixels>(dst + i, src + i);
            MovePixels<EightPixels>(dst + i + 8, src + i + 8);
        }
        MovePixels<EightPixels>(dst + count - 16, src + count - 16);
        MovePixels<EightPixels>(dst + count - 8, src + count - 8);
        return;
    }
    if (count > 16) {
        MovePixels<EightPixels>(dst, src);
        MovePixels<EightPixels>(dst + 8, src + 8);
        MovePixels<EightPixels>(dst + count - 16, src + count - 16);
        MovePixels<EightPixels>(dst + count - 8, src + count - 8);
        return;
    }
    if (count >= 8) {
        MovePixels<EightPixels>(dst, src);
        MovePixels<EightPixels>(dst + count - 8, src + count - 8);
        return;
    }
    if (count >= 4) {
        MovePixels<FourPixels>(dst, src);
        MovePixels<FourPixels>(dst + count - 4, src + count - 4);
        return;
    }
    for (int i = 0; i < count; ++i)
        dst[i] = src[i];
}

// Clears `count` pixels (none when count is not positive), the same way.
[[gnu::always_inline]] inline void ClearRow(QRgb *dst, int count)
{
    if (count <= 0)
        return;
    const EightPixels zero8 = {};
    const FourPixels zero4 = {};
    if (count >= 8) {
        for (int i = 0; i + 8 < count; i += 8)
            std::memcpy(dst + i, &zero8, sizeof zero8);
        std::memcpy(dst + count - 8, &zero8, sizeof zero8);
        return;
    }
    if (count >= 4) {
        std::memcpy(dst, &zero4, sizeof zero4);
        std::memcpy(dst + count - 4, &zero4, sizeof zero4);
        return;
    }
    if (count >= 2)
        std::memcpy(dst + count - 2, &zero4, 2 * sizeof(QRgb));
    if (count & 1)
        dst[0] = 0;
}

class SpanPicture {
public:
    struct Run {
        int From = 0, To = 0;  // [From, To) in the picture's row
        bool Opaque = false;   // every pixel opaque: copied; else blended
    };

    SpanPicture() = default;
    // Prepares `picture`, which is composed with its top-left at the point of placement moved by
    // (dx, dy).
    SpanPicture(Picture picture, BlendRounding rounding, int dx = 0, int dy = 0);

    const Picture &Image() const { return image_; }
    int DX() const { return dx_; }
    int DY() const { return dy_; }
    int Height() const { return static_cast<int>(left_.size()); }
    bool IsEmpty() const { return left_.empty(); }
    BlendRounding Rounding() const { return rounding_; }
    // The part of row y that is not transparent: [Left, Right), empty when Left >= Right.
    int Left(int y) const { return left_[static_cast<std::size_t>(y)]; }
    int Right(int y) const { return right_[static_cast<std::size_t>(y)]; }
    const QRgb *Row(int y) const
    {
        return reinterpret_cast<const QRgb *>(bits_ + static_cast<qsizetype>(y) * stride_);
    }

    // Widens the rows between the first and the last that are not transparent to the span of
    // them all, so that placing the picture where nothing lies below is copying one rectangle
    // (the runs, which skip the clear pixels, stay as they are).
    void WidenRows();
    // The same, the span reaching at least from column `from` up to `to` (within the picture),
    // so that pictures placed side by side leave no gap between them to clear.
    void WidenRows(int from, int to);
    // After WidenRows: whether it found rows, their first and last, and their span.
    bool Widened() const { return wideFirst_ <= wideLast_; }
    int WideFirst() const { return wideFirst_; }
    int WideLast() const { return wideLast_; }
    int WideLeft() const { return wideLeft_; }
    int WideRight() const { return wideRight_; }

    // Composes row y of this picture onto the destination row `dst`, the picture's pixel x
    // landing on dst[x + offset]; only destination pixels in [from, to) are touched.
    void ComposeRow(int y, QRgb *dst, int offset, int from, int to) const;

    // Composes the whole picture onto `target` with its anchor at (x, y); parts outside are
    // dropped.
    void ComposeOnto(Picture &target, int x, int y) const;

private:
    Picture image_;
    const uchar *bits_ = nullptr;  // the rows of image_, looked up once
    qsizetype stride_ = 0;
    BlendRounding rounding_ = BlendRounding::Exact;
    int dx_ = 0, dy_ = 0;
    int wideFirst_ = 0, wideLast_ = -1, wideLeft_ = 0, wideRight_ = 0;
    std::vector<int> left_, right_;
    std::vector<int> firstRun_;  // runs of row y: runs_[firstRun_[y] .. firstRun_[y + 1])
    std::vector<Run> runs_;
};

}  // namespace zorevik
