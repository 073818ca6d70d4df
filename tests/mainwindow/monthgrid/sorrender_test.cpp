#include "mainwindow/monthgrid/sorgridfixture.h"

#include "mainwindow/paint/sorbmplock.h"

#include <string>
#include <vector>

namespace zorevik {
namespace {

using testing::CellOfDate;
using testing::DayNumberOf;
using testing::Near;
using testing::Over;
using testing::WeekdayOf;

class SorRender : public testing::SorGridFixture {
protected:
    static void Full(int year, int month, int day, int clicked = 0)
    {
        RenderSorokovnikOf(256, 170, false, TSorRenderDate{year, month, day, clicked});
    }
    static void Page(int year, int month, int day, int clicked = 0)
    {
        RenderSorokovnikOf(256, 170, true, TSorRenderDate{year, month, day, clicked});
    }
};

TEST_F(SorRender, DesignSizePictureAndItsPlaces)
{
    // Рамхатъ 7520 begins on a Понедѣльникъ: its day 1 is cell (9, 0) of the middle column.
    Day(1, 0).Name = "holiday";
    Full(7520, 0, 20);
    ASSERT_EQ(SorBmp.Width(), 824);
    ASSERT_EQ(SorBmp.Height(), 680);
    EXPECT_EQ(SorBmp.Pixel(287, 265), SorHolidayCellColour);  // x 286, y 253
    EXPECT_EQ(SorBmp.Pixel(300, 254), SorHolidayCellColour);
    EXPECT_EQ(SorBmp.Pixel(285, 265).a, 0);  // the empty cell width between the columns
    EXPECT_EQ(SorBmp.Pixel(300, 252).a, 0);  // the gap above row 9
    EXPECT_EQ(SorBmp.Pixel(315, 265), SorCellColour);  // day 2
    // Its cells are cw - g = 25 wide with a gap of 3.
    EXPECT_EQ(SorBmp.Pixel(286 + 26, 265).a, 0);
    EXPECT_EQ(SorBmp.Pixel(286 + 27, 265).a, 0);
}

struct FirstCellCase {
    int year, month;
    int firstDay, firstMonth;  // the date of cell (0, 0) of the middle column
};

class SorRenderFirstCell : public SorRender, public ::testing::WithParamInterface<FirstCellCase> {};

TEST_P(SorRenderFirstCell, MiddleColumnStartsWhereTheCalendarSays)
{
    const FirstCellCase c = GetParam();
    Day(c.firstDay, c.firstMonth).Name = "first";
    Day(1, c.month).Name = "shown";
    Full(c.year, c.month, 5);
    EXPECT_EQ(CellCentre(1, 0, 0), SorHolidayCellColour);
    EXPECT_EQ(CellCentre(1, 9, 0), SorHolidayCellColour);
    EXPECT_EQ(CellCentre(1, 0, 1), SorCellColour);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SorRenderFirstCell,
    ::testing::Values(
        // Рамхатъ 7520: the column begins with day 1 of Хейлѣтъ 7519.
        FirstCellCase{7520, 0, 1, 7},
        // Айлѣтъ 7519: Хейлѣтъ 7518 ends on an Осьмица and Тайлѣтъ 7518 with Рамхатъ 7519 have
        // 82 days, so the column begins with day 2 of Тайлѣтъ 7518.
        FirstCellCase{7519, 1, 2, 8}));

// Day 1 and day 20 of every month are marked; each must stand where the calendar puts it, in
// every column, for every shown month of years around a long year (7520 and 7536 are long).
TEST_F(SorRender, EveryDateInItsRowAndWeekdayColumn)
{
    for (int m = 0; m < 9; ++m) {
        Day(1, m).Name = "1";
        Day(20, m).Name = "20";
    }
    for (int year : {7519, 7520, 7521, 7527, 7535, 7536}) {
        for (int month = 0; month < 9; ++month) {
            Full(year, month, 1);
            for (int c = 0; c < 3; ++c) {
                SCOPED_TRACE(::testing::Message() << year << " month " << month << " column " << c);
                bool expected[24][9] = {};
                int marked = 0;
                const int first = DayNumberOf(1, month, year - 1 + c) - 100;
                for (int n = first; n < first + 400; ++n) {
                    const TSlavicDate date = SlavicDateOfJD(n);
                    int row = 0, col = 0;
                    if ((date.Day == 1 || date.Day == 20) &&
                        CellOfDate(year, month, c, 24, 9, n, row, col)) {
                        EXPECT_EQ(col, date.Weekday);
                        expected[row][col] = true;
                        ++marked;
                    }
                }
                // Day 1 of the shown month of the column's year is on row 9.
                const int one = DayNumberOf(1, month, year - 1 + c);
                EXPECT_EQ(CellCentre(c, 9, WeekdayOf(one)), SorHolidayCellColour);
                int seen = 0;
                for (int r = 0; r < 24; ++r) {
                    for (int j = 0; j < 9; ++j) {
                        const Rgba got = CellCentre(c, r, j);
                        seen += got == SorHolidayCellColour ? 1 : 0;
                        EXPECT_EQ(got, expected[r][j] ? SorHolidayCellColour : SorCellColour)
                            << "row " << r << " col " << j;
                    }
                }
                EXPECT_EQ(seen, marked);
            }
        }
    }
}

TEST_F(SorRender, MonthPageLandsOnRowsNineToFourteenOfTheMiddleColumn)
{
    for (int m = 0; m < 9; ++m)
        Day(1, m).Name = "1";
    for (int year : {7520, 7523}) {
        for (int month = 0; month < 9; ++month) {
            SCOPED_TRACE(::testing::Message() << year << " month " << month);
            Full(year, month, 3);
            const Picture whole = SorBmp;
            Full(year, month, 9);
            const Picture expected = SorBmp;
            SorBmp = whole;
            Page(year, month, 9);
            ASSERT_EQ(SorBmp.Width(), 824);
            // The page replaces x 284 .. 541, y 250 .. 421; inside the rows it draws the patched
            // picture is the full picture of the new day, outside nothing changed.
            int differences = 0;
            for (int y = 0; y < 680; ++y) {
                for (int x = 0; x < 824; ++x) {
                    const bool patch = x >= 284 && x < 542 && y >= 250 && y < 422;
                    const bool edge = patch && (y == 250 || y == 421);
                    if (edge)
                        continue;
                    if (SorBmp.Pixel(x, y) != (patch ? expected : whole).Pixel(x, y))
                        ++differences;
                }
            }
            EXPECT_EQ(differences, 0);
            EXPECT_NE(whole.Image(), expected.Image());  // the frame moved
        }
    }
}

TEST_F(SorRender, MonthPageNeedsAPictureItFits)
{
    SorBmp = Picture(400, 300, SorCellColour);
    const Picture before = SorBmp;
    Page(7520, 0, 1);
    EXPECT_EQ(SorBmp.Image(), before.Image());
    SorBmp = Picture();
    Page(7520, 0, 1);
    EXPECT_TRUE(SorBmp.IsEmpty());
}

TEST_F(SorRender, TooSmallAnAreaDrawsNothing)
{
    SorBmp = Picture(30, 30, SorCellColour);
    const Picture before = SorBmp;
    for (bool monthOnly : {false, true}) {
        RenderSorokovnikOf(8, 170, monthOnly, TSorRenderDate{7520, 0, 1, 0});
        RenderSorokovnikOf(256, 8, monthOnly, TSorRenderDate{7520, 0, 1, 0});
        EXPECT_EQ(SorBmp.Image(), before.Image());
    }
    RenderSorokovnikOf(9, 9, false, TSorRenderDate{7520, 0, 1, 0});
    EXPECT_EQ(SorBmp.Width(), 3 * 9 + 2);
}

TEST_F(SorRender, AHeldBusyFlagLeavesThePictureAlone)
{
    SorBmp = Picture(824, 680);
    const Picture before = SorBmp;
    ASSERT_TRUE(TakeSorBmpLock());
    Full(7520, 0, 1);
    Page(7520, 0, 1);
    ReleaseSorBmpLock();
    EXPECT_EQ(SorBmp.Image(), before.Image());
}

struct FrameCase {
    const char *name;
    int day, clicked;
    int frameDay;  // the day of the shown month whose cell has the frame
    Rgba colour;
};

class SorRenderFrames : public SorRender, public ::testing::WithParamInterface<FrameCase> {};

// Рамхатъ 7520: day d is cell (9 + (d - 1) / 9, (d - 1) % 9) of the middle column.
TEST_P(SorRenderFrames, RingAroundTheCell)
{
    const FrameCase c = GetParam();
    for (bool monthOnly : {false, true}) {
        SCOPED_TRACE(monthOnly ? "month page" : "whole picture");
        Full(7520, 0, 1);
        if (monthOnly)
            Page(7520, 0, c.day, c.clicked);
        else
            Full(7520, 0, c.day, c.clicked);
        for (int d = 1; d <= 41; ++d) {
            const int x = CellX(1, (d - 1) % 9), y = CellY(9 + (d - 1) / 9);
            const Rgba left = SorBmp.Pixel(x - 1, y + 12), above = SorBmp.Pixel(x + 12, y - 1);
            if (d == c.frameDay || d == c.day) {
                const Rgba want = d == c.day ? SorShownFrameColour : c.colour;
                EXPECT_EQ(left, want) << d;
                EXPECT_EQ(above, want) << d;
                EXPECT_EQ(SorBmp.Pixel(x + 12, y + 12), SorCellColour) << d;
            } else {
                // A frame's right and lower edges half cover its neighbours' gaps.
                auto framed = [&](int e) { return e == c.day || e == c.frameDay; };
                if (!framed(d - 1) || (d - 1) % 9 == 0) {
                    EXPECT_EQ(left.a, 0) << d;
                }
                if (!framed(d - 9)) {
                    EXPECT_EQ(above.a, 0) << d;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SorRenderFrames,
    ::testing::Values(FrameCase{"shown", 10, 0, 10, SorShownFrameColour},
                      FrameCase{"pressed", 10, 23, 23, SorPressedFrameColour},
                      FrameCase{"pressedIsShown", 10, 10, 10, SorShownFrameColour},
                      FrameCase{"pressedOutsideTheMonth", 10, 45, 10, SorShownFrameColour}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SorRender, PressedDayOnlyInTheShownMonthAndYear)
{
    // Day 23 is pressed: the day 23 of Хейлѣтъ 7519 on the middle column's row 2, and of
    // Рамхатъ 7519 and 7521 in the side columns, get no frame.
    Full(7520, 0, 10, 23);
    int row = 0, col = 0;
    ASSERT_TRUE(CellOfDate(7520, 0, 1, 24, 9, DayNumberOf(23, 7, 7519), row, col));
    EXPECT_EQ(SorBmp.Pixel(CellX(1, col) - 1, CellY(row) + 12).a, 0);
    for (int c : {0, 2}) {
        ASSERT_TRUE(CellOfDate(7520, 0, c, 24, 9, DayNumberOf(23, 0, 7519 + c), row, col));
        EXPECT_EQ(SorBmp.Pixel(CellX(c, col) - 1, CellY(row) + 12).a, 0) << c;
        ASSERT_TRUE(CellOfDate(7520, 0, c, 24, 9, DayNumberOf(10, 0, 7519 + c), row, col));
        EXPECT_EQ(SorBmp.Pixel(CellX(c, col) - 1, CellY(row) + 12).a, 0) << c;  // nor the shown day
    }
}

TEST_F(SorRender, FastDaysOfEveryLevelAreUnderlined)
{
    for (int level = 1; level <= 5; ++level)
        Day(level, 0).Level = static_cast<std::uint8_t>(level);
    Day(6, 0).Name = "holiday";
    Day(6, 0).Level = 2;
    Full(7520, 0, 20);
    const Rgba onCell = Over(SorFastLineColour, SorCellColour);
    const Rgba onHoliday = Over(SorFastLineColour, SorHolidayCellColour);
    for (int d = 1; d <= 7; ++d) {
        const int x = CellX(1, d - 1), y = CellY(9);
        // A line ch div 7 = 4 wide, centred 2g = 6 above the cell's lower edge.
        const Rgba want = d == 7 ? SorCellColour : d == 6 ? onHoliday : onCell;
        for (int dy : {21, 22, 23})
            EXPECT_TRUE(Near(SorBmp.Pixel(x + 12, y + dy), want, 2)) << d << " " << dy;
        EXPECT_EQ(SorBmp.Pixel(x + 12, y + 18), d == 6 ? SorHolidayCellColour : SorCellColour) << d;
    }
}

// Solid stand-in glyphs make the choice and the place of each glyph visible.
class SorRenderGlyphs : public SorRender {
protected:
    static constexpr Rgba Plain = RgbHex(0x102030), Major = RgbHex(0x304050);
    static Rgba MarkColour(int k) { return RgbHex(0x200000u * static_cast<unsigned>(k + 1) + 0x11); }
    static Rgba NameColour(int m) { return RgbHex(0x001000u * static_cast<unsigned>(m + 1) + 0x40); }
    static Rgba DigitColour(int k) { return RgbHex(0x000010u * static_cast<unsigned>(k + 1) + 0x800000); }

    void SetUp() override
    {
        SorRender::SetUp();
        for (int d = 1; d <= 41; ++d) {
            DayCellBmps[d][0] = Picture(4, 4, Plain);
            DayCellBmps[d][1] = Picture(4, 4, Major);
            DayNumWidths[d] = 10;
        }
        DigitTop = 5;
        for (int k = 0; k < 4; ++k) {
            DayMarkBmps[k] = Picture(6, 6, MarkColour(k));
            DayMarkWidths[k] = 6;
        }
        for (int m = 0; m < 9; ++m) {
            MonthNameBmps[m] = Picture(6, 6, NameColour(m));
            MonthNameWidths[m] = 6;
        }
        for (int k = 0; k < 10; ++k) {
            YearDigitBmps[k] = Picture(4, 4, DigitColour(k));
            YearDigitWidths[k] = 4;
        }
    }
};

TEST_F(SorRenderGlyphs, NumberInItsColourAtItsPlace)
{
    Day(2, 0).Major = true;
    Day(3, 0).Major = true;
    Day(3, 0).Name = "holiday";
    Full(7520, 0, 20);
    for (int d = 1; d <= 4; ++d) {
        // x = cx + Round((28 - 10) / 2) - 1, y = cy + DigitTop + 1.
        const int x = CellX(1, d - 1) + 8, y = CellY(9) + 6;
        const Rgba want = d == 2 || d == 3 ? Major : Plain;
        EXPECT_EQ(SorBmp.Pixel(x, y), want) << d;
        EXPECT_EQ(SorBmp.Pixel(x + 3, y + 3), want) << d;
        EXPECT_NE(SorBmp.Pixel(x - 1, y), want) << d;
        EXPECT_NE(SorBmp.Pixel(x, y - 1), want) << d;
    }
}

struct MarkCase {
    const char *letter;
    int mark;  // -1: none
};

class SorRenderMarks : public SorRenderGlyphs, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SorRenderMarks, MarkByLetterInTheTopRightCorner)
{
    Day(4, 0).Letter = GetParam().letter;
    Full(7520, 0, 20);
    // x = cx + cw - g - width + 1 = cx + 20, y = cy + 1.
    const Rgba got = SorBmp.Pixel(CellX(1, 3) + 22, CellY(9) + 3);
    if (GetParam().mark < 0)
        EXPECT_EQ(got, SorCellColour);
    else
        EXPECT_EQ(got, MarkColour(GetParam().mark));
    EXPECT_EQ(SorBmp.Pixel(CellX(1, 3) + 19, CellY(9) + 3), SorCellColour);
}

INSTANTIATE_TEST_SUITE_P(Letters, SorRenderMarks,
                         ::testing::Values(MarkCase{"", -1}, MarkCase{"В", -1}, MarkCase{"Д", 0},
                                           MarkCase{"Н", 1}, MarkCase{"П", 2}, MarkCase{"Р", 3},
                                           MarkCase{"Х", 0}));

// The captions of the months within two of the shown one: the name where the month ends, its
// year below it in the side columns, one row higher for the shown month, which has no name.
TEST_F(SorRenderGlyphs, CaptionsOfTheNearbyMonths)
{
    const int year = 7522, month = 4;
    Full(year, month, 1);
    for (int c = 0; c < 3; ++c) {
        const int xc = 2 + c * 284;
        for (int back = -4; back <= 4; ++back) {
            // The month M that ends in this column and the day 1 that follows it.
            int m = month + back, y = year - 1 + c;
            if (m < 0) { m += 9; --y; }
            if (m > 8) { m -= 9; ++y; }
            const int nextMonth = (m + 1) % 9, nextYear = m == 8 ? y + 1 : y;
            int row = 0, col = 0;
            if (!CellOfDate(year, month, c, 24, 9, DayNumberOf(1, nextMonth, nextYear), row, col))
                continue;
            SCOPED_TRACE(::testing::Message() << "column " << c << " month " << m);
            const int cy = 1 + row * 28;
            const bool near = back >= -2 && back <= 2;
            const int nameY = cy - 4 * 28 + 14 + (c == 1 ? 28 : 0);
            const int nameX = xc + (256 - 6) / 2;
            if (nameY >= 0) {
                const bool named = near && m != month;
                EXPECT_EQ(SorBmp.Pixel(nameX + 1, nameY + 1) == NameColour(m), named);
            }
            if (c == 1)
                continue;
            const int digitY = cy - (m == month ? 3 : 2) * 28;
            const std::string digits = std::to_string(y);
            if (digitY < 0)
                continue;
            int x = xc + (256 - 4 * static_cast<int>(digits.size())) / 2;
            for (char k : digits) {
                EXPECT_EQ(SorBmp.Pixel(x + 1, digitY + 1) == DigitColour(k - '0'), near) << k;
                x += 4;
            }
        }
    }
    // The middle column carries no year.
    for (int r = 0; r < 24; ++r)
        for (int j = 0; j < 9; ++j)
            for (int k = 0; k < 10; ++k)
                EXPECT_NE(SorBmp.Pixel(CellX(1, j) + 1, CellY(r) + 1), DigitColour(k));
}

TEST_F(SorRenderGlyphs, ACaptionThatDoesNotFitWholeIsLeftOut)
{
    // Names 224 wide: placed at xc + 125 they fit in the first two columns, not in the last.
    for (int m = 0; m < 9; ++m)
        MonthNameBmps[m] = Picture(224, 6, NameColour(m));
    const int year = 7522, month = 4;
    Full(year, month, 1);
    for (int c = 0; c < 3; ++c) {
        int row = 0, col = 0;
        // The month after the shown one ends where day 1 of the one after it stands.
        const int after = (month + 2) % 9;
        ASSERT_TRUE(CellOfDate(year, month, c, 24, 9, DayNumberOf(1, after, year - 1 + c), row, col));
        const int nameY = 1 + row * 28 - 4 * 28 + 14 + (c == 1 ? 28 : 0);
        EXPECT_EQ(SorBmp.Pixel(2 + c * 284 + 125 + 1, nameY + 1) == NameColour(month + 1), c != 2) << c;
    }
}

}  // namespace
}  // namespace zorevik
