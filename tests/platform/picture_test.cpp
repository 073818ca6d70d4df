// Pictures: creation, pixels, composing, cutting, resampling and PNG decoding.
#include "platform/picture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace zorevik {
namespace {

// Both colours are opaque, so a target filled with one of them keeps alpha 255 whatever is blended
// over it.
constexpr Rgba Red = RgbHex(0xFF0000);
constexpr Rgba Blue = RgbHex(0x0000FF);

TEST(Picture, EmptyTransparentAndFilled)
{
    const Picture empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Width(), 0);

    const Picture clear(152, 110);
    EXPECT_EQ(clear.Width(), 152);
    EXPECT_EQ(clear.Height(), 110);
    EXPECT_EQ(clear.Pixel(0, 0), TransparentColour);
    // The last pixel of a 152 by 110 picture, so the whole area starts transparent and not just
    // its first pixel.
    EXPECT_EQ(clear.Pixel(151, 109), TransparentColour);

    const Picture backdrop(20, 10, RgbHex(0x7AACB9, 127));
    const Rgba p = backdrop.Pixel(19, 9);
    // Alpha is stored as it is and must come back exactly. The colours are scaled by it: 0xAC is
    // 172, 172 * 127 / 255 is about 85.7, stored as 86, and 86 * 255 / 127 gives about 172.7,
    // hence the tolerance of 1.
    EXPECT_EQ(p.a, 127);
    // stored premultiplied, so a translucent colour comes back within rounding
    EXPECT_NEAR(p.r, 0x7A, 1);
    EXPECT_NEAR(p.g, 0xAC, 1);
    EXPECT_NEAR(p.b, 0xB9, 1);
    // Columns run from 0 to 19, so 20 is the first one outside; reading there gives the
    // transparent colour and does not fail.
    EXPECT_EQ(backdrop.Pixel(20, 0), TransparentColour) << "outside the picture";

    // A negative size gives an empty picture, as the default constructor does.
    const Picture negative(-3, 5);
    EXPECT_TRUE(negative.IsEmpty());
}

TEST(Picture, RowsHoldPremultipliedPixels)
{
    Picture p(4, 2);
    p.SetPixel(3, 1, RgbHex(0xFF8000, 128));
    // Row() gives the stored pixels, where Pixel() turns them back into plain colours. At alpha
    // 128 red 255 is stored as 128, and green 128 as 128 * 128 / 255, about 64.
    const QRgb stored = p.Row(1)[3];
    EXPECT_EQ(qAlpha(stored), 128);
    EXPECT_EQ(qRed(stored), 128);
    EXPECT_EQ(qGreen(stored), 64);
    EXPECT_EQ(qBlue(stored), 0);
    // The pixel right above the one set is still zero, so the write went to its own row only.
    EXPECT_EQ(p.Row(0)[3], 0u);
}

