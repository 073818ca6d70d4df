// The info window's keys, presses, drags, resizing and closing, on a real window at scale 1.0.
#include "dayinfo/infowindowfixture.h"

namespace zorevik::testing {
namespace {

// Calls the window's handlers directly with window coordinates and key codes, then reads the
// result from the shared view state. No real input events are needed, so a test decides exactly
// when a tick falls between two moves.
class InfoInteractionTest : public InfoWindowFixture {
protected:
    // An open window of the given height over a body picture `bodyRows` high.
    void OpenAt(int height, int bodyRows, std::int32_t topic = 1)
    {
        // Skips the opening animation by setting its end state by hand. The blank picture goes in
        // before the height is set, so that InfoMaxScroll fits it afterwards: bodyRows - (height -
        // 112), or 0 if the body is shorter.
        OpenWith("Заглавие", Lines(3), topic);
        InfoViewState.InfoPending = false;
        InfoViewState.InfoAnimState = 2;
        InfoBodyBmp = Picture(294, bodyRows);
        form->SetInfoFormHeight(height);
        ASSERT_EQ(InForm->height(), height);
    }
    void Key(int code)
    {
        // The handler gets a variable it could change, so the check proves that the key code is
        // left as it was. The codes are 27 for Esc, 33 and 34 for Page Up and Page Down, 37 to 40
        // for left, up, right and down.
        int key = code;
        InForm->FormKeyDown(key, Qt::NoModifier);
        EXPECT_EQ(key, code);
    }
    TInfoViewState &s = InfoViewState;
};

// In a window 300 high, a press down to row 44 moves it, rows 45 to 255 drag the text, and from
// row 256 on it resizes.
TEST_F(InfoInteractionTest, PressBandsAtScaleOne)
{
    OpenAt(300, 1000);
    struct Case {
        int Y;
        bool moving, resizing, dragging;
    } cases[] = {{44, true, false, false}, {45, false, false, true}, {255, false, false, true},
                 {256, false, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Y);
        InForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 100, c.Y);
        EXPECT_EQ(s.InfoMoving, c.moving);
        EXPECT_EQ(s.InfoResizing, c.resizing);
        EXPECT_EQ(s.InfoDragging, c.dragging);
        // Each press needs its release, because a press during a drag is handled differently, as
        // the next test shows.
        InForm->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 100, c.Y);
    }
    // The right button starts nothing, but counts as input.
    s.InfoIdleTicks = 30;
    InForm->FormMouseDown(Qt::RightButton, Qt::NoModifier, 100, 10);
    EXPECT_FALSE(s.InfoMoving || s.InfoResizing || s.InfoDragging);
    EXPECT_EQ(s.InfoIdleTicks, 0);
}

// Row 10 would normally start a move. With a drag still open, the press first adds the 20 dragged
// rows to InfoScrollY and then begins a new drag from row 10, so no travel is lost or counted
// twice.
TEST_F(InfoInteractionTest, APressInTheTopBandDuringADragStartsANewDrag)
{
    OpenAt(300, 1000);
    InForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 100, 150);
    ASSERT_TRUE(s.InfoDragging);
    InForm->FormMouseMove(Qt::NoModifier, 100, 130);  // 20 rows dragged, not yet committed
    ASSERT_EQ(s.InfoDragDY, 20);
    InForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 100, 10);  // its release was lost
    EXPECT_TRUE(s.InfoDragging);
    EXPECT_FALSE(s.InfoMoving);
    EXPECT_EQ(s.InfoScrollY, 20);
    EXPECT_EQ(s.InfoDragDY, 0);
    EXPECT_EQ(s.InfoDragY, 10);
}

TEST_F(InfoInteractionTest, LineKeysStopAtTheEnds)
{
    OpenAt(300, 250);  // the largest scroll: 250 - (300 - 112) = 62
    ASSERT_EQ(s.InfoMaxScroll, 62);
    Key(38);
    EXPECT_EQ(s.InfoScrollY, 0);
    Key(40);
    EXPECT_EQ(s.InfoScrollY, 18);
    // A line is 18 rows: 18, 36, 54, then 72 is cut to 62. The step back up starts from that limit
    // and gives 44.
    Key(40), Key(40), Key(40);
    EXPECT_EQ(s.InfoScrollY, 62);
    Key(40);
    EXPECT_EQ(s.InfoScrollY, 62);
    Key(34);  // Page Down at the largest scroll
    EXPECT_EQ(s.InfoVelocityY, 0);
    Key(38);
    EXPECT_EQ(s.InfoScrollY, 44);
}

