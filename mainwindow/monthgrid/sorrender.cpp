#include "mainwindow/monthgrid/sorrender.h"

#include "calendar/mathutil.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/paint/sorbmplock.h"
#include "platform/picture.h"
#include "texts/texttables.h"

#include <exception>
#include <string>
#include <utility>

namespace zorevik {

namespace {

bool IsLongYear(int Y)
{
    return Y % 16 == 0;
}

// The length of month M of a year: 41 for the even months and all months of a long year, else 40.
int MonthLength(int M, int s)
{
    return ((M + 1) % 2) * (1 - s) + 40 + s;
}

int MonthLengthOf(int Y, int M)
{
    return MonthLength(M, IsLongYear(Y) ? 1 : 0);
}

// The kind of the three glyph placements and their fit rules.
enum class Fit { Whole, Mark, Number };

// The shapes every cell is made of, drawn once per render at their place relative to a cell's
// corner and then composed; a sprite's own corner lies Margin pixels up and left of the cell's.
struct CellSprites {
    int Margin = 0;
    Picture Cell[2];     // plain, holiday
    Picture Frame[2];    // shown day, pressed day
    Picture FastLine;
};

CellSprites MakeSprites(const TSorLayout &l)
{
    CellSprites s;
    s.Margin = l.g + 1;
    const float o = static_cast<float>(s.Margin);
    const int w = l.cw + 2 * s.Margin + 1, h = l.ch + 2 * s.Margin + 1;
    const float cw = static_cast<float>(l.cw), ch = static_cast<float>(l.ch);
    const float g = static_cast<float>(l.g);
    const Rgba cells[2] = {SorCellColour, SorHolidayCellColour};
    const Rgba frames[2] = {SorShownFrameColour, SorPressedFrameColour};
    for (int k = 0; k < 2; ++k) {
        s.Cell[k] = Picture(w, h);
        s.Cell[k].FillRoundRectAntialias(o, o, o + cw - g, o + ch - g,
                                         static_cast<float>(l.cw / 3), static_cast<float>(l.ch / 3),
                                         cells[k], TopRightSquare);
        s.Frame[k] = Picture(w, h);
        s.Frame[k].FillRoundRectAntialias(o - g + 1.0f, o - g + 1.0f, o + cw - 1.0f, o + ch - 1.0f,
                                          static_cast<float>(l.cw / 3 + 1),
                                          static_cast<float>(l.ch / 3 + 1), frames[k],
                                          TopRightSquare);
    }
    const int lineWidth = l.ch / 7;
    if (lineWidth > 0) {
        s.FastLine = Picture(w, h);
        const float y = o + ch - 2.0f * g;
        s.FastLine.DrawLineAntialias(o + cw - g, y, o, y, SorFastLineColour,
                                     Pen{static_cast<float>(lineWidth), PenStyle::Solid, LineCap::Flat});
    }
    return s;
}

class Renderer {
public:
    Renderer(int W, int H, bool MonthOnly, const TSorRenderDate &Date)
        : W_(W), H_(H), monthOnly_(MonthOnly), date_(Date), l_(W, H), sprites_(MakeSprites(l_))
    {
        if (monthOnly_) {
            picture_ = Picture(W + 2, H + 2);
            l_.y0 += 2;
        } else {
            picture_ = Picture(3 * W + 2 * l_.cw, 4 * H);
        }
    }

    void Draw()
    {
        if (monthOnly_) {
            DrawColumn(1, l_.x0, 6);
        } else {
            for (int c = 0; c < 3; ++c)
                DrawColumn(c, l_.x0 + c * (W_ + l_.cw), 24);
        }
    }

    Picture Take() { return std::move(picture_); }

private:
    void DrawColumn(int c, int xc, int rows)
    {
        int Y = date_.Year - 1 + c;
        int M = date_.Month - (monthOnly_ ? 1 : 3);
        if (M < 0) {
            M += 9;
            Y -= 1;
        }
        int s = IsLongYear(Y) ? 1 : 0;
        int L = MonthLength(M, s);
        const int N = (M % 2) * 41 + (1 - s) * 4 + (Y / 16) * 5844 + (Y % 16) * 365 +
                      (M / 2) * (81 + s) + L + 3;
        int d = L - N % 9;
        if (!monthOnly_) {
            // A first row of the last week of M would put day 1 of the shown month on row 8: when
            // M ends on Осьмица and the two months after it have 82 days, the grid starts a week
            // later.
            const int M1 = (M + 1) % 9, Y1 = M + 1 > 8 ? Y + 1 : Y;
            const int M2 = (M1 + 1) % 9, Y2 = M1 + 1 > 8 ? Y1 + 1 : Y1;
            if (MonthLengthOf(Y1, M1) + MonthLengthOf(Y2, M2) == 82 && L - d == 8)
                d += 9;
        }
        side_ = c != 1;
        middle_ = c == 1;
        if (side_)
            CenterYearNumber(Y);

        for (int r = 0; r < rows; ++r) {
            for (int j = 0; j < 9; ++j) {
                const int cx = xc + j * l_.cw;
                const int cy = l_.y0 + r * l_.ch;
                ++d;
                if (d > L) {
                    Captions(M, xc, cy);
                    d -= L;
                    ++M;
                    if (M > 8) {
                        M = 0;
                        ++Y;
                        s = IsLongYear(Y) ? 1 : 0;
                        L = 41;
                        CenterYearNumber(Y);
                    } else {
                        L = MonthLength(M, s);
                    }
                }
                DrawCell(d, M, Y, cx, cy);
            }
        }
    }

