// The render's fast composition (prepared tiles, copied opaque runs, blends only where something
// lies below) against the plain one (every shape drawn and every glyph blended straight onto the
// picture, one after the other), pixel for pixel, with the real glyphs at both ends of the scale.
#include "mainwindow/monthgrid/sorgridfixture.h"

#include "calendar/mathutil.h"
#include "mainwindow/paint/sorbmplock.h"

#include <string>

namespace zorevik {
namespace {

struct ComposeCase {
    float Scale;
    int Year, Month, Day, Clicked;
};

class SorCompose : public testing::SorGridFixture,
                   public ::testing::WithParamInterface<ComposeCase> {
protected:
    void SetUp() override
    {
        SorGridFixture::SetUp();
        LoadFonts();
        ASSERT_NE(FontOld2, nullptr);
        // Every kind of day somewhere: holidays, major days, each mark and fasts, also together.
        const char *const letters[] = {"", "В", "Д", "Н", "П", "Р", "Х"};
        for (int d = 1; d <= 41; ++d)
            for (int m = 0; m < 9; ++m) {
                TDayStructure &day = Day(d, m);
                day.Name = (d + m) % 5 == 0 ? "Праздник" : "";
                day.Major = (d * (m + 1)) % 7 == 1;
                day.Letter = letters[(d + 2 * m) % 7];
                day.Level = static_cast<std::uint8_t>((d + m) % 3 == 0 ? 1 + d % 5 : 0);
            }
    }

    // The first pixel where the two differ, or an empty text.
    static std::string FirstDifference(const Picture &fast, const Picture &plain)
    {
        if (fast.Width() != plain.Width() || fast.Height() != plain.Height())
            return "sizes differ";
        for (int y = 0; y < fast.Height(); ++y)
            for (int x = 0; x < fast.Width(); ++x)
                if (fast.Row(y)[x] != plain.Row(y)[x])
                    return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                           std::to_string(fast.Row(y)[x]) + " instead of " +
                           std::to_string(plain.Row(y)[x]);
        return "";
    }
};

TEST_P(SorCompose, FastRenderIsThePlainOnePixelForPixel)
{
    const ComposeCase c = GetParam();
    PrepareSorGlyphs(c.Scale);
    const int W = static_cast<int>(Round(256.0f * c.Scale)), H = static_cast<int>(Round(170.0f * c.Scale));
    const TSorRenderDate date{c.Year, c.Month, c.Day, c.Clicked};
    for (bool monthOnly : {false, true}) {
        SCOPED_TRACE(monthOnly ? "month page" : "full picture");
        const Picture plain = DrawSorokovnikPicture(W, H, monthOnly, date, true);
        ASSERT_FALSE(plain.IsEmpty());
        // Twice: the first builds the cell tiles, the second reuses them.
        for (int round = 0; round < 2; ++round) {
            const Picture fast = DrawSorokovnikPicture(W, H, monthOnly, date, false);
            EXPECT_EQ(FirstDifference(fast, plain), "") << "round " << round;
        }
    }
    // What the render hands over is that picture.
    RenderSorokovnikOf(W, H, false, date);
    EXPECT_EQ(FirstDifference(SorBmp, DrawSorokovnikPicture(W, H, false, date, true)), "");
}

INSTANTIATE_TEST_SUITE_P(
    DatesAndScales, SorCompose,
    ::testing::Values(ComposeCase{1.0f, 7519, 2, 5, 0}, ComposeCase{1.0f, 7520, 8, 1, 17},
                      ComposeCase{1.0f, 7536, 0, 41, 3}, ComposeCase{2.0f, 7519, 2, 5, 0},
                      ComposeCase{2.0f, 7520, 8, 1, 17}, ComposeCase{2.0f, 7536, 0, 41, 3},
                      ComposeCase{1.5f, 7520, 4, 20, 21}));

}  // namespace
}  // namespace zorevik