// A page key starts a fling instead of jumping. The start speed is one more than the number of
// steps, with its sign giving the direction, and the steps depend on the window's height.
TEST_F(InfoInteractionTest, PageKeysFlingByTheWindowsHeight)
{
    struct Case {
        int height, steps;
    } cases[] = {{600, 22}, {167, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        OpenAt(c.height, 2000);
        // Stopped by hand so that the checks below show whether the key started it.
        form->Timer_10Hz->stop();
        Key(33);  // Page Up at scroll 0
        EXPECT_EQ(s.InfoVelocityY, 0);
        EXPECT_FALSE(form->Timer_10Hz->isActive());
        // Leftovers of an earlier motion, which a new fling has to clear.
        s.InfoScrollSnap = true;
        s.InfoFlingTick = 9;
        Key(34);
        // The step count of this fling is kept in GridViewState, while its speed is in
        // InfoViewState.
        EXPECT_EQ(GridViewState.FlingStepsY, c.steps);
        EXPECT_EQ(s.InfoVelocityY, c.steps + 1);
        EXPECT_EQ(s.InfoFlingTick, 0);
        EXPECT_FALSE(s.InfoScrollSnap);
        EXPECT_TRUE(form->Timer_10Hz->isActive());
        // Gives Page Up room to scroll; at 0 it does nothing, as checked above.
        s.InfoScrollY = 100;
        Key(33);
        EXPECT_EQ(s.InfoVelocityY, -(c.steps + 1));
    }
}

// Topics 0 and 13 have no neighbouring pages, so the side keys must leave speed and direction at
// 0. Topic 12 pages: left gives 1, right gives -1.
TEST_F(InfoInteractionTest, SideKeysTurnOnlyPagingTopics)
{
    for (std::int32_t topic : {0, 13}) {
        OpenAt(300, 100, topic);
        Key(37), Key(39);
        EXPECT_FALSE(s.InfoPageFlip);
        EXPECT_EQ(s.InfoVelocityX, 0);
        EXPECT_EQ(s.InfoPageDir, 0);
    }
    OpenAt(300, 100, 12);
    Key(37);
    EXPECT_TRUE(s.InfoPageFlip);
    EXPECT_EQ(s.InfoVelocityX, 1);
    EXPECT_EQ(s.InfoPageDir, 1);
    Key(39), Key(39);
    EXPECT_EQ(s.InfoVelocityX, -1);
    EXPECT_EQ(s.InfoPageDir, -1);
}

TEST_F(InfoInteractionTest, ReleasedDragFlingsAtTheMeanOfTenSamples)
{
    struct Case {
        std::vector<int> perTick;  // pointer travel per tick, upward and leftward
        int velocity, steps;
    } cases[] = {
        {{30, 30, 30}, 9, 17},  // missing samples count 0
        {std::vector<int>(10, 12), 12, 22},  // Round(22.5)
        {{5, 5, 5, 5, 5, 5, 5, 5, 5}, 4, 8},  // 45 / 10, Round(7.5)
        {{-5, -5, -5, -5, -5, -5, -5, -5, -5}, -4, 8},  // the division truncates
        {{1}, 0, 5},  // at least 5 steps
        {std::vector<int>(14, 3), 3, 6},  // only the last ten ticks count
    };
    for (const Case &c : cases) {
        OpenAt(300, 100000);
        // Starts far from both ends of the text, so that no limit cuts the travel being measured.
        s.InfoScrollY = 50000;
        s.InfoScrollX = 0;
        int x = 200, y = 200;
        InForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
        for (int step : c.perTick) {
            x -= step / 2;  // half as far sideways, within a page
            y -= step;
            InForm->FormMouseMove(Qt::NoModifier, x, y);
            // Takes one sample per tick and must follow the move, whose travel it records.
            form->StepInfoDragSampling();
        }
        InForm->FormMouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        EXPECT_FALSE(s.InfoDragging);
        EXPECT_EQ(s.InfoVelocityY, c.velocity);
        EXPECT_EQ(GridViewState.FlingStepsY, c.steps);
        // The release adds the dragged distance to the scroll on both axes and sets the drag
        // offsets back to 0, otherwise the distance would count twice.
        EXPECT_EQ(s.InfoScrollY, 50000 + (200 - y));
        EXPECT_EQ(s.InfoScrollX, 200 - x);
        EXPECT_EQ(s.InfoDragDX, 0);
        EXPECT_EQ(s.InfoDragDY, 0);
    }
}

TEST_F(InfoInteractionTest, DragsStayWithinAPageAndTheText)
{
    OpenAt(300, 250);  // largest scroll 62
    ASSERT_EQ(s.InfoPageWidth, 294);
    InForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 200, 150);
    // The pointer goes 600 to the left and 100 up, but the drag stops at one page, 294, and at the
    // largest scroll, 62.
    InForm->FormMouseMove(Qt::NoModifier, -400, 50);
    EXPECT_EQ(s.InfoDragDX, 294);
    EXPECT_EQ(s.InfoDragDY, 62);
    // Now it is 700 to the right and 140 down of the press. The page limit holds on this side too,
    // and upward the text cannot go above its start at 0.
    InForm->FormMouseMove(Qt::NoModifier, 900, 290);
    EXPECT_EQ(s.InfoDragDX, -294);
    EXPECT_EQ(s.InfoDragDY, 0);
    InForm->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 900, 290);
    EXPECT_EQ(s.InfoScrollX, -294);

    // A topic that does not page moves only up and down.
    OpenAt(300, 250, 13);
    InForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 200, 150);
    InForm->FormMouseMove(Qt::NoModifier, 100, 140);
    EXPECT_EQ(s.InfoDragDX, 0);
    EXPECT_EQ(s.InfoDragDY, 10);
    InForm->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 100, 140);
    EXPECT_EQ(s.InfoScrollX, 0);
    EXPECT_EQ(s.InfoScrollY, 10);
}

