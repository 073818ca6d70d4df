#include "mainwindow/monthgrid/griddrag.h"

#include "calendar/daynumber.h"
#include "calendar/mathutil.h"
#include "mainwindow/dateentry/dateguards.h"

#include <cstdlib>

namespace zorevik {

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// Division rounded toward minus infinity, for the year carry of a month change.
int FloorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The running number of the first day of month m of year y; its remainder by 9 is that day's
// weekday.
int FirstDayNumber(int y, int m)
{
    const int s = (y % 16 == 0) ? 1 : 0;
    return (m % 2) * 41 + (1 - s) * 4 + (y / 16) * 5844 + (y % 16) * 365 + (m / 2) * (81 + s) + 3;
}

int FlingSteps(int Velocity, int MaxVelocity)
{
    const int steps = static_cast<int>(Round(std::abs(Velocity) * 30.0 / MaxVelocity));
    return steps < 5 ? 5 : steps;
}

}  // namespace

float FlingDecay(int n, int N)
{
    float t = N > 0 ? static_cast<float>(static_cast<double>(n) / N) : 1.0f;
    if (t > 1.0f)
        t = 1.0f;
    return 1.0f - t * t * t;
}

bool SorokovnikDrag(TGridViewState &G, TGridShifts &P, const TGridDate &D)
{
    const int W = G.SorWidth, H = G.SorHeight;
    if (W <= 0 || H <= 0)
        return false;  // not laid out yet: there is no grid to measure against
    const int X = G.SorOffsetX + G.SorDragDX + P.DeltaX;
    const int Y = G.SorOffsetY + G.SorDragDY + P.DeltaY;
    bool wake = false;

    // Beyond the click tolerance the press is a drag: a pressed day is drawn away.
    if (std::abs(X) > ClickTolerance.X || std::abs(Y) > ClickTolerance.Y) {
        if (G.SorClickedDay > 0) {
            SameMonth = true;
            wake = true;
        }
        G.SorClickedDay = 0;
    }

    if (std::abs(X) > G.SorMaxOffsetX) {
        G.SorDragDX = Sign(X) * G.SorMaxOffsetX - G.SorOffsetX - P.DeltaX;
        G.SorVelocityX = 0;
    }
    if (std::abs(Y) > G.SorMaxOffsetY) {
        G.SorDragDY = Sign(Y) * G.SorMaxOffsetY - G.SorOffsetY - P.DeltaY;
        G.SorVelocityY = 0;
    }

    const int ex = std::abs(X) - (2 * W) / 3;
    const int ey = std::abs(Y) - H / 2;

    // An axis past its threshold lets the other change early when its velocity would carry it
    // past its own within four ticks.
    if (ex > 0 || (ex + 4 * Sign(X) * G.SorVelocityX > 0 && ey > 0)) {
        G.SorClickedDay = 0;
        int NewYear = D.SlvYear + Sign(X) * (ex / W + 1);
        if (NewYear < 797)
            NewYear = 797;
        if (NewYear > 9999)
            NewYear = 9999;
        if (NewYear != D.SlvYear) {
            P.DeltaYear += NewYear - D.SlvYear;
            P.DeltaX -= Sign(X) * (W / 9 + W);  // the distance between two year columns
            SameMonth = false;
            wake = true;
        }
    }

    if (ey > 0 || (ey + 4 * Sign(Y) * G.SorVelocityY > 0 && ex > 0)) {
        G.SorClickedDay = 0;
        int m = D.SlvMonth + Sign(Y) * (ey / H + 1);
        int y = D.SlvYear;
        const int q = FloorDiv(m, 9);
        if (q != 0) {
            m -= 9 * q;
            y = D.SlvYear + q;
            // At the ends of the year range the month wraps inside the boundary year.
            if (y < 797) {
                m -= 9 * (y - 797);
                y = 797;
            }
            if (y > 9999) {
                m -= 9 * (y - 9999);
                y = 9999;
            }
        }
        if (m != D.SlvMonth) {
            const int mNew = (m + 9000) % 9;
            const int Nnew = FirstDayNumber(y, mNew);
            const int Nold = FirstDayNumber(D.SlvYear, D.SlvMonth);
            // The week rows between the first rows of the two months.
            const int rows = Y < 0 ? (Nold % 9 + (Nnew - Nold) + 1) / 9 - 1
                                   : ((Nnew - Nold) - Nnew % 9 - 1) / 9 + 1;
            P.DeltaYear += y - D.SlvYear;
            P.DeltaMonth += mNew - D.SlvMonth;
            P.DeltaY -= (H / 6) * rows;
            SameMonth = false;
            wake = true;
        }
    }
    return wake;
}

