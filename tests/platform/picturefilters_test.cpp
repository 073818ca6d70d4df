// Radial blur, motion blur and sharpen: they spread or gather the picture and keep its size.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <tuple>

namespace zorevik {
namespace {

// Every pixel but (x, y) stays clear, so any alpha a filter leaves elsewhere must have come from
// that one pixel.
Picture Dot(int size, int x, int y, Rgba c = RgbHex(0x000000))
{
    Picture p(size, size);
    p.SetPixel(x, y, c);
    return p;
}

// Sums straight alpha over the whole picture, so a blur that only moves alpha about leaves the
// total nearly unchanged.
long AlphaSum(const Picture &p)
{
    long sum = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            sum += p.Pixel(x, y).a;
    return sum;
}

class RadialBlur : public ::testing::TestWithParam<int> {};

TEST_P(RadialBlur, SpreadsByItsRadiusAndKeepsTheSize)
{
    const int radius = GetParam();
    // The edges lie between pixel centres, so columns 15 to 24 and rows 10 to 19 are fully
    // covered, 100 pixels in all. The largest radius, 8, reaches columns 7 to 32 and rows 2 to 27,
    // still inside 41 by 31; a larger radius or a smaller picture could lose alpha at the border
    // and upset the sum check below.
    Picture square(41, 31);
    square.FillRoundRectAntialias(14.5f, 9.5f, 24.5f, 19.5f, 0, 0, RgbHex(0x000000));
    const Picture blurred = square.RadialBlurFast(radius);
    EXPECT_EQ(blurred.Width(), 41);
    EXPECT_EQ(blurred.Height(), 31);
    // reaches `radius` pixels beyond the square, no further
    EXPECT_GT(blurred.Pixel(24 + radius, 15).a, 0);
    EXPECT_EQ(blurred.Pixel(24 + radius + 1, 15).a, 0);
    EXPECT_GT(blurred.Pixel(15 - radius, 15).a, 0);
    EXPECT_EQ(blurred.Pixel(15 - radius - 1, 15).a, 0);
    EXPECT_LT(blurred.Pixel(15, 10).a, 255) << "the corner softens";
    // the blur moves alpha, it does not make or lose it (away from the edges)
    EXPECT_NEAR(AlphaSum(blurred), AlphaSum(square), AlphaSum(square) / 50);
}

INSTANTIATE_TEST_SUITE_P(Radii, RadialBlur, ::testing::Values(1, 3, 4, 8));

TEST(RadialBlurFast, ZeroRadiusAndColourKept)
{
    const Picture dot = Dot(9, 4, 4, RgbHex(0xFF0000));
    EXPECT_EQ(dot.RadialBlurFast(0).Pixel(4, 4), RgbHex(0xFF0000));
    const Picture blurred = dot.RadialBlurFast(2);
    // One pixel right of the dot, where the source is clear. Averaging straight colours would mix
    // in the black of clear pixels and pull red below 255.
    const Rgba near = blurred.Pixel(5, 4);
    EXPECT_GT(near.a, 0);
    EXPECT_LT(near.a, 255);
    EXPECT_EQ(near.r, 255) << "straight colour stays red";
    EXPECT_EQ(near.g, 0);
}

// The blur works only where the picture has visible pixels, and on alpha alone for a black
// picture; it must give exactly the pixels of the blur over the whole picture.
struct BlurShape {
    const char *name;
    // A plain function pointer, so entries may be named functions or lambdas without captures, and
    // each picture is built only when a test calls it.
    Picture (*make)();
};

// The three strokes start within two pixels of one another, so their translucent alphas add up
// near the centre and the blur meets more than one alpha level.
Picture ClockShadow()
{
    // The hands' shadow strokes of the clock face at twice the size: black, alpha 96.
    Picture p(304, 220);
    const Pen pen{18.0f, PenStyle::Solid, LineCap::Square};
    p.DrawLineAntialias(152, 110, 90, 40, RgbHex(0x000000, 96), pen);
    p.DrawLineAntialias(153, 111, 250, 150, RgbHex(0x000000, 96), Pen{14.0f, PenStyle::Solid, LineCap::Square});
    p.DrawLineAntialias(154, 112, 152, 10, RgbHex(0x000000, 96), Pen{10.0f, PenStyle::Solid, LineCap::Square});
    return p;
}

// The tests pick shapes by index. Dots in corners and the square starting left of column 0 make
// the blurred area run into the picture's border. In "black and white" the rows down to 20 hold
// only black and white begins at row 21, so judging the colour from the first visible pixels would
// give a wrong result.
const BlurShape kBlurShapes[] = {
    {"empty", [] { return Picture(40, 30); }},
    {"one pixel picture", [] { return Picture(1, 1, RgbHex(0x000000, 200)); }},
    {"dot in a corner", [] { return Dot(20, 0, 0); }},
    {"dot at the far corner", [] { return Dot(20, 19, 19, RgbHex(0x000000, 17)); }},
    {"coloured dot", [] { return Dot(25, 12, 3, RgbHex(0x30A0FF, 180)); }},
    {"clock shadow", ClockShadow},
    {"red square by the edge",
     [] {
         Picture p(50, 40);
         p.FillRoundRectAntialias(-3.5f, 10.5f, 12.5f, 39.5f, 4, 4, RgbHex(0xFF0000, 127));
         return p;
     }},
    {"black and white",
     [] {
         Picture p(60, 45);
         p.FillRoundRectAntialias(5.5f, 5.5f, 25.5f, 20.5f, 3, 3, RgbHex(0x000000));
         p.FillRoundRectAntialias(30.5f, 20.5f, 55.5f, 40.5f, 0, 0, RgbHex(0xFFFFFF, 90));
         return p;
     }},
    {"filled", [] { return Picture(33, 21, RgbHex(0x000000, 96)); }},
};

class RadialBlurBounded : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RadialBlurBounded, EqualsTheBlurOfTheWholePicture)
{
    const auto [shape, radius] = GetParam();
    const Picture source = kBlurShapes[shape].make();
    const Picture fast = source.RadialBlurFast(radius);
    const Picture full = source.RadialBlurFastReference(radius);
    // The loops below index both pictures by the size of `full`, so a mismatch has to stop the
    // test here.
    ASSERT_EQ(fast.Width(), full.Width());
    ASSERT_EQ(fast.Height(), full.Height());
    int differ = 0;
    for (int y = 0; y < full.Height(); ++y)
        for (int x = 0; x < full.Width(); ++x)
            differ += fast.Row(y)[x] != full.Row(y)[x];
    EXPECT_EQ(differ, 0) << kBlurShapes[shape].name << ", radius " << radius;
}

// The range's end is exclusive and follows the table's size, so a new shape is tested without a
// change here. Nine shapes with seven radii give 63 cases.
INSTANTIATE_TEST_SUITE_P(ShapesAndRadii, RadialBlurBounded,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kBlurShapes))),
                                            ::testing::Values(1, 2, 3, 4, 5, 8, 13)));