TEST_F(InfoInteractionTest, ResizeStopsAtBothLimitsAndLeavesTheScroll)
{
    OpenAt(300, 400);
    s.InfoScrollY = s.InfoMaxScroll;  // 400 - 188 = 212, the text's end
    ASSERT_EQ(s.InfoScrollY, 212);
    // Row 290 is 10 rows above the bottom edge, and that distance is kept while resizing: the
    // pointer at row 390 gives a height of 400.
    InForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 100, 290);
    ASSERT_TRUE(s.InfoResizing);
    InForm->FormMouseMove(Qt::NoModifier, 100, 5000);
    EXPECT_EQ(InForm->height(), InfoMaxHeight);
    EXPECT_EQ(s.InfoMaxScroll, std::max(0, 400 - (InfoMaxHeight - 112)));
    EXPECT_EQ(s.InfoScrollY, 212);  // beyond the new largest scroll until something limits it
    InForm->FormMouseMove(Qt::NoModifier, 100, -5000);
    EXPECT_EQ(InForm->height(), ScrollHeight);
    // At the smallest height 55 rows of text remain visible.
    EXPECT_EQ(s.InfoMaxScroll, 400 - 55);
    InForm->FormMouseMove(Qt::NoModifier, 100, 390);  // the grip stays 10 rows above the bottom
    EXPECT_EQ(InForm->height(), 400);
    InForm->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 100, 390);
    EXPECT_FALSE(s.InfoResizing);
}

// The window shifts by the pointer's distance from the pressed point, here 30 right and 10 up.
TEST_F(InfoInteractionTest, MovingKeepsTheGripUnderThePointer)
{
    OpenAt(300, 100);
    const QPoint start = InForm->pos();
    InForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 50, 20);
    InForm->FormMouseMove(Qt::NoModifier, 80, 10);
    EXPECT_EQ(InForm->pos(), start + QPoint(30, -10));
}

// The hover band, rows 61 to 247, is narrower than the band where a press starts a drag. The
// counter is set to -1 before each move, so an untouched value stands out from the 3 a hover sets.
TEST_F(InfoInteractionTest, HoverOverTheBodyBandShowsTheArrows)
{
    OpenAt(300, 100);
    s.InfoHoverTicks = -1;
    InForm->FormMouseMove(Qt::NoModifier, 100, 60);  // on the top roll's last row
    EXPECT_EQ(s.InfoHoverTicks, -1);
    InForm->FormMouseMove(Qt::NoModifier, 100, 61);
    EXPECT_EQ(s.InfoHoverTicks, 3);
    s.InfoHoverTicks = -1;
    InForm->FormMouseMove(Qt::NoModifier, 100, 248);  // on the bottom roll's first row
    EXPECT_EQ(s.InfoHoverTicks, -1);
}

