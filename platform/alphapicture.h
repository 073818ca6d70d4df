// A plane of alpha bytes: a black picture that has nothing but coverage, as a shadow is. It blurs
// as RadialBlurFast blurs a black picture and is put onto a picture as that black picture would
// be, with a quarter of the memory and none of the colour channels' work.
#pragma once

#include "platform/picture.h"
#include "platform/rowspans.h"

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorevik {

// `count` bytes of `source`, or 0 where there is none, into a run of a plane's line: sixteen at a
// time, the last sixteen ending on the run's last byte.
inline void SetAlphaRun(std::uint8_t *run, const std::uint8_t *source, int count)
{
#if defined(__SSE2__)
    if (count >= 16) {
        auto sixteen = [source](int i) {
            return source != nullptr ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + i))
                                     : _mm_setzero_si128();
        };
        for (int i = 0; i + 16 < count; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(run + i), sixteen(i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(run + count - 16), sixteen(count - 16));
        return;
    }
#endif
    if (source != nullptr)
        std::memcpy(run, source, static_cast<std::size_t>(count));
    else
        std::memset(run, 0, static_cast<std::size_t>(count));
}

class AlphaPicture {
public:
    AlphaPicture() = default;
    // A transparent plane.
    AlphaPicture(int width, int height);
    // The alpha of the pixels of `rect` of a picture (inside it).
    AlphaPicture(const Picture &picture, const QRect &rect);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint8_t *Line(int y) const { return &alpha_[Offset(y)]; }
    std::uint8_t *Line(int y) { return &alpha_[Offset(y)]; }

    // Writes the plane as black pixels of its alpha into `picture` with its corner at `at`.
    void WriteInto(Picture &picture, QPoint at) const;

    // Blends a square-ended stroke of black at alpha `alpha`, as Picture::BlendSquareStroke does
    // with a black colour (`origin` and `clip` as there).
    void BlendSquareStroke(const SquareStroke &stroke, std::uint8_t alpha, QPoint origin, const QRect &clip);
    // The same, changing only the pixels of a region (canvas coordinates).
    void BlendSquareStroke(const SquareStroke &stroke, std::uint8_t alpha, QPoint origin, const RowSpans &clip);

    // The fast blur of RadialBlurFast: two box passes each way whose half-widths add up to the
    // radius, outside the plane everything transparent.
    void BlurFast(int radius);

    // Makes the pixels of a region (canvas coordinates, this plane's pixel (0, 0) at `origin`)
    // transparent.
    void Clear(QPoint origin, const RowSpans &region);
    // Copies the pixels of a region (the same coordinates) from a plane of the same size.
    void CopyRegion(const AlphaPicture &from, QPoint origin, const RowSpans &region);
    // One box pass of BlurFast, of half-width h along the rows or down the columns, from a plane
    // of the same size into this one, worked out at the pixels of `region` (this plane's
    // coordinates) from `in` as it stands. The region's bounds lie at least h pixels inside the
    // planes, so that every window stays in them (a region reaching nearer is worked only as far
    // as that). Pixels past a run but inside the bounds may be written too, with the pass's own
    // values there.
    void BoxPassFrom(const AlphaPicture &in, int h, bool columns, const RowSpans &region);
    // The width of a block of BoxPairBlock: 64 columns where the processor has AVX-512, else 32.
    static int PairBlockWidth();
    // Both box passes of half-width h over the PairBlockWidth() columns from x of the rows top ..
    // bottom: along the rows from `in` into this plane, then down the columns from this plane into
    // `out`, as BoxPassFrom of each over those pixels, the pass down the columns by running sums.
    // The columns and rows lie inside the planes' bounds for h (BoxPassFrom's) and this plane
    // holds the pass along the rows outside them. False, with nothing done, where the processor's
    // steps cannot do it (PairBlocksDone(h) false) or the block does not lie inside.
    bool BoxPairBlock(const AlphaPicture &in, AlphaPicture &out, int h, int x, int top, int bottom);
    // Whether BoxPairBlock does blocks of half-width h on this processor (AVX2, and a window its
    // steps divide exactly).
    static bool PairBlocksDone(int h);

private:
    std::size_t Offset(int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_); }
    // Calls run(line, x, count) for each run of a region (canvas coordinates, this plane's pixel
    // (0, 0) at `origin`) cut to the plane, in the plane's coordinates.
    template <class RunFn>
    void ForEachRunOf(QPoint origin, const RowSpans &region, RunFn &&run);
    void PassRows(int h);
    void PassColumns(int h);

    int width_ = 0, height_ = 0;
    int stride_ = 0;  // a whole number of 16-byte blocks, the bytes past the width kept 0
    std::vector<std::uint8_t> alpha_;
};

} // namespace zorevik
