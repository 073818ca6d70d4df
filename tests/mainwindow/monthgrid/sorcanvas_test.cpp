// The render draws over the picture an earlier render released: what it hands over must be the
// picture of its own date alone, never keep a pixel of the earlier one, and a picture somebody
// else still holds must never be drawn over.
#include "mainwindow/monthgrid/sorgridfixture.h"

#include "calendar/mathutil.h"
#include "mainwindow/paint/sorbmplock.h"

#include <QImage>
#include <string>

namespace zorevik {
namespace {

struct CanvasCase {
    float Scale;
    TSorRenderDate Before, After;
};

class SorCanvas : public testing::SorGridFixture, public ::testing::WithParamInterface<CanvasCase> {
protected:
    void SetUp() override
    {
        SorGridFixture::SetUp();
        LoadFonts();
        ASSERT_NE(FontOld2, nullptr);
        PrepareSorGlyphs(GetParam().Scale);
        W = static_cast<int>(Round(256.0f * GetParam().Scale));
        H = static_cast<int>(Round(170.0f * GetParam().Scale));
    }

    // Every cell a holiday with a mark, a fast and a major number: the earlier render leaves
    // something everywhere a later one with a bare table draws nothing.
    static void FillEveryDay()
    {
        for (int d = 1; d <= 41; ++d)
            for (int m = 0; m < 9; ++m) {
                TDayStructure &day = Day(d, m);
                day.Name = "Праздник";
                day.Major = true;
                day.Letter = d % 2 == 0 ? "Р" : "П";
                day.Level = 3;
            }
    }

    static void ClearEveryDay()
    {
        for (int d = 1; d <= 41; ++d)
            for (int m = 0; m < 9; ++m)
                Day(d, m) = TDayStructure();
    }

    static std::string FirstDifference(const QImage &got, const QImage &want)
    {
        if (got.size() != want.size())
            return "sizes differ";
        for (int y = 0; y < got.height(); ++y) {
            const QRgb *g = reinterpret_cast<const QRgb *>(got.constScanLine(y));
            const QRgb *w = reinterpret_cast<const QRgb *>(want.constScanLine(y));
            for (int x = 0; x < got.width(); ++x)
                if (g[x] != w[x])
                    return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(g[x]) +
                           " instead of " + std::to_string(w[x]);
        }
        return "";
    }

    int W = 0, H = 0;
};

TEST_P(SorCanvas, FullRenderOverAnEarlierOneIsItsOwnPicture)
{
    const CanvasCase c = GetParam();
    FillEveryDay();
    RenderSorokovnikOf(W, H, false, c.Before);
    const uchar *const first = SorBmp.Image().constBits();
    RenderSorokovnikOf(W, H, false, c.Before);
    ClearEveryDay();
    RenderSorokovnikOf(W, H, false, c.After);
    // The third render drew over the first one's picture, which the second released.
    ASSERT_EQ(SorBmp.Image().constBits(), first);
    EXPECT_EQ(FirstDifference(SorBmp.Image(), DrawSorokovnikPicture(W, H, false, c.After, true).Image()), "");

    // And the other way round: a rich picture over a bare one.
    FillEveryDay();
    RenderSorokovnikOf(W, H, false, c.Before);
    EXPECT_EQ(FirstDifference(SorBmp.Image(), DrawSorokovnikPicture(W, H, false, c.Before, true).Image()), "");
}

TEST_P(SorCanvas, MonthPageOverAnEarlierPageIsItsOwnPage)
{
    const CanvasCase c = GetParam();
    const TSorLayout l(W, H);
    const int x = W + l.cw, y = 9 * l.ch - 2;
    // The page of the later date within the shown month of the earlier one.
    const TSorRenderDate after{c.Before.Year, c.Before.Month, c.After.Day, c.After.ClickedDay};
    FillEveryDay();
    RenderSorokovnikOf(W, H, false, c.Before);
    RenderSorokovnikOf(W, H, true, c.Before);
    ClearEveryDay();
    RenderSorokovnikOf(W, H, true, after);
    const Picture page = DrawSorokovnikPicture(W, H, true, after, true);
    ASSERT_FALSE(page.IsEmpty());
    EXPECT_EQ(FirstDifference(SorBmp.Image().copy(x, y, page.Width(), page.Height()), page.Image()), "");

    FillEveryDay();
    RenderSorokovnikOf(W, H, true, c.Before);
    const Picture before = DrawSorokovnikPicture(W, H, true, c.Before, true);
    EXPECT_EQ(FirstDifference(SorBmp.Image().copy(x, y, before.Width(), before.Height()), before.Image()), "");
}

TEST_P(SorCanvas, APictureStillHeldIsNeverDrawnOver)
{
    const CanvasCase c = GetParam();
    FillEveryDay();
    RenderSorokovnikOf(W, H, false, c.Before);
    const Picture held = SorBmp;  // shared with the picture the next render releases
    const QImage kept = held.Image().copy();
    RenderSorokovnikOf(W, H, false, c.Before);
    ClearEveryDay();
    RenderSorokovnikOf(W, H, false, c.After);
    RenderSorokovnikOf(W, H, false, c.Before);
    EXPECT_NE(SorBmp.Image().constBits(), held.Image().constBits());
    EXPECT_EQ(FirstDifference(held.Image(), kept), "");
    EXPECT_EQ(FirstDifference(SorBmp.Image(), DrawSorokovnikPicture(W, H, false, c.Before, true).Image()), "");
}

TEST_P(SorCanvas, APictureKeptWhileTheFlagWasHeldIsTheNextCanvas)
{
    // Without the flag the drawn picture is not handed over; the next render draws over it and
    // hands over its own date only.
    const CanvasCase c = GetParam();
    FillEveryDay();
    RenderSorokovnikOf(W, H, false, c.Before);
    ASSERT_TRUE(TakeSorBmpLock());
    RenderSorokovnikOf(W, H, false, c.After);
    ReleaseSorBmpLock();
    ClearEveryDay();
    RenderSorokovnikOf(W, H, false, c.After);
    EXPECT_EQ(FirstDifference(SorBmp.Image(), DrawSorokovnikPicture(W, H, false, c.After, true).Image()), "");
}

INSTANTIATE_TEST_SUITE_P(
    DatesAndScales, SorCanvas,
    ::testing::Values(CanvasCase{1.0f, {7520, 0, 20, 7}, {7536, 5, 1, 0}},
                      CanvasCase{1.0f, {7519, 8, 41, 0}, {7519, 8, 2, 30}},
                      CanvasCase{2.0f, {7520, 4, 9, 33}, {7521, 1, 40, 0}}));

}  // namespace
}  // namespace zorevik
