// The month grid's drag, fling and snap: what a press, a pointer move, a release and an animation
// tick do to the grid's view state and to the drawing thread's pending shifts. GUI thread only;
// the drawing thread takes and commits the same values only in its steps that run on the GUI
// thread.
#pragma once

#include "mainwindow/form/mainstate.h"

#include <cstdint>

namespace zorevik {

// Years, months and pixel corrections posted to the drawing thread and not yet taken by it.
struct TGridShifts {
    std::int32_t DeltaYear = 0;
    std::int32_t DeltaMonth = 0;
    std::int32_t DeltaX = 0;
    std::int32_t DeltaY = 0;
};

// One value per axis.
inline constexpr TPoint32 ClickTolerance{7, 7};
inline constexpr TPoint32 MaxFlingVelocity{16, 16};
inline constexpr TPoint32 SnapSpeed{3, 3};

// The shown Slavic date as the grid reads it.
struct TGridDate {
    int SlvYear = 0;
    int SlvMonth = 0;
    int SlvDay = 0;
    int SlvWeekday = 0;
};

// The placed rectangle of the grid in window coordinates.
struct TGridRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Contains(int X, int Y) const
    {
        return X >= Left && X <= Left + Width && Y >= Top && Y <= Top + Height;
    }
};

// Turns the visible offset into pending year and month changes, stops an axis at its largest
// offset and cancels a pressed day once the pointer left the click tolerance. True when the
// drawing thread has something new to draw.
bool SorokovnikDrag(TGridViewState &G, TGridShifts &P, const TGridDate &D);

// A left press inside the grid: the grid follows the pointer from now on; a fling under way is
// caught where it is, and the day under the point is noted. The caller then wakes the thread (it
// redraws the month page with the pressed day) and switches the animation timer on.
void GridPress(TGridViewState &G, const TGridRect &R, const TGridDate &D, int X, int Y);

// A pointer move while the grid is dragged; true when the thread has something new to draw.
bool GridMove(TGridViewState &G, TGridShifts &P, const TGridDate &D, int X, int Y);

// What a left release asks of its caller.
struct TGridRelease {
    bool ClickAtRest = false;  // a click with both offsets exactly 0: the timer may stop now
    bool DayPicked = false;    // the clicked day becomes the shown day
    int PickedDay = 0;
};

// A left release while the grid is dragged: commits the drag, decides click or drag, limits the
// offsets, and starts the fling with the mean velocity of the last ten ticks.
TGridRelease GridRelease(TGridViewState &G, const TGridDate &D, int X, int Y);

// One animation tick's sampling of the pointer's motion while the grid is dragged.
void SampleGridDrag(TGridViewState &G);

// One animation tick of the grid's fling and snap-back: the decay, the pull towards rest, the
// move and the landing. Returns the view's offsets right after the move.
TPoint32 FlingAndSnap(TGridViewState &G);

// Whether both axes have come to rest, given the offsets right after the tick's move.
bool GridAtRest(const TGridViewState &G, TPoint32 Moved);

// The rest step: every variable of the motion and the pending shifts back to zero.
void ResetGridMotion(TGridViewState &G, TGridShifts &P);

// The decay factor at tick n of a fling of N ticks: 1 - t^3 with t = n / N capped at 1.
float FlingDecay(int n, int N);

}  // namespace zorevik
