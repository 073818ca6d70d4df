// Radial blur, motion blur and sharpen: they spread or gather the picture and keep its size.
#include "platform/picture.h"

#include <gtest/gtest.h>

namespace zorevik {
namespace {

Picture Dot(int size, int x, int y, Rgba c = RgbHex(0x000000))
{
    Picture p(size, size);
    p.SetPixel(x, y, c);
    return p;
}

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
    const Rgba near = blurred.Pixel(5, 4);
    EXPECT_GT(near.a, 0);
    EXPECT_LT(near.a, 255);
    EXPECT_EQ(near.r, 255) << "straight colour stays red";
    EXPECT_EQ(near.g, 0);
}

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
    for (int y = 10; y <= 14; ++y)
        EXPECT_GT(blurred.Pixel(10, y).a, 0) << y;
    EXPECT_EQ(blurred.Pixel(10, 15).a, 0);
    EXPECT_EQ(blurred.Pixel(10, 9).a, 0) << "oriented: nothing above";
    EXPECT_EQ(blurred.Pixel(4, 12).a, 0) << "no sideways spread";

    const Picture both = line.MotionBlur(4, 90.0f, false);
    EXPECT_GT(both.Pixel(10, 8).a, 0);
    EXPECT_GT(both.Pixel(10, 12).a, 0);
    EXPECT_EQ(both.Pixel(10, 13).a, 0);
}

TEST(MotionBlur, AtZeroDegreesRunsSideways)
{
    const Picture blurred = Dot(15, 7, 7).MotionBlur(3, 0.0f, true);
    EXPECT_GT(blurred.Pixel(10, 7).a, 0);
    EXPECT_EQ(blurred.Pixel(6, 7).a, 0);
    EXPECT_EQ(blurred.Pixel(7, 8).a, 0);
}

TEST(Sharpen, StrengthensEdgesAndKeepsFlatAreas)
{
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
    EXPECT_GT(faint.Pixel(3, 3).a, 60);
    EXPECT_EQ(faint.Pixel(0, 0).a, 0);
}

} // namespace
} // namespace zorevik
