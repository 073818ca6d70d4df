// A plane of strokes with the four box passes of its fast blur kept beside it, so that strokes
// changed in a small region are blurred again only where the change reaches: each pass is worked
// out again only where its input changed, and every kept pass stays what a blur of the whole
// plane gives.
#pragma once

#include "platform/alphapicture.h"
#include "platform/picture.h"
#include "platform/rowspans.h"
#include "platform/strokelayer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zorevik {

class KeptBlur {
public:
    KeptBlur() = default;
    // A transparent plane of this size and its blur of this radius (BlurFast's); throws
    // std::bad_alloc when there is no memory for it.
    KeptBlur(int width, int height, int radius);

    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }

    // The strokes, in the plane's coordinates: a region made transparent, a stroke blended as
    // AlphaPicture::BlendSquareStroke does, changing only the pixels of `clip`.
    void Clear(const RowSpans &region);
    void BlendSquareStroke(const SquareStroke &stroke, std::uint8_t alpha, const RowSpans &clip);
    // The same for a stroke of a layer moved by `shift`, as BlendStrokeLayer blends it.
    void BlendStrokeLayer(const StrokeLayer &layer, int stroke, QPoint shift, std::uint8_t alpha, const RowSpans &clip);

    // The strokes that lie under those drawn last may be kept in a plane of their own, so that
    // when only the last ones change, what lies under them is copied back instead of drawn again.
    // Clear and BlendStrokeLayer on that plane (made on first use; throws std::bad_alloc when there
    // is no memory for it).
    void ClearUnder(const RowSpans &region);
    void BlendStrokeLayerUnder(const StrokeLayer &layer, int stroke, QPoint shift, std::uint8_t alpha,
                               const RowSpans &clip);
    // Puts the strokes kept under into the plane at the pixels of `region`, in place of what was
    // there (transparent where none are kept), and blends a stroke of a layer over them there, as
    // BlendStrokeLayer does.
    void PutUnder(const RowSpans &region, const StrokeLayer &layer, int stroke, QPoint shift, std::uint8_t alpha);

    // Blurs again after the strokes changed inside `changed` only.
    void Reblur(const RowSpans &changed);
    // The same, adding the pixels of the blur that may have changed, moved by `at`, to `into`.
    void Reblur(const RowSpans &changed, RowSpans &into, QPoint at);

    // The blur, with Margin() transparent pixels round it: the plane's pixel (x, y) is the
    // picture's pixel (x + Margin(), y + Margin()).
    const AlphaPicture &Blurred() const { return planes_[radius_ > 0 ? 4 : 0]; }
    int Margin() const { return margin_; }

private:
    // Reblur's passes over blocks of columns where the processor's steps do them (true), reach_
    // then holding every pixel they may change.
    bool ReblurInBlocks();

    // Calls work with `clip` cut to the plane's pixels.
    template <class Work>
    void InsidePlane(const RowSpans &clip, Work &&work);
    // The plane of the strokes kept under, made on first use.
    AlphaPicture &Under();

    int width_ = 0, height_ = 0, radius_ = 0, margin_ = 0;
    // the strokes; the first pass along the rows and down the columns; the second pass likewise
    AlphaPicture planes_[5];
    AlphaPicture under_;  // the strokes kept under the last ones (empty until used)
    RowSpans reach_;  // where the passes work, in the planes' coordinates
    std::vector<std::pair<int, int>> blockRows_;  // (kept for its memory)
};

} // namespace zorevik
