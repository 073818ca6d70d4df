#include "mainwindow/paint/mainpaint.h"

#include "calendar/mathutil.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/handlerguard.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "mainwindow/paint/mainrepaint.h"
#include "mainwindow/paint/sorbmplock.h"
#include "platform/textdrawer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

namespace zorevik {

namespace {

constexpr Rgba Navy = RgbHex(0x000080);
constexpr Rgba Red = RgbHex(0xFF0000);
constexpr Rgba Maroon = RgbHex(0x800000);
constexpr Rgba Purple = RgbHex(0x800080);
constexpr Rgba White = RgbHex(0xFFFFFF);

// The bounds of the region that the paint event under way renews; null outside one and for a
// paint of the whole window (GUI thread only).
QRect PaintDirty;

// Design heights of the header lines that are constants of the paint.
constexpr int DateTextY = 2;
constexpr int TomorrowMarkY = 42;
constexpr int HolidayTodayY = 50;
constexpr int HolidayTomorrowY = 58;

// A design value at the scale: the product in single precision, rounded half to even.
int Scaled(float design, float scale)
{
    return static_cast<int>(Round(design * scale));
}

int Scaled(int design, float scale)
{
    return Scaled(static_cast<float>(design), scale);
}

// Sets a font's pixel size, the regular style and its width factor before a line.
void SetLineFont(FreeTypeFont &font, int pixels, float widthFactor)
{
    font.SetSizeInPixels(static_cast<float>(pixels));
    font.SetBold(false);
    font.SetWidthFactor(widthFactor);
}

// The left edge that centres the text in a picture `width` wide at the font's settings.
int CentredX(FreeTypeFont &font, const std::string &text, int width)
{
    return static_cast<int>(Round((static_cast<float>(width) - font.TextWidth(text)) / 2.0f));
}

// A centred line, optionally over a white contour of its glyphs.
void DrawLine(Picture &header, FreeTypeFont &font, const std::string &text, int y, Rgba colour,
              bool contour, float contourWidth)
{
    const float x = static_cast<float>(CentredX(font, text, header.Width()));
    if (contour)
        font.DrawTextContour(header, text, x, static_cast<float>(y), White, contourWidth);
    font.DrawText(header, text, x, static_cast<float>(y), colour);
}

// The holiday line: narrowed until it fits the header picture.
void DrawHoliday(Picture &header, FreeTypeFont &font, const std::string &name, bool tomorrow,
                 float scale)
{
    const int width = header.Width();
    float factor = tomorrow ? 0.85f : 0.8f;
    SetLineFont(font, Scaled(tomorrow ? 16 : 20, scale), factor);
    const int y = Scaled(tomorrow ? HolidayTomorrowY : HolidayTodayY, scale);
    int x = CentredX(font, name, width);
    if (x < 0) {
        SetLineFont(font, Scaled(16, scale), factor);
        x = CentredX(font, name, width);
    }
    if (x < 0) {
        factor = static_cast<float>(static_cast<double>(factor) /
                                    (1.0 - 2.0 * static_cast<double>(x) / static_cast<double>(width)));
        font.SetWidthFactor(factor);
        x = CentredX(font, name, width);
    }
    font.DrawText(header, name, static_cast<float>(x), static_cast<float>(y), Purple);
}

// Step 1: one ring of tiles along the four edges, drawn opaque.
void DrawOrnamentFrame(QPainter &canvas, const MainPaintArea &area)
{
    if (BgTileScaled.IsEmpty())
        return;
    const int tileW = static_cast<int>(Round(BgTileW));
    const int tileH = static_cast<int>(Round(BgTileH));
    double x = 0.0;
    for (int i = 0; i < BgTilesX; ++i) {
        const int left = static_cast<int>(Round(x));
        BgTileScaled.Draw(canvas, left, 0, true);
        BgTileScaled.Draw(canvas, left, area.ClientHeight - tileH, true);
        x += static_cast<double>(BgTileW);
    }
    double y = static_cast<double>(tileH);
    for (int j = 1; j <= BgTilesY - 2; ++j) {
        const int top = static_cast<int>(Round(y));
        BgTileScaled.Draw(canvas, 0, top, true);
        BgTileScaled.Draw(canvas, area.ClientWidth - tileW, top, true);
        y += static_cast<double>(BgTileH);
    }
}

// Step 7: the visible part of the month grid over its backdrop.
void DrawGridView(QPainter &canvas, float scale)
{
    const TGridViewState &grid = GridViewState;
    const int designW = DesignGeometry[SorWidthEntry];
    const int designH = DesignGeometry[SorHeightEntry];
    const int x0 = grid.SorOffsetX + grid.SorDragDX +
                   static_cast<int>(Round(static_cast<float>(10 * designW) * scale / 9.0f));
    const int y0 = grid.SorOffsetY + grid.SorDragDY +
                   static_cast<int>(Round(static_cast<float>(designH) * 1.5f * scale));
    const int viewW = Scaled(designW, scale);
    const int viewH = Scaled(designH, scale);
    const int viewX = Scaled(DesignGeometry[SorLeft], scale);
    const int viewY = Scaled(DesignGeometry[SorTop], scale);

    int left = x0 - static_cast<int>(Round(4.0f * scale - 4.0f));
    int top = y0 - Scaled(4, scale);
    if (left <= 0)
        left = 0;
    if (top <= 0)
        top = 0;
    // The view shows SorBmp's pixels from (left, top) on, at (-x0, -y0) when the offsets are
    // negative, else at its top-left; where they do not reach, the backdrop.
    const int placeX = -std::min(x0, 0), placeY = -std::min(y0, 0);
    Picture view;
    {
        // The drawing thread replaces SorBmp while it holds the busy flag, so even its size is read
        // under the flag; the flag is held until the view no longer needs SorBmp's pixels.
        SorBmpLockGuard lock;
        if (!lock.Held())
            return;  // the drawing thread keeps the picture: no grid view this time
        int right = std::min(SorBmp.Width(), viewW + x0);
        int bottom = std::min(SorBmp.Height(), viewH + y0);
        if (right - left > viewW)
            right = left + viewW;
        if (bottom - top > viewH)
            bottom = top + viewH;
        const QRect part = !SorBmp.IsEmpty() && right > left && bottom > top
                               ? QRect(left, top, right - left, bottom - top)
                               : QRect();
        if (placeX == 0 && placeY == 0 && part.width() == viewW && part.height() == viewH) {
            // SorBmp covers the whole view (the grid at rest): drawn from it without a copy.
            SorBmp.Draw(canvas, viewX, viewY, part, false);
            return;
        }
        try {
            view = Picture(viewW, viewH, GridBackdropColour);
            view.CopyImage(placeX, placeY, SorBmp, part);
        } catch (const std::exception &) {
            // The view keeps the backdrop where the copy did not happen.
        }
    }
    view.Draw(canvas, viewX, viewY, false);
}

}  // namespace

namespace {

Picture DrawHeaderPicture()
{
    const float scale = Settings.Scale.load();
    Picture header(Scaled(DesignGeometry[SunImageWidth], scale),
                   Scaled(DesignGeometry[SunImageHeight], scale));
    const THeaderTexts &texts = HeaderTexts;
    const float contourWidth = 2.0f * scale;

    if (FontOld) {
        FreeTypeFont &font = *FontOld;
        SetLineFont(font, Scaled(18, scale), 0.9f);
        DrawLine(header, font, texts.SlvDateText, Scaled(DateTextY, scale), Navy, true, contourWidth);

        const int weekday = ShownDate.SlvWeekday;
        const bool known = weekday >= 0 && weekday <= 8;
        const std::string name = known ? SlvWeekdayNames[weekday] : "";
        const bool restDay = weekday == 2 || weekday == 6 || weekday == 8;
        SetLineFont(font, Scaled(24, scale), 0.85f);
        DrawLine(header, font, name, Scaled(WeekdayTextY, scale), restDay ? Red : Navy, true,
                 contourWidth);
    }

    if (FontPero) {
        FreeTypeFont &font = *FontPero;
        SetLineFont(font, Scaled(24, scale), 1.0f);
        font.SetHinted(false);
        DrawLine(header, font, texts.YearLine2, Scaled(YearLine2Y, scale), Maroon, false, 0.0f);
        SetLineFont(font, Scaled(24, scale), 1.0f);
        DrawLine(header, font, texts.YearLine1, Scaled(YearLine1Y, scale), Maroon, false, 0.0f);
    }

    if (FontOld && !texts.HolidayName.empty()) {
        FreeTypeFont &font = *FontOld;
        if (texts.HolidayIsTomorrow) {
            SetLineFont(font, Scaled(14, scale), 1.0f);
            DrawLine(header, font, "завтра:", Scaled(TomorrowMarkY, scale), Purple, false, 0.0f);
        }
        DrawHoliday(header, font, texts.HolidayName, texts.HolidayIsTomorrow, scale);
    }

    if (FontPero) {
        FreeTypeFont &font = *FontPero;
        SetLineFont(font, Scaled(24, scale), 1.0f);
        DrawLine(header, font, texts.HallTitle, Scaled(HallTitleY, scale), Maroon, false, 0.0f);
        SetLineFont(font, Scaled(24, scale), 1.0f);
        DrawLine(header, font, texts.HallGodText, Scaled(HallGodTextY, scale), Maroon, false, 0.0f);
    }
    return header;
}

// Everything of a header font that shapes its lines; the size, style, width factor and hinting
// are also what the paint leaves the font with.
struct FontSettings {
    std::uint64_t identity = 0;  // the font object and its binding; 0 for no font
    float size = 0.0f;
    bool bold = false;
    float widthFactor = 0.0f;
    bool hinted = false;
    bool clearType = false;
    FontQuality quality = FontQuality::Fine;
    bool lineFullHeight = false;