// Closing before the opening has finished must end the pending state, empty all four pictures and
// stop the timer, which the ASSERT shows was running.
TEST_F(InfoInteractionTest, EscDuringTheOpeningClosesAtOnce)
{
    OpenWith("Заглавие", Lines(10), 1);
    Tick();
    ASSERT_TRUE(form->Timer_10Hz->isActive());
    Key(27);
    EXPECT_FALSE(InForm->isVisible());
    EXPECT_FALSE(InfoViewState.InfoPending);
    EXPECT_TRUE(InfoBodyBmp.IsEmpty() && InfoPreviewBmp.IsEmpty() && InfoTitleBmp.IsEmpty() &&
                InfoSubtitleBmp.IsEmpty());
    EXPECT_FALSE(form->Timer_10Hz->isActive());
}

// The grid and the mode change use the same timer, so closing the window may stop it only when
// neither needs it. Each pass sets one of three reasons alone.
TEST_F(InfoInteractionTest, EscLeavesTheTimerToAMovingGridOrModeChange)
{
    for (int which = 0; which < 3; ++which) {
        OpenWith("Заглавие", Lines(10), 1);
        GridViewState.SorDragging = false;
        GridViewState.SorVelocityY = 0;
        BoundsAnimating = false;
        if (which == 0)
            GridViewState.SorDragging = true;
        else if (which == 1)
            GridViewState.SorVelocityY = 4;
        else
            BoundsAnimating = true;  // the mode change's last tick is still to come
        Key(27);
        EXPECT_TRUE(form->Timer_10Hz->isActive()) << which;
    }
    // These are globals and outlive the test, so they are put back for the tests that follow.
    GridViewState.SorDragging = false;
    GridViewState.SorVelocityY = 0;
    BoundsAnimating = false;
}

// At the smallest height with the opening still pending, losing focus is ignored, so the window
// survives its own appearance. One tick later the same call closes it.
TEST_F(InfoInteractionTest, DeactivationAtTheSmallestHeightAndATickLater)
{
    OpenWith("Заглавие", Lines(10), 1);
    ASSERT_EQ(InForm->height(), ScrollHeight);
    InForm->FormDeactivate();
    EXPECT_TRUE(InForm->isVisible());
    EXPECT_TRUE(InfoViewState.InfoPending);
    Tick();
    InForm->FormDeactivate();
    EXPECT_FALSE(InForm->isVisible());
    EXPECT_TRUE(InfoBodyBmp.IsEmpty());
}

// Unlike the window's own deactivation, that of the application closes it even before the first
// tick.
TEST_F(InfoInteractionTest, ApplicationDeactivation)
{
    OpenWith("Заглавие", Lines(10), 1);
    form->AppDeactivate();
    EXPECT_FALSE(InForm->isVisible());
    // Hidden, the window is left alone.
    InfoViewState.InfoPending = true;
    // InfoPending was set by hand on a hidden window; if it stays true, nothing was closed or
    // reset.
    form->AppDeactivate();
    EXPECT_TRUE(InfoViewState.InfoPending);
}

TEST_F(InfoInteractionTest, ShowingResetsTheView)
{
    OpenAt(300, 1000);
    s.InfoScrollY = 77;
    s.InfoDragDX = 5;
    s.InfoPageFlip = true;
    s.InfoVelocityY = 9;
    // A plain hide leaves the view state as it was. Setting the height shows the window again, and
    // that must clear scroll, drag, page flip and speed and work out the limits anew: 300 - 112 =
    // 188 visible rows.
    InForm->hide();
    form->SetInfoFormHeight(300);
    EXPECT_EQ(s.InfoScrollY, 0);
    EXPECT_EQ(s.InfoDragDX, 0);
    EXPECT_FALSE(s.InfoPageFlip);
    EXPECT_EQ(s.InfoVelocityY, 0);
    EXPECT_EQ(s.InfoMaxScroll, 1000 - 188);
    EXPECT_EQ(s.InfoPageWidth, 294);
}

}  // namespace
}  // namespace zorevik::testing
