// Painting the main window: the ring of ornament tiles, the header lines over the rising sun, the
// weekday strip, the Slavic clock face, the visible part of the month grid, the sound-off sign and
// the mode arrows. The paint only composes pictures prepared elsewhere at the current scale and
// renders the header lines afresh; it never resamples and never renders the grid. GUI thread only.
#pragma once

#include "platform/picture.h"

#include <QRect>

class QPainter;

namespace zorevik {

// What the paint reads of the window itself: its client size and the current left edge of the
// SunBox control (set by the layout to Round(16 x Scale)).
struct MainPaintArea {
    int ClientWidth = 0;
    int ClientHeight = 0;
    int SunBoxLeft = 0;
};

// The grid backdrop: the grid view wherever the grid picture does not reach.
inline constexpr Rgba GridBackdropColour = RgbHex(0x7AACB9, 127);

// Paints the main window onto `Canvas` (client coordinates), in this order: the ornament frame
// (drawn opaque), the sun, the header picture, the weekday strip, the clock face, the month-grid
// view (in full mode and during a mode change), the sound-off sign (sound off) and the arrow strip
// (while HoverTicks is positive and no mode change runs); all but the frame blended by alpha.
//
// Reads the module-level state: Settings (Scale, Compact, SoundEnabled), DesignGeometry, the tile
// sizes and counts, HeaderTexts, ShownDate.SlvWeekday, FontOld and FontPero, SunPartBmp and
// SunHeight, StripBmp, ClockBmp, SorBmp under SorBmpLock, GridViewState's offsets and drag
// deltas, LayoutAnimating, HoverTicks and the scaled sign and arrow strips. Leaves FontOld and
// FontPero as it last set them. When SorBmpLock is still held after its longest wait the paint
// draws no grid view. Other failures propagate; what was drawn stays on the canvas.
//
// `Dirty` is the part of the window that the paint renews (a null rectangle: all of it); the
// canvas is clipped to it, so the pieces that lie wholly outside it are not composed.
void PaintMainWindow(QPainter &Canvas, const MainPaintArea &Area, const QRect &Dirty = QRect());

// The header picture of the paint, Round(152 x Scale) x Round(156 x Scale), transparent, holding
// the eight header lines (date, weekday, both year lines, the tomorrow mark, the holiday, the hall
// and its patron) centred, each in its font, size, width factor and colour; a font that failed to
// load leaves its lines out. An over-wide holiday is drawn at 16 design pixels and, when still too
// wide, narrowed by its width factor to the picture's width.
Picture RenderHeaderPicture();

}  // namespace zorevik
