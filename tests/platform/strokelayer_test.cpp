// A layer of strokes blended from its kept coverage gives the pixels of its strokes drawn one by
// one, clipped to the same region, on pictures and (a stroke moved by whole pixels) on alpha
// planes, and its reach holds every pixel they change.
#include "platform/alphapicture.h"
#include "platform/picture.h"
#include "platform/picturecompose.h"
#include "platform/rowspans.h"
#include "platform/strokelayer.h"

#include "support/paramname.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorevik {
namespace {

// Each case's strokes are drawn twice from the same starting pixels, once one by one with the
// narrow steps and once through a StrokeLayer with the step width under test, and the results are
// compared pixel by pixel. Uneven starting pixels and an uneven clip make a misplaced or repeated
// blend show. The step width is state that outlives each call, so it is set before each side is
// drawn and put back when the test ends. Pixels that changed are also checked against the layer's
// reach.
constexpr int W = 61, H = 67;

// Holds one to three strokes, the range LayerOf and AssignTo can pass on.
struct LayerCase {
    std::vector<SquareStroke> strokes;
    const char *what;
};

// The strokes are spelled out as a braced list for each size. The default branch reads s[0] to
// s[2], so a case with four strokes would need its own branch here and in AssignTo.
StrokeLayer LayerOf(const std::vector<SquareStroke> &s, const QRect &bounds)
{
    switch (s.size()) {
    case 1: return StrokeLayer({s[0]}, bounds);
    case 2: return StrokeLayer({s[0], s[1]}, bounds);
    default: return StrokeLayer({s[0], s[1], s[2]}, bounds);
    }
}

// The same strokes made the layer of one that held others before.
void AssignTo(StrokeLayer &layer, const std::vector<SquareStroke> &s, const QRect &bounds)
{
    switch (s.size()) {
    case 1: return layer.Assign({s[0]}, bounds);
    case 2: return layer.Assign({s[0], s[1]}, bounds);
    default: return layer.Assign({s[0], s[1], s[2]}, bounds);
    }
}

// The alpha varies from pixel to pixel as well as the colour: it is 0 at (0, 0) and (7 * 13 + 4 *
// 41) % 256 = 255 at (7, 4), so blending meets clear, partial and opaque pixels. The colour
// product is reckoned in int and stays in range at this size: the last pixel has x + 7 * y = 522,
// giving 1444640472.
Picture Busy()
{
    Picture p(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            p.SetPixel(x, y, RgbHex(static_cast<std::uint32_t>(0x2A1B0C * (x + 7 * y) + 0x405060),
                                    static_cast<std::uint8_t>((x * 13 + y * 41) % 256)));
    // Qt images share their pixels until written to; detaching leaves this picture with pixels of
    // its own before it is drawn on.
    p.Image().detach();
    return p;
}

// The alpha counterpart of Busy(), with its size passed in because the planes are larger than the
// canvas by a margin on each side.
AlphaPicture BusyPlane(int width, int height)
{
    AlphaPicture plane(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane.Line(y)[x] = static_cast<std::uint8_t>((x * 23 + y * 7) % 256);
    return plane;
}

// Uneven runs: a slanted band, rows cut short, rows running past the right edge, empty rows, and
// (when `whole`) every pixel.
RowSpans Clip(bool whole)
{
    if (whole)
        return RowSpans::Whole(QRect(0, 0, W, H));
    // Row 4 gets no run, row 10 runs from 58 to 64, past the 61 pixels of the canvas, and row 12
    // from 10 to 23. The empty rows are picked first, so row 40 stays empty though it is a
    // multiple of 5.
    RowSpans region(QRect(0, 0, W, H));
    for (int y = 0; y < H; ++y) {
        if (y % 9 == 4)
            continue;
        if (y % 5 == 0)
            region.Add(y, W - 1 - y % 4, W + 3);
        else
            region.Add(y, (y * 7) % 37, (y * 7) % 37 + 1 + y % 23);
    }
    return region;
}

class StrokeLayers : public ::testing::TestWithParam<LayerCase> {};

// Every width of steps the processor has (AVX-512, AVX2, the narrower ones).
class EachStepWidth {
public:
    // Puts the widest steps back however the test is left, so later tests don't run with the
    // narrow ones.
    ~EachStepWidth() { TakeSteps(StepWidth::Widest); }
    static constexpr StepWidth kWidths[] = {StepWidth::Widest, StepWidth::Avx2, StepWidth::Narrow};
};

const char *NameOf(StepWidth width)
{
    return width == StepWidth::Widest ? ", widest steps" : width == StepWidth::Avx2 ? ", AVX2 steps" : ", narrow steps";
}

TEST_P(StrokeLayers, BlendedIsEachStrokeBlendedInTurn)
{
    const auto &strokes = GetParam().strokes;
    const Rgba colour = RgbHex(0xFF7F00, 63);
    const EachStepWidth widths;
    for (const StepWidth width : EachStepWidth::kWidths)
    for (const bool whole : {true, false}) {
        const RowSpans clip = Clip(whole);
        Picture expected = Busy(), blended = Busy();
        const Picture before = Busy();
        TakeSteps(StepWidth::Narrow);  // the strokes drawn one by one the plainest way
        for (const SquareStroke &s : strokes)
            expected.BlendSquareStroke(s, colour, clip);
        TakeSteps(width);
        // The bounds start two pixels above and left of the canvas and end exactly at its right
        // and bottom edges: x from -2 to 60.
        const StrokeLayer layer = LayerOf(strokes, QRect(-2, -2, W + 2, H + 2));
        BlendStrokeLayer(blended, layer, colour, clip);
        // a layer that held longer and broader strokes before
        StrokeLayer reused({SquareStroke{2, 64, 58, 3, 11}, SquareStroke{10, 10, 12, 60, 3}, SquareStroke{40, 40, 41, 41, 2}},
                           QRect(-2, -2, W + 2, H + 2));
        // Most cases have fewer or smaller strokes than the layer held, so any coverage or reach
        // left over from before would show as a difference below.
        AssignTo(reused, strokes, QRect(-2, -2, W + 2, H + 2));
        Picture reusedBlended = Busy();
        BlendStrokeLayer(reusedBlended, reused, colour, clip);
        int differ = 0, changed = 0, outsideReach = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                differ += blended.Row(y)[x] != expected.Row(y)[x];
                differ += reusedBlended.Row(y)[x] != expected.Row(y)[x];
                const bool change = blended.Row(y)[x] != before.Row(y)[x];
                changed += change;
                // Left is inside the reach and Right just past it. The check goes one way: the
                // reach may hold pixels that did not change, but a changed pixel outside it counts
                // as an error.
                outsideReach += change && (x < layer.Reach().Left(y) || x >= layer.Reach().Right(y));
            }
        EXPECT_EQ(differ, 0) << (whole ? "whole" : "uneven region") << NameOf(width);
        // Without this, a layer and strokes that both drew nothing would pass as equal.
        EXPECT_GT(changed, 0) << "the strokes are drawn";
        EXPECT_EQ(outsideReach, 0);
    }
}

// The first stroke moved by whole pixels onto a plane with a margin round the canvas (the kept
// shadow's layout) is the moved stroke blended there.
TEST_P(StrokeLayers, FirstStrokeMovedOntoAPlaneIsTheMovedStroke)
{
    const auto &strokes = GetParam().strokes;
    const int margin = 3;
    // Plane pixel (0, 0) stands for canvas pixel (-3, -3), so the plane also has room for what
    // falls just outside the canvas.
    const QPoint origin(-margin, -margin);
    const EachStepWidth widths;
    for (const StepWidth width : EachStepWidth::kWidths)
    for (const QPoint shift : {QPoint(0, 0), QPoint(1, 1), QPoint(2, 2), QPoint(2, -1)}) {
        for (const bool whole : {true, false}) {
            const RowSpans clip = Clip(whole);
            const AlphaPicture before = BusyPlane(W + 2 * margin, H + 2 * margin);
            AlphaPicture expected = before, blended = before;
            // Only the first stroke is moved and drawn on the expected side; the other strokes in
            // the layer must leave no trace on the plane.
            SquareStroke moved = strokes[0];
            moved.x1 += static_cast<float>(shift.x());
            moved.x2 += static_cast<float>(shift.x());
            moved.y1 += static_cast<float>(shift.y());
            moved.y2 += static_cast<float>(shift.y());
            TakeSteps(StepWidth::Narrow);
            expected.BlendSquareStroke(moved, 96, origin, clip);
            TakeSteps(width);
            // The two extra columns and rows at the top left matter here: a shift of (2, 2) brings
            // coverage worked out at (-2, -2) onto canvas pixel (0, 0).
            const StrokeLayer layer = LayerOf(strokes, QRect(-2, -2, W + 2, H + 2));
            BlendStrokeLayer(blended, origin, layer, 0, shift, 96, clip);
            int differ = 0, outsideReach = 0;
            for (int y = 0; y < H + 2 * margin; ++y)
                for (int x = 0; x < W + 2 * margin; ++x) {
                    differ += blended.Line(y)[x] != expected.Line(y)[x];
                    // the first stroke's reach, moved, holds every pixel it changed
                    const int cx = x + origin.x() - shift.x(), cy = y + origin.y() - shift.y();
                    // Plane coordinates go back to the unmoved stroke's by adding the origin and
                    // taking off the shift: with shift (2, -1), plane pixel (5, 5) becomes (0, 3).
                    // The reach is asked only about pixels that changed.
                    outsideReach += blended.Line(y)[x] != before.Line(y)[x] &&
                                    (cx < layer.FirstReach().Left(cy) || cx >= layer.FirstReach().Right(cy));
                }
            EXPECT_EQ(outsideReach, 0);
            EXPECT_EQ(differ, 0) << "moved by " << shift.x() << ", " << shift.y()
                                 << (whole ? ", whole" : ", uneven region") << NameOf(width);
        }
    }
}

// Several cases have strokes lying over one another, where a pixel must take one blend for each
// stroke in turn and not one for their union. The last puts a stroke outside the bounds in the
// middle, so the one after it must still be drawn.
INSTANTIATE_TEST_SUITE_P(
    Strokes, StrokeLayers,
    ::testing::Values(
        LayerCase{{{30, 33, 52, 9, 5}, {52, 9, 48, 13, 5}, {52, 9, 48, 13, 1}}, "a hand pointing up right"},
        LayerCase{{{8, 50, 40, 50, 9}, {8, 50, 20, 50, 9}, {8, 50, 20, 50, 5}}, "a broad hand along a row"},
        LayerCase{{{30, 2, 30, 60, 3}}, "one stroke down a column"},
        LayerCase{{{1, 1, 20, 40, 7}, {58, 64, 40, 30, 4}}, "two strokes over the top left and bottom right edges"},
        LayerCase{{{33, 33, 33, 33, 6}, {10, 20, 50, 21.5f, 2}}, "a point and a thin line half a pixel off"},
        LayerCase{{{30, 33, 52, 9, 5}, {200, 200, 240, 260, 5}, {52, 9, 48, 13, 1}},
                  "a stroke off the canvas between two on it"}),
    [](const auto &info) { return ParamName(info.param.what); });

// Covers both ways a layer can be empty: strokes wholly outside its bounds, and a layer made with
// no strokes at all. The clip is the whole canvas, so it can't hide a stray change.
TEST(StrokeLayer, WithNothingToDrawChangesNothing)
{
    const StrokeLayer outside({SquareStroke{200, 200, 240, 260, 5}}, QRect(0, 0, W, H));
    EXPECT_TRUE(outside.Reach().IsEmpty());
    Picture picture = Busy();
    const Picture before = Busy();
    BlendStrokeLayer(picture, outside, RgbHex(0xFF0000, 63), Clip(true));
    BlendStrokeLayer(picture, StrokeLayer(), RgbHex(0xFF0000, 63), Clip(true));
    int differ = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            differ += picture.Row(y)[x] != before.Row(y)[x];
    EXPECT_EQ(differ, 0);
}

} // namespace
} // namespace zorevik
