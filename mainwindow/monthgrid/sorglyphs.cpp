/*
 * Renders the month grid's text pieces for one scale ahead of time: day numbers, month names, year
 * digits, the weekday strip and the day marks. PrepareSorGlyphs runs through these groups in turn,
 * storing the pictures and their measured widths in shared tables under GlyphLock. All groups use
 * the same font object and change its size and style, so each must be measured and drawn before
 * the next one sets the font.
 */
#include "mainwindow/monthgrid/sorglyphs.h"

#include "calendar/calendarnames.h"
#include "calendar/mathutil.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "platform/picture.h"
#include "platform/textdrawer.h"

#include <string>

namespace zorevik {

// Held for the whole rebuild, so code that also takes it sees pictures and widths of one scale,
// not a mix of two.
std::mutex GlyphLock;

// Indexed by the day number itself, 1 to 41; entry 0 stays 0.
std::int32_t DayNumWidths[42] = {};
std::int32_t DigitTop = 0;
std::int32_t MonthNameWidths[9] = {};
std::int32_t YearDigitWidths[10] = {};
std::int32_t DayMarkWidths[4] = {};

const char *const SlvWeekdayShort[9] = {"Пн", "Вт", "Тр", "Чт", "Пт", "Шс", "См", "Ос", "Нд"};
const char *const DayMarkLetters[4] = {"Д", "Н", "П", "Р"};

namespace {

constexpr Rgba Black = RgbHex(0x000000);
constexpr Rgba White = RgbHex(0xFFFFFF);

// A design value at the scale: the product in single precision, rounded half to even.
int Scaled(float design, float scale)
{
    return static_cast<int>(Round(design * scale));
}

int RoundedWidth(FreeTypeFont &font, const std::string &text)
{
    return static_cast<int>(Round(font.TextWidth(text)));
}

void SetFont(FreeTypeFont &font, int pixels, bool bold, float widthFactor)
{
    font.SetSizeInPixels(static_cast<float>(pixels));
    font.SetBold(bold);
    font.SetWidthFactor(widthFactor);
}

// A caption glyph: the text's shadow at (10, 10), its white outline and the text at (5, 5).
Picture CaptionGlyph(FreeTypeFont &font, const std::string &text, int width, int height,
                     float scale)
{
    Picture glyph(width, height);
    // The order matters: the shadow lies under the outline and the fill comes last, or the outline
    // would cover the letters. The offsets are fixed pixels; only the outline's thickness follows
    // the scale.
    font.DrawTextShadow(glyph, text, 10.0f, 10.0f, Black, 10);
    font.DrawTextContour(glyph, text, 5.0f, 5.0f, White, 2.0f * scale);
    font.DrawText(glyph, text, 5.0f, 5.0f, SorCaptionColour);
    return glyph;
}

Picture WeekdayStrip(FreeTypeFont *font, float scale)
{
    Picture strip(Scaled(SorDesignWidth, scale), Scaled(StripDesignHeight, scale));
    if (font == nullptr)
        return strip;
    SetFont(*font, Scaled(static_cast<float>(SorFontSize + 2), scale), false, 0.9f);
    std::string all;
    for (const char *name : SlvWeekdayShort)
        all += name;
    const float total = font->TextWidth(all);
    const float slot = total / 9.0f;
    // Nine equal slots and eight gaps fill the strip exactly: with a width of 900 and a total of
    // 540, a slot is 60 and a gap 45, so slot 3 starts at 315. Names wider than the strip make the
    // gap negative and the slots overlap.
    const float gap = (static_cast<float>(strip.Width()) - total) / 8.0f;
    const int y = static_cast<int>(
        Round((static_cast<float>(strip.Height()) - font->TextHeight()) / 2.0f));
    for (int i = 0; i < 9; ++i) {
        const float x = (slot - font->TextWidth(SlvWeekdayShort[i])) / 2.0f +
                        static_cast<float>(i) * (slot + gap);
        const bool rest = i == 2 || i == 6 || i == 8;
        font->DrawText(strip, SlvWeekdayShort[i], static_cast<float>(Round(x)),
                       static_cast<float>(y), rest ? SorMajorColour : SorWeekdayColour);
    }
    return strip;
}

}  // namespace

// Without the font only the strip is replaced; the other tables keep what they held.
void PrepareSorGlyphs(float Scale)
{
    const std::lock_guard<std::mutex> glyphs(GlyphLock);
    FreeTypeFont *const font = FontOld2.get();
    const float s = Scale;

    // The numbers.
    if (font != nullptr)
        SetFont(*font, Scaled(static_cast<float>(SorFontSize), s), true, 1.0f);
    // Whole-pixel cells: a scaled width of 500 gives 55, and the 5 pixels left over belong to no
    // column.
    const int cw = Scaled(SorDesignWidth, s) / 9;
    const int ch = Scaled(SorDesignHeight, s) / 6;
    if (font != nullptr) {
        // Measured while the number font is still set. The numbers are drawn at the top of their
        // cells, so this offset is what centres them in a row.
        DigitTop = static_cast<int>(
            Round((static_cast<float>(ch) - font->TextHeight()) / 2.0f));
        for (int d = 1; d <= 41; ++d) {
            const std::string t = std::to_string(d);
            DayNumWidths[d] = RoundedWidth(*font, t);
            const Rgba colours[2] = {SorNumberColour, SorMajorColour};
            // The second index picks the colour, 0 ordinary and 1 major; both share one width.
            for (int k = 0; k < 2; ++k) {
                Picture cell(cw, ch);
                font->DrawTextShadow(cell, t, 2.0f, 2.0f, Black, 3);
                font->DrawText(cell, t, 0.0f, 0.0f, colours[k]);
                DayCellBmps[d][k] = std::move(cell);
            }
        }

        // The month names and the year digits as captions.
        SetFont(*font, Scaled(2.0f * static_cast<float>(SorFontSize), s), true, 1.0f);
        for (int m = 0; m < 9; ++m) {
            // The width covers the text alone, without the 5-pixel inset that CaptionGlyph draws
            // it at.
            MonthNameWidths[m] = RoundedWidth(*font, SlvMonthNames[m]);
            MonthNameBmps[m] = CaptionGlyph(*font, SlvMonthNames[m], 8 * cw, 2 * ch, s);
        }
        for (int k = 0; k < 10; ++k) {
            const std::string digit = std::to_string(k);
            YearDigitWidths[k] = RoundedWidth(*font, digit);
            YearDigitBmps[k] = CaptionGlyph(*font, digit, 2 * cw, 2 * ch, s);
        }
    }

    // The weekday strip, empty without the font.
    StripBmp = WeekdayStrip(font, s);

    // The day marks.
    if (font != nullptr) {
        SetFont(*font, Scaled(11.0f, s), true, 0.9f);
        for (int k = 0; k < 4; ++k) {
            DayMarkWidths[k] = RoundedWidth(*font, DayMarkLetters[k]);
            Picture mark(cw / 2, ch / 2);
            font->DrawText(mark, DayMarkLetters[k], 0.0f, 0.0f, SorMarkColour);
            DayMarkBmps[k] = std::move(mark);
        }
    }
}

}  // namespace zorevik
