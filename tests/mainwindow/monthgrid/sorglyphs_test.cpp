/*
 * Checks the glyph pictures and text widths that PrepareSorGlyphs leaves in globals: their sizes
 * at three scales, their colours, and what happens without the font. The fixture saves and empties
 * the global pictures and then loads the fonts, so a test calls PrepareSorGlyphs before it reads a
 * glyph. Two tests go on to RenderSorokovnikOf and read the pixels back from SorBmp, which shows
 * how the glyphs sit on the cells.
 */
#include "mainwindow/monthgrid/sorgridfixture.h"

#include "calendar/calendarnames.h"

#include <string>

namespace zorevik {
namespace {

using testing::Contains;

constexpr Rgba Black = RgbHex(0x000000);

class SorGlyphs : public testing::SorGridFixture {
protected:
    void SetUp() override
    {
        // The base comes first: it saves the pictures and clears them, so nothing prepared earlier
        // can satisfy a test.
        SorGridFixture::SetUp();
        LoadFonts();
        // One test below resets FontOld2, so its presence is asserted before every test.
        ASSERT_NE(FontOld2, nullptr);
    }
    void TearDown() override
    {
        SorGridFixture::TearDown();
    }
    static bool Has(const Picture &p, Rgba colour, int tolerance = 12)
    {
        // Near compares alpha too, so a half-covered edge pixel of the right colour does not count
        // here; HasInk is for thin glyphs that may have no fully covered pixel.
        return Contains(p, 0, 0, p.Width(), p.Height(), colour, tolerance);
    }
    // Ink of the colour: a pixel at least half covered whose own colour is near it.
    static bool HasInk(const Picture &p, Rgba colour)
    {
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) {
                Rgba c = p.Pixel(x, y);
                if (c.a < 128)
                    continue;
                // The coverage has been judged already; made opaque, the pixel differs from an
                // opaque colour in red, green and blue only.
                c.a = 255;
                if (testing::Near(c, colour, 24))
                    return true;
            }
        return false;
    }
};

// Expected sizes in pixels at one scale. They grow in proportion: a cell is 28 at 1.0, so 42 at
// 1.5 and 56 at 2.0.
struct ScaleCase {
    float scale;
    int cell, captionW, captionH, digit, mark, stripW, stripH;
};

class SorGlyphSizes : public SorGlyphs, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SorGlyphSizes, EveryGlyphAtTheSizeOfItsScale)
{
    const ScaleCase c = GetParam();
    PrepareSorGlyphs(c.scale);
    // Days count from 1, so entry 0 of the tables is left out.
    for (int d = 1; d <= 41; ++d) {
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(DayCellBmps[d][k].Width(), c.cell);
            EXPECT_EQ(DayCellBmps[d][k].Height(), c.cell);
        }
        EXPECT_GT(DayNumWidths[d], 0);
        EXPECT_LT(DayNumWidths[d], c.cell);
    }
    for (int m = 0; m < 9; ++m) {
        EXPECT_EQ(MonthNameBmps[m].Width(), c.captionW);
        EXPECT_EQ(MonthNameBmps[m].Height(), c.captionH);
        EXPECT_GT(MonthNameWidths[m], 0);
        EXPECT_LT(MonthNameWidths[m], c.captionW);
    }
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(YearDigitBmps[k].Width(), c.digit);
        EXPECT_EQ(YearDigitBmps[k].Height(), c.digit);
        EXPECT_GT(YearDigitWidths[k], 0);
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(DayMarkBmps[k].Width(), c.mark);
        EXPECT_EQ(DayMarkBmps[k].Height(), c.mark);
        EXPECT_GT(DayMarkWidths[k], 0);
    }
    EXPECT_EQ(StripBmp.Width(), c.stripW);
    EXPECT_EQ(StripBmp.Height(), c.stripH);
    // The two-digit numbers are wider than the one-digit ones; the numbers sit inside the cell.
    EXPECT_GT(DayNumWidths[10], DayNumWidths[9]);
    EXPECT_GE(DigitTop, 0);
    // The upper bound is half a cell, 14 at scale 1.0, so the digits start in the top half.
    EXPECT_LT(DigitTop, c.cell / 2);
}

INSTANTIATE_TEST_SUITE_P(Scales, SorGlyphSizes,
                         ::testing::Values(ScaleCase{1.0f, 28, 224, 56, 56, 14, 256, 20},
                                           ScaleCase{1.5f, 42, 336, 84, 84, 21, 384, 30},
                                           ScaleCase{2.0f, 56, 448, 112, 112, 28, 512, 40}));

TEST_F(SorGlyphs, TextSizesFollowTheScale)
{
    PrepareSorGlyphs(1.0f);
    // Copied before the next call, which overwrites the widths. The few pixels of tolerance below
    // leave room for rounding at either scale.
    const int one = DayNumWidths[41], caption = MonthNameWidths[0], mark = DayMarkWidths[0];
    PrepareSorGlyphs(2.0f);
    EXPECT_NEAR(DayNumWidths[41], 2 * one, 2);
    EXPECT_NEAR(MonthNameWidths[0], 2 * caption, 3);
    EXPECT_NEAR(DayMarkWidths[0], 2 * mark, 2);
    // The captions' text is twice the numbers' (36 against 18 pixels).
    PrepareSorGlyphs(1.0f);
    // The year digits 4 and 1 are separate pictures, so their widths are added to compare with the
    // single number 41.
    EXPECT_NEAR(YearDigitWidths[4] + YearDigitWidths[1], 2 * DayNumWidths[41], 3);
}

