// The main window's design geometry and what its layout computes from it: the ornament tiling,
// the size of the info window's frame and the flag that a layout was made. The scale itself is
// Settings.Scale. Module-level state of the GUI thread.
#pragma once

#include <cstdint>

namespace zorevik {

// The window's size as its definition creates it, before the settings change it (432 x 336).
extern std::int32_t DesignWidth, DesignHeight;
// The window's size at the previous bounds change.
extern std::int32_t LastWidth, LastHeight;

// The design positions and sizes of 13 controls, captured at start-up; see DesignEntry.
inline constexpr int DesignGeometryCount = 33;
extern std::int32_t DesignGeometry[DesignGeometryCount];
// The font size of the date boxes as created.
extern std::int32_t DesignFontSize;

// The entries of DesignGeometry.
enum DesignEntry : int {
    SorLeft, SorTop, SorWidthEntry, SorHeightEntry,             // 0..3 SorokovnikImage
    SlvDayLeft, SlvDayTop, SlvDayHeight, SlvDayWidth,           // 4..7 SlvDayBox
    SlvMonLeft, SlvMonWidth,                                    // 8, 9 SlvMonBox
    SlvYearLeft, SlvYearWidth,                                  // 10, 11 SlvYearBox
    ChrDayTop,                                                  // 12 ChrDayBox
    SunImageLeft, SunImageTop, SunImageWidth, SunImageHeight,  // 13..16 SunImage
    SunBoxLeft, SunBoxTop, SunBoxWidth, SunBoxHeight,           // 17..20 SunBox
    ClockTop, ClockHeight,                                      // 21, 22 ClockImage
    WImageTop, WImageHeight,                                    // 23, 24 WImage1
    ChrDowTop, ChrDowWidth, ChrDowHeight,                       // 25..27 ChrDowLabel
    SlvTimeTop, SlvTimeHeight,                                  // 28, 29 SlvTimeLabel
    ChrTimeLeft, ChrTimeWidth,                                  // 30, 31 ChrTimeLabel
    VecherWidth,                                                // 32 VecherMark
};

// The ornament tile: its picture's size, how many tiles span the window and the stretched size
// with which they span it.
extern std::int32_t BgBitmapW, BgBitmapH;
extern std::int32_t BgTilesX, BgTilesY;
extern float BgTileW, BgTileH;

// The smallest height of the info window: the heights of the three scaled frame pieces.
extern std::int32_t ScrollHeight;

// A layout has been made; the next clock tick acts on it.
extern bool LayoutDone;

}  // namespace zorevik
