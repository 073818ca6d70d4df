// Closing the info window: Esc, the window's own loss of the focus and the application's.
#include "dayinfo/inform.h"

#include "dayinfo/infolayout.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"

#include <QTimer>

namespace zorevik {

void CloseInfoWindow()
{
    // 1.
    if (InForm != nullptr)
        InForm->hide();
    // 2. The timer goes off when the height animation was all it ran. A mode change counts
    // until its last tick (BoundsAnimating), which must still run.
    const TGridViewState &g = GridViewState;
    TInfoViewState &s = InfoViewState;
    if (s.InfoPending && !g.SorDragging && !LayoutAnimating && !BoundsAnimating && !s.InfoDragging &&
        !g.SorSnapX && !g.SorSnapY && g.SorVelocityX == 0 && g.SorVelocityY == 0 && MainForm != nullptr)
        MainForm->Timer_10Hz->stop();
    // 3, 4.
    s.InfoPending = false;
    ReleaseInfoPictures();
}

void TInForm::FormDeactivate()
{
    // A new window that still has its smallest height while its opening is pending stays.
    if (height() > ScrollHeight || !InfoViewState.InfoPending)
        CloseInfoWindow();
}

void TMainForm::AppDeactivate()
{
    if (InForm != nullptr && InForm->isVisible())
        CloseInfoWindow();
}

}  // namespace zorevik
