// Scaling and layout: the scale from the window's height, the ornament tiling, the placement of
// every control, the fonts, the month grid's geometry and the scaled pictures; and the window's
// aspect ratio on a bounds change.
#include "mainwindow/form/layout.h"

#include "calendar/mathutil.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <cstdlib>

namespace zorevik {

std::int32_t DesignWidth = 0, DesignHeight = 0;
std::int32_t LastWidth = 0, LastHeight = 0;
std::int32_t DesignGeometry[DesignGeometryCount] = {};
std::int32_t DesignFontSize = 0;
std::int32_t BgBitmapW = 0, BgBitmapH = 0;
std::int32_t BgTilesX = 0, BgTilesY = 0;
float BgTileW = 0.0f, BgTileH = 0.0f;
std::int32_t ScrollHeight = 0;
bool LayoutDone = false;

namespace {

// The design width of the compact window.
constexpr int CompactDesignWidth = 160;

// A picture resampled (fine) to its size times scale / 2: the pictures are drawn at twice the
// design resolution.
Picture HalfScaled(const Picture &source, float scale)
{
    return source.Resample(static_cast<int>(Round(static_cast<float>(source.Width()) * scale / 2.0f)),
                           static_cast<int>(Round(static_cast<float>(source.Height()) * scale / 2.0f)));
}

}  // namespace

void TMainForm::FormResize()
{
    if (!LayoutAnimating) {
        // 1. The scale.
        const float scale = static_cast<float>(static_cast<double>(height()) / DesignHeight);
        Settings.Scale = scale;

        // 2. Ornament tiling.
        BgTileW = static_cast<float>(width()) / static_cast<float>(BgBitmapW);
        BgTileH = static_cast<float>(height()) / static_cast<float>(BgBitmapH);
        BgTilesX = static_cast<std::int32_t>(Round(static_cast<long double>(BgTileW) + 0.3L));
        BgTilesY = static_cast<std::int32_t>(Round(static_cast<long double>(BgTileH) + 0.3L));
        BgTileW = static_cast<float>(width()) / static_cast<float>(BgTilesX);
        BgTileH = static_cast<float>(height()) / static_cast<float>(BgTilesY);

        // 3. The controls, in this order; each reference to another control reads the value
        // just set on it. The terms -4, -2, +32, -65 and +2 are pixels, not scaled.
        auto R = [scale](int entry) {
            return static_cast<int>(Round(static_cast<float>(DesignGeometry[entry]) * scale));
        };
        SorokovnikImage->setGeometry(R(SorLeft), R(SorTop), R(SorWidthEntry), R(SorHeightEntry));
        SlvDayBox->setGeometry(R(SlvDayLeft), R(SlvDayTop), R(SlvDayWidth), R(SlvDayHeight));
        SlvMonBox->setGeometry(R(SlvMonLeft), SlvDayBox->y(), R(SlvMonWidth), SlvDayBox->height());
        SlvYearBox->setGeometry(R(SlvYearLeft), SlvDayBox->y(), R(SlvYearWidth), SlvDayBox->height());
        ChrDayBox->setGeometry(SlvDayBox->x(), R(ChrDayTop), SlvDayBox->width(), SlvDayBox->height());
        ChrMonBox->setGeometry(SlvMonBox->x(), ChrDayBox->y(), SlvMonBox->width(), SlvMonBox->height());
        ChrYearBox->setGeometry(SlvYearBox->x(), ChrDayBox->y(), SlvYearBox->width(), SlvYearBox->height());
        SunImage->setGeometry(R(SunImageLeft), R(SunImageTop), R(SunImageWidth), R(SunImageHeight));
        SunBox->setGeometry(R(SunBoxLeft), R(SunBoxTop), R(SunBoxWidth), R(SunBoxHeight));
        ClockImage->setGeometry(SunImage->x(), R(ClockTop), SunImage->width(), R(ClockHeight));
        WImage1->setGeometry(SlvDayBox->x(), R(WImageTop), WImage1->width(), R(WImageHeight));
        ChrDowLabel->setGeometry(SorokovnikImage->x(), R(ChrDowTop), R(ChrDowWidth), R(ChrDowHeight));
        ChrTimeLabel->setGeometry(R(ChrTimeLeft), ChrDowLabel->y(), R(ChrTimeWidth), ChrDowLabel->height());
        const int vecherWidth = R(VecherWidth);
        VecherMark->setGeometry(SorokovnikImage->x() + SorokovnikImage->width() - vecherWidth,
                                ChrDowLabel->y() - 4, vecherWidth, ChrDowLabel->height() * 4 / 3);
        SlvTimeLabel->setGeometry(SunBox->x(), R(SlvTimeTop), SunBox->width() - 2, R(SlvTimeHeight));
        SlvTimeButton->setGeometry(SlvTimeLabel->x() + 32, SlvTimeLabel->y() - 2,
                                   SlvTimeLabel->width() - 65, SlvTimeLabel->height() + 2);

        // 4. The font size of the boxes, the labels, the check box and the button.
        const int fontSize = static_cast<int>(Round(static_cast<float>(DesignFontSize) * scale));
        for (QWidget *control : OverlayControls()) {
            QFont font = control->font();
            font.setPixelSize(fontSize);
            control->setFont(font);
        }

        // 5. The month grid's geometry from the placed grid area.
        GridViewState.SorWidth = SorokovnikImage->width();
        GridViewState.SorHeight = SorokovnikImage->height();
        GridViewState.SorMaxOffsetX = 2 * GridViewState.SorWidth + GridViewState.SorWidth / 9;
        GridViewState.SorMaxOffsetY = 2 * GridViewState.SorHeight + GridViewState.SorHeight / 2;

        // 6. The scaled pictures.
        SoundOffScaled = HalfScaled(SoundOffBmp, scale);
        ScrollHeight = 0;
        for (int i = 0; i < 3; ++i) {
            ScrollScaled[i] = HalfScaled(ScrollBmps[i], scale);
            ScrollHeight += ScrollScaled[i].Height();
        }
        for (int i = 0; i < 4; ++i)
            InfoArrowScaled[i] = HalfScaled(InfoArrowBmps[i], scale);
        ArrowRightScaled = HalfScaled(ArrowRightBmp, scale);
        ArrowLeftScaled = HalfScaled(ArrowLeftBmp, scale);

        // 7. The next drawing round renders the whole grid, the next tick the sun.
        SameMonth = false;
        SunUpdateTicks = 0;
        LayoutDone = true;
    }
    update();
}

void TMainForm::FormChangeBounds()
{
    // 1. The aspect ratio, unless the mode change animates the bounds.
    if (!BoundsAnimating) {
        const int dW = std::abs(LastWidth - width());
        const int dH = std::abs(LastHeight - height());
        const int widthPerHeight = Settings.Compact ? CompactDesignWidth : DesignWidth;
        if (dW > dH) {
            const double newHeight = static_cast<double>(width()) * DesignHeight / widthPerHeight;
            resize(width(), static_cast<int>(Round(newHeight)));
        } else if (dH != 0) {
            // Only the height changed, or both: the width follows the height.
            const double newWidth = static_cast<double>(height()) * widthPerHeight / DesignHeight;
            resize(static_cast<int>(Round(newWidth)), height());
        }
    }

    // 2. The last size and the ornament tile for the tile size of the last layout; also after
    // a move.
    LastWidth = width();
    LastHeight = height();
    BgTileScaled = BgTile.Resample(static_cast<int>(Round(BgTileW + 0.5f)),
                                   static_cast<int>(Round(BgTileH + 0.5f)));
}

}  // namespace zorevik
