#include "platform/keptblur.h"

#include <algorithm>

namespace zorevik {

KeptBlur::KeptBlur(int width, int height, int radius)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), radius_(std::max(radius, 0)),
      // every window of the passes stays inside the planes
      margin_(std::max(radius_ - radius_ / 2, 1))
{
    const int w = width_ + 2 * margin_, h = height_ + 2 * margin_;
    planes_[0] = AlphaPicture(w, h);
    if (radius_ > 0)
        for (int i = 1; i < 5; ++i)
            planes_[i] = AlphaPicture(w, h);
}

void KeptBlur::Clear(const RowSpans &region)
{
    // (a region outside the plane is cut to it there)
    if (!IsEmpty())
        planes_[0].Clear(QPoint(-margin_, -margin_), region);
}

void KeptBlur::BlendSquareStroke(const SquareStroke &stroke, std::uint8_t alpha, const RowSpans &clip)
{
    if (IsEmpty())
        return;
    const QRect plane(0, 0, width_, height_);
    if (plane.contains(clip.Bounds()))
        planes_[0].BlendSquareStroke(stroke, alpha, QPoint(-margin_, -margin_), clip);
    else
        planes_[0].BlendSquareStroke(stroke, alpha, QPoint(-margin_, -margin_), clip.Cut(plane));
}

void KeptBlur::BlendStrokeLayer(const StrokeLayer &layer, int stroke, QPoint shift, std::uint8_t alpha,
                                const RowSpans &clip)
{
    if (IsEmpty())
        return;
    const QRect plane(0, 0, width_, height_);
    const QPoint origin(-margin_, -margin_);
    if (plane.contains(clip.Bounds()))
        zorevik::BlendStrokeLayer(planes_[0], origin, layer, stroke, shift, alpha, clip);
    else
        zorevik::BlendStrokeLayer(planes_[0], origin, layer, stroke, shift, alpha, clip.Cut(plane));
}

void KeptBlur::Reblur(const RowSpans &changed)
{
    // the pixels of the plane the change reaches, in the planes' coordinates
    reach_.Reset(QRect(margin_, margin_, width_, height_));
    if (IsEmpty())
        return;
    reach_.Add(changed, margin_, margin_);
    if (radius_ > 0) {
        // The passes of BlurFast in its order; each output changes only within its half-width of
        // where its input changed. Each pair of passes, along the rows and down the columns, works
        // over the change grown by its half-width both ways: more than the pass along the rows
        // needs, and every plane holds the blur of the whole everywhere, so the pixels it works
        // out again come out as they were. The bounds of the region are the plane's own, beyond
        // which nothing is written, so the margins stay transparent.
        const int first = radius_ / 2, second = radius_ - first;
        int from = 0;
        if (first > 0) {
            reach_.Grow(first, first);
            planes_[1].BoxPassFrom(planes_[0], first, false, reach_);
            planes_[2].BoxPassFrom(planes_[1], first, true, reach_);
            from = 2;
        }
        reach_.Grow(second, second);
        planes_[3].BoxPassFrom(planes_[from], second, false, reach_);
        planes_[4].BoxPassFrom(planes_[3], second, true, reach_);
    }
}

void KeptBlur::Reblur(const RowSpans &changed, RowSpans &into, QPoint at)
{
    Reblur(changed);
    if (!IsEmpty())
        into.Add(reach_, at.x() - margin_, at.y() - margin_);
}

} // namespace zorevik
