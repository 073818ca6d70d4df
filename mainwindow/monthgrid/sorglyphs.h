// The month grid's glyphs: the small pictures the grid is composed of (the day numbers in two
// colours, the month names, the year digits, the day-mark letters) and the weekday strip, rendered
// once per window scale with FontOld2. The pictures themselves are DayCellBmps, MonthNameBmps,
// YearDigitBmps, DayMarkBmps and StripBmp (form/loading.h); their text widths are here.
#pragma once

#include "platform/colour.h"

#include <cstdint>
#include <mutex>

namespace zorevik {

// Held for the whole of a glyph rebuild and of a render, so that a render never reads a glyph set
// that is being replaced (and a render of the GUI thread and one of the drawing thread never
// overlap). A holder may take SorBmpLock; a holder of SorBmpLock never takes this.
extern std::mutex GlyphLock;

// The design size of the grid area (SorokovnikImage) and the height of the weekday strip
// (WImage1), as the window definition gives them.
inline constexpr int SorDesignWidth = 256;
inline constexpr int SorDesignHeight = 170;
inline constexpr int StripDesignHeight = 20;

// The text widths and the numbers' vertical place, written with the glyphs.
extern std::int32_t DayNumWidths[42];  // [1..41]
extern std::int32_t DigitTop;
extern std::int32_t MonthNameWidths[9];
extern std::int32_t YearDigitWidths[10];
extern std::int32_t DayMarkWidths[4];

// The short weekday names of the strip and the day-mark letters.
extern const char *const SlvWeekdayShort[9];
extern const char *const DayMarkLetters[4];

// The grid's colours.
inline constexpr Rgba SorCellColour = RgbHex(0xA3E5E6);
inline constexpr Rgba SorHolidayCellColour = RgbHex(0xD0CCE1);
inline constexpr Rgba SorNumberColour = RgbHex(0x003399);
inline constexpr Rgba SorMajorColour = RgbHex(0xDE3E2C);
inline constexpr Rgba SorShownFrameColour = RgbHex(0x009933);
inline constexpr Rgba SorPressedFrameColour = RgbHex(0x4AC2AB);
inline constexpr Rgba SorCaptionColour = RgbHex(0x999900);
inline constexpr Rgba SorFastLineColour = RgbHex(0xFFFF00, 90);
inline constexpr Rgba SorWeekdayColour = RgbHex(0x000080);
inline constexpr Rgba SorMarkColour = RgbHex(0x800000);

// Rebuilds the whole glyph set for the window scale (1.0 to 2.0) under GlyphLock: cells of
// Round(256 x Scale) div 9 by Round(170 x Scale) div 6, SorFontSize as the base text size.
// Without FontOld2 no text is measured or drawn: the glyphs found are kept and the weekday strip
// is a new empty picture. GUI thread only (FontOld2 belongs to it).
void PrepareSorGlyphs(float Scale);

}  // namespace zorevik
