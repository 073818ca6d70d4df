// The month grid's picture SorBmp: three year columns (the previous, the shown and the next Slavic
// year) of 24 consecutive week rows each, composed from the finished glyphs; or, when only the
// shown month's page changed, that page alone, patched into SorBmp in place.
//
// Page layout for a grid area of W x H: cells cw = W div 9 by ch = H div 6, margins
// x0 = (W - 9cw) div 2 and y0 = (H - 6ch) div 2, gap g = H div 45. The full picture is
// (3W + 2cw) x 4H; cell (r, j) of column c lies at (x0 + c(W + cw) + j cw, y0 + r ch); column j
// holds weekday j; row 9 of every column holds the week of day 1 of the shown month in that
// column's year. The month page is (W + 2) x (H + 2), its rows at y0 + 2 + r ch, and lands at
// (W + cw, 9ch - 2), on rows 9 to 14 of the middle column.
#pragma once

#include "platform/picture.h"

#include <cstdint>

namespace zorevik {

// What a render draws: the shown Slavic date and the day of the shown month under a held press
// (0 for none).
struct TSorRenderDate {
    std::int32_t Year = 0;
    std::int32_t Month = 0;  // 0..8
    std::int32_t Day = 0;
    std::int32_t ClickedDay = 0;
};

// The geometry of the page layout for a grid area of W x H.
struct TSorLayout {
    int cw = 0, ch = 0, x0 = 0, y0 = 0, g = 0;
    explicit TSorLayout(int W, int H)
        : cw(W / 9), ch(H / 6), x0((W - 9 * (W / 9)) / 2), y0((H - 6 * (H / 6)) / 2), g(H / 45)
    {
    }
};

// Draws the grid of Date for a grid area of W x H under GlyphLock: with MonthOnly false the full
// picture, which replaces SorBmp; with MonthOnly true the shown month's page, copied into SorBmp
// when it fits there. W or H below 9, or a month outside 0..8, draws nothing. When SorBmpLock
// cannot be had within its longest wait, SorBmp stays as it was. Any thread.
void RenderSorokovnikOf(int W, int H, bool MonthOnly, const TSorRenderDate &Date);

// The picture such a render draws, not handed over (empty where the render draws nothing). With
// Plain every shape is drawn and every glyph blended straight onto the picture one after the
// other: the slow way, which the render's own composition matches pixel for pixel.
Picture DrawSorokovnikPicture(int W, int H, bool MonthOnly, const TSorRenderDate &Date, bool Plain);

// The same for the shown date (ShownDate) and the pressed day (GridViewState.SorClickedDay).
// GUI thread.
void RenderSorokovnik(int W, int H, bool MonthOnly);

}  // namespace zorevik