TEST(Picture, PutImageBlendsByAlphaAndOpacity)
{
    Picture target(10, 10, Blue);
    Picture source(4, 4, RgbHex(0xFF0000, 128));
    target.PutImage(2, 3, source);
    // Half-strong red over opaque blue: red is 128, blue keeps 255 * (255 - 128) / 255 = 127, and
    // alpha is 128 + 127 = 255.
    const Rgba mixed = target.Pixel(2, 3);
    EXPECT_EQ(mixed.a, 255);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
    // The source covers columns 2 to 5, so columns 1 and 6 are its nearest neighbours on either
    // side.
    EXPECT_EQ(target.Pixel(1, 3), Blue);
    EXPECT_EQ(target.Pixel(6, 3), Blue);

    Picture again(10, 10, Blue);
    // The last argument scales the source's alpha: opaque red at 64 gives red 64 and leaves blue
    // 255 - 64 = 191.
    again.PutImage(0, 0, Picture(2, 2, Red), 64);
    EXPECT_NEAR(again.Pixel(0, 0).r, 64, 1);
    EXPECT_NEAR(again.Pixel(0, 0).b, 191, 1);

    // blending a translucent picture onto a transparent one keeps its alpha
    Picture clear(4, 4);
    clear.PutImage(0, 0, Picture(4, 4, RgbHex(0x00FF00, 90)));
    EXPECT_EQ(clear.Pixel(1, 1).a, 90);

    // a source partly above and left of the target: its own pixel (2, 1) lands on (0, 0)
    Picture corner(6, 6, Blue);
    Picture marked(4, 4);
    marked.SetPixel(2, 1, Red);
    marked.SetPixel(3, 3, RgbHex(0x00FF00));
    corner.PutImage(-2, -1, marked);
    EXPECT_EQ(corner.Pixel(0, 0), Red);
    // The source's (3, 3), moved by (-2, -1), lands here.
    EXPECT_EQ(corner.Pixel(1, 2), RgbHex(0x00FF00));
    // The source's (3, 1) falls here; it is transparent, and blending it leaves the blue.
    EXPECT_EQ(corner.Pixel(1, 0), Blue);
    // This would be column 4 of a source four pixels wide; reading on past the row's end would
    // show here.
    EXPECT_EQ(corner.Pixel(2, 2), Blue) << "nothing beyond the source's right edge";
    // and partly beyond the right and bottom edges
    Picture edge(6, 6, Blue);
    // At (4, 5) only the source's (0, 0) and (1, 0) fall inside the target, and both are
    // transparent, so nothing may change.
    edge.PutImage(4, 5, marked);
    EXPECT_EQ(edge.Pixel(4, 5), Blue);
    EXPECT_EQ(edge.Pixel(5, 5), Blue);
    // One step up and left, the source's (2, 1) reaches the target's last pixel, (5, 5).
    edge.PutImage(3, 4, marked);
    EXPECT_EQ(edge.Pixel(5, 5), Red);
}

TEST(Picture, CopyImageReplacesPixelsAlphaIncluded)
{
    Picture target(10, 10, Blue);
    Picture source(4, 4);  // transparent
    source.SetPixel(1, 1, RgbHex(0x00FF00, 100));
    // Target columns 0 to 2 take source columns 1 to 3, and rows 8 and 9 take source rows 0 and 1.
    // So the source's (1, 1) lands on (0, 9), and the transparent pixels around it erase the blue,
    // which PutImage would have kept.
    target.CopyImage(-1, 8, source);  // partly outside: clipped
    EXPECT_EQ(target.Pixel(0, 8), TransparentColour);
    EXPECT_EQ(target.Pixel(0, 9).a, 100);
    EXPECT_EQ(target.Pixel(2, 9), TransparentColour);
    // Column 3 is the first past the copied part, and row 7 below is the last above it.
    EXPECT_EQ(target.Pixel(3, 9), Blue);
    EXPECT_EQ(target.Pixel(0, 7), Blue);
}

TEST(Picture, GetPartCutsARectangle)
{
    Picture p(8, 8, Blue);
    p.SetPixel(5, 6, Red);
    // The arguments are left, top, right and bottom, with right and bottom not included: 7 - 4 and
    // 8 - 5 give 3 by 3, and (5, 6) becomes (1, 1) in the part.
    const Picture part = p.GetPart(4, 5, 7, 8);
    ASSERT_EQ(part.Width(), 3);
    ASSERT_EQ(part.Height(), 3);
    EXPECT_EQ(part.Pixel(1, 1), Red);
    EXPECT_EQ(part.Pixel(0, 0), Blue);

    // the part of the rectangle outside the picture is transparent
    const Picture beyond = p.GetPart(6, -2, 10, 2);
    ASSERT_EQ(beyond.Width(), 4);
    // The part's (0, 2) is the picture's (6, 0). The next two are (6, -1), above the picture, and
    // (8, 0), past its last column 7.
    EXPECT_EQ(beyond.Pixel(0, 2), Blue);
    EXPECT_EQ(beyond.Pixel(0, 1), TransparentColour);
    EXPECT_EQ(beyond.Pixel(2, 2), TransparentColour);

    // wholly outside: a transparent picture of the rectangle's size; an empty one: nothing
    const Picture outside = p.GetPart(20, 20, 23, 22);
    ASSERT_EQ(outside.Width(), 3);
    ASSERT_EQ(outside.Height(), 2);
    EXPECT_EQ(outside.Pixel(1, 1), TransparentColour);
    // Left equals right, so the width is 0 although the height is not.
    EXPECT_TRUE(p.GetPart(4, 4, 4, 6).IsEmpty());
}

