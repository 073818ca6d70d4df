// The info window's steps of the animation timer on the real main window at scale 1.0: the
// opening and closing heights, the drag samples, the fling, the page flip and the scroll snap.
#include "dayinfo/infowindowfixture.h"

#include "dayinfo/topictext.h"

namespace zorevik::testing {
namespace {

// Puts the info window into a known state, steps the animation by hand with Tick or the timer
// handler, and checks the heights, scroll positions and page it ends on. OpenStill builds an
// already open window by writing the shared InfoViewState directly, and s is a reference to that
// same state. A test then feeds mouse or key events, or sets a speed itself, and ticks until the
// motion ends. The loops are bounded, so a motion that never ends fails a check instead of hanging
// the run.
class InfoMotionTest : public InfoWindowFixture {
protected:
    // An open window 300 high on a paging topic with a body picture `bodyRows` high.
    void OpenStill(int bodyRows = 100, std::int32_t topic = TopicSlavicWeekday)
    {
        ShownDate.SlvWeekday = 2;
        OpenWith("Заглавие", Lines(3), 0);
        InfoContent.InfoTopic = topic;
        // The state in which an opening ends, set directly so that the ticks of a test go to the
        // motion under test.
        s.InfoPending = false;
        s.InfoAnimState = 2;
        form->SetInfoFormHeight(300);
        InfoBodyBmp = Picture(294, bodyRows);
        // A window 300 high shows 188 rows of the body, the height less 112, so 388 rows leave a
        // largest scroll of 200.
        s.InfoMaxScroll = std::max(0, bodyRows - 188);
        // Some tests loop only while the timer is active and would end before their first tick if
        // it were off.
        form->Timer_10Hz->start();
    }
    TInfoViewState &s = InfoViewState;
};

TEST_F(InfoMotionTest, OpeningOvershootsAndSettles)
{
    OpenWith("Заглавие", Lines(3), 1);
    // The overshoot peaks at 347, and a lower limit would cut it short.
    ASSERT_GE(InfoMaxHeight, 347);
    InfoTargetHeight = 300;
    std::vector<int> heights;
    for (int i = 0; i < 40 && s.InfoPending; ++i) {
        Tick();
        // Only changes of height are recorded, so a tick that leaves the height alone does not
        // show in the list.
        if (heights.empty() || heights.back() != InForm->height())
            heights.push_back(InForm->height());
    }
    std::vector<int> expected;
    for (int h = 177; h <= 347; h += 10)
        expected.push_back(h);
    // The way back also goes by 10, but the last step stops at the target: 307 gives 300, not 297.
    for (int h : {337, 327, 317, 307, 300})
        expected.push_back(h);
    EXPECT_EQ(heights, expected);
    EXPECT_FALSE(s.InfoPending);
    EXPECT_EQ(s.InfoAnimState, 2);
    EXPECT_FALSE(InForm->GrowsUpward());
    EXPECT_FALSE(form->Timer_10Hz->isActive()) << "nothing else moves";
}

TEST_F(InfoMotionTest, OpeningStopsAtTheLargestHeight)
{
    OpenWith("Заглавие", Lines(3), 1);
    // The target cannot be reached, so the opening has to end at the limit, with no way back down.
    InfoTargetHeight = InfoMaxHeight + 100;
    for (int i = 0; i < 200 && s.InfoPending; ++i)
        Tick();
    EXPECT_EQ(InForm->height(), InfoMaxHeight);
    EXPECT_EQ(s.InfoAnimState, 2);
}

TEST_F(InfoMotionTest, IdleClosingShrinksThenHides)
{
    OpenStill();
    s.InfoPending = true;  // as the clock timer's idle close sets it
    Tick();
    EXPECT_EQ(InForm->height(), 290);
    for (int i = 0; i < 12; ++i)
        Tick();
    EXPECT_EQ(InForm->height(), 170);
    Tick();
    // A full step from 170 would give 160, so this one is cut at ScrollHeight. The window stays
    // visible at that height for one tick and hides on the next.
    EXPECT_EQ(InForm->height(), ScrollHeight);
    EXPECT_TRUE(InForm->isVisible());
    Tick();
    EXPECT_FALSE(InForm->isVisible());
    EXPECT_FALSE(s.InfoPending);
    EXPECT_EQ(s.InfoAnimState, 0);
    EXPECT_TRUE(InfoBodyBmp.IsEmpty() && InfoPreviewBmp.IsEmpty() && InfoTitleBmp.IsEmpty() &&
                InfoSubtitleBmp.IsEmpty());
}

TEST_F(InfoMotionTest, DragSamplesAreTheTravelPerTick)
{
    OpenStill();
    InForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 200, 200);
    // Distances from the press point, not steps: the samples are their differences, 4 - 0, 10 - 4,
    // 10 - 10 and 25 - 10. The first goes to index 1, so index 0 stays 0.
    const int travel[] = {4, 10, 10, 25};
    for (int t : travel) {
        InForm->FormMouseMove(Qt::NoModifier, 200 - t, 200 - t);
        Tick();
    }
    EXPECT_EQ(s.InfoFlingTick, 4);
    const int expected[] = {0, 4, 6, 0, 15};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.InfoVelocitySamples[i].X, expected[i]) << i;
        EXPECT_EQ(s.InfoVelocitySamples[i].Y, expected[i]) << i;
    }
    EXPECT_EQ(s.InfoPrevY, 25);
    EXPECT_TRUE(form->Timer_10Hz->isActive()) << "a drag keeps the timer on";
}