    void CenterYearNumber(int Year)
    {
        yearText_ = std::to_string(Year);
        int width = 0;
        for (char digit : yearText_)
            if (digit >= '0' && digit <= '9')
                width += YearDigitWidths[digit - '0'];
        yearOffset_ = (W_ - width) / 2;
    }

    // The captions of a month that ends at the cell whose top is cy: its name and, in the side
    // columns, its year; only for the months within two of the shown one around the circle.
    void Captions(int M, int xc, int cy)
    {
        const int distance = M - date_.Month < 0 ? date_.Month - M : M - date_.Month;
        if (!(distance < 3 || distance > 6))
            return;
        const int ch = l_.ch;
        if (M != date_.Month) {
            const int y = cy - 4 * ch + ch / 2 + (middle_ ? ch : 0);
            Place(MonthNameBmps[M], xc + (W_ - MonthNameWidths[M]) / 2, y, Fit::Whole);
        }
        if (side_) {
            int x = xc + yearOffset_;
            const int y = cy - (M == date_.Month ? 3 : 2) * ch;
            for (char digit : yearText_) {
                if (digit < '0' || digit > '9')
                    continue;
                Place(YearDigitBmps[digit - '0'], x, y, Fit::Whole);
                x += YearDigitWidths[digit - '0'];
            }
        }
    }

    void DrawCell(int d, int M, int Y, int cx, int cy)
    {
        if (d < 1 || d > 41 || M < 0 || M > 8)
            return;
        const TDayStructure &day = TextTables.DayTable[d][M];
        const int o = sprites_.Margin;
        const bool shown = d == date_.Day && M == date_.Month && Y == date_.Year;
        if (shown)
            picture_.PutImage(cx - o, cy - o, sprites_.Frame[0]);
        else if (d == date_.ClickedDay && date_.ClickedDay != date_.Day && M == date_.Month &&
                 Y == date_.Year)
            picture_.PutImage(cx - o, cy - o, sprites_.Frame[1]);
        picture_.PutImage(cx - o, cy - o, sprites_.Cell[day.Name.empty() ? 0 : 1]);

        const int mark = MarkOf(day.Letter);
        if (mark >= 0)
            Place(DayMarkBmps[mark], cx + l_.cw - l_.g - DayMarkWidths[mark] + 1, cy + 1, Fit::Mark);

        const int x = cx +
                      static_cast<int>(Round(static_cast<double>(l_.cw - DayNumWidths[d]) / 2.0)) - 1;
        Place(DayCellBmps[d][day.Major ? 1 : 0], x, cy + DigitTop + 1, Fit::Number);

        if (day.Level > 0 && !sprites_.FastLine.IsEmpty())
            picture_.PutImage(cx - o, cy - o, sprites_.FastLine);
    }

    // The mark of a kind letter: none for no letter and "В", else the index in DayMarkLetters,
    // "Д" for any letter that has no mark of its own.
    static int MarkOf(const std::string &letter)
    {
        if (letter.empty() || letter == "В")
            return -1;
        for (int k = 3; k >= 1; --k)
            if (letter == DayMarkLetters[k])
                return k;
        return 0;
    }

    // Composes a glyph when it exists, its point is not negative and it fits.
    void Place(const Picture &glyph, int x, int y, Fit fit)
    {
        if (glyph.IsEmpty() || x < 0 || y < 0)
            return;
        const int pw = picture_.Width(), ph = picture_.Height();
        bool fits = false;
        switch (fit) {
        case Fit::Whole:
            fits = x + glyph.Width() <= pw && y + glyph.Height() <= ph;
            break;
        case Fit::Mark:
            fits = x <= pw - glyph.Width() / 2 && y <= ph - glyph.Height() / 2;
            break;
        case Fit::Number:
            fits = x <= pw - l_.cw / 2 && y <= ph - l_.ch / 2;
            break;
        }
        if (!fits)
            return;
        try {
            picture_.PutImage(x, y, glyph);
        } catch (const std::exception &) {
            // The glyph is left out; the render goes on.
        }
    }

    const int W_, H_;
    const bool monthOnly_;
    const TSorRenderDate date_;
    TSorLayout l_;
    const CellSprites sprites_;
    Picture picture_;
    bool side_ = false, middle_ = false;
    std::string yearText_;
    int yearOffset_ = 0;
};

}  // namespace

void RenderSorokovnikOf(int W, int H, bool MonthOnly, const TSorRenderDate &Date)
{
    if (W < 9 || H < 9)
        return;
    const std::lock_guard<std::mutex> glyphs(GlyphLock);
    Renderer renderer(W, H, MonthOnly, Date);
    renderer.Draw();
    Picture drawn = renderer.Take();

    if (!MonthOnly) {
        SorBmpLockGuard lock;
        if (lock.Held())
            std::swap(SorBmp, drawn);
        return;  // the old picture (or the new one, without the flag) is released here
    }
    const TSorLayout l(W, H);
    const int x = W + l.cw, y = 9 * l.ch - 2;
    SorBmpLockGuard lock;
    if (!lock.Held() || SorBmp.IsEmpty() || x < 0 || y < 0 || x + drawn.Width() > SorBmp.Width() ||
        y + drawn.Height() > SorBmp.Height())
        return;
    try {
        SorBmp.CopyImage(x, y, drawn);
    } catch (const std::exception &) {
        // The page is not patched in; the flag is released all the same.
    }
}

void RenderSorokovnik(int W, int H, bool MonthOnly)
{
    RenderSorokovnikOf(W, H, MonthOnly,
                       TSorRenderDate{ShownDate.SlvYear, ShownDate.SlvMonth, ShownDate.SlvDay,
                                      GridViewState.SorClickedDay});
}

}  // namespace zorevik