void GridPress(TGridViewState &G, const TGridRect &R, const TGridDate &D, int X, int Y)
{
    SwipePending = false;
    G.SorDragging = true;
    G.SorSnapX = G.SorSnapY = false;
    G.SorDragX = X;
    G.SorDragY = Y;
    G.MouseTravelX = G.MouseTravelY = 0;

    // A motion under way is caught where it is.
    G.SorOffsetX += G.SorDragDX;
    G.SorOffsetY += G.SorDragDY;
    G.SorDragDX = G.SorDragDY = 0;
    G.SorPrevX = G.SorPrevY = 0;
    G.SorVelocityX = G.SorVelocityY = 0;
    G.SorFlingTick = 0;

    // The day under the point; the subtracted term is the column of day 1 of the shown month,
    // so a point before day 1 or after the month's end gives a value outside the month.
    if (G.SorWidth > 0 && G.SorHeight > 0) {
        const int row = ((Y - R.Top - G.SorOffsetY) * 6) / G.SorHeight;
        const int column = ((X - R.Left - G.SorOffsetX) * 9) / G.SorWidth;
        G.SorClickedDay = row * 9 + column + 1 - ((D.SlvWeekday + 100 - D.SlvDay) % 9);
    } else {
        G.SorClickedDay = 0;
    }

    for (TPoint32 &s : G.SorVelocitySamples)
        s = TPoint32{};
    SameMonth = true;
}

bool GridMove(TGridViewState &G, TGridShifts &P, const TGridDate &D, int X, int Y)
{
    G.SorDragDX = G.SorDragX - X;
    G.SorDragDY = G.SorDragY - Y;
    G.MouseTravelX = G.MouseDownX - X;
    G.MouseTravelY = G.MouseDownY - Y;
    return SorokovnikDrag(G, P, D);
}

TGridRelease GridRelease(TGridViewState &G, const TGridDate &D, int X, int Y)
{
    TGridRelease result;
    G.SorDragging = false;
    G.MouseTravelX = G.MouseDownX - X;
    G.MouseTravelY = G.MouseDownY - Y;

    G.SorOffsetX += G.SorDragX - X;
    G.SorOffsetY += G.SorDragY - Y;
    G.SorDragDX = G.SorDragDY = G.SorDragX = G.SorDragY = 0;

    if (std::abs(G.SorOffsetX) <= ClickTolerance.X && std::abs(G.SorOffsetY) <= ClickTolerance.Y)
        result.ClickAtRest = G.SorOffsetX == 0 && G.SorOffsetY == 0;
    else
        G.SorClickedDay = 0;

    if (std::abs(G.SorOffsetX) > G.SorMaxOffsetX)
        G.SorOffsetX = Sign(G.SorOffsetX) * G.SorMaxOffsetX;
    if (std::abs(G.SorOffsetY) > G.SorMaxOffsetY)
        G.SorOffsetY = Sign(G.SorOffsetY) * G.SorMaxOffsetY;

    // The mean of the last ten ticks, slots not written since the press counting as 0.
    int sumX = 0, sumY = 0;
    for (const TPoint32 &s : G.SorVelocitySamples) {
        sumX += s.X;
        sumY += s.Y;
    }
    G.SorVelocityX = sumX / 10;
    G.SorVelocityY = sumY / 10;

    // The length of the decay comes from the velocity before its limit.
    G.FlingStepsX = FlingSteps(G.SorVelocityX, MaxFlingVelocity.X);
    G.FlingStepsY = FlingSteps(G.SorVelocityY, MaxFlingVelocity.Y);
    if (std::abs(G.SorVelocityX) > MaxFlingVelocity.X)
        G.SorVelocityX = Sign(G.SorVelocityX) * MaxFlingVelocity.X;
    if (std::abs(G.SorVelocityY) > MaxFlingVelocity.Y)
        G.SorVelocityY = Sign(G.SorVelocityY) * MaxFlingVelocity.Y;

    // An axis released away from rest is pulled back from the first tick on.
    G.SorDragDX = G.SorDragDY = G.SorDragX = G.SorDragY = 0;
    G.SorSnapX = G.SorOffsetX != 0;
    G.SorSnapY = G.SorOffsetY != 0;
    G.SorFlingTick = 0;

    if (G.SorClickedDay > 0 && G.SorClickedDay <= SlavicMonthLength(D.SlvYear, D.SlvMonth)) {
        result.DayPicked = true;
        result.PickedDay = G.SorClickedDay;
    }
    SwipePending = false;
    return result;
}