TEST_F(InfoMotionTest, KeyboardFlipAcceleratesAndShowsTheNextPage)
{
    OpenStill();
    // Loads the text of page 0, so that the title compared below is the topic's own and not the
    // one given to OpenWith.
    InfoTopicText(TopicSlavicWeekday, 0);
    const std::string firstTitle = InfoContent.InfoTitle;
    int key = 37;
    InForm->FormKeyDown(key, Qt::NoModifier);
    std::vector<int> speeds;
    for (int i = 0; i < 60 && s.InfoPageFlip; ++i) {
        Tick();
        speeds.push_back(s.InfoVelocityX);
    }
    ASSERT_FALSE(s.InfoPageFlip);
    // After 22 ticks the text has slid 2 + 3 + ... + 23 = 275, within one step (23) of the
    // page (294).
    ASSERT_EQ(speeds.size(), 22u);
    for (std::size_t i = 0; i + 1 < speeds.size(); ++i)
        EXPECT_EQ(speeds[i], static_cast<int>(i) + 2) << i;
    EXPECT_EQ(InfoContent.InfoOffset, 1);
    EXPECT_NE(InfoContent.InfoTitle, firstTitle);
    EXPECT_EQ(s.InfoScrollX + s.InfoDragDX, 0);
    EXPECT_EQ(s.InfoPageDir, 0);
    Tick();
    EXPECT_FALSE(form->Timer_10Hz->isActive());
}

TEST_F(InfoMotionTest, ATurnedPageStartsAtItsTop)
{
    OpenStill(1000);
    form->SetInfoFormHeight(ScrollHeight);  // 55 rows for the body: every weekday text scrolls
    s.InfoScrollY = 20;
    int key = 39;
    InForm->FormKeyDown(key, Qt::NoModifier);
    for (int i = 0; i < 60 && s.InfoPageFlip; ++i)
        Tick();
    ASSERT_FALSE(s.InfoPageFlip);
    // With a shorter range, limiting the old scroll could also give 0. Here 20 would still be
    // valid, so a 0 shows that the turn reset it.
    ASSERT_GT(s.InfoMaxScroll, 20) << "the new page scrolls beyond the old scroll";
    EXPECT_EQ(s.InfoScrollY, 0);
    EXPECT_EQ(s.InfoMaxScroll, InfoBodyBmp.Height() - 55);
}

// A drag that comes to a stop before its release: the last ten samples are 0.
void DragAndHold(TMainForm &form, int dx, int dy)
{
    InForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 200, 200);
    InForm->FormMouseMove(Qt::NoModifier, 200 - dx, 200 - dy);
    // The first tick takes the whole travel as one sample and the other ten find no movement, so
    // the release starts no fling.
    for (int i = 0; i < 11; ++i)
        form.Timer_10HzTimer();
    InForm->FormMouseUp(Qt::LeftButton, Qt::NoModifier, 200 - dx, 200 - dy);
}

