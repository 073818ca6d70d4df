// The info pictures made by the layout with the program's fonts.
#include "dayinfo/infowindowfixture.h"

#include "mainwindow/form/settings.h"

namespace zorevik::testing {
namespace {

using InfoPicturesTest = InfoWindowFixture;

// Whether some pixel of a row band of the picture is opaque and close to the colour (the glyphs'
// subpixel edges shift the channels a little).
bool HasColour(const Picture &picture, Rgba colour, int top, int bottom)
{
    auto near = [](int a, int b) { return a - b < 24 && b - a < 24; };
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgba p = picture.Pixel(x, y);
            if (near(p.r, colour.r) && near(p.g, colour.g) && near(p.b, colour.b) && p.a > 230)
                return true;
        }
    return false;
}

bool Transparent(const Picture &picture)
{
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.Pixel(x, y).a != 0)
                return false;
    return true;
}

TEST_F(InfoPicturesTest, EmptyBody)
{
    ASSERT_EQ(ScrollHeight, 167);
    InfoContent.InfoTitle = "Заглавие";
    InfoContent.InfoSubtitle = "";
    InfoContent.InfoBody = "";
    BuildInfoPictures(360);
    EXPECT_TRUE(InfoLines.empty());
    EXPECT_EQ(InfoBodyBmp.Width(), 294);
    EXPECT_EQ(InfoBodyBmp.Height(), 12);
    // One squashed row plus the margin of 4.
    EXPECT_EQ(InfoPreviewBmp.Width(), 298);
    EXPECT_EQ(InfoPreviewBmp.Height(), 5);
    EXPECT_EQ(InfoTargetHeight, ScrollHeight);
    EXPECT_EQ(InfoSubtitleBmp.Width(), 360);
    EXPECT_EQ(InfoSubtitleBmp.Height(), ScrollScaled[0].Height());
    EXPECT_TRUE(Transparent(InfoSubtitleBmp));
}

TEST_F(InfoPicturesTest, TitleBodyAndTarget)
{
    InfoContent.InfoTitle = "Заглавие";
    InfoContent.InfoSubtitle = "Подзаголовок";
    InfoContent.InfoBody = Lines(12);
    BuildInfoPictures(360);

    ASSERT_EQ(InfoLines.size(), 12u);
    EXPECT_EQ(InfoLines[0], "строка 0");
    EXPECT_TRUE(InfoContent.InfoBody.empty());
    EXPECT_EQ(InfoContent.InfoTitle, "Заглавие");
    EXPECT_EQ(InfoContent.InfoSubtitle, "Подзаголовок");

    // 12 lines of 18 and 12 more.
    EXPECT_EQ(InfoBodyBmp.Height(), 12 * 18 + 12);
    EXPECT_EQ(InfoPreviewBmp.Height(), 228 / 36 + 1 + 4);
    EXPECT_EQ(InfoTargetHeight, 228 + 60 + 52);

    // The title in blue over its black shadow, at the picture's left.
    EXPECT_EQ(InfoTitleBmp.Width(), 360);
    EXPECT_EQ(InfoTitleBmp.Height(), 60);
    EXPECT_TRUE(HasColour(InfoTitleBmp, RgbHex(0x0000FF), 0, 30));
    EXPECT_GT(InfoTitleBmp.Pixel(1, 8).a + InfoTitleBmp.Pixel(2, 10).a + InfoTitleBmp.Pixel(3, 12).a, 0);
    // Each body line in dark red, in its own band of 18 rows; nothing below the last.
    EXPECT_TRUE(HasColour(InfoBodyBmp, RgbHex(0x800000), 0, 18));
    EXPECT_TRUE(HasColour(InfoBodyBmp, RgbHex(0x800000), 11 * 18, 12 * 18));
    // The preview is faint but not empty.
    EXPECT_FALSE(Transparent(InfoPreviewBmp));
}

TEST_F(InfoPicturesTest, LongLinesWrapWithinTheTextArea)
{
    std::string body;
    for (int i = 0; i < 40; ++i)
        body += "слово ";
    InfoContent.InfoBody = body;
    BuildInfoPictures(360);
    ASSERT_GT(InfoLines.size(), 1u);
    FontPero->SetSizeInPixels(24.0f);
    for (const std::string &line : InfoLines)
        EXPECT_LE(FontPero->TextWidth(line), 294.0f) << line;
    // The first line is full: one more word would not fit.
    EXPECT_GT(FontPero->TextWidth(InfoLines[0] + "слово "), 294.0f);
}

TEST_F(InfoPicturesTest, AtTwiceTheScale)
{
    form->resize(864, 672);
    form->FormResize();
    ASSERT_FLOAT_EQ(Settings.Scale.load(), 2.0f);
    ASSERT_EQ(ScrollScaled[0].Width(), 720);
    InfoContent.InfoBody = Lines(3);
    BuildInfoPictures(720);
    EXPECT_EQ(InfoBodyBmp.Width(), 720 - 132);
    EXPECT_EQ(InfoBodyBmp.Height(), (3 * 18 + 12) * 2);
    EXPECT_EQ(InfoPreviewBmp.Height(), 132 / 36 + 1 + 8);
    EXPECT_TRUE(HasColour(InfoBodyBmp, RgbHex(0x800000), 2 * 36, 3 * 36));
    EXPECT_EQ(InfoTargetHeight, std::max(ScrollHeight, 132 + ScrollScaled[0].Height() + ScrollScaled[2].Height()));
}

}  // namespace
}  // namespace zorevik::testing
