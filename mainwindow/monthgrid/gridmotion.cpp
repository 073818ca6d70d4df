// The month grid's share of the window: its pointer branches and its steps of the animation
// timer. They only move the view's offsets and post year and month changes to the drawing
// thread; the picture is never redrawn on the GUI thread.
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/monthgrid/bmpthread.h"
#include "mainwindow/monthgrid/griddrag.h"

#include <QTimer>

#include <portaudio.h>

#include <cstdlib>

namespace zorevik {

namespace {

TGridDate ShownGridDate()
{
    return TGridDate{ShownDate.SlvYear, ShownDate.SlvMonth, ShownDate.SlvDay, ShownDate.SlvWeekday};
}

void WakeBmpThread()
{
    if (BmpThread != nullptr && BmpThread->Suspended())
        BmpThread->Resume();
}

// Runs a drag step on the drawing thread's pending shifts and wakes the thread when the step
// asks for it; nothing once the thread was told to end.
template <class DragStep>
void DragWithThread(DragStep step)
{
    if (BmpThread == nullptr)
        return;
    TGridShifts p{BmpThread->DeltaYear, BmpThread->DeltaMonth, BmpThread->DeltaX, BmpThread->DeltaY};
    const bool wake = step(p);
    BmpThread->DeltaYear = p.DeltaYear;
    BmpThread->DeltaMonth = p.DeltaMonth;
    BmpThread->DeltaX = p.DeltaX;
    BmpThread->DeltaY = p.DeltaY;
    if (wake)
        WakeBmpThread();
}

bool SoundPlaying()
{
    return PlayerState.AudioStream != nullptr && Pa_IsStreamActive(PlayerState.AudioStream) == 1;
}

}  // namespace

bool TMainForm::GridMouseDown(int X, int Y)
{
    const QRect r = SorokovnikImage->geometry();
    const TGridRect rect{r.left(), r.top(), r.width(), r.height()};
    if (!rect.Contains(X, Y))
        return false;
    GridPress(GridViewState, rect, ShownGridDate(), X, Y);
    WakeBmpThread();
    Timer_10Hz->start();
    return true;
}

void TMainForm::GridMouseMove(int X, int Y)
{
    if (!GridViewState.SorDragging)
        return;
    DragWithThread([X, Y](TGridShifts &p) { return GridMove(GridViewState, p, ShownGridDate(), X, Y); });
    update();
}

void TMainForm::GridMouseUp(int X, int Y)
{
    if (!GridViewState.SorDragging)
        return;
    const TGridRelease r = GridRelease(GridViewState, ShownGridDate(), X, Y);
    // A click at rest stops the timer at once when nothing else moves (a drag and back to the
    // very start may still carry a velocity, which then flings as any release does).
    if (r.ClickAtRest && AnimationAtRest())
        Timer_10Hz->stop();
    if (r.DayPicked) {
        ShownDate.SlvDay = r.PickedDay;
        SameMonth = true;
        SorDayPicked = true;
        WakeBmpThread();
    }
    update();
    GridViewState.SorDragging = false;
}

void TMainForm::StepGridDragSampling()
{
    if (GridViewState.SorDragging)
        SampleGridDrag(GridViewState);
}

void TMainForm::StepGridMotion()
{
    TGridViewState &g = GridViewState;
    if (g.SorDragging || (g.SorVelocityX == 0 && g.SorVelocityY == 0 && !g.SorSnapX && !g.SorSnapY))
        return;
    ++g.SorFlingTick;

    // A fast fling sounds while nothing else plays, so a long one may sound again.
    if (Settings.SoundEnabled &&
        (std::abs(g.SorVelocityX) > MaxFlingVelocity.X / 2 ||
         std::abs(g.SorVelocityY) > MaxFlingVelocity.Y / 2) &&
        !SoundPlaying())
        PlaySound(5, 0);

    const TPoint32 moved = FlingAndSnap(g);
    DragWithThread([](TGridShifts &p) { return SorokovnikDrag(GridViewState, p, ShownGridDate()); });
    if (GridAtRest(g, moved)) {
        TGridShifts none;
        ResetGridMotion(g, none);
        if (BmpThread != nullptr) {
            BmpThread->DeltaYear = BmpThread->DeltaMonth = 0;
            BmpThread->DeltaX = BmpThread->DeltaY = 0;
        }
        DateChosen = true;
    }
    update();
}

}  // namespace zorevik