TEST_F(InfoMotionTest, ReleasedSidewaysDragSnapsBackOrTurns)
{
    struct Case {
        int slid;
        int offset;  // the page shown afterwards
    } cases[] = {{100, 0}, {-100, 0}, {146, 0}, {148, 1}, {-180, -1}, {294, 1}, {-294, -1}};
    // The turning point lies around half the page width, 294 / 2 = 147: 146 slides back and 148
    // turns. The sign of the slide gives the direction.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slid);
        ShownDate.SlvYear = 7530;  // the year pages by one year each way
        OpenStill(100, TopicCircleYear);
        // The case before may have left another page shown.
        InfoContent.InfoOffset = 0;
        DragAndHold(*form, c.slid, 0);
        ASSERT_EQ(s.InfoScrollX, c.slid);
        ASSERT_EQ(s.InfoVelocityX, 0);
        for (int i = 0; i < 100 && form->Timer_10Hz->isActive(); ++i)
            Tick();
        EXPECT_FALSE(form->Timer_10Hz->isActive());
        EXPECT_EQ(InfoContent.InfoOffset, c.offset);
        EXPECT_EQ(s.InfoScrollX, 0);
        EXPECT_EQ(s.InfoDragDX, 0);
    }
}

TEST_F(InfoMotionTest, ScrollNearAnEndSnapsToIt)
{
    struct Case {
        int dragged, end;
    } cases[] = {{30, 0}, {45, 0}, {170, 200}, {155, 200}, {100, 100}, {46, 46}};
    // A rest within 45 of either end snaps to it: 45 goes to 0 and 155, which is 200 - 45, goes to
    // 200, while 46 stays.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dragged);
        OpenStill(388);  // the largest scroll: 200
        ASSERT_EQ(s.InfoMaxScroll, 200);
        DragAndHold(*form, 0, c.dragged);
        for (int i = 0; i < 100 && form->Timer_10Hz->isActive(); ++i)
            Tick();
        EXPECT_EQ(s.InfoScrollY, c.end);
        EXPECT_EQ(s.InfoDragDY, 0);
    }
}

TEST_F(InfoMotionTest, SlowFlingNearAnEndSnaps)
{
    OpenStill(388);
    s.InfoScrollY = 30;
    s.InfoVelocityY = 1;
    // Five steps at a speed of at most 1 carry the scroll from 30 to no more than 35, still close
    // enough to the top to snap back.
    GridViewState.FlingStepsY = 5;
    for (int i = 0; i < 100 && form->Timer_10Hz->isActive(); ++i)
        Tick();
    EXPECT_EQ(s.InfoScrollY, 0);
    EXPECT_FALSE(s.InfoScrollSnap);
}

TEST_F(InfoMotionTest, FlingDecaysToRestInTheMiddle)
{
    OpenStill(2188);  // the largest scroll: 2000
    s.InfoScrollY = 500;
    s.InfoVelocityY = 12;
    // The speed falls with the cube of the step and is 0 at step 22. The steps add up to about
    // 190, so the scroll rests near 690, far from both 0 and 2000.
    GridViewState.FlingStepsY = 22;
    Tick();
    EXPECT_EQ(s.InfoVelocityY, 12);  // Round(12 x (1 - (1/22)^3))
    // In flight the travel is held in InfoDragDY; at rest it has passed into InfoScrollY and
    // InfoDragDY is 0 again.
    EXPECT_EQ(s.InfoDragDY, 12);
    int ticks = 1;
    while (s.InfoVelocityY != 0 && ticks < 100) {
        Tick();
        ++ticks;
    }
    EXPECT_LE(ticks, 22);
    EXPECT_FALSE(s.InfoScrollSnap);
    EXPECT_GT(s.InfoScrollY, 600);
    EXPECT_EQ(s.InfoDragDY, 0);
    Tick();
    EXPECT_FALSE(form->Timer_10Hz->isActive());
}

TEST_F(InfoMotionTest, PageDownInATallWindowScrollsToTheEnd)
{
    OpenStill(700);
    form->SetInfoFormHeight(600);
    // OpenStill left 700 - 188 = 512 here, so this also shows that the change of height works out
    // the range anew.
    ASSERT_EQ(s.InfoMaxScroll, 700 - 488);
    int key = 34;
    InForm->FormKeyDown(key, Qt::NoModifier);
    // The motion is over only when both the fling and the snap have ended.
    for (int i = 0; i < 200 && (s.InfoVelocityY != 0 || s.InfoScrollSnap); ++i)
        Tick();
    EXPECT_EQ(s.InfoScrollY, 212);
}

}  // namespace
}  // namespace zorevik::testing
