// The pictures, fonts and work pictures of the main window's module, and their loading at
// start-up from the resources compiled into the program. GUI thread, except the month-grid
// pictures, which the drawing thread renders into between its calls to the GUI thread.
#pragma once

#include "platform/fontcollection.h"
#include "platform/picture.h"
#include "platform/textdrawer.h"

#include <memory>

namespace zorevik {

// The decoded pictures.
extern Picture SunBmp;            // BM1, 256 x 256: the sun
extern Picture BgTile;            // BM2, 48 x 48: the ornament tile
extern Picture ArrowRightBmp;     // BM3, 24 x 672: the arrow strip pointing right
extern Picture ArrowLeftBmp;      // BM4, 24 x 672: the arrow strip pointing left
extern Picture ScrollBmps[3];     // BM5 .. BM7: top, middle and bottom of the info parchment
extern Picture InfoArrowBmps[4];  // BM8 .. BM11: chevrons up, down, left, right
extern Picture SoundOffBmp;       // BM12, 48 x 48: the sound-off sign
extern Picture SunPartBmp;        // the visible part of the sun

// The copies the layout scales to the window.
extern Picture BgTileScaled;
extern Picture SoundOffScaled;
extern Picture ScrollScaled[3];
extern Picture InfoArrowScaled[4];
extern Picture ArrowRightScaled;
extern Picture ArrowLeftScaled;

// Work pictures of the month grid and the clock face.
extern Picture SorBmp;               // the three-year month-grid picture
extern Picture ClockBmp;             // the Slavic clock face
extern Picture DayCellBmps[42][2];   // [day 1..41][colour]; day 0 is unused
extern Picture MonthNameBmps[9];
extern Picture DayMarkBmps[4];
extern Picture YearDigitBmps[10];
extern Picture StripBmp;             // the weekday strip

// The font collection of the three embedded fonts (the first added twice) and the four font
// objects bound to it; all none after a font error. The variable is named as the collection it
// holds, so the type is written `class FontCollection` where this header is seen.
extern std::shared_ptr<class FontCollection> FontCollection;
extern std::unique_ptr<FreeTypeFont> FontOld;    // "CyrillicOld"
extern std::unique_ptr<FreeTypeFont> FontPero;   // "Pero"
extern std::unique_ptr<FreeTypeFont> FontClock;  // "Lock Clock"
extern std::unique_ptr<FreeTypeFont> FontOld2;   // "CyrillicOld", the second copy

// Decodes BM1 .. BM12 into their pictures (SunPartBmp a transparent 1 x 1 after the sun) and
// opens the five sound streams, which stay open. A missing or broken resource throws.
void LoadPictures();

// Builds the font collection and the four font objects with their starting settings. On any
// failure the fonts stay none and the modal "Font error" box shows the failure's message.
void LoadFonts();

// Creates the transparent glyph pictures of the month grid and its weekday strip.
void CreateWorkBitmaps();

}  // namespace zorevik
