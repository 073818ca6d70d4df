// A few square strokes drawn again and again: their coverage is worked out once, row by row over
// the pixels they reach, and blended from there onto pictures and alpha planes (a clock hand
// redrawn in parts of its face on every tick, its shadow drawn from its broad stroke moved).
// Every pixel gets the coverage, and every blend the operations, that drawing each stroke with
// BlendSquareStroke gives.
#pragma once

#include "platform/alphapicture.h"
#include "platform/picture.h"
#include "platform/rowspans.h"
#include "platform/strokecoverage.h"

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zorevik {

class StrokeLayer {
public:
    static constexpr int kMaxStrokes = 3;

    StrokeLayer() = default;
    // The strokes in their order (at most kMaxStrokes; more are left out), their pixels inside
    // `bounds` only. Throws std::bad_alloc when there is no memory for them.
    StrokeLayer(std::initializer_list<SquareStroke> strokes, const QRect &bounds);
    // Makes this the layer of other strokes, keeping its memory where that holds them.
    void Assign(std::initializer_list<SquareStroke> strokes, const QRect &bounds);

    int Count() const { return count_; }
    // Every pixel one of the strokes can touch: on each row the run over all the strokes' runs.
    const RowSpans &Reach() const { return reach_; }
    // The pixels the first stroke can touch (a hand's shadow is drawn from its first stroke).
    const RowSpans &FirstReach() const { return firstReach_; }
    // The coverage by stroke i of the run of row y of Reach(), from its left end (0 wherever the
    // stroke does not reach); y a row the stroke touches.
    const std::uint8_t *Coverage(int stroke, int y) const { return CoverageAt(y - top_, stroke); }

private:
    friend void BlendStrokeLayer(Picture &, const StrokeLayer &, Rgba, const RowSpans &);
    friend void BlendStrokeLayer(AlphaPicture &, QPoint, const StrokeLayer &, int, QPoint, std::uint8_t,
                                 const RowSpans &);
    friend void BlendStrokeLayerOver(AlphaPicture &, const AlphaPicture *, QPoint, const StrokeLayer &, int, QPoint,
                                     std::uint8_t, const RowSpans &);

    // The rows side by side, row i of the layer (row top_ + i) at [i] of each: each stroke's
    // run [from, to) (none when from >= to, 0 and 0 past the stroke's own rows and for strokes
    // it does not have) and the run over them, [left, right) (0 and 0 for none).
    enum Runs { kLeft = 2 * kMaxStrokes, kRight, kRunArrays };
    const int *From(int stroke) const { return RunsOf(2 * stroke); }
    const int *To(int stroke) const { return RunsOf(2 * stroke + 1); }
    const int *Left() const { return RunsOf(kLeft); }
    const int *Right() const { return RunsOf(kRight); }
    const int *RunsOf(int array) const { return runs_.data() + span_ * static_cast<std::size_t>(array); }
    int *RunsOf(int array) { return runs_.data() + span_ * static_cast<std::size_t>(array); }

    // Each row keeps a slot of stride_ bytes for each stroke, the stroke's coverage of the row's
    // whole run from its left end on.
    std::size_t SlotOf(int row, int stroke) const
    {
        return (static_cast<std::size_t>(row) * kMaxStrokes + static_cast<std::size_t>(stroke)) * stride_;
    }
    const std::uint8_t *CoverageAt(int row, int stroke) const { return &coverage_[SlotOf(row, stroke)]; }

    // Sets Left() and Right() of every row from the strokes' runs; returns the widest.
    int OverRuns(bool wide);
#if defined(__x86_64__) && defined(__GNUC__)
    __attribute__((target("avx2"))) int OverRunsAvx2();
#endif

    int count_ = 0;
    RowSpans reach_;
    RowSpans firstReach_;
    int top_ = 0;   // the first row
    int rows_ = 0;  // how many
    std::size_t span_ = 0;  // the room of each array of runs_: rows_ and up to eight more
    std::vector<int> runs_;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> coverage_;
    std::vector<CoverJob> jobs_;  // (room for the runs worked out while the layer is made)
};

// Blends the layer's strokes, in their order, in `colour` onto the pixels of `clip` (the
// picture's coordinates): as BlendSquareStroke of each stroke with that clip.
void BlendStrokeLayer(Picture &picture, const StrokeLayer &layer, Rgba colour, const RowSpans &clip);

// Blends black at `alpha` by the coverage of the layer's stroke `stroke` moved by `shift` (whole
// pixels) onto the pixels of `clip` of a plane whose pixel (0, 0) lies at `origin` of the canvas:
// as AlphaPicture::BlendSquareStroke of that stroke moved.
void BlendStrokeLayer(AlphaPicture &plane, QPoint origin, const StrokeLayer &layer, int stroke, QPoint shift,
                      std::uint8_t alpha, const RowSpans &clip);

// The same onto the pixels of `clip` of another plane of the same size, `under` (transparent
// where there is none), into this one: as copying them and then blending, in one pass over the
// rows.
void BlendStrokeLayerOver(AlphaPicture &plane, const AlphaPicture *under, QPoint origin, const StrokeLayer &layer,
                          int stroke, QPoint shift, std::uint8_t alpha, const RowSpans &clip);

} // namespace zorevik
