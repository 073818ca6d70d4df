// A plane of alpha bytes: a black picture that has nothing but coverage, as a shadow is. It blurs
// as RadialBlurFast blurs a black picture and is put onto a picture as that black picture would
// be, with a quarter of the memory and none of the colour channels' work.
#pragma once

#include "platform/picture.h"

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

namespace zorevik {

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

    // The fast blur of RadialBlurFast: two box passes each way whose half-widths add up to the
    // radius, outside the plane everything transparent.
    void BlurFast(int radius);

private:
    std::size_t Offset(int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_); }
    void PassRows(int h);
    void PassColumns(int h);

    int width_ = 0, height_ = 0;
    int stride_ = 0;  // a whole number of 16-byte blocks, the bytes past the width kept 0
    std::vector<std::uint8_t> alpha_;
};

} // namespace zorevik