TEST_F(SorGlyphs, ColoursOfNumbersCaptionsAndMarks)
{
    PrepareSorGlyphs(1.0f);
    for (int d : {1, 17, 41}) {
        EXPECT_TRUE(Has(DayCellBmps[d][0], SorNumberColour)) << d;
        // The absent colour is sought with the wider tolerance of 40, so even a shade close to it
        // fails the test.
        EXPECT_FALSE(Has(DayCellBmps[d][0], SorMajorColour, 40)) << d;
        EXPECT_TRUE(Has(DayCellBmps[d][1], SorMajorColour)) << d;
        EXPECT_FALSE(Has(DayCellBmps[d][1], SorNumberColour, 40)) << d;
        // The black shadow shows below and right of the text.
        EXPECT_TRUE(Has(DayCellBmps[d][0], Black, 60)) << d;
    }
    for (const Picture &caption : {MonthNameBmps[3], YearDigitBmps[7]}) {
        EXPECT_TRUE(Has(caption, SorCaptionColour));
        EXPECT_TRUE(Has(caption, RgbHex(0xFFFFFF), 8));  // the outline
        // Nothing is drawn left of or above the outline's place at (5, 5) but the shadow.
        EXPECT_FALSE(Contains(caption, 0, 0, caption.Width(), 3, SorCaptionColour, 40));
    }
    for (const Picture &mark : DayMarkBmps)
        EXPECT_TRUE(HasInk(mark, SorMarkColour));
}

TEST_F(SorGlyphs, StripRestDayNamesInRed)
{
    PrepareSorGlyphs(1.0f);
    // Nine slots fill the strip; each name is centred in its own.
    const int slot = StripBmp.Width() / 9;
    for (int i = 0; i < 9; ++i) {
        const bool rest = i == 2 || i == 6 || i == 8;
        // Multiplying before dividing spreads the remainder: at width 256 slot 8 starts at 227,
        // not 8 * 28 = 224. The margins keep a neighbour's letters out: slot 2 is searched from 58
        // up to 82, and slot 3 starts at 85.
        const int left = i * StripBmp.Width() / 9 + 2, right = left + slot - 4;
        SCOPED_TRACE(SlvWeekdayShort[i]);
        // Both colours are checked in each slot, so a name drawn in the wrong one fails twice.
        EXPECT_EQ(Contains(StripBmp, left, 0, right, StripBmp.Height(), SorMajorColour, 30), rest);
        EXPECT_EQ(Contains(StripBmp, left, 0, right, StripBmp.Height(), SorWeekdayColour, 30), !rest);
    }
}

TEST_F(SorGlyphs, WithoutTheFontCellsStayAndTheStripIsEmpty)
{
    FontOld2.reset();
    CreateWorkBitmaps();  // the transparent glyph pictures of the start
    // A marker value: it survives only if the preparation leaves the widths alone when there is no
    // font.
    DayNumWidths[5] = 7;
    PrepareSorGlyphs(2.0f);
    EXPECT_EQ(DayCellBmps[5][0].Width(), 56);  // the pictures found are kept
    EXPECT_EQ(DayNumWidths[5], 7);
    // The strip, unlike the cells, does follow the new scale: 512 by 40 at 2.0, but fully
    // transparent.
    ASSERT_EQ(StripBmp.Width(), 512);
    ASSERT_EQ(StripBmp.Height(), 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 512; ++x)
            ASSERT_EQ(StripBmp.Pixel(x, y).a, 0);

    // The grid then shows its cells and frames without text.
    TextTables.DayTable[5][0].Name = "holiday";
    RenderSorokovnikOf(256, 170, false, TSorRenderDate{7520, 0, 5, 0});
    // Three year columns of 256 with two gaps of 28 between them: 768 + 56 = 824.
    ASSERT_EQ(SorBmp.Width(), 824);
    // Column 1 is the shown year. Day 1 falls on row 9, column 0, so the holiday on day 5 is at
    // column 4 and the plain day 6 at column 5.
    EXPECT_EQ(CellCentre(1, 9, 4), SorHolidayCellColour);
    EXPECT_EQ(CellCentre(1, 9, 5), SorCellColour);
    EXPECT_EQ(SorBmp.Pixel(CellX(1, 4) - 1, CellY(9) + 12), SorShownFrameColour);
    // The middle of day 6, where its number would stand, must be the bare cell colour throughout.
    for (int y = CellY(9) + 1; y < CellY(9) + 25; ++y)
        for (int x = CellX(1, 5) + 9; x < CellX(1, 5) + 17; ++x)
            EXPECT_EQ(SorBmp.Pixel(x, y), SorCellColour);
}

TEST_F(SorGlyphs, MajorHolidayShowsItsRedNumberOnTheHolidayCell)
{
    PrepareSorGlyphs(1.0f);
    // Three neighbours cover the cases: 12 is a major holiday, 13 an ordinary one, and 14 stays an
    // empty day.
    TextTables.DayTable[12][0].Name = "holiday";
    TextTables.DayTable[12][0].Major = true;
    TextTables.DayTable[13][0].Name = "holiday";
    RenderSorokovnikOf(256, 170, false, TSorRenderDate{7520, 0, 1, 0});
    // Days 12 and 13 of Рамхатъ 7520: row 10, columns 2 and 3.
    for (int d : {12, 13, 14}) {
        const int x = CellX(1, (d - 1) % 9), y = CellY(10);
        SCOPED_TRACE(d);
        EXPECT_EQ(Contains(SorBmp, x, y, x + 25, y + 25, SorMajorColour, 12), d == 12);
        EXPECT_EQ(Contains(SorBmp, x, y, x + 25, y + 25, SorNumberColour, 12), d != 12);
        // The cell's top-right corner is square.
        EXPECT_EQ(SorBmp.Pixel(x + 24, y + 1), d == 14 ? SorCellColour : SorHolidayCellColour);
    }
}

}  // namespace
}  // namespace zorevik
