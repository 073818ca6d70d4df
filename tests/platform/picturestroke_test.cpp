// Our own square-ended strokes: their coverage, and that a stroke drawn piecewise on parts of a
// canvas (the clock face redraws only what moved) gives the pixels of the stroke drawn whole.
#include "platform/alphapicture.h"
#include "platform/picture.h"
#include "platform/picturecompose.h"
#include "platform/rowspans.h"

#include "support/paramname.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zorevik {
namespace {

constexpr Rgba Black = RgbHex(0x000000);

TEST(PictureStroke, AxisAlignedStrokeCoversItsRectangleAndHalfPixelsOnItsSides)
{
    // From 2 to 12 on row 5, 3 wide: the rectangle runs from 0.5 to 13.5 and from 3.5 to 6.5, so
    // pixels 1 .. 13 of rows 4 .. 6 are whole and nothing else is touched.
    Picture p(16, 10);
    p.BlendSquareStroke({2, 5, 12, 5, 3}, Black, {0, 0}, QRect(0, 0, 16, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 1 && x <= 13 && y >= 4 && y <= 6;
            EXPECT_EQ(p.Pixel(x, y).a, inside ? 255 : 0) << x << ", " << y;
        }

    // 2 wide: the sides run through the centres of rows 4 and 6, which are half covered.
    Picture q(16, 10);
    q.BlendSquareStroke({2, 5, 12, 5, 2}, Black, {0, 0}, QRect(0, 0, 16, 10));
    EXPECT_EQ(q.Pixel(7, 5).a, 255);
    EXPECT_EQ(q.Pixel(7, 4).a, 128);
    EXPECT_EQ(q.Pixel(7, 6).a, 128);
    EXPECT_EQ(q.Pixel(7, 3).a, 0);
    // and the ends, a width beyond 2 and 12, through the centres of columns 1 and 13
    EXPECT_EQ(q.Pixel(1, 5).a, 128);
    EXPECT_EQ(q.Pixel(13, 5).a, 128);
    EXPECT_EQ(q.Pixel(1, 4).a, 64);  // a corner: half of a half
}

struct StrokeCase {
    SquareStroke stroke;
    const char *what;
};

class PictureStrokeShapes : public ::testing::TestWithParam<StrokeCase> {};

// Whatever its direction, a stroke's ink adds up to its area, (length + width) x width.
TEST_P(PictureStrokeShapes, InkAddsUpToTheArea)
{
    const SquareStroke s = GetParam().stroke;
    Picture p(80, 80);
    p.BlendSquareStroke(s, Black, {0, 0}, QRect(0, 0, 80, 80));
    double ink = 0.0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            ink += p.Pixel(x, y).a / 255.0;
    const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    const double area = (length + s.width) * s.width;
    EXPECT_NEAR(ink, area, 0.04 * area + 1.0);
}

// Drawn on four overlapping quarters of the canvas, each a picture of its own placed by its origin, or
// clipped to bands of a whole canvas, the stroke gives the same pixels as drawn on the whole.
TEST_P(PictureStrokeShapes, DrawnPiecewiseGivesThePixelsOfTheWhole)
{
    const SquareStroke s = GetParam().stroke;
    const Rgba colour = RgbHex(0xFF7F00, 63);
    Picture whole(80, 80, RgbHex(0x204060, 200));
    const Picture background = whole;
    whole.BlendSquareStroke(s, colour, {0, 0}, QRect(0, 0, 80, 80));

    Picture banded = background;
    for (int y = 0; y < 80; y += 7)
        banded.BlendSquareStroke(s, colour, {0, 0}, QRect(0, y, 80, 7));
    Picture quarters = background;
    for (const QPoint origin : {QPoint(0, 0), QPoint(37, 0), QPoint(0, 41), QPoint(37, 41)}) {
        Picture part = background.GetPart(origin.x(), origin.y(), origin.x() + 43, origin.y() + 41);
        part.BlendSquareStroke(s, colour, origin, QRect(origin, QSize(43, 41)));
        quarters.CopyImage(origin.x(), origin.y(), part);
    }

    int differBands = 0, differQuarters = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            differBands += whole.Row(y)[x] != banded.Row(y)[x];
            differQuarters += whole.Row(y)[x] != quarters.Row(y)[x];
        }
    EXPECT_EQ(differBands, 0);
    EXPECT_EQ(differQuarters, 0);
    EXPECT_NE(whole.Row(static_cast<int>(s.y1))[static_cast<int>(s.x1)],
              background.Row(static_cast<int>(s.y1))[static_cast<int>(s.x1)])
        << "the stroke is drawn at all";
}

INSTANTIATE_TEST_SUITE_P(
    Directions, PictureStrokeShapes,
    ::testing::Values(StrokeCase{{10, 40, 70, 40, 5}, "along a row"},
                      StrokeCase{{40, 8, 40, 72, 9}, "along a column"},
                      StrokeCase{{12, 14, 66, 61, 7}, "diagonal down"},
                      StrokeCase{{15, 65, 62, 20.5f, 3}, "diagonal up, half a pixel off"},
                      StrokeCase{{38, 38, 47, 71, 1}, "steep and thin"},
                      StrokeCase{{40, 40, 40, 40, 6}, "a point: a square of the width"}),
    [](const auto &info) { return ParamName(info.param.what); });

// A shadow put from an alpha plane gives the pixels of the black picture of its alpha put by
// PutImage, over opaque, translucent and transparent pixels, and only inside the region (uneven
// runs, one reaching past the plane and one past the picture), in place or over the pixels of
// another picture.
TEST(PictureStroke, ShadowPutIsPutImageOfTheBlackPicture)
{
    Picture base(23, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            base.SetPixel(x, y, RgbHex(static_cast<std::uint32_t>(0x102030 + 0x0B0907 * (x + 3 * y)),
                                       static_cast<std::uint8_t>((x * 37 + y * 11) % 256)));
    AlphaPicture shadow(19, 13);
    Picture black(19, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 19; ++x) {
            const auto a = static_cast<std::uint8_t>(x == 0 ? 255 : (x * 29 + y * 53) % 256);
            shadow.Line(y)[x] = a;
            black.SetPixel(x, y, RgbHex(0x000000, a));
        }
    RowSpans within(QRect(0, 0, 23, 17));
    for (int y = 3; y < 14; ++y)
        within.Add(y, 4 + (y * 5) % 7, 9 + (y * 3) % 11);
    within.Add(5, 0, 30);
    Picture expected = base, other(23, 17, RgbHex(0x123456, 200));
    expected.PutImage(2, 1, black);
    // the widest steps the processor has, and narrower
    for (const StepWidth width : {StepWidth::Widest, StepWidth::Avx2, StepWidth::Narrow}) {
        TakeSteps(width);
        const char *steps = width == StepWidth::Widest ? "widest steps" : width == StepWidth::Avx2 ? "AVX2 steps" : "narrow steps";
        Picture put = base;
        put.PutShadow(2, 1, shadow, within);
        // put over another picture's pixels: the region takes them with the shadow, the rest stays
        Picture over = other;
        over.PutShadowOver(base, 2, 1, shadow, within);
        int differ = 0, differOver = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x) {
                const bool inside = x >= within.Left(y) && x < within.Right(y);
                differ += put.Row(y)[x] != (inside ? expected : base).Row(y)[x];
                differOver += over.Row(y)[x] != (inside ? expected : other).Row(y)[x];
            }
        EXPECT_EQ(differ, 0) << steps;
        EXPECT_EQ(differOver, 0) << steps;
    }
    TakeSteps(StepWidth::Widest);
}

// A stroke clipped to a region gives the region's pixels of the stroke drawn whole and leaves
// every other pixel as it was, on a picture and on an alpha plane, also where the region and the
// stroke run to the picture's right edge (the picture is narrower than the strokes' canvas).
TEST_P(PictureStrokeShapes, ClippedToARegionChangesItsPixelsOnly)
{
    const SquareStroke s = GetParam().stroke;
    const int W = 73, H = 80;
    Picture background(W, H);
    AlphaPicture planeBackground(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            background.SetPixel(x, y, RgbHex(static_cast<std::uint32_t>(0x2A1B0C * (x + 7 * y) + 0x405060),
                                             static_cast<std::uint8_t>((x * 13 + y * 41) % 256)));
            planeBackground.Line(y)[x] = static_cast<std::uint8_t>((x * 23 + y * 7) % 256);
        }
    // uneven runs: a band along the diagonal, rows cut short, rows to the right edge, empty rows
    RowSpans region(QRect(0, 0, W, H));
    for (int y = 0; y < H; ++y) {
        if (y % 9 == 4)
            continue;
        if (y % 5 == 0)
            region.Add(y, W - 1 - y % 4, W + 3);
        else
            region.Add(y, (y * 7) % 40, (y * 7) % 40 + 3 + y % 29);
    }
    const Rgba colour = RgbHex(0xC03010, 150);
    Picture whole = background, clipped = background;
    whole.Image().detach();
    clipped.Image().detach();
    whole.BlendSquareStroke(s, colour, {0, 0}, QRect(0, 0, W, H));
    clipped.BlendSquareStroke(s, colour, region);
    AlphaPicture planeWhole = planeBackground, planeClipped = planeBackground;
    planeWhole.BlendSquareStroke(s, 96, {0, 0}, QRect(0, 0, W, H));
    planeClipped.BlendSquareStroke(s, 96, {0, 0}, region);
    int differ = 0, changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool inside = x >= region.Left(y) && x < region.Right(y);
            differ += clipped.Row(y)[x] != (inside ? whole : background).Row(y)[x];
            differ += planeClipped.Line(y)[x] != (inside ? planeWhole : planeBackground).Line(y)[x];
            changed += clipped.Row(y)[x] != background.Row(y)[x];
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(changed, 0) << "the region meets the stroke";
}

// A stroke on an alpha plane is the alpha of the same black stroke on a picture.
TEST_P(PictureStrokeShapes, OnAnAlphaPlaneIsTheAlphaOfTheBlackStroke)
{
    const SquareStroke s = GetParam().stroke;
    Picture picture(70, 75);
    AlphaPicture plane(70, 75);
    const QRect clip(3, 2, 66, 71);
    for (int pass = 0; pass < 2; ++pass) {  // twice, so that strokes also fall on strokes
        picture.BlendSquareStroke(s, RgbHex(0x000000, 96), {0, 0}, clip);
        plane.BlendSquareStroke(s, 96, {0, 0}, clip);
    }
    int differ = 0, inked = 0;
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 70; ++x) {
            differ += picture.Pixel(x, y).a != plane.Line(y)[x];
            inked += plane.Line(y)[x] != 0;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 0);
}

} // namespace
} // namespace zorevik