TEST(Picture, DrawOntoACanvasOpaqueOrBlended)
{
    const Picture half(2, 2, RgbHex(0xFF0000, 128));
    for (const bool opaque : {false, true}) {
        QImage canvas(4, 4, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(QColor(0, 0, 255));
        {
            // The inner block ends the painter before the canvas is read.
            QPainter painter(&canvas);
            half.Draw(painter, 1, 1, opaque);
        }
        const QColor c = QColor::fromRgba(canvas.pixel(1, 1));
        if (opaque) {
            // Opaque means that the source's pixels, alpha included, are written over the canvas
            // with no blending; it does not make them opaque.
            EXPECT_EQ(c.alpha(), 128) << "pixels replace the canvas's";
            EXPECT_EQ(c.blue(), 0);
        } else {
            EXPECT_EQ(c.alpha(), 255);
            EXPECT_NEAR(c.red(), 128, 1);
            EXPECT_NEAR(c.blue(), 127, 1);
        }
        EXPECT_EQ(QColor::fromRgba(canvas.pixel(0, 0)), QColor(0, 0, 255));
    }
}

// A part of a picture, copied or drawn: each source pixel of the part that lies in the source
// lands where its offset from the part's corner puts it; the rest of the target stays.
struct PartCase {
    // Used as the test's name, so it must be unique and hold only letters, digits and underscores.
    const char *label;
    // Where the part's top left corner goes in the target; it may be negative.
    int x, y;
    // In the source's coordinates. It may reach past the source or be empty.
    QRect from;
};

class PicturePart : public ::testing::TestWithParam<PartCase> {
protected:
    // Every pixel different, some translucent, so that a shift by one shows.
    static Picture Source()
    {
        Picture p(9, 7);
        // Alpha alone tells the pixels apart: it is 60 + 20 * x + y with y at most 6, so no two
        // are equal, and it runs from 60 to 226. The colour steps are small enough that no channel
        // carries into the next.
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                p.SetPixel(x, y, RgbHex(0x102030 + 0x0B0000 * x + 0x000D00 * y, 60 + 20 * x + y));
        return p;
    }
};

TEST_P(PicturePart, CopyImagePlacesThePartsPixels)
{
    const PartCase &c = GetParam();
    const Picture source = Source();
    Picture target(8, 6, Blue);
    target.CopyImage(c.x, c.y, source, c.from);
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) {
            // Maps the target pixel back to its source pixel. In the case "Inside", (1, 2) comes
            // from (3, 1) and (4, 4) from (6, 3), the last pixel of the part.
            const int sx = x - c.x + c.from.x(), sy = y - c.y + c.from.y();
            // Both limits are needed: a part may reach past the source, and the target must stay
            // blue there, not become transparent.
            const bool inPart = c.from.contains(sx, sy) && source.Image().rect().contains(sx, sy);
            EXPECT_EQ(target.Pixel(x, y), inPart ? source.Pixel(sx, sy) : Blue) << x << ", " << y;
        }
}

