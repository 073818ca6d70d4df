// The month grid's module state saved and restored around a test, with an empty day table (no
// holidays, letters, fasts or major days) for the test to fill, and helpers that find a date's
// cell from the calendar alone.
#pragma once

#include "calendar/daynumber.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/monthgrid/sorrender.h"
#include "texts/texttables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace zorevik::testing {

inline int DayNumberOf(int day, int month, int year)
{
    return static_cast<int>(std::lround(SlavicDateToJD(day, month, year, false)));
}

inline int WeekdayOf(int dayNumber)
{
    return SlavicDateOfJD(dayNumber).Weekday;
}

// Where the calendar puts a date in column c of a picture with `rows` rows whose row `firstRow`
// holds day 1 of `month` in the column's year: false when it is not in the column.
inline bool CellOfDate(int shownYear, int month, int c, int rows, int firstRow, int dayNumber,
                       int &row, int &col)
{
    const int one = DayNumberOf(1, month, shownYear - 1 + c);
    const int first = one - WeekdayOf(one) - 9 * firstRow;
    const int k = dayNumber - first;
    if (k < 0 || k >= rows * 9)
        return false;
    row = k / 9;
    col = k % 9;
    return true;
}

// Near in every channel (antialiased text is never exact).
inline bool Near(Rgba a, Rgba b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline bool Contains(const Picture &p, int left, int top, int right, int bottom, Rgba colour,
                     int tolerance)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (Near(p.Pixel(x, y), colour, tolerance))
                return true;
    return false;
}

// A colour composed over another by its alpha, as the pictures blend.
inline Rgba Over(Rgba top, Rgba below)
{
    const int a = top.a;
    auto mix = [&](int t, int b) { return static_cast<std::uint8_t>((t * a + b * (255 - a) + 127) / 255); };
    return Rgba{mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

class SorGridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedTables_ = std::make_unique<TTextTables>(TextTables);
        for (auto &days : TextTables.DayTable)
            for (TDayStructure &day : days)
                day = TDayStructure();
        savedSor_ = SorBmp;
        for (int d = 0; d < 42; ++d)
            for (int k = 0; k < 2; ++k)
                savedCells_[d][k] = DayCellBmps[d][k];
        for (int m = 0; m < 9; ++m)
            savedNames_[m] = MonthNameBmps[m];
        for (int k = 0; k < 10; ++k)
            savedDigits_[k] = YearDigitBmps[k];
        for (int k = 0; k < 4; ++k)
            savedMarks_[k] = DayMarkBmps[k];
        savedStrip_ = StripBmp;
        SorFontSize = 18;
        ClearGlyphs();
    }

    void TearDown() override
    {
        TextTables = *savedTables_;
        SorBmp = savedSor_;
        for (int d = 0; d < 42; ++d)
            for (int k = 0; k < 2; ++k)
                DayCellBmps[d][k] = savedCells_[d][k];
        for (int m = 0; m < 9; ++m)
            MonthNameBmps[m] = savedNames_[m];
        for (int k = 0; k < 10; ++k)
            YearDigitBmps[k] = savedDigits_[k];
        for (int k = 0; k < 4; ++k)
            DayMarkBmps[k] = savedMarks_[k];
        StripBmp = savedStrip_;
        SorBmpLock.clear();
    }

    // No glyph at all: the cells alone.
    static void ClearGlyphs()
    {
        for (auto &cells : DayCellBmps)
            for (Picture &cell : cells)
                cell = Picture();
        for (Picture &p : MonthNameBmps)
            p = Picture();
        for (Picture &p : YearDigitBmps)
            p = Picture();
        for (Picture &p : DayMarkBmps)
            p = Picture();
    }

    static TDayStructure &Day(int d, int m) { return TextTables.DayTable[d][m]; }

    // The corner of cell (r, j) of column c in the full picture at the design size.
    static int CellX(int c, int j) { return 2 + c * (256 + 28) + j * 28; }
    static int CellY(int r) { return 1 + r * 28; }
    // A point inside the cell that no glyph of the real set touches when there are none.
    static Rgba CellCentre(int c, int r, int j) { return SorBmp.Pixel(CellX(c, j) + 12, CellY(r) + 12); }

private:
    std::unique_ptr<TTextTables> savedTables_;
    Picture savedSor_, savedCells_[42][2], savedNames_[9], savedDigits_[10], savedMarks_[4], savedStrip_;
};

}  // namespace zorevik::testing
