#include "dayinfo/infoopen.h"

#include "calendar/mathutil.h"
#include "dayinfo/infolayout.h"
#include "dayinfo/infoshape.h"
#include "dayinfo/inform.h"
#include "mainwindow/form/createform.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "mainwindow/sound/player.h"

#include <QBitmap>
#include <QTimer>

#include <algorithm>

namespace zorevik {

namespace {

constexpr int OpeningSound = 1;

}  // namespace

InfoPlacement PlaceInfoWindow(QPoint P, QSize Screen, int Width, int Height, float Scale)
{
    const int dirX = P.x() > Screen.width() / 2 ? 1 : -1;
    const int dirY = P.y() > Screen.height() / 2 ? 1 : -1;
    InfoPlacement placement;
    placement.Left = dirX == -1 ? P.x() : P.x() - Width;
    placement.Top = dirY == -1 ? P.y() : P.y() - Height;
    if (dirX == dirY) {
        placement.Left -= static_cast<int>(Round(static_cast<float>(dirX * 5) * Scale));
        placement.Top -= static_cast<int>(Round(static_cast<float>(dirY * 5) * Scale));
    }
    placement.OpensUpward = dirY == 1;
    return placement;
}

std::int32_t InfoMaxScrollFor(int WindowHeight)
{
    if (InfoBodyBmp.IsEmpty())
        return 0;
    const int bodyRows = WindowHeight - ScrollScaled[0].Height() - ScrollScaled[2].Height();
    return std::max(0, InfoBodyBmp.Height() - bodyRows);
}

void TMainForm::OpenInfoWindow(QPoint P)
{
    // 1. A new window each time, owned by the main window.
    delete InForm;
    CreateForm(InForm, this);

    // 2. The smallest height, the width of the top roll.
    const int width = ScrollScaled[0].Width();
    InForm->resize(width, ScrollHeight);

    // 3. On the side of the point that faces the middle of the screen.
    const InfoPlacement placement =
        PlaceInfoWindow(P, ScreenSize(), width, ScrollHeight, Settings.Scale.load());
    InForm->move(placement.Left, placement.Top);
    InForm->OpensUpward = placement.OpensUpward;

    // 4. The outline at the largest height, once per opening.
    InfoShapeBmp = QImage();
    InfoShapeBmp = BuildInfoShape(ScrollScaled, width, InfoMaxHeight);

    // 5. The text's pictures and the height the opening aims at.
    BuildInfoPictures();

    // 6. The growing phase.
    InfoViewState.InfoPending = true;
    InfoViewState.InfoAnimState = 0;
    InfoViewState.InfoIdleTicks = 0;

    // 7. One pixel more, so that the next step finds another height and shapes the window.
    InForm->resize(width, ScrollHeight + 1);

    // 8.
    if (Settings.SoundEnabled)
        zorevik::PlaySound(OpeningSound, 0);

    // 9. Shown and cut to its smallest outline.
    SetInfoFormHeight(ScrollHeight);

    // 10. The animation timer grows it from here.
    Timer_10Hz->start();
}

void TMainForm::SetInfoFormHeight(int NewHeight)
{
    TInForm *window = InForm;
    if (window == nullptr)
        return;
    // 1. Showing runs FormShow while the window still has its previous height.
    if (!window->isVisible()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    // 2.
    const int oldHeight = window->height();
    if (oldHeight == NewHeight)
        return;

    // 3-6. The top of the full outline with the bottom roll moved up to the new bottom edge.
    const QImage mask = CutInfoShape(InfoShapeBmp, NewHeight, ScrollScaled[2].Height());
    int top = window->y();
    if (window->OpensUpward)
        top = top - NewHeight + oldHeight;
    window->setGeometry(window->x(), top, window->width(), NewHeight);

    // 7.
    window->setMask(InfoMaskBitmap(mask));

    // 8.
    InfoViewState.InfoMaxScroll = InfoMaxScrollFor(NewHeight);
}

}  // namespace zorevik