void SampleGridDrag(TGridViewState &G)
{
    ++G.SorFlingTick;
    G.SorVelocitySamples[G.SorFlingTick % 10] =
        TPoint32{G.MouseTravelX - G.SorPrevX, G.MouseTravelY - G.SorPrevY};
    G.SorPrevX = G.MouseTravelX;
    G.SorPrevY = G.MouseTravelY;
}

namespace {

// The pull of one pixel per tick, every tick, towards the rest position of one axis.
void PullAxis(bool &Snap, std::int32_t &Velocity, int Offset, int Speed)
{
    if (Snap || (Offset != 0 && std::abs(Velocity) < Speed)) {
        Snap = true;
        Velocity -= Sign(Offset);
        if (std::abs(Velocity) > std::abs(Offset))
            Velocity = Sign(Velocity) * std::abs(Offset);
    }
}

// The landing exactly at rest once the axis is within one step of it.
void LandAxis(bool &Snap, std::int32_t &Velocity, std::int32_t &Offset, std::int32_t &DragDelta,
              int Moved)
{
    if (Snap && std::abs(Moved) <= std::abs(Velocity)) {
        Velocity = 0;
        Offset = 0;
        DragDelta = 0;
        Snap = false;
    }
}

}  // namespace

TPoint32 FlingAndSnap(TGridViewState &G)
{
    if (!G.SorSnapX)
        G.SorVelocityX = static_cast<std::int32_t>(
            Round(static_cast<float>(G.SorVelocityX) * FlingDecay(G.SorFlingTick, G.FlingStepsX)));
    if (!G.SorSnapY)
        G.SorVelocityY = static_cast<std::int32_t>(
            Round(static_cast<float>(G.SorVelocityY) * FlingDecay(G.SorFlingTick, G.FlingStepsY)));

    const int px = G.SorOffsetX + G.SorDragDX;
    const int py = G.SorOffsetY + G.SorDragDY;
    PullAxis(G.SorSnapX, G.SorVelocityX, px, SnapSpeed.X);
    PullAxis(G.SorSnapY, G.SorVelocityY, py, SnapSpeed.Y);

    G.SorDragDX += G.SorVelocityX;
    G.SorDragDY += G.SorVelocityY;
    const int movedX = G.SorOffsetX + G.SorDragDX;
    const int movedY = G.SorOffsetY + G.SorDragDY;
    LandAxis(G.SorSnapX, G.SorVelocityX, G.SorOffsetX, G.SorDragDX, movedX);
    LandAxis(G.SorSnapY, G.SorVelocityY, G.SorOffsetY, G.SorDragDY, movedY);
    return TPoint32{movedX, movedY};
}

bool GridAtRest(const TGridViewState &G, TPoint32 Moved)
{
    const int px = Moved.X;
    const int py = Moved.Y;
    return G.SorVelocityX == 0 && (px == 0 || !G.SorSnapX) && G.SorVelocityY == 0 &&
           (py == 0 || !G.SorSnapY);
}

void ResetGridMotion(TGridViewState &G, TGridShifts &P)
{
    G.SorFlingTick = 0;
    G.SorDragX = G.SorDragY = 0;
    G.SorOffsetX = G.SorOffsetY = 0;
    G.SorDragDX = G.SorDragDY = 0;
    G.SorVelocityX = G.SorVelocityY = 0;
    P = TGridShifts{};
    G.SorSnapX = G.SorSnapY = false;
}

}  // namespace zorevik