TEST_P(PicturePart, DrawGivesTheCanvasOfTheCutPartDrawnWhole)
{
    const PartCase &c = GetParam();
    const Picture source = Source();
    // QRect's right() and bottom() are the last pixels inside, while GetPart wants the ones after
    // them, hence + 1. The empty part has right() 1 for left 2, which gives GetPart a width of 0.
    const Picture cut = source.GetPart(c.from.left(), c.from.top(), c.from.right() + 1, c.from.bottom() + 1);
    for (const bool opaque : {false, true}) {
        QImage drawn(8, 6, QImage::Format_ARGB32_Premultiplied), whole(8, 6, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(QColor(0, 0, 255));
        whole.fill(QColor(0, 0, 255));
        {
            QPainter painter(&drawn);
            source.Draw(painter, c.x, c.y, c.from, opaque);
        }
        {
            // Drawn opaque, the cut's transparent pixels outside the source would replace the
            // canvas's: only the part within the source is drawn.
            const QRect inside = c.from.intersected(source.Image().rect());
            // When the part lies wholly outside, the intersection is empty, this picture is empty
            // too, and the canvas must stay as filled.
            const Picture within = source.GetPart(inside.left(), inside.top(), inside.right() + 1, inside.bottom() + 1);
            // Cutting the part down moves its corner, so the place moves along.
            // "PartStartsBeforeTheSource" begins at (-2, -3) and its inside at (0, 0), so it is
            // drawn at (2 + 2, 1 + 3) = (4, 4).
            QPainter painter(&whole);
            (opaque ? within : cut).Draw(painter, c.x + (opaque ? inside.x() - c.from.x() : 0),
                                         c.y + (opaque ? inside.y() - c.from.y() : 0), opaque);
        }
        EXPECT_EQ(drawn, whole) << (opaque ? "opaque" : "blended");
    }
}

// The sizes that matter are 9 by 7 for the source and 8 by 6 for the target. At (5, 4), for
// example, only 3 columns and 2 rows of the 6 by 5 part fit.
INSTANTIATE_TEST_SUITE_P(
    Parts, PicturePart,
    ::testing::Values(PartCase{"Inside", 1, 2, QRect(3, 1, 4, 3)},
                      PartCase{"TargetCutsItLeftAndTop", -2, -1, QRect(2, 2, 5, 4)},
                      PartCase{"TargetCutsItRightAndBottom", 5, 4, QRect(0, 0, 6, 5)},
                      PartCase{"PartReachesPastTheSource", 0, 0, QRect(6, 4, 6, 6)},
                      PartCase{"PartStartsBeforeTheSource", 2, 1, QRect(-2, -3, 5, 6)},
                      PartCase{"PartOutsideTheSource", 0, 0, QRect(20, 0, 3, 3)},
                      PartCase{"EmptyPart", 1, 1, QRect(2, 2, 0, 3)}),
    [](const auto &info) { return std::string(info.param.label); });

struct ResampleCase {
    ResampleMode mode;
    // The size asked for; the source is 48 by 48 in each case, so the two directions can scale by
    // different factors.
    int width, height;
};

class PictureResample : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(PictureResample, KeepsColoursAndEdges)
{
    const auto [mode, width, height] = GetParam();
    // left half opaque red, right half transparent
    Picture source(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 24; ++x)
            source.SetPixel(x, y, Red);
    const Picture out = source.Resample(width, height, mode);
    ASSERT_EQ(out.Width(), width);
    ASSERT_EQ(out.Height(), height);
    // Exact equality: mixing in anything transparent from beyond the picture's edge would lower
    // the alpha here.
    EXPECT_EQ(out.Pixel(0, 0), Red) << "the opaque edge stays opaque";
    EXPECT_EQ(out.Pixel(0, height - 1), Red);
    // A quarter and three quarters across are the middles of the two halves, far enough from the
    // border at column 24 that its blending does not reach them.
    EXPECT_EQ(out.Pixel(width / 4, height / 2), Red);
    // Only alpha is compared, since a fully transparent pixel has no colour to keep.
    EXPECT_EQ(out.Pixel(width - 1, height / 2).a, 0);
    EXPECT_EQ(out.Pixel(3 * width / 4, 0).a, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureResample,
                         ::testing::Values(ResampleCase{ResampleMode::Fine, 96, 96},
                                           ResampleCase{ResampleMode::Fine, 24, 30},
                                           ResampleCase{ResampleMode::Fine, 37, 61},
                                           ResampleCase{ResampleMode::Simple, 96, 96},
                                           ResampleCase{ResampleMode::Simple, 24, 12},
                                           ResampleCase{ResampleMode::Simple, 48, 5}));

TEST(PictureResample, FineEnlargingIsSmoothSimpleIsNot)
{
    Picture source(2, 1);
    source.SetPixel(0, 0, RgbHex(0x000000));
    source.SetPixel(1, 0, RgbHex(0xFFFFFF));
    const Picture fine = source.Resample(8, 1, ResampleMode::Fine);
    const Picture simple = source.Resample(8, 1, ResampleMode::Simple);
    // Each source pixel becomes four equal ones, with the step between columns 3 and 4.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(simple.Pixel(x, 0).r, x < 4 ? 0 : 255) << x;
    // The ramp is checked on both sides of the middle; the last two expectations show that the
    // columns next to it are already mixed and not plain black or white.
    EXPECT_LT(fine.Pixel(0, 0).r, fine.Pixel(3, 0).r);
    EXPECT_LT(fine.Pixel(3, 0).r, fine.Pixel(4, 0).r);
    EXPECT_LT(fine.Pixel(4, 0).r, fine.Pixel(7, 0).r);
    EXPECT_GT(fine.Pixel(3, 0).r, 0);
    EXPECT_LT(fine.Pixel(4, 0).r, 255);
}

TEST(PictureResample, SimpleShrinkingAveragesRows)
{
    // one opaque row out of four: squashed to one row it becomes a quarter as strong
    Picture source(3, 4);
    for (int x = 0; x < 3; ++x)
        source.SetPixel(x, 1, RgbHex(0x800000));
    const Picture squashed = source.Resample(3, 1, ResampleMode::Simple);
    // 255 / 4 is about 64. The colour must not fade along with it: the average is taken of
    // premultiplied values, so red 128 / 4 = 32 at alpha 64 reads back as about 0x80.
    EXPECT_NEAR(squashed.Pixel(1, 0).a, 64, 1);
    EXPECT_NEAR(squashed.Pixel(1, 0).r, 0x80, 2);
    // A width of 0 gives an empty picture, not an error.
    EXPECT_TRUE(source.Resample(0, 5).IsEmpty());
}

TEST(Picture, DecodePngKeepsSizeAlphaAndColours)
{
    QImage image(5, 3, QImage::Format_ARGB32);
    // A new QImage's pixels are uninitialised, so they are cleared before two of them are set.
    image.fill(qRgba(0, 0, 0, 0));
    image.setPixel(4, 2, qRgba(0x76, 0xDA, 0xF3, 255));
    image.setPixel(0, 1, qRgba(200, 10, 10, 77));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));

    const Picture decoded = Picture::DecodePng(png);
    EXPECT_EQ(decoded.Width(), 5);
    EXPECT_EQ(decoded.Height(), 3);
    EXPECT_EQ(decoded.Pixel(4, 2), RgbHex(0x76DAF3));
    EXPECT_EQ(decoded.Pixel(0, 1).a, 77);
    // Premultiplied by alpha 77, red 200 is stored as about 60, which reads back as about 199; the
    // low alpha makes the rounding coarser, so 2 is allowed.
    EXPECT_NEAR(decoded.Pixel(0, 1).r, 200, 2);
    EXPECT_EQ(decoded.Pixel(2, 2), TransparentColour);
}