    static FontSettings Of(const FreeTypeFont *font)
    {
        if (font == nullptr)
            return {};
        return {font->Identity(), font->SizeInPixels(), font->Bold(),   font->WidthFactor(),
                font->Hinted(),   font->ClearType(),    font->Quality(), font->LineFullHeight()};
    }

    void ApplyTo(FreeTypeFont *target) const
    {
        if (target == nullptr)
            return;
        target->SetSizeInPixels(size);
        target->SetBold(bold);
        target->SetWidthFactor(widthFactor);
        target->SetHinted(hinted);
    }

    bool operator==(const FontSettings &) const = default;
};

// What the header picture is made of. The paint sets the size, style and width factor of both
// fonts and the hinting of FontPero before it draws with them, so those settings at the start do
// not shape the picture; FontOld's hinting and both fonts' other settings do.
struct HeaderInputs {
    float scale = 0.0f;
    THeaderTexts texts;
    int weekday = 0;
    FontSettings old, pero;

    static FontSettings Shaping(const FreeTypeFont *font, bool keepsHinting)
    {
        FontSettings s = FontSettings::Of(font);
        s.size = 0.0f;
        s.bold = false;
        s.widthFactor = 0.0f;
        if (!keepsHinting)
            s.hinted = false;
        return s;
    }

