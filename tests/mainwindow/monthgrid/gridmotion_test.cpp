// The month grid in the real window: pressed, clicked, dragged and flung with the pointer, and
// settling under the animation timer's ticks on the month or year it was dragged to.
#include "mainwindow/fixtures/modesformfixture.h"

#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/monthgrid/bmpthread.h"
#include "mainwindow/monthgrid/griddrag.h"

#include <QComboBox>
#include <QTest>

#include <algorithm>
#include <string>

namespace zorevik {
namespace {

class GridMotionTest : public ModesFormFixture {
protected:
    void SetUp() override
    {
        ModesFormFixture::SetUp();
        Start("<Sound Enabled=\"True\"/>");
        Tick();  // the boxes and the grid show today
        ASSERT_TRUE(WaitParked());
        grid = form->SorokovnikImage->geometry();
    }

    static bool WaitParked()
    {
        return QTest::qWaitFor([] { return BmpThread != nullptr && BmpThread->Suspended(); }, 10000);
    }

    // The middle of the cell of a day of the shown month.
    QPoint CellOf(int day) const
    {
        const int firstColumn = (ShownDate.SlvWeekday + 100 - ShownDate.SlvDay) % 9;
        const int index = day - 1 + firstColumn;
        const int W = GridViewState.SorWidth, H = GridViewState.SorHeight;
        return QPoint(grid.left() + (index % 9) * W / 9 + W / 18,
                      grid.top() + (index / 9) * H / 6 + H / 12);
    }

    // A drag from `from` by (dx, dy) in ten even steps, one animation tick after each.
    void Drag(QPoint from, int dx, int dy)
    {
        Press(from);
        for (int step = 1; step <= 10; ++step) {
            MoveTo(from + QPoint(dx * step / 10, dy * step / 10));
            AnimationTick();
        }
        Release(from + QPoint(dx, dy));
    }

    // Animation ticks, each followed by the drawing thread's round, until the timer stops.
    int TicksUntilRest()
    {
        int ticks = 0;
        while (form->Timer_10Hz->isActive() && ticks < 400) {
            AnimationTick();
            WaitParked();
            ++ticks;
        }
        return ticks;
    }

    std::string Box(QComboBox *box) const { return box->currentText().toStdString(); }

    QRect grid;
};

TEST_F(GridMotionTest, AClickOnACellPicksThatDay)
{
    const int day = ShownDate.SlvDay == 5 ? 6 : 5;
    const QPoint at = CellOf(day);
    Press(at);
    Release(at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Box(form->SlvDayBox) == std::to_string(day); }, 10000))
        << Box(form->SlvDayBox);
    EXPECT_EQ(ShownDate.SlvDay, day);
    EXPECT_FALSE(form->Timer_10Hz->isActive());  // a click at rest stops the timer at once
}

TEST_F(GridMotionTest, ADragUpBeyondHalfTheHeightSettlesOnTheNextMonth)
{
    const int month = ShownDate.SlvMonth, year = ShownDate.SlvYear;
    Drag(grid.center(), 0, -(GridViewState.SorHeight / 2 + 20));
    EXPECT_LT(TicksUntilRest(), 400);
    EXPECT_EQ(ShownDate.SlvMonth, (month + 1) % 9);
    EXPECT_EQ(ShownDate.SlvYear, month == 8 ? year + 1 : year);
    EXPECT_EQ(Box(form->SlvMonBox), SlvMonthNames[(month + 1) % 9]);
    EXPECT_EQ(GridViewState.SorOffsetX + GridViewState.SorDragDX, 0);
    EXPECT_EQ(GridViewState.SorOffsetY + GridViewState.SorDragDY, 0);
    EXPECT_TRUE(DateChosen);
}

TEST_F(GridMotionTest, ADragSidewaysBeyondTwoThirdsOfTheWidthSettlesOnTheNextYear)
{
    const int year = ShownDate.SlvYear;
    Drag(grid.center() + QPoint(60, 0), -(2 * GridViewState.SorWidth / 3 + 20), 0);
    EXPECT_LT(TicksUntilRest(), 400);
    EXPECT_EQ(ShownDate.SlvYear, year + 1);
    EXPECT_EQ(Box(form->SlvYearBox), std::to_string(year + 1));
    EXPECT_EQ(GridViewState.SorOffsetX + GridViewState.SorDragDX, 0);
}

TEST_F(GridMotionTest, AShortDragSnapsBackToTheSameMonth)
{
    const int month = ShownDate.SlvMonth, day = ShownDate.SlvDay;
    Drag(grid.center(), 0, -40);
    EXPECT_LT(TicksUntilRest(), 400);
    EXPECT_EQ(ShownDate.SlvMonth, month);
    EXPECT_EQ(ShownDate.SlvDay, day);  // a drag picks no day
    EXPECT_EQ(GridViewState.SorOffsetY, 0);
}

TEST_F(GridMotionTest, ARightReleaseDuringALeftDragLeavesTheGridWhereItIs)
{
    const QPoint from = grid.center();
    Press(from);
    MoveTo(from + QPoint(0, -30));
    AnimationTick();
    Release(from + QPoint(0, -30), Qt::RightButton);
    EXPECT_FALSE(GridViewState.SorDragging);
    const int offset = GridViewState.SorOffsetY + GridViewState.SorDragDY;
    EXPECT_EQ(offset, 30);
    for (int tick = 0; tick < 5; ++tick)
        AnimationTick();
    EXPECT_EQ(GridViewState.SorOffsetY + GridViewState.SorDragDY, offset);
    EXPECT_EQ(GridViewState.SorVelocityY, 0);
}

TEST_F(GridMotionTest, AFlingFasterThanEightPixelsATickSounds)
{
    struct Case { int velocity; bool sounds; };
    for (const Case c : {Case{9, true}, Case{8, false}, Case{-9, true}}) {
        form->sounds.clear();
        GridViewState.SorVelocityY = c.velocity;
        GridViewState.FlingStepsY = 30;
        GridViewState.SorFlingTick = 0;
        form->Timer_10Hz->start();
        AnimationTick();
        const bool played = std::count(form->sounds.begin(), form->sounds.end(),
                                       std::pair<int, int>{5, 0}) == 1;
        EXPECT_EQ(played, c.sounds) << c.velocity;
        TicksUntilRest();
    }
}

}  // namespace
}  // namespace zorevik
