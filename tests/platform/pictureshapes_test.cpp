// Antialiased lines, ellipses and rounded rectangles, checked by their pixels.
#include "platform/picture.h"

#include <gtest/gtest.h>

namespace zorevik {
namespace {

constexpr Rgba Black = RgbHex(0x000000);

TEST(PictureLine, SolidOnePixelLineLiesOnItsRow)
{
    Picture p(20, 10);
    p.DrawLineAntialias(2, 5, 17, 5, Black, Pen{1.0f, PenStyle::Solid, LineCap::Flat});
    for (int x = 3; x <= 16; ++x) {
        EXPECT_EQ(p.Pixel(x, 5).a, 255) << x;
        EXPECT_EQ(p.Pixel(x, 4).a, 0) << x;
        EXPECT_EQ(p.Pixel(x, 6).a, 0) << x;
    }
    // flat ends on the end points' centres: those pixels are half covered
    EXPECT_NEAR(p.Pixel(2, 5).a, 128, 2);
    EXPECT_NEAR(p.Pixel(17, 5).a, 128, 2);
    EXPECT_EQ(p.Pixel(1, 5).a, 0);
    EXPECT_EQ(p.Pixel(18, 5).a, 0);
}

TEST(PictureLine, SquareEndsReachHalfAWidthBeyondTheEndsFlatOnesDoNot)
{
    Picture square(40, 20), flat(40, 20);
    square.DrawLineAntialias(10, 10, 30, 10, Black, Pen{4.0f, PenStyle::Solid, LineCap::Square});
    flat.DrawLineAntialias(10, 10, 30, 10, Black, Pen{4.0f, PenStyle::Solid, LineCap::Flat});
    // pixel 8 spans 7.5 .. 8.5, inside the square end (which reaches 8), outside the flat one
    EXPECT_GT(square.Pixel(8, 10).a, 100);
    EXPECT_EQ(flat.Pixel(8, 10).a, 0);
    EXPECT_GT(square.Pixel(32, 10).a, 100);
    EXPECT_EQ(flat.Pixel(32, 10).a, 0);
    // square ends are square: the corner of the end is covered as much as its middle
    EXPECT_EQ(square.Pixel(8, 9).a, square.Pixel(8, 11).a);
    EXPECT_EQ(square.Pixel(7, 10).a, 0);
    // the width: rows 8 .. 11 are covered (8 .. 12 half) around row 10
    EXPECT_EQ(flat.Pixel(20, 9).a, 255);
    EXPECT_EQ(flat.Pixel(20, 11).a, 255);
    EXPECT_EQ(flat.Pixel(20, 13).a, 0);
}

TEST(PictureLine, DottedPenHasDotsAndGapsOnePenWidthLong)
{
    Picture p(60, 12);
    const float width = 3.0f;
    p.DrawLineAntialias(10.5f, 5, 46.5f, 5, Black, Pen{width, PenStyle::Dotted, LineCap::Square});
    // with a square end the first dot starts half a width before the start: at 9, so dots cover
    // 9..12, 15..18, 21..24, ... and gaps 12..15, 18..21, ...
    for (int k = 0; k < 6; ++k) {
        const int dot = 10 + 6 * k;  // pixel centred in a dot
        const int gap = 13 + 6 * k;  // pixel centred in a gap
        EXPECT_GT(p.Pixel(dot, 5).a, 200) << "dot " << k;
        EXPECT_LT(p.Pixel(gap, 5).a, 30) << "gap " << k;
    }
    // the dots keep the pen's width across the line
    EXPECT_GT(p.Pixel(10, 4).a, 200);
    EXPECT_GT(p.Pixel(10, 6).a, 200);
    EXPECT_LT(p.Pixel(10, 8).a, 30);

    // a solid line of the same pen has no gaps
    Picture solid(60, 12);
    solid.DrawLineAntialias(10.5f, 5, 46.5f, 5, Black, Pen{width, PenStyle::Solid, LineCap::Square});
    for (int x = 10; x <= 46; ++x)
        EXPECT_EQ(solid.Pixel(x, 5).a, 255) << x;
}

TEST(PictureLine, TranslucentLinesAddUp)
{
    Picture p(20, 20);
    const Rgba hand = RgbHex(0x007F00, 63);
    p.DrawLineAntialias(2, 10, 17, 10, hand, Pen{5.0f, PenStyle::Solid, LineCap::Square});
    const int once = p.Pixel(10, 10).a;
    p.DrawLineAntialias(2, 10, 17, 10, hand, Pen{1.0f, PenStyle::Solid, LineCap::Square});
    EXPECT_EQ(once, 63);
    EXPECT_GT(p.Pixel(10, 10).a, once);
    EXPECT_EQ(p.Pixel(10, 8).a, once) << "outside the thin stroke";
}

TEST(PictureEllipse, OutlineOnTheRadiiHollowInside)
{
    Picture p(40, 30);
    p.EllipseAntialias(20, 15, 10, 6, Black, 1.0f);
    EXPECT_GT(p.Pixel(30, 15).a, 150);  // on the x radius
    EXPECT_GT(p.Pixel(10, 15).a, 150);
    EXPECT_GT(p.Pixel(20, 9).a, 150);  // on the y radius
    EXPECT_GT(p.Pixel(20, 21).a, 150);
    EXPECT_LT(p.Pixel(28, 15).a, 20);  // a line, not a ring band
    EXPECT_EQ(p.Pixel(20, 15).a, 0);  // hollow
    EXPECT_EQ(p.Pixel(33, 15).a, 0);
    EXPECT_EQ(p.Pixel(20, 24).a, 0);
}

struct CornerCase {
    unsigned square;
    const char *name;
};

class PictureRoundRect : public ::testing::TestWithParam<CornerCase> {};

TEST_P(PictureRoundRect, EachCornerRoundedOrSquare)
{
    const unsigned square = GetParam().square;
    const Rgba cell = RgbHex(0xA3E5E6);
    Picture p(40, 40);
    p.FillRoundRectAntialias(5, 5, 30, 30, 9, 9, cell, square);
    struct Corner {
        unsigned flag;
        int x, y;  // the pixel just inside the corner point
    };
    const Corner corners[] = {{TopLeftSquare, 6, 6},
                              {TopRightSquare, 29, 6},
                              {BottomRightSquare, 29, 29},
                              {BottomLeftSquare, 6, 29}};
    for (const Corner &c : corners) {
        if (square & c.flag)
            EXPECT_EQ(p.Pixel(c.x, c.y), cell) << GetParam().name << " at " << c.x << "," << c.y;
        else
            EXPECT_EQ(p.Pixel(c.x, c.y).a, 0) << GetParam().name << " at " << c.x << "," << c.y;
    }
    // the middle and the middles of the edges are filled in every case
    EXPECT_EQ(p.Pixel(17, 17), cell);
    EXPECT_EQ(p.Pixel(6, 17), cell);
    EXPECT_EQ(p.Pixel(17, 29), cell);
    // edges lying on pixel centres are half covered, outside is clear
    EXPECT_NEAR(p.Pixel(5, 17).a, 128, 2);
    EXPECT_EQ(p.Pixel(4, 17).a, 0);
    EXPECT_EQ(p.Pixel(31, 17).a, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, PictureRoundRect,
    ::testing::Values(CornerCase{NoSquareCorner, "all round"},
                      CornerCase{TopRightSquare, "top right square"},
                      CornerCase{TopLeftSquare | BottomRightSquare, "two square"},
                      CornerCase{TopLeftSquare | TopRightSquare | BottomRightSquare | BottomLeftSquare,
                                 "all square"}));

TEST(PictureRoundRect, FrameRingAroundACell)
{
    // the shown-day frame drawn first, the cell over it: a ring g - 1 pixels wide stays visible
    const int cx = 30, cy = 30, cw = 28, ch = 28, g = 3;
    const Rgba frame = RgbHex(0x009933), cell = RgbHex(0xA3E5E6);
    Picture p(80, 80);
    p.FillRoundRectAntialias(cx - g + 1, cy - g + 1, cx + cw - 1, cy + ch - 1, cw / 3 + 1, ch / 3 + 1,
                             frame, TopRightSquare);
    p.FillRoundRectAntialias(cx, cy, cx + cw - g, cy + ch - g, cw / 3, ch / 3, cell, TopRightSquare);
    EXPECT_EQ(p.Pixel(cx + 12, cy + 12), cell);
    EXPECT_EQ(p.Pixel(cx - 1, cy + 12), frame);
    EXPECT_EQ(p.Pixel(cx + cw - 2, cy + 12), frame);
    EXPECT_EQ(p.Pixel(cx + cw - 2, cy - 1), frame) << "square top-right corner of the frame";
    EXPECT_EQ(p.Pixel(cx - 1, cy - 1).a, 0) << "rounded top-left corner";
}

} // namespace
} // namespace zorevik