TEST(Picture, DecodePngFailureNamesTheData)
{
    try {
        Picture::DecodePng(QByteArray("not a picture"), "BM7");
        // Reached only if decoding bad data returns normally. An exception of a type other than
        // std::runtime_error is not caught here and fails the test as well.
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("BM7"), std::string::npos) << e.what();
    }
}

TEST(Colour, Conversions)
{
    constexpr Rgba c = RgbHex(0xDE3E2C, 90);
    EXPECT_EQ(c.r, 0xDE);
    EXPECT_EQ(c.g, 0x3E);
    EXPECT_EQ(c.b, 0x2C);
    EXPECT_EQ(c.a, 90);
    // Alpha is left out of the hex value.
    EXPECT_EQ(ToRgbHex(c), 0xDE3E2Cu);
    EXPECT_EQ(FromQColor(ToQColor(c)), c);
    // At alpha 0 each channel is scaled to 0, so the white is lost and the whole pixel is zero.
    EXPECT_EQ(ToPremultiplied(RgbHex(0xFFFFFF, 0)), 0u);
    // An opaque colour survives the round trip exactly, because scaling by 255 / 255 rounds
    // nothing.
    EXPECT_EQ(FromPremultiplied(ToPremultiplied(RgbHex(0x123456))), RgbHex(0x123456));
    EXPECT_EQ(qAlpha(ToPremultiplied(c)), 90);
}

} // namespace
} // namespace zorevik
