#include "mainwindow/paint/mainrepaint.h"

#include "calendar/mathutil.h"
#include "mainwindow/clock/clockface.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "mainwindow/paint/sorbmplock.h"

#include <optional>

namespace zorevik {
namespace {

std::optional<MainPaintInputs> &LastWholePaint()
{
    static std::optional<MainPaintInputs> last;
    return last;
}

std::int64_t KeyOf(const Picture &p)
{
    return p.IsEmpty() ? 0 : p.Image().cacheKey();
}

int Scaled(int design, float scale)
{
    return static_cast<int>(Round(static_cast<float>(design) * scale));
}

}  // namespace

MainPaintInputs CurrentMainPaintInputs(const MainPaintArea &Area)
{
    MainPaintInputs in;
    in.ClientWidth = Area.ClientWidth;
    in.ClientHeight = Area.ClientHeight;
    in.SunBoxLeft = Area.SunBoxLeft;
    in.Scale = Settings.Scale.load();
    in.Header = KeyOf(RenderHeaderPicture());
    in.Tile = KeyOf(BgTileScaled);
    in.TilesX = BgTilesX;
    in.TilesY = BgTilesY;
    in.TileW = BgTileW;
    in.TileH = BgTileH;
    in.Sun = KeyOf(SunPartBmp);
    in.SunHeight = SunHeight;
    in.Strip = KeyOf(StripBmp);
    in.Compact = Settings.Compact;
    in.GridDrawn = LayoutAnimating || !Settings.Compact;
    if (in.GridDrawn) {
        // One look at the busy flag: while the drawing thread holds the picture it counts as changed.
        if (!SorBmpLock.test_and_set(std::memory_order_acquire)) {
            in.Grid = KeyOf(SorBmp);
            SorBmpLock.clear(std::memory_order_release);
        }
        in.OffsetX = GridViewState.SorOffsetX;
        in.OffsetY = GridViewState.SorOffsetY;
        in.DragDX = GridViewState.SorDragDX;
        in.DragDY = GridViewState.SorDragDY;
    }
    in.SoundOff = !Settings.SoundEnabled;
    in.SoundSign = KeyOf(SoundOffScaled);
    in.Arrows = HoverTicks > 0 && !LayoutAnimating;
    in.ArrowsLeft = KeyOf(ArrowLeftScaled);
    in.ArrowsRight = KeyOf(ArrowRightScaled);
    return in;
}

QRect ClockFaceRect()
{
    const float scale = Settings.Scale.load();
    return QRect(Scaled(DesignGeometry[SunImageLeft], scale), Scaled(DesignGeometry[ClockTop], scale),
                 ClockBmp.Width(), ClockBmp.Height());
}

void NoteWholePaint(const MainPaintInputs &Inputs)
{
    LastWholePaint() = Inputs;
}

bool OnlyTheClockFaceChanged(const MainPaintInputs &Inputs)
{
    const auto &last = LastWholePaint();
    // A grid picture held by the drawing thread may be changing: the window is painted whole.
    return last.has_value() && *last == Inputs && (!Inputs.GridDrawn || Inputs.Grid != 0);
}

void ForgetWholePaint()
{
    LastWholePaint().reset();
}

void TMainForm::InvalidateClockFace()
{
    const MainPaintInputs now = CurrentMainPaintInputs(MainPaintArea{width(), height(), SunBox->x()});
    if (OnlyTheClockFaceChanged(now)) {
        // The face keeps its place and size while the scale stays: the old face lies under the
        // new, which differs from it only where the hands that moved were and are.
        const QRect face = ClockFaceRect(), changed = ClockFaceChange();
        if (!changed.isEmpty())
            update(changed.translated(face.topLeft()) & face);
    } else {
        update();
    }
}

}  // namespace zorevik
