// Where the info window's paint puts the pieces, with pictures whose every row has a colour of
// its own, in a window 360 x 400 at scale 1.0.
#include "dayinfo/infowindowfixture.h"

#include "calendar/mathutil.h"
#include "dayinfo/infopaint.h"

#include <QPainter>

#include <utility>

namespace zorevik::testing {
namespace {

constexpr Rgba TopColour = RgbHex(0x102030), MiddleColour = RgbHex(0x203040), BottomColour = RgbHex(0x304050);
constexpr Rgba TitleColour = RgbHex(0x0000FE), SubtitleColour = RgbHex(0x0000FD);
constexpr Rgba PreviewColour = RgbHex(0x00FF00);

// Body row r in the colour (r mod 256, 128 + r / 256, 7).
Rgba BodyRow(int r)
{
    return Rgba{static_cast<std::uint8_t>(r % 256), static_cast<std::uint8_t>(128 + r / 256), 7, 255};
}

class InfoPaintTest : public InfoWindowFixture {
protected:
    void SetUp() override
    {
        InfoWindowFixture::SetUp();
        ASSERT_EQ(ScrollScaled[0].Height(), 60);
        ASSERT_EQ(ScrollScaled[2].Height(), 52);
        saved_[0] = ScrollScaled[0], saved_[1] = ScrollScaled[1], saved_[2] = ScrollScaled[2];
        ScrollScaled[0] = Picture(360, 60, TopColour);
        ScrollScaled[1] = Picture(360, 55, MiddleColour);
        ScrollScaled[2] = Picture(360, 52, BottomColour);
        InfoContent.InfoTitle = "Заглавие";
        InfoContent.InfoSubtitle = "Подзаголовок";
        InfoContent.InfoTopic = 13;
        InfoTitleBmp = Picture(360, 60, TitleColour);
        InfoSubtitleBmp = Picture(360, 60, SubtitleColour);
        InfoBodyBmp = Picture(294, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 294; ++x)
                InfoBodyBmp.SetPixel(x, y, BodyRow(y));
        InfoPreviewBmp = Picture(298, 21, PreviewColour);
        InfoViewState.InfoHoverTicks = -1;
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            ScrollScaled[i] = saved_[i];
        InfoWindowFixture::TearDown();
    }

