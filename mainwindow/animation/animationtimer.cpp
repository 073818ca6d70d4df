// The animation timer: one 50 ms tick advances every motion under way, in a fixed order, and
// switches the timer off once nothing moves any more.
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"

#include <QTimer>

namespace zorevik {

bool AnimationAtRest()
{
    const TGridViewState &g = GridViewState;
    const TInfoViewState &i = InfoViewState;
    return !BoundsAnimating && !g.SorDragging && !g.SorSnapX && !g.SorSnapY && !i.InfoPending &&
           !i.InfoDragging && !i.InfoPageFlip && !i.InfoScrollSnap && g.SorVelocityX == 0 &&
           g.SorVelocityY == 0 && i.InfoVelocityX == 0 && i.InfoVelocityY == 0 &&
           i.InfoPageDir == 0;
}

void TMainForm::Timer_10HzTimer()
{
    StepModeChange();        // the width of a mode change
    StepGridDragSampling();  // the pointer's motion per tick while the grid is dragged
    StepGridMotion();        // the grid's fling, snap-back and rest
    StepInfoHeight();        // the info window's opening and closing
    StepInfoDragSampling();  // the pointer's motion per tick while the info text is dragged
    StepInfoMotion();        // the info text's fling, page flip and scroll snap
    if (AnimationAtRest())
        Timer_10Hz->stop();
}

}  // namespace zorevik
