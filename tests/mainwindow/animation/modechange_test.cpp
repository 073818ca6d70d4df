// The mode change on the real main window: started by Ctrl+Left and Ctrl+Right, animated by the
// animation timer's ticks in steps of ten design pixels, ended by the exact width of the other
// mode with its constraints, label, button and boxes; abandoned when the window is minimized or
// maximized.
#include "mainwindow/fixtures/modesformfixture.h"

#include "mainwindow/form/layout.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

using namespace zorevik;

namespace {

class ModeChange : public ModesFormFixture {
protected:
    void ExpectBoxesEnabled(bool enabled)
    {
        for (QWidget *control :
             {static_cast<QWidget *>(form->SlvDayBox), static_cast<QWidget *>(form->SlvMonBox),
              static_cast<QWidget *>(form->SlvYearBox), static_cast<QWidget *>(form->ChrDayBox),
              static_cast<QWidget *>(form->ChrMonBox), static_cast<QWidget *>(form->ChrYearBox),
              static_cast<QWidget *>(form->VecherMark)}) {
            EXPECT_EQ(control->isEnabled(), enabled) << control->objectName().toStdString();
        }
    }

    // Ticks until the change has ended (LayoutAnimating cleared), at most `limit` ticks; the
    // widths after each tick.
    std::vector<int> AnimateToEnd(int limit = 100)
    {
        std::vector<int> widths;
        while (LayoutAnimating && static_cast<int>(widths.size()) < limit) {
            AnimationTick();
            widths.push_back(form->width());
        }
        return widths;
    }
};

TEST_F(ModeChange, FromFullToCompactTakes28TicksOfTenPixels)
{
    Start();
    ASSERT_FALSE(Settings.Compact);
    Key(Qt::Key_Left, Qt::ControlModifier);

    // The start: the boxes off at once, the sound of compact, both flags, the timer on.
    EXPECT_TRUE(LayoutAnimating);
    EXPECT_TRUE(BoundsAnimating);
    EXPECT_EQ(form->minimumWidth(), 160);
    EXPECT_EQ(form->maximumWidth(), 864);
    ExpectBoxesEnabled(false);
    EXPECT_EQ(form->ModeSounds(), std::vector<int>{3});
    EXPECT_TRUE(form->Timer_10Hz->isActive());
    form->Timer_10Hz->stop();  // the test ticks it itself

    // The layout rests while the width moves.
    LayoutDone = false;
    const QRect grid = form->SorokovnikImage->geometry();
    const std::vector<int> widths = AnimateToEnd();
    ASSERT_EQ(widths.size(), 28u);
    for (int n = 1; n <= 27; ++n)
        EXPECT_EQ(widths[n - 1], 432 - 10 * n) << "tick " << n;
    EXPECT_EQ(widths.back(), 160);
    EXPECT_EQ(form->SorokovnikImage->geometry(), grid);

    // The end: compact, the label instead of the button, the strip hidden, the constraints of
    // compact, and the last width change laid out.
    EXPECT_TRUE(Settings.Compact);
    EXPECT_TRUE(form->SlvTimeLabel->isVisible());
    EXPECT_FALSE(form->SlvTimeButton->isVisible());
    EXPECT_EQ(HoverTicks, 0);
    EXPECT_EQ(form->minimumWidth(), 160);
    EXPECT_EQ(form->maximumWidth(), 320);
    EXPECT_TRUE(LayoutDone);
    EXPECT_EQ(BgTilesX, 4);
    ExpectBoxesEnabled(false);

    // One tick later the aspect rule may act again, and the timer goes off.
    EXPECT_TRUE(BoundsAnimating);
    form->Timer_10Hz->start();
    AnimationTick();
    EXPECT_FALSE(BoundsAnimating);
    EXPECT_FALSE(form->Timer_10Hz->isActive());
    EXPECT_EQ(form->size(), QSize(160, 336));
}

TEST_F(ModeChange, FromCompactToFullEndsWithTheBoxesEnabledAndFocused)
{
    Start("<Window Compact=\"True\"/>");
    ASSERT_TRUE(Settings.Compact);
    ASSERT_EQ(form->size(), QSize(160, 336));
    Key(Qt::Key_Right, Qt::ControlModifier);

    EXPECT_TRUE(LayoutAnimating);
    EXPECT_EQ(form->maximumWidth(), 864);
    EXPECT_EQ(form->minimumWidth(), 160);
    EXPECT_EQ(form->ModeSounds(), std::vector<int>{4});
    ExpectBoxesEnabled(false);  // enabled only at the end
    form->Timer_10Hz->stop();

    const std::vector<int> widths = AnimateToEnd();
    ASSERT_EQ(widths.size(), 28u);
    for (int n = 1; n <= 27; ++n)
        EXPECT_EQ(widths[n - 1], 160 + 10 * n) << "tick " << n;
    EXPECT_EQ(widths.back(), 432);  // 440 read back, then set exactly

    EXPECT_FALSE(Settings.Compact);
    ExpectBoxesEnabled(true);
    EXPECT_EQ(form->focusWidget(), form->SlvDayBox);
    EXPECT_FALSE(form->SlvTimeLabel->isVisible());
    EXPECT_TRUE(form->SlvTimeButton->isVisible());
    EXPECT_EQ(form->minimumWidth(), 432);
    EXPECT_EQ(form->maximumWidth(), 864);
    EXPECT_EQ(HoverTicks, 0);
}

TEST_F(ModeChange, AtTwiceTheSizeTheStepIsTwentyPixels)
{
    Start("<Window Scale=\"2.000\"/>");
    ASSERT_EQ(form->size(), QSize(864, 672));
    Key(Qt::Key_Left, Qt::ControlModifier);
    form->Timer_10Hz->stop();

    const std::vector<int> widths = AnimateToEnd();
    ASSERT_EQ(widths.size(), 28u);
    for (int n = 1; n <= 27; ++n)
        EXPECT_EQ(widths[n - 1], 864 - 20 * n) << "tick " << n;
    EXPECT_EQ(widths.back(), 320);  // 304 read back, then set exactly
    EXPECT_TRUE(Settings.Compact);
    EXPECT_EQ(form->height(), 672);
}

TEST_F(ModeChange, ATriggerDuringAChangeStartsItAgainInTheSameDirection)
{
    Start();
    Key(Qt::Key_Left, Qt::ControlModifier);
    form->Timer_10Hz->stop();
    for (int n = 0; n < 3; ++n)
        AnimationTick();
    ASSERT_EQ(form->width(), 402);

    // Ctrl+Right asks for full mode, which the window is still in: nothing.
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(form->ModeSounds(), std::vector<int>{3});
    // Ctrl+Left again: the same start with its sound, and the width goes on shrinking.
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(form->ModeSounds(), (std::vector<int>{3, 3}));
    form->Timer_10Hz->stop();
    AnimationTick();
    EXPECT_EQ(form->width(), 392);
}

TEST_F(ModeChange, MinimizingOrMaximizingAbandonsTheChangeWhereItIs)
{
    for (const bool maximize : {false, true}) {
        SCOPED_TRACE(maximize ? "maximized" : "minimized");
        Start();
        Key(Qt::Key_Left, Qt::ControlModifier);
        form->Timer_10Hz->stop();
        for (int n = 0; n < 5; ++n)
            AnimationTick();
        ASSERT_EQ(form->width(), 382);
        HoverTicks = 2;

        if (maximize)
            form->showMaximized();
        else
            form->showMinimized();
        const int width = form->width();
        AnimationTick();

        EXPECT_FALSE(LayoutAnimating);
        EXPECT_FALSE(BoundsAnimating);
        EXPECT_EQ(HoverTicks, 0);
        EXPECT_FALSE(Settings.Compact);
        EXPECT_EQ(form->width(), width);
        EXPECT_EQ(form->minimumWidth(), 160);  // as the start left it
        ExpectBoxesEnabled(false);
        AnimationTick();
        EXPECT_EQ(form->width(), width);

        delete CloseForm;
        CloseForm = nullptr;
        DestroyForm();
    }
}

TEST_F(ModeChange, NoChangeStartsInAMaximizedWindow)
{
    Start();
    form->showMaximized();
    ASSERT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_FALSE(LayoutAnimating);
    EXPECT_FALSE(BoundsAnimating);
    EXPECT_TRUE(form->ModeSounds().empty());
    ExpectBoxesEnabled(true);
    EXPECT_EQ(form->minimumWidth(), 432);
}

TEST_F(ModeChange, WithTheSoundOffTheChangePlaysNothing)
{
    Start("<Sound Enabled=\"False\"/>");
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(LayoutAnimating);
    EXPECT_TRUE(form->ModeSounds().empty());
}

}  // namespace