    QImage Paint(int height = 400)
    {
        QImage canvas(360, height, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        PaintInfoWindow(painter, 360, height, 360, height);
        return canvas;
    }
    static Rgba At(const QImage &canvas, int x, int y)
    {
        const QRgb p = canvas.pixel(x, y);
        return Rgba{static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                    static_cast<std::uint8_t>(qBlue(p)), static_cast<std::uint8_t>(qAlpha(p))};
    }
    int TitleWidth(const std::string &text)
    {
        FontOld->SetSizeInPixels(18.0f);
        FontOld->SetBold(false);
        FontOld->SetWidthFactor(0.9f);
        return static_cast<int>(Round(FontOld->TextWidth(text)));
    }

private:
    Picture saved_[3];
};

TEST_F(InfoPaintTest, AtRestIn400Rows)
{
    const QImage canvas = Paint();
    // The frame: the top roll, middle copies, the bottom roll on the last 52 rows.
    EXPECT_EQ(At(canvas, 2, 0), TopColour);
    EXPECT_EQ(At(canvas, 2, 59), TopColour);
    EXPECT_EQ(At(canvas, 2, 60), MiddleColour);
    EXPECT_EQ(At(canvas, 2, 347), MiddleColour);
    EXPECT_EQ(At(canvas, 2, 348), BottomColour);
    EXPECT_EQ(At(canvas, 2, 399), BottomColour);

    // The title at y 14, 8 pixels left of the middle, cut at the margin of 25.
    const int tx = (360 - TitleWidth(InfoContent.InfoTitle)) / 2 - 8;
    EXPECT_EQ(At(canvas, tx, 14), TitleColour);
    EXPECT_EQ(At(canvas, tx - 1, 14), TopColour);
    EXPECT_EQ(At(canvas, tx, 13), TopColour);
    EXPECT_EQ(At(canvas, 334, 20), TitleColour);
    EXPECT_EQ(At(canvas, 335, 20), TopColour);
    // The subtitle at y 368, 8 pixels right of the middle.
    const int sx = (360 - TitleWidth(InfoContent.InfoSubtitle)) / 2 + 8;
    EXPECT_EQ(At(canvas, sx, 368), SubtitleColour);
    EXPECT_EQ(At(canvas, sx - 1, 368), BottomColour);
    EXPECT_EQ(At(canvas, sx, 367), BottomColour);

    // The body from (35, 53): 288 rows and 14 more, less the lower preview (Hp 21, p 10).
    const int end = 302 - (21 - 10);
    EXPECT_EQ(At(canvas, 35, 53), BodyRow(0));
    EXPECT_EQ(At(canvas, 34, 53), TopColour);  // the body area begins on the top roll
    EXPECT_EQ(At(canvas, 328, 100), BodyRow(47));
    EXPECT_EQ(At(canvas, 329, 100), MiddleColour);
    EXPECT_EQ(At(canvas, 40, 53 + end - 3), BodyRow(end - 3));
    // The lower preview, rows 10 to 20 at (33, 400 - 11 - 47), ends 47 rows above the bottom.
    EXPECT_EQ(At(canvas, 33, 400 - 47 - 11), PreviewColour);
    EXPECT_EQ(At(canvas, 33, 400 - 47 - 1), PreviewColour);
    EXPECT_EQ(At(canvas, 33, 400 - 47), BottomColour);
    EXPECT_EQ(At(canvas, 32, 400 - 47 - 11), MiddleColour);
    EXPECT_EQ(At(canvas, 40, 53 + end), PreviewColour);
    // Nothing scrolled out above: no upper preview; not hovered: no arrows.
    EXPECT_EQ(At(canvas, 33, 60), MiddleColour);
}

TEST_F(InfoPaintTest, AFittingBodyHasNoPreviews)
{
    InfoBodyBmp = InfoBodyBmp.GetPart(0, 0, 294, 200);
    const QImage canvas = Paint();
    EXPECT_EQ(At(canvas, 40, 53 + 199), BodyRow(199));
    EXPECT_EQ(At(canvas, 40, 53 + 200), MiddleColour);
    for (int y = 60; y < 348; ++y)
        ASSERT_NE(At(canvas, 33, y), PreviewColour) << y;
}

TEST_F(InfoPaintTest, ScrolledTextShowsTheUpperPreview)
{
    InfoViewState.InfoScrollY = 100;
    InfoViewState.InfoDragDY = 20;  // shown at 120
    const QImage canvas = Paint();
    EXPECT_EQ(At(canvas, 40, 80), BodyRow(120 + 27));
    // Round(120 x 21 / 600) = 4 preview rows over the first body rows.
    EXPECT_EQ(At(canvas, 33, 53), PreviewColour);
    EXPECT_EQ(At(canvas, 33, 56), PreviewColour);
    EXPECT_EQ(At(canvas, 40, 57), BodyRow(124));
}

TEST_F(InfoPaintTest, SidewaysDragSlidesAndCuts)
{
    InfoViewState.InfoScrollX = 200;  // slid 200 to the left: 167 body columns out of the window
    const QImage canvas = Paint();
    EXPECT_EQ(At(canvas, 0, 100), MiddleColour);
    EXPECT_EQ(At(canvas, 2, 100), BodyRow(47));  // column 167 at 33 - 200 + 2 + 167
    EXPECT_EQ(At(canvas, 1, 100), MiddleColour);
    // The title's left part is cut at x = 25.
    const int tx = (360 - TitleWidth(InfoContent.InfoTitle)) / 2 - 8 - 200;
    ASSERT_LT(tx, 25);
    EXPECT_EQ(At(canvas, 24, 20), TopColour);
    EXPECT_EQ(At(canvas, 25, 20), TitleColour);
}

TEST_F(InfoPaintTest, ArrowsWhileHoveredAndNotDragging)
{
    const Picture arrows[4] = {InfoArrowScaled[0], InfoArrowScaled[1], InfoArrowScaled[2], InfoArrowScaled[3]};
    const Rgba colours[4] = {RgbHex(0xAA0001), RgbHex(0xAA0002), RgbHex(0xAA0003), RgbHex(0xAA0004)};
    for (int i = 0; i < 4; ++i)
        InfoArrowScaled[i] = Picture(arrows[i].Width(), arrows[i].Height(), colours[i]);
    const int uw = InfoArrowScaled[0].Width(), dh = InfoArrowScaled[1].Height();
    const int lh = InfoArrowScaled[2].Height();
    InfoViewState.InfoMaxScroll = 300;
    InfoViewState.InfoHoverTicks = 2;

    InfoContent.InfoTopic = 1;
    QImage canvas = Paint();
    EXPECT_EQ(At(canvas, (360 - InfoArrowScaled[1].Width()) / 2, 400 - 53 - dh), colours[1]);
    EXPECT_NE(At(canvas, (360 - uw) / 2, 53), colours[0]) << "at scroll 0 no up arrow";
    EXPECT_EQ(At(canvas, 33, (400 - lh) / 2), colours[2]);
    EXPECT_EQ(At(canvas, 360 - 45, (400 - InfoArrowScaled[3].Height()) / 2), colours[3]);

    InfoViewState.InfoScrollY = 300;
    InfoContent.InfoTopic = 13;  // does not page
    canvas = Paint();
    EXPECT_EQ(At(canvas, (360 - uw) / 2, 53), colours[0]);
    EXPECT_NE(At(canvas, (360 - InfoArrowScaled[1].Width()) / 2, 400 - 53 - dh), colours[1]);
    EXPECT_NE(At(canvas, 33, (400 - lh) / 2), colours[2]);

    InfoViewState.InfoDragging = true;
    canvas = Paint();
    EXPECT_NE(At(canvas, (360 - uw) / 2, 53), colours[0]);
    InfoViewState.InfoDragging = false;
    InfoViewState.InfoHoverTicks = 0;
    canvas = Paint();
    EXPECT_NE(At(canvas, (360 - uw) / 2, 53), colours[0]);

    for (int i = 0; i < 4; ++i)
        InfoArrowScaled[i] = arrows[i];
}

TEST_F(InfoPaintTest, WithoutTheTitleFontOrAnyPictures)
{
    std::unique_ptr<FreeTypeFont> font;
    std::swap(font, FontOld);
    QImage canvas = Paint();
    std::swap(font, FontOld);
    EXPECT_EQ(At(canvas, 180, 20), TopColour);
    EXPECT_EQ(At(canvas, 180, 375), BottomColour);
    EXPECT_EQ(At(canvas, 35, 53), BodyRow(0));

    ReleaseInfoPictures();
    canvas = Paint();
    EXPECT_EQ(At(canvas, 180, 20), TopColour);
    EXPECT_EQ(At(canvas, 40, 100), MiddleColour);
    EXPECT_EQ(At(canvas, 180, 375), BottomColour);
}

}  // namespace
}  // namespace zorevik::testing
