// Composing prepared pictures: the same pixels as PutImage (exact rounding) and as the painter's
// source-over (painter rounding), whatever mix of clear, opaque and partly transparent runs the
// picture has and wherever it is placed.
#include "platform/picturecompose.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zorevik {
namespace {

// A premultiplied pixel (each colour channel at most the alpha).
QRgb Premultiplied(std::mt19937 &random, unsigned alpha)
{
    std::uniform_int_distribution<unsigned> channel(0, alpha);
    return (alpha << 24) | (channel(random) << 16) | (channel(random) << 8) | channel(random);
}

// Rows of clear, opaque and partly transparent runs of random lengths, with lone pixels of every
// alpha among them.
Picture MixedPicture(int width, int height, unsigned variant)
{
    std::mt19937 random(variant);
    Picture p(width, height);
    std::uniform_int_distribution<int> kind(0, 3), length(1, 24), alpha(1, 254);
    for (int y = 0; y < height; ++y) {
        QRgb *row = p.Row(y);
        for (int x = 0; x < width;) {
            const int k = kind(random), n = length(random);
            for (int i = 0; i < n && x < width; ++i, ++x)
                row[x] = k == 0 ? 0u
                       : k == 1 ? Premultiplied(random, 255)
                                : Premultiplied(random, static_cast<unsigned>(alpha(random)));
        }
    }
    return p;
}

std::string FirstDifference(const Picture &a, const Picture &b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Row(y)[x] != b.Row(y)[x])
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

TEST(PictureCompose, EveryAlphaOverEveryBackgroundAsPutImage)
{
    // Each source alpha with colours up to it, over opaque and translucent backgrounds: the rows
    // are long enough for the eight- and four-wide steps and end in a short tail.
    std::mt19937 random(7);
    const int width = 256 + 3;
    Picture source(width, 64), below(width, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < width; ++x) {
            source.Row(y)[x] = Premultiplied(random, static_cast<unsigned>(x % 256));
            below.Row(y)[x] = Premultiplied(random, y % 2 == 0 ? 255u : static_cast<unsigned>((x * 7 + y) % 256));
        }
    Picture expected = below, composed = below;
    expected.PutImage(0, 0, source);
    for (int y = 0; y < 64; ++y)
        BlendRow(composed.Row(y), source.Row(y), width, BlendRounding::Exact);
    EXPECT_EQ(FirstDifference(composed, expected), "");
}

TEST(PictureCompose, EveryRowLengthBlendsItsPixelsAndNoOther)
{
    // Rows of every length up to past the widest step, at every start within a vector, in both
    // roundings: the short rows and the last step of a long one change exactly their own pixels,
    // as PutImage and the painter blend them.
    std::mt19937 random(11);
    const int most = 40, margin = 8;
    Picture source(most + 2 * margin, 1), below(most + 2 * margin, 1);
    for (int x = 0; x < source.Width(); ++x) {
        source.Row(0)[x] = Premultiplied(random, static_cast<unsigned>((x * 37) % 256));
        below.Row(0)[x] = Premultiplied(random, x % 3 == 0 ? 255u : static_cast<unsigned>((x * 11) % 256));
    }
    for (const BlendRounding rounding : {BlendRounding::Exact, BlendRounding::Painter}) {
        for (int start = 0; start < margin; ++start) {
            for (int count = 1; count <= most; ++count) {
                const Picture part = source.GetPart(start, 0, start + count, 1);
                Picture expected = below, composed = below;
                if (rounding == BlendRounding::Exact) {
                    expected.PutImage(start, 0, part);
                } else {
                    QPainter painter(&expected.Image());
                    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                    painter.drawImage(start, 0, part.Image());
                }
                BlendRow(composed.Row(0) + start, source.Row(0) + start, count, rounding);
                EXPECT_EQ(FirstDifference(composed, expected), "")
                    << (rounding == BlendRounding::Exact ? "exact" : "painter") << " start " << start
                    << " count " << count;
            }
        }
    }
}

TEST(PictureCompose, CopiesAndClearsOfEveryLengthTouchOnlyTheirPixels)
{
    std::mt19937 random(13);
    const int most = 40, margin = 8, width = most + 2 * margin;
    std::vector<QRgb> source(width), row(width);
    for (QRgb &p : source)
        p = Premultiplied(random, 255) | 1u;  // never clear
    const QRgb untouched = 0x12345678;
    for (int start = 0; start < margin; ++start) {
        for (int count = 0; count <= most; ++count) {
            for (const bool clearing : {false, true}) {
                std::fill(row.begin(), row.end(), untouched);
                if (clearing)
                    ClearRow(row.data() + start, count);
                else
                    CopyRow(row.data() + start, source.data() + start, count);
                for (int x = 0; x < width; ++x) {
                    const QRgb want = x < start || x >= start + count ? untouched : clearing ? 0u : source[static_cast<std::size_t>(x)];
                    ASSERT_EQ(row[static_cast<std::size_t>(x)], want)
                        << (clearing ? "clear" : "copy") << " start " << start << " count " << count << " at " << x;
                }
            }
        }
    }
}

TEST(PictureCompose, PreparedPictureAsPutImageWherever)
{
    const Picture glyph = MixedPicture(77, 23, 1);
    const SpanPicture prepared(glyph, BlendRounding::Exact);
    const Picture background = MixedPicture(90, 40, 2);
    // Inside, across every edge and wholly outside.
    const int places[][2] = {{5, 7}, {-10, -3}, {30, 25}, {-76, 0}, {89, 39}, {200, 0}};
    for (const auto &place : places) {
        Picture expected = background, composed = background;
        expected.PutImage(place[0], place[1], glyph);
        prepared.ComposeOnto(composed, place[0], place[1]);
        EXPECT_EQ(FirstDifference(composed, expected), "") << place[0] << ", " << place[1];
    }
}

TEST(PictureCompose, PainterRoundingAsThePainter)
{
    // The painter's source-over of a premultiplied picture, which is how shapes it drew on a
    // clear picture land when composed.
    const Picture glyph = MixedPicture(61, 19, 3);
    const SpanPicture prepared(glyph, BlendRounding::Painter);
    Picture expected = MixedPicture(70, 30, 4), composed = expected;
    {
        QPainter painter(&expected.Image());
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(4, 6, glyph.Image());
    }
    prepared.ComposeOnto(composed, 4, 6);
    EXPECT_EQ(FirstDifference(composed, expected), "");
}

TEST(PictureCompose, WidenedRowsKeepTheirPixels)
{
    // Widening changes where copying may start, not what composing the picture gives.
    const Picture glyph = MixedPicture(40, 12, 5);
    SpanPicture widened(glyph, BlendRounding::Exact);
    widened.WidenRows();
    ASSERT_TRUE(widened.Widened());
    for (int y = widened.WideFirst(); y <= widened.WideLast(); ++y) {
        EXPECT_EQ(widened.Left(y), widened.WideLeft());
        EXPECT_EQ(widened.Right(y), widened.WideRight());
    }
    Picture expected = MixedPicture(50, 20, 6), composed = expected;
    expected.PutImage(3, 2, glyph);
    widened.ComposeOnto(composed, 3, 2);
    EXPECT_EQ(FirstDifference(composed, expected), "");

    SpanPicture clear(Picture(8, 8), BlendRounding::Exact);
    clear.WidenRows();
    EXPECT_FALSE(clear.Widened());
}

TEST(PictureCompose, RowsWidenedToAGivenSpanKeepTheirPixels)
{
    // A picture with clear columns around its pixels, widened to reach past them on both sides
    // and to a span inside them (which leaves its own span), and clipped to the picture.
    Picture glyph(30, 10);
    const Picture inner = MixedPicture(14, 6, 7);
    glyph.CopyImage(8, 2, inner);
    struct Case {
        int From, To, Left, Right;
    };
    const SpanPicture plain(glyph, BlendRounding::Exact);
    int innerLeft = 30, innerRight = 0;
    for (int y = 0; y < 10; ++y)
        if (plain.Left(y) < plain.Right(y)) {
            innerLeft = std::min(innerLeft, plain.Left(y));
            innerRight = std::max(innerRight, plain.Right(y));
        }
    const Case cases[] = {{2, 27, 2, 27}, {10, 12, innerLeft, innerRight}, {-5, 40, 0, 30}};
    for (const Case &c : cases) {
        SpanPicture widened(glyph, BlendRounding::Exact);
        widened.WidenRows(c.From, c.To);
        ASSERT_TRUE(widened.Widened());
        EXPECT_EQ(widened.WideLeft(), c.Left) << c.From << ".." << c.To;
        EXPECT_EQ(widened.WideRight(), c.Right) << c.From << ".." << c.To;
        for (int y = widened.WideFirst(); y <= widened.WideLast(); ++y) {
            EXPECT_EQ(widened.Left(y), c.Left);
            EXPECT_EQ(widened.Right(y), c.Right);
        }
        Picture expected = MixedPicture(40, 16, 8), composed = expected;
        expected.PutImage(5, 3, glyph);
        widened.ComposeOnto(composed, 5, 3);
        EXPECT_EQ(FirstDifference(composed, expected), "") << c.From << ".." << c.To;
    }
}

}  // namespace
}  // namespace zorevik
