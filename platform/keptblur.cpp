#include "platform/keptblur.h"

#include <algorithm>
#include <bit>
#include <climits>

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

template <class Work>
void KeptBlur::InsidePlane(const RowSpans &clip, Work &&work)
{
    // (a region already inside is taken as it is: a conditional expression with the cut would
    // copy it)
    const QRect plane(0, 0, width_, height_);
    if (plane.contains(clip.Bounds()))
        work(clip);
    else
        work(clip.Cut(plane));
}

AlphaPicture &KeptBlur::Under()
{
    if (under_.Width() == 0)
        under_ = AlphaPicture(planes_[0].Width(), planes_[0].Height());
    return under_;
}

void KeptBlur::BlendSquareStroke(const SquareStroke &stroke, std::uint8_t alpha, const RowSpans &clip)
{
    if (!IsEmpty())
        InsidePlane(clip, [&](const RowSpans &inside) {
            planes_[0].BlendSquareStroke(stroke, alpha, QPoint(-margin_, -margin_), inside);
        });
}

void KeptBlur::BlendStrokeLayer(const StrokeLayer &layer, int stroke, QPoint shift, std::uint8_t alpha,
                                const RowSpans &clip)
{
    if (!IsEmpty())
        InsidePlane(clip, [&](const RowSpans &inside) {
            zorevik::BlendStrokeLayer(planes_[0], QPoint(-margin_, -margin_), layer, stroke, shift, alpha, inside);
        });
}

void KeptBlur::ClearUnder(const RowSpans &region)
{
    if (!IsEmpty())
        Under().Clear(QPoint(-margin_, -margin_), region);
}

void KeptBlur::BlendStrokeLayerUnder(const StrokeLayer &layer, int stroke, QPoint shift, std::uint8_t alpha,
                                     const RowSpans &clip)
{
    // (as on the plane itself: nothing drawn into the margins)
    if (!IsEmpty())
        InsidePlane(clip, [&](const RowSpans &inside) {
            zorevik::BlendStrokeLayer(Under(), QPoint(-margin_, -margin_), layer, stroke, shift, alpha, inside);
        });
}

void KeptBlur::PutUnder(const RowSpans &region, const StrokeLayer &layer, int stroke, QPoint shift,
                        std::uint8_t alpha)
{
    if (!IsEmpty())
        InsidePlane(region, [&](const RowSpans &inside) {
            BlendStrokeLayerOver(planes_[0], under_.Width() == 0 ? nullptr : &under_, QPoint(-margin_, -margin_), layer,
                                 stroke, shift, alpha, inside);
        });
}

void KeptBlur::Reblur(const RowSpans &changed)
{
    // the pixels of the plane the change reaches, in the planes' coordinates
    reach_.Reset(QRect(margin_, margin_, width_, height_));
    if (IsEmpty())
        return;
    reach_.Add(changed, margin_, margin_);
    if (radius_ > 0 && ReblurInBlocks())
        return;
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

bool KeptBlur::ReblurInBlocks()
{
    // Every pixel the change can reach through both pairs of passes, and the blocks of columns
    // over it: each pass worked out again over the whole of a block on the rows where the reach
    // crosses it. Over the pixels it does not change a pass comes out as it was, every plane
    // holding the blur of the whole; the blocks stay inside the picture, so the margins stay
    // transparent.
    const int first = radius_ / 2, second = radius_ - first;
    const int block = AlphaPicture::PairBlockWidth();
    if (reach_.IsEmpty())
        return true;
    if (width_ < block || (first > 0 && !AlphaPicture::PairBlocksDone(first)) || !AlphaPicture::PairBlocksDone(second))
        return false;
    reach_.Grow(first + second, first + second);
    const QRect extent = reach_.Extent();
    // The blocks of columns side by side from the reach's left end on, and the rows where the
    // reach crosses each; a block reaching past the picture is worked where it ends on the
    // picture's right end instead, over its rows and those of the block before it.
    // (a block is a power of two wide: a shift finds a column's block, where a division would
    // take as long as the rest of the row's work)
    const int shift = std::countr_zero(static_cast<unsigned>(block));
    const int count = (extent.width() + block - 1) >> shift;
    // (block by block over the rows, without branches: how many blocks a row crosses is no
    // pattern to predict)
    blockRows_.resize(static_cast<std::size_t>(count));
    for (int b = 0; b < count; ++b) {
        auto &[top, bottom] = blockRows_[static_cast<std::size_t>(b)];
        reach_.RowsCrossing(extent.left() + b * block, extent.left() + (b + 1) * block, top, bottom);
    }
    const int rightmost = margin_ + width_ - block;
    auto blockLeft = [&](int b) { return std::min(extent.left() + b * block, rightmost); };
    if (count > 1 && extent.left() + (count - 1) * block > rightmost) {
        auto &last = blockRows_[static_cast<std::size_t>(count - 1)];
        const auto &before = blockRows_[static_cast<std::size_t>(count - 2)];
        last = {std::min(last.first, before.first), std::max(last.second, before.second)};
    }
    // (each pair over every block before the next pair reads across them; the first pair into
    // planes 1 and 2, the second from the first's or the strokes into 3 and 4)
    for (const int pair : {0, 1}) {
        const int h = pair == 0 ? first : second;
        if (h == 0)
            continue;
        const int from = pair == 0 ? 0 : (first > 0 ? 2 : 0);
        AlphaPicture &across = planes_[2 * pair + 1], &out = planes_[2 * pair + 2];
        for (int b = 0; b < count; ++b) {
            const auto [top, bottom] = blockRows_[static_cast<std::size_t>(b)];
            if (top <= bottom)
                across.BoxPairBlock(planes_[from], out, h, blockLeft(b), top, bottom);
        }
    }
    return true;
}

void KeptBlur::Reblur(const RowSpans &changed, RowSpans &into, QPoint at)
{
    Reblur(changed);
    if (!IsEmpty())
        into.Add(reach_, at.x() - margin_, at.y() - margin_);
}

} // namespace zorevik