    bool operator==(const HeaderInputs &o) const
    {
        const THeaderTexts &a = texts, &b = o.texts;
        return scale == o.scale && weekday == o.weekday && old == o.old && pero == o.pero &&
               a.SlvDateText == b.SlvDateText && a.YearLine1 == b.YearLine1 &&
               a.YearLine2 == b.YearLine2 && a.HallTitle == b.HallTitle &&
               a.HallGodText == b.HallGodText && a.HolidayName == b.HolidayName &&
               a.HolidayIsTomorrow == b.HolidayIsTomorrow;
    }
};

// The last header drawn, with what it was drawn from and the settings it left the fonts in. The
// lines change with the shown date and the scale only, while the window repaints at least twice a
// second: a paint with the same inputs takes the same picture (GUI thread only).
struct HeaderCache {
    bool valid = false;
    HeaderInputs inputs;
    Picture picture;
    FontSettings oldAfter, peroAfter;
};

HeaderCache &LastHeader()
{
    static HeaderCache cache;
    return cache;
}

}  // namespace

Picture RenderHeaderPicture()
{
    HeaderInputs inputs;
    inputs.scale = Settings.Scale.load();
    inputs.texts = HeaderTexts;
    inputs.weekday = ShownDate.SlvWeekday;
    inputs.old = HeaderInputs::Shaping(FontOld.get(), true);
    inputs.pero = HeaderInputs::Shaping(FontPero.get(), false);
    HeaderCache &cache = LastHeader();
    if (cache.valid && cache.inputs == inputs) {
        // The fonts are left as drawing the header would leave them.
        cache.oldAfter.ApplyTo(FontOld.get());
        cache.peroAfter.ApplyTo(FontPero.get());
        return cache.picture;
    }
    cache.valid = false;
    Picture header = DrawHeaderPicture();
    cache.inputs = std::move(inputs);
    cache.picture = header;
    cache.oldAfter = FontSettings::Of(FontOld.get());
    cache.peroAfter = FontSettings::Of(FontPero.get());
    cache.valid = true;
    return header;
}

void PaintMainWindow(QPainter &Canvas, const MainPaintArea &Area, const QRect &Dirty)
{
    const float scale = Settings.Scale.load();

    // 1. The ornament frame.
    DrawOrnamentFrame(Canvas, Area);

    // 2. The header lines, into a picture of their own.
    const Picture header = RenderHeaderPicture();

    // 3. The sun, risen by SunHeight within its box.
    const int sunBoxTop = Scaled(DesignGeometry[SunBoxTop], scale);
    const int sunBoxHeight = Scaled(DesignGeometry[SunBoxHeight], scale);
    const int sunY = static_cast<int>(Round((1.0f - SunHeight) * static_cast<float>(sunBoxHeight) +
                                            static_cast<float>(sunBoxTop)));
    SunPartBmp.Draw(Canvas, Area.SunBoxLeft, sunY, false);

    // 4. The header over the sun.
    const int sunImageLeft = Scaled(DesignGeometry[SunImageLeft], scale);
    header.Draw(Canvas, sunImageLeft, Scaled(DesignGeometry[SunImageTop], scale), false);

    // 5. The weekday strip over the grid.
    StripBmp.Draw(Canvas, Scaled(DesignGeometry[SorLeft], scale),
                  Scaled(DesignGeometry[WImageTop], scale), false);

    // 6. The clock face.
    ClockBmp.Draw(Canvas, sunImageLeft, Scaled(DesignGeometry[ClockTop], scale), false);

    // 7. The month-grid view, in full mode and during every mode change.
    const QRect gridView(Scaled(DesignGeometry[SorLeft], scale), Scaled(DesignGeometry[SorTop], scale),
                         Scaled(DesignGeometry[SorWidthEntry], scale),
                         Scaled(DesignGeometry[SorHeightEntry], scale));
    if ((LayoutAnimating || !Settings.Compact) && (Dirty.isNull() || Dirty.intersects(gridView)))
        DrawGridView(Canvas, scale);

    // 8. The sound-off sign at the lower left.
    if (!Settings.SoundEnabled) {
        const int w = SoundOffScaled.Width(), h = SoundOffScaled.Height();
        SoundOffScaled.Draw(Canvas, w / 2, Area.ClientHeight - h - h / 2, false);
    }

    // 9. The mode arrows along the right edge while the pointer hovers.
    if (HoverTicks > 0 && !LayoutAnimating) {
        const Picture &strip = Settings.Compact ? ArrowRightScaled : ArrowLeftScaled;
        strip.Draw(Canvas, Area.ClientWidth - strip.Width(), 0, false);
    }
}

void TMainForm::FormPaint()
{
    QPainter Canvas(this);
    // A failure while drawing leaves what was drawn; the event loop must never see it.
    RunHandler([&] {
        PaintMainWindow(Canvas, MainPaintArea{width(), height(), SunBox->x()}, PaintDirty);
    });
}

void TMainForm::paintEvent(QPaintEvent *event)
{
    // A paint of the whole window is what a later repaint of the clock face alone builds on.
    const bool whole = event == nullptr || QRegion(rect()).subtracted(event->region()).isEmpty();
    if (whole) {
        RunHandler([&] {
            NoteWholePaint(CurrentMainPaintInputs(MainPaintArea{width(), height(), SunBox->x()}));
        });
    }
    // The bounds of what this paint renews, for the one paint only.
    PaintDirty = event != nullptr && event->rect() != rect() ? event->rect() : QRect();
    FormPaint();
    PaintDirty = QRect();
}

}  // namespace zorevik