TEST(MotionBlur, OrientedAt90DegreesRunsDownwardOnly)
{
    const Picture line = [] {
        Picture p(21, 21);
        for (int x = 5; x < 16; ++x)
            p.SetPixel(x, 10, RgbHex(0x000000));
        return p;
    }();
    const Picture blurred = line.MotionBlur(4, 90.0f, true);
    EXPECT_EQ(blurred.Width(), 21);
    EXPECT_EQ(blurred.Height(), 21);
    // The line lies on row 10, and an oriented blur of length 4 carries it through row 14 and no
    // further.
    for (int y = 10; y <= 14; ++y)
        EXPECT_GT(blurred.Pixel(10, y).a, 0) << y;
    EXPECT_EQ(blurred.Pixel(10, 15).a, 0);
    EXPECT_EQ(blurred.Pixel(10, 9).a, 0) << "oriented: nothing above";
    EXPECT_EQ(blurred.Pixel(4, 12).a, 0) << "no sideways spread";

    // Without orientation the same length is shared between both directions: two rows up to 8 and
    // two down to 12, leaving row 13 clear.
    const Picture both = line.MotionBlur(4, 90.0f, false);
    EXPECT_GT(both.Pixel(10, 8).a, 0);
    EXPECT_GT(both.Pixel(10, 12).a, 0);
    EXPECT_EQ(both.Pixel(10, 13).a, 0);
}

TEST(MotionBlur, AtZeroDegreesRunsSideways)
{
    const Picture blurred = Dot(15, 7, 7).MotionBlur(3, 0.0f, true);
    // The dot at column 7 is carried 3 pixels to the right, to column 10, with nothing to its left
    // or below.
    EXPECT_GT(blurred.Pixel(10, 7).a, 0);
    EXPECT_EQ(blurred.Pixel(6, 7).a, 0);
    EXPECT_EQ(blurred.Pixel(7, 8).a, 0);
}

TEST(Sharpen, StrengthensEdgesAndKeepsFlatAreas)
{
    // The edge runs between columns 5 and 6. Columns 2 and 9 are each three away from it and must
    // keep their exact colour, while the two columns that meet at the edge move apart.
    Picture p(12, 12, RgbHex(0x808080));
    for (int y = 0; y < 12; ++y)
        for (int x = 6; x < 12; ++x)
            p.SetPixel(x, y, RgbHex(0xC0C0C0));
    const Picture sharp = p.Sharpen();
    EXPECT_EQ(sharp.Width(), 12);
    EXPECT_EQ(sharp.Pixel(2, 6), RgbHex(0x808080));
    EXPECT_EQ(sharp.Pixel(9, 6), RgbHex(0xC0C0C0));
    EXPECT_LT(sharp.Pixel(5, 6).r, 0x80) << "dark side of the edge darker";
    EXPECT_GT(sharp.Pixel(6, 6).r, 0xC0) << "light side lighter";

    // a faint dot on transparency grows stronger, its surroundings stay clear
    const Picture faint = Dot(7, 3, 3, RgbHex(0x800000, 60)).Sharpen();
    // The dot's neighbours are all clear, so alpha itself has an edge here and must be sharpened
    // along with the colour.
    EXPECT_GT(faint.Pixel(3, 3).a, 60);
    EXPECT_EQ(faint.Pixel(0, 0).a, 0);
}

} // namespace
} // namespace zorevik
