// The grid's drag, fling and snap on its view state, at the design size of the grid (256 × 170).
#include "mainwindow/monthgrid/griddrag.h"

#include "mainwindow/dateentry/dateguards.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorevik {
namespace {

// Left, top, width and height. The left and top are not zero, so a click that forgot to subtract
// them would land in another cell.
constexpr TGridRect kRect{160, 144, 256, 170};

// A grid at rest, with offsets and velocities at their defaults. Integer division makes 256 / 9 =
// 28, one day column, so the limits are 512 + 28 and 340 + 85.
TGridViewState PlacedGrid()
{
    TGridViewState g;
    g.SorWidth = 256;
    g.SorHeight = 170;
    g.SorMaxOffsetX = 2 * 256 + 256 / 9;  // 540
    g.SorMaxOffsetY = 2 * 170 + 170 / 2;  // 425
    return g;
}

// Day 1 of Рамхатъ 7520 (a Понедѣльникъ, column 0) is the shown day.
constexpr TGridDate kDate{7520, 0, 1, 0};

TEST(SorokovnikDrag, SidewaysBeyondTwoThirdsChangesTheYearAndCorrectsByOneYearColumn)
{
    struct Case { int dx; int deltaYear; int deltaX; };
    // Two thirds of 256 is 170.67, so 170 does nothing and 171 changes the year. The correction of
    // 284 is one page and one column, 256 + 28, against the drag. A drag to the limit of 540 asks
    // for two years with the same single correction.
    for (const Case c : {Case{170, 0, 0}, Case{171, 1, -284}, Case{-170, 0, 0}, Case{-171, -1, 284},
                         Case{540, 2, -284}}) {
        TGridViewState g = PlacedGrid();
        TGridShifts p;
        g.SorDragDX = c.dx;
        // Set to true first, so that false afterwards shows that the drag itself asked for a whole
        // picture.
        SameMonth = true;
        const bool wake = SorokovnikDrag(g, p, kDate);
        EXPECT_EQ(p.DeltaYear, c.deltaYear) << c.dx;
        EXPECT_EQ(p.DeltaX, c.deltaX) << c.dx;
        EXPECT_EQ(wake, c.deltaYear != 0) << c.dx;
        EXPECT_EQ(SameMonth.load(), c.deltaYear == 0) << c.dx;
        EXPECT_EQ(p.DeltaMonth, 0);
    }
}

TEST(SorokovnikDrag, UpAndDownBeyondHalfTheHeightChangesTheMonthByWholeWeekRows)
{
    struct Case { int dy; int deltaMonth; int deltaYear; };
    // Half of 170 is 85, so the month changes from 86 on. Going back from month 0 leads to month 8
    // of the year before, posted as +8 months and -1 year.
    for (const Case c : {Case{85, 0, 0}, Case{86, 1, 0}, Case{-86, 8, -1}, Case{256, 2, 0}}) {
        TGridViewState g = PlacedGrid();
        TGridShifts p;
        g.SorDragDY = c.dy;
        SorokovnikDrag(g, p, kDate);
        EXPECT_EQ(p.DeltaMonth, c.deltaMonth) << c.dy;
        EXPECT_EQ(p.DeltaYear, c.deltaYear) << c.dy;
        // A week row is 28 pixels high; a correction by whole rows keeps the rows in line when the
        // month changes under the pointer.
        EXPECT_EQ(p.DeltaY % 28, 0) << c.dy;
        if (c.deltaMonth != 0) {
            EXPECT_NE(p.DeltaY, 0) << c.dy;
            // The correction runs against the drag.
            EXPECT_LT(p.DeltaY * c.dy, 0) << c.dy;
        }
    }
}

TEST(SorokovnikDrag, TheNextMonthOfAnOrdinaryYearLiesFourOrFiveRowsBelow)
{
    // Рамхатъ 7519 has 41 days; the rows between the first rows of the two months are the
    // difference of their week numbers.
    TGridViewState g = PlacedGrid();
    TGridShifts p;
    g.SorDragDY = 86;
    SorokovnikDrag(g, p, TGridDate{7519, 0, 1, 0});
    // The correction is negative for a drag to the next month, hence the sign. 41 days are four
    // rows of nine and five days: a month starting in column 0 is followed by one in row 4, a
    // month starting in column 4 by one in row 5.
    const int rows = -p.DeltaY / 28;
    EXPECT_TRUE(rows == 4 || rows == 5) << rows;
}

TEST(SorokovnikDrag, OffsetsStopAtTheirLimitsAndStopThatAxis)
{
    TGridViewState g = PlacedGrid();
    TGridShifts p;
    g.SorOffsetX = 100;
    g.SorDragDX = 600;
    g.SorVelocityX = 12;
    g.SorDragDY = -500;
    g.SorVelocityY = -9;
    SorokovnikDrag(g, p, kDate);
    // The limit applies to offset and drag together: 100 + 600 = 700 is cut to 540. The velocity
    // of that axis is cleared too, so that no fling pushes on against the limit.
    EXPECT_EQ(g.SorOffsetX + g.SorDragDX, 540);
    EXPECT_EQ(g.SorOffsetY + g.SorDragDY, -425);
    EXPECT_EQ(g.SorVelocityX, 0);
    EXPECT_EQ(g.SorVelocityY, 0);
}

TEST(SorokovnikDrag, TheEndsOfTheYearRangeHoldAndMonthsWrapInsideThem)
{
    struct Case { TGridDate date; int dx, dy; int deltaYear, deltaMonth; };
    // At 797 and 9999 a sideways drag posts nothing. A month step that would leave the range stays
    // in its year and wraps: month 0 of 797 goes to 8 (+8), month 8 of 9999 to 0 (-8). From 798
    // one year back is still allowed.
    for (const Case c : {Case{{797, 3, 1, 0}, -300, 0, 0, 0}, Case{{9999, 3, 1, 0}, 300, 0, 0, 0},
                         Case{{797, 0, 1, 0}, 0, -86, 0, 8}, Case{{9999, 8, 1, 0}, 0, 86, 0, -8},
                         Case{{798, 0, 1, 0}, -300, 0, -1, 0}}) {
        TGridViewState g = PlacedGrid();
        TGridShifts p;
        g.SorDragDX = c.dx;
        g.SorDragDY = c.dy;
        SorokovnikDrag(g, p, c.date);
        EXPECT_EQ(p.DeltaYear, c.deltaYear) << c.date.SlvYear << " " << c.dx << " " << c.dy;
        EXPECT_EQ(p.DeltaMonth, c.deltaMonth) << c.date.SlvYear << " " << c.dx << " " << c.dy;
    }
}

TEST(SorokovnikDrag, APendingCorrectionIsPartOfTheVisibleOffset)
{
    // A year change already posted (DeltaX -284) must not post a second one while the drag
    // stays where it was.
    TGridViewState g = PlacedGrid();
    TGridShifts p;
    g.SorDragDX = 200;
    EXPECT_TRUE(SorokovnikDrag(g, p, kDate));
    EXPECT_EQ(p.DeltaYear, 1);
    // The visible offset is now 200 - 284 = -84, which is within two thirds of the width, so the
    // second call posts nothing.
    EXPECT_FALSE(SorokovnikDrag(g, p, kDate));
    EXPECT_EQ(p.DeltaYear, 1);
    EXPECT_EQ(p.DeltaX, -284);
}

TEST(GridClick, APressAndReleaseWithoutMotionOnDayFivePicksIt)
{
    TGridViewState g = PlacedGrid();
    // Columns are about 28.4 pixels wide, so 115 lies just inside column 4. With day 1 in column 0
    // that is day 5.
    const int x = kRect.Left + 115, y = kRect.Top + 5;  // row 0, column 4
    g.MouseDownX = x;
    g.MouseDownY = y;
    GridPress(g, kRect, kDate, x, y);
    EXPECT_TRUE(g.SorDragging);
    EXPECT_EQ(g.SorClickedDay, 5);
    const TGridRelease r = GridRelease(g, kDate, x, y);
    EXPECT_TRUE(r.ClickAtRest);
    EXPECT_TRUE(r.DayPicked);
    EXPECT_EQ(r.PickedDay, 5);
    EXPECT_FALSE(g.SorSnapX || g.SorSnapY);
}

TEST(GridClick, CellsOutsideTheMonthPickNothing)
{
    // Day 1 on a Тритейникъ (column 2): columns 0 and 1 of the first row lie before it; the last
    // row's end lies after day 41.
    const TGridDate date{7520, 0, 1, 2};
    // The first point is cell 0, two columns before day 1. The second is row 5, column 8, which
    // would be day 5 x 9 + 8 - 2 + 1 = 52, beyond 41.
    for (const auto &[x, y] : {std::pair{kRect.Left + 3, kRect.Top + 3},
                              std::pair{kRect.Left + 250, kRect.Top + 168}}) {
        TGridViewState g = PlacedGrid();
        g.MouseDownX = x;
        g.MouseDownY = y;
        GridPress(g, kRect, date, x, y);
        const TGridRelease r = GridRelease(g, date, x, y);
        EXPECT_FALSE(r.DayPicked) << x << "," << y << " clicked " << g.SorClickedDay;
    }
}

TEST(GridClick, SevenPixelsAndBackIsAClickButBeyondSevenAtAnyTimeIsNot)
{
    const int x = kRect.Left + 115, y = kRect.Top + 5;
    struct Case { std::vector<int> moves; bool picked; };
    // The moves are distances from the press point, not steps. {3, 8, 0} ends where it began but
    // has once been 8 away, so it picks nothing; ClickAtRest looks only at the end point and is
    // still true for it.
    for (const Case &c : {Case{{3, 7, 0}, true}, Case{{7}, true}, Case{{3, 8, 0}, false}}) {
        TGridViewState g = PlacedGrid();
        TGridShifts p;
        g.MouseDownX = x;
        g.MouseDownY = y;
        GridPress(g, kRect, kDate, x, y);
        int last = 0;
        for (int dx : c.moves) {
            // Dragging to the left counts as positive, hence x - dx.
            GridMove(g, p, kDate, x - dx, y);
            last = dx;
        }
        const TGridRelease r = GridRelease(g, kDate, x - last, y);
        EXPECT_EQ(r.DayPicked, c.picked) << c.moves.size() << " moves, last " << last;
        EXPECT_EQ(r.ClickAtRest, last == 0);
    }
}

TEST(GridRelease, VelocityIsTheMeanOfTenSamplesLimitedToSixteenWithStepsFromTheUnlimited)
{
    struct Case { int sample; int velocity; int steps; };
    for (const Case c : {Case{20, 16, 38}, Case{16, 16, 30}, Case{32, 16, 60}, Case{2, 2, 5},
                         Case{-20, -16, 38}, Case{0, 0, 5}}) {
        TGridViewState g = PlacedGrid();
        GridPress(g, kRect, kDate, 300, 200);
        // With all samples equal the mean is that value, whichever slot the release starts from.
        // The steps follow the mean before it is limited: 20 and 32 both fly at 16, but for 38 and
        // 60 steps. Slow releases still get 5.
        for (TPoint32 &s : g.SorVelocitySamples)
            s = TPoint32{c.sample, 0};
        GridRelease(g, kDate, 300, 200);
        EXPECT_EQ(g.SorVelocityX, c.velocity) << c.sample;
        EXPECT_EQ(g.FlingStepsX, c.steps) << c.sample;
    }
}

TEST(GridRelease, OffsetsBeyondTheLimitsAreCutAndAnAxisAwayFromRestSnaps)
{
    TGridViewState g = PlacedGrid();
    GridPress(g, kRect, kDate, 300, 200);
    g.SorOffsetX = 0;
    // 700 pixels to the left is a drag of +700, cut to 540. That axis is away from rest and has to
    // snap back; the vertical one has not moved and does not.
    const TGridRelease r = GridRelease(g, kDate, 300 - 700, 200);
    EXPECT_FALSE(r.ClickAtRest);
    EXPECT_EQ(g.SorOffsetX, 540);
    EXPECT_TRUE(g.SorSnapX);
    EXPECT_FALSE(g.SorSnapY);
    EXPECT_EQ(g.SorClickedDay, 0);
}

TEST(GridSampling, EachTickStoresThePointersMotionSinceTheLastTick)
{
    TGridViewState g = PlacedGrid();
    GridPress(g, kRect, kDate, 300, 200);
    for (int travel : {5, 12, 12, 30}) {
        g.MouseTravelX = travel;
        SampleGridDrag(g);
    }
    EXPECT_EQ(g.SorFlingTick, 4);
    // The samples are differences of the travel: 5, 12 - 5 = 7, 12 - 12 = 0, 30 - 12 = 18. The
    // tick counter is raised before storing, so the first sample is in slot 1.
    EXPECT_EQ(g.SorVelocitySamples[1].X, 5);
    EXPECT_EQ(g.SorVelocitySamples[2].X, 7);
    EXPECT_EQ(g.SorVelocitySamples[3].X, 0);
    EXPECT_EQ(g.SorVelocitySamples[4].X, 18);
}

// Runs ticks of the fling and snap until the axis lands, recording the offsets.
std::vector<int> SnapOffsets(int offset, int velocity)
{
    TGridViewState g = PlacedGrid();
    g.SorOffsetX = offset;
    g.SorVelocityX = velocity;
    // An axis away from 0 starts with its snap on, as a release would leave it.
    g.SorSnapX = offset != 0;
    std::vector<int> seen;
    for (int tick = 0; tick < 20; ++tick) {
        // The counter is advanced here because FlingAndSnap expects its caller to do it, once per
        // tick.
        ++g.SorFlingTick;
        const TPoint32 moved = FlingAndSnap(g);
        seen.push_back(moved.X);
        if (GridAtRest(g, moved))
            break;
    }
    return seen;
}

TEST(GridSnap, AnOffsetOfTenComesBackUnderAConstantPullFromBothSides)
{
    // The pull adds 1 to the speed at each tick: 10 - 1 = 9, 9 - 2 = 7, 7 - 3 = 4, 4 - 4 = 0.
    EXPECT_EQ(SnapOffsets(10, 0), (std::vector<int>{9, 7, 4, 0}));
    EXPECT_EQ(SnapOffsets(-10, 0), (std::vector<int>{-9, -7, -4, 0}));
}

TEST(GridSnap, OneStepFromRestLandsInOneTickFromEitherSide)
{
    // A step of 2 from offset 1 would cross 0; the axis lands on 0 instead of swinging to the
    // other side.
    EXPECT_EQ(SnapOffsets(1, -2), (std::vector<int>{0}));
    EXPECT_EQ(SnapOffsets(-1, 2), (std::vector<int>{0}));
}

TEST(GridSnap, AnAxisReleasedAtRestDecaysThenThePullTakesOver)
{
    TGridViewState g = PlacedGrid();
    // Released at offset 0, so no snap is set at the start; it has to be switched on during the
    // fling, once the axis has moved away and slowed down.
    g.SorVelocityX = 10;
    g.FlingStepsX = 19;
    std::vector<int> velocities;
    bool snapped = false;
    for (int tick = 0; tick < 60; ++tick) {
        ++g.SorFlingTick;
        const TPoint32 moved = FlingAndSnap(g);
        velocities.push_back(g.SorVelocityX);
        snapped = snapped || g.SorSnapX;
        if (GridAtRest(g, moved))
            break;
    }
    // 10 × (1 − (1/19)³) rounds to 10; the decay then slows it below 3, the pull reverses it.
    EXPECT_EQ(velocities.front(), 10);
    EXPECT_TRUE(snapped);
    EXPECT_EQ(g.SorOffsetX + g.SorDragDX, 0);
    EXPECT_EQ(g.SorVelocityX, 0);
    bool reversed = false;
    for (int v : velocities)
        reversed = reversed || v < 0;
    EXPECT_TRUE(reversed);
}

TEST(FlingDecay, ReachesZeroAfterTheLastStepAndStaysThere)
{
    EXPECT_FLOAT_EQ(FlingDecay(0, 30), 1.0f);
    // The factor is 1 - (step / steps)³, here 1 - 0.125. Past the last step it is held at 0, since
    // the formula alone would turn negative and reverse the fling: 45 of 30 would give -2.375.
    // With 0 steps the result is 0 and not a division by zero.
    EXPECT_FLOAT_EQ(FlingDecay(15, 30), 0.875f);
    EXPECT_FLOAT_EQ(FlingDecay(30, 30), 0.0f);
    EXPECT_FLOAT_EQ(FlingDecay(45, 30), 0.0f);
    EXPECT_FLOAT_EQ(FlingDecay(3, 0), 0.0f);
}

}  // namespace
}  // namespace zorevik
