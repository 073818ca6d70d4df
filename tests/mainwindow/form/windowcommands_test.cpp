// The window commands on the real main window, driven by key and pointer events through the
// window system's entry: the arrow strip, the swipe, the Ctrl keys, the hover strip, the long
// press, the right press and which controls hand their pointer events to the window.
#include "mainwindow/fixtures/modesformfixture.h"

#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using namespace zorevik;

namespace {

using WindowCommands = ModesFormFixture;

// The settings of a start in the given mode at the given scale.
QByteArray WindowSettings(bool compact, const char *scale)
{
    return QByteArray("<Window Compact=\"") + (compact ? "True" : "False") + "\" Scale=\"" + scale +
           "\"/>";
}

TEST_F(WindowCommands, TheArrowStripIsTheRightmost24PixelsAtEveryScale)
{
    struct Case {
        bool compact;
        const char *scale;
        int width;
        int x;
        bool starts;
    };
    // Above the boxes and the grid, where the window itself takes the press.
    for (const Case c : {Case{false, "1.000", 432, 408, false}, Case{false, "1.000", 432, 409, true},
                         Case{true, "1.000", 160, 136, false}, Case{true, "1.000", 160, 137, true},
                         Case{false, "2.000", 864, 840, false}, Case{false, "2.000", 864, 841, true}}) {
        SCOPED_TRACE(testing::Message() << (c.compact ? "compact" : "full") << " at " << c.scale
                                        << ", x = " << c.x);
        Start(WindowSettings(c.compact, c.scale));
        ASSERT_EQ(form->width(), c.width);
        Press({c.x, 10});
        EXPECT_EQ(LayoutAnimating, c.starts);
        EXPECT_EQ(SwipePending, !c.starts);  // beside the strip a swipe may begin
        EXPECT_EQ(LongPressTicks, 4);
        EXPECT_EQ(form->ModeSounds(), c.starts ? std::vector<int>{c.compact ? 4 : 3} : std::vector<int>{});
        Release({c.x, 10});
        EXPECT_EQ(LongPressTicks, 0);

        delete CloseForm;
        CloseForm = nullptr;
        DestroyForm();
        QFile::remove(SettingsFileName());
    }
}

TEST_F(WindowCommands, APressOnTheStripOfAMaximizedWindowDoesNothing)
{
    Start();
    form->showMaximized();
    ASSERT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
    Settle();
    Press({form->width() - 5, 10});
    EXPECT_FALSE(LayoutAnimating);
    EXPECT_FALSE(SwipePending);
    EXPECT_TRUE(form->ModeSounds().empty());
    Release({form->width() - 5, 10});
}

TEST_F(WindowCommands, ASwipeOfMoreThanAThirdOfTheWidthTowardsTheOtherModeSwitches)
{
    struct Case {
        bool compact;
        std::vector<QPoint> path;  // press, moves, release
        bool starts;
    };
    // Along the row between the boxes and the grid (y = 60) and below it in compact mode.
    const Case cases[] = {
        {false, {{300, 60}, {200, 60}, {150, 60}}, true},               // 150 > 432 div 3
        {false, {{300, 60}, {200, 60}, {156, 60}}, false},              // 144, not more
        {false, {{300, 60}, {200, 60}, {160, 60}}, false},              // 140
        {false, {{300, 60}, {250, 90}, {150, 60}}, true},               // 30 off the row
        {false, {{300, 60}, {250, 91}, {150, 60}}, false},              // 31 off, then back
        {false, {{300, 60}, {200, 60}, {150, 90}}, true},               // released 30 off
        {false, {{300, 60}, {200, 60}, {150, 91}}, false},              // released 31 off
        {false, {{150, 60}, {250, 60}, {300, 60}}, false},              // rightwards in full
        {true, {{20, 180}, {60, 180}, {74, 180}}, true},                // 54 > 160 div 3
        {true, {{20, 180}, {60, 180}, {73, 180}}, false},               // 53
        {true, {{120, 180}, {60, 180}, {20, 180}}, false},              // leftwards in compact
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.compact ? "compact " : "full ") << c.path.front().x()
                                        << "," << c.path.front().y() << " to " << c.path.back().x()
                                        << "," << c.path.back().y());
        Start(WindowSettings(c.compact, "1.000"));
        Press(c.path.front());
        EXPECT_TRUE(SwipePending);
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
            MoveTo(c.path[i]);
        MoveTo(c.path.back());
        Release(c.path.back());
        EXPECT_EQ(LayoutAnimating, c.starts);
        EXPECT_FALSE(SwipePending);
        EXPECT_EQ(Settings.Compact, c.compact);  // only the animation's end changes the mode

        delete CloseForm;
        CloseForm = nullptr;
        DestroyForm();
        QFile::remove(SettingsFileName());
    }
}

TEST_F(WindowCommands, NoSwipeBeginsInTheGridOrOnTheEveningMark)
{
    Start();
    Press({300, 150});  // the grid: its own press
    EXPECT_FALSE(SwipePending);
    EXPECT_EQ(LongPressTicks, 4);
    Release({300, 150});

    // A left press on the evening mark neither arms a long press nor starts a swipe.
    const QPoint mark = form->VecherMark->geometry().center();
    Press(mark);
    EXPECT_FALSE(SwipePending);
    EXPECT_EQ(LongPressTicks, 0);
    EXPECT_EQ(QPoint(GridViewState.MouseDownX, GridViewState.MouseDownY), mark);
    Release(mark);

    // A release of another button ends a swipe under way and a grid drag.
    Press({300, 60});
    ASSERT_TRUE(SwipePending);
    GridViewState.SorDragging = true;
    Press({200, 60}, Qt::RightButton);
    Release({200, 60}, Qt::RightButton);
    EXPECT_FALSE(SwipePending);
    EXPECT_FALSE(GridViewState.SorDragging);
    Release({150, 60});
    EXPECT_FALSE(LayoutAnimating);
}

TEST_F(WindowCommands, ARightPressOpensTheInfoWindowAtThePointAtOnce)
{
    Start();
    // On the evening mark, a control: the point in window coordinates.
    const QPoint mark = form->VecherMark->geometry().topLeft() + QPoint(5, 7);
    Press(mark, Qt::RightButton);
    ASSERT_EQ(form->infoAt.size(), 1u);
    EXPECT_EQ(form->infoAt[0], QPoint(351, 299));
    EXPECT_EQ(LongPressTicks, 0);
    Release(mark, Qt::RightButton);

    // On the window itself.
    Press({100, 100}, Qt::RightButton);
    ASSERT_EQ(form->infoAt.size(), 2u);
    EXPECT_EQ(form->infoAt[1], QPoint(100, 100));
    Release({100, 100}, Qt::RightButton);

    // A civil box hands no press to the window.
    Press(form->ChrDayBox->geometry().center(), Qt::RightButton);
    EXPECT_EQ(form->infoAt.size(), 2u);
    Release(form->ChrDayBox->geometry().center(), Qt::RightButton);
}

TEST_F(WindowCommands, TheArrowStripShowsWhileThePointerMovesAndGoesThreeTicksLater)
{
    Start();
    // The strip picture lies along the right edge, 12 pixels wide at this scale.
    const QRect strip(420, 0, 12, 336);
    const QImage without = form->grab(strip).toImage();
    ASSERT_EQ(HoverTicks, -1);
    MoveTo({300, 60});
    EXPECT_EQ(HoverTicks, 3);
    EXPECT_NE(form->grab(strip).toImage(), without);
    for (const int left : {2, 1, 0, -1}) {
        Tick();
        EXPECT_EQ(HoverTicks, left);
    }
    EXPECT_EQ(form->grab(strip).toImage(), without);

    // No strip while the grid is dragged.
    GridViewState.SorDragging = true;
    MoveTo({310, 60});
    EXPECT_EQ(HoverTicks, -1);
    GridViewState.SorDragging = false;

    // Nor while the mode changes.
    Key(Qt::Key_Left, Qt::ControlModifier);
    MoveTo({300, 60});
    EXPECT_EQ(HoverTicks, 3);
    EXPECT_EQ(form->grab(strip).toImage(), without);
}

// What each control hands to the window's pointer handlers, probed with the middle button,
// which does nothing else: a press writes the press point, a move shows the arrow strip, a
// release ends the long press.
TEST_F(WindowCommands, TheControlsDeliverThePointerAsTheirTableSays)
{
    struct Case {
        const char *name;
        bool down, move, up;
    };
    const Case cases[] = {
        {"MainForm", true, true, true},       {"SlvDayBox", true, false, true},
        {"SlvMonBox", true, false, true},     {"SlvYearBox", true, false, true},
        {"ChrDayBox", false, false, true},    {"ChrMonBox", false, false, true},
        {"ChrYearBox", false, false, true},   {"ChrDowLabel", true, true, true},
        {"ChrTimeLabel", true, true, true},   {"VecherMark", true, true, true},
        {"SlvTimeButton", false, false, true}, {"SorokovnikImage", true, true, true},
        {"SunImage", true, true, true},       {"WImage1", true, true, true},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The hidden image areas are the window's own surface there.
        const QWidget *control = std::string(c.name) == "MainForm"
                                     ? nullptr
                                     : form->findChild<QWidget *>(QString::fromLatin1(c.name));
        const QPoint at = control != nullptr ? control->geometry().topLeft() + QPoint(3, 3) : QPoint(300, 60);

        GridViewState.MouseDownX = GridViewState.MouseDownY = -1;
        HoverTicks = -1;
        LongPressTicks = 9;
        MoveTo(at);
        EXPECT_EQ(HoverTicks, c.move ? 3 : -1);
        Press(at, Qt::MiddleButton);
        EXPECT_EQ(QPoint(GridViewState.MouseDownX, GridViewState.MouseDownY), c.down ? at : QPoint(-1, -1));
        Release(at, Qt::MiddleButton);
        EXPECT_EQ(LongPressTicks, c.up ? 0 : 9);
    }
}

TEST_F(WindowCommands, TheSlavicTimeLabelOfCompactModeDeliversAsTheWindowDoes)
{
    Start(WindowSettings(true, "1.000"));
    ASSERT_TRUE(form->SlvTimeLabel->isVisible());
    const QPoint at = form->SlvTimeLabel->geometry().topLeft() + QPoint(40, 4);
    MoveTo(at);
    EXPECT_EQ(HoverTicks, 3);
    LongPressTicks = 9;
    Press(at);
    EXPECT_EQ(QPoint(GridViewState.MouseDownX, GridViewState.MouseDownY), at);
    EXPECT_TRUE(SwipePending);
    Release(at);
    EXPECT_EQ(LongPressTicks, 0);
}

TEST_F(WindowCommands, OnlyCtrlAloneMakesTheArrowsCommands)
{
    struct Case {
        bool compact;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool starts;
    };
    const Case cases[] = {
        {false, Qt::Key_Left, Qt::ControlModifier, true},
        {false, Qt::Key_Left, Qt::ControlModifier | Qt::KeypadModifier, true},
        {false, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, false},
        {false, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier, false},
        {false, Qt::Key_Left, Qt::NoModifier, false},
        {false, Qt::Key_Right, Qt::ControlModifier, false},
        {true, Qt::Key_Left, Qt::ControlModifier, false},
        {true, Qt::Key_Right, Qt::ControlModifier, true},
        {true, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.compact ? "compact, key " : "full, key ") << c.key
                                        << ", modifiers " << c.modifiers.toInt());
        Start(WindowSettings(c.compact, "1.000"));
        Key(c.key, c.modifiers);
        EXPECT_EQ(LayoutAnimating, c.starts);
        EXPECT_EQ(form->ModeSounds().size(), c.starts ? 1u : 0u);

        delete CloseForm;
        CloseForm = nullptr;
        DestroyForm();
        QFile::remove(SettingsFileName());
    }
}

TEST_F(WindowCommands, AnUnknownCtrlKeySwitchesTheAnimationTimerOnForOneTick)
{
    Start();
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(form->Timer_10Hz->isActive());
    AnimationTick();
    EXPECT_FALSE(form->Timer_10Hz->isActive());
    Key(Qt::Key_Q, Qt::ShiftModifier);
    EXPECT_FALSE(form->Timer_10Hz->isActive());
}

TEST_F(WindowCommands, CtrlSReturnsToTodayOnBothKeyboardLayouts)
{
    Start();
    Tick();  // the first tick shows today
    const double today = ShownDate.CurrentJD;
    for (const int key : {int(Qt::Key_S), 0x42B /* Ы, the same key on the Cyrillic layout */}) {
        SCOPED_TRACE(key);
        form->ChrYearBox->setFocus();
        form->ChrYearBox->lineEdit()->selectAll();
        for (const char digit : {'2', '0', '2', '0'})
            QTest::keyClick(form->windowHandle(), digit);
        Key(Qt::Key_Return);
        ASSERT_NE(ShownDate.CurrentJD, today);
        Key(key, Qt::ControlModifier);
        Tick();
        EXPECT_EQ(ShownDate.CurrentJD, today);
        EXPECT_EQ(form->ChrYearBox->currentText(), QStringLiteral("2024"));
    }
}

TEST_F(WindowCommands, CtrlPSwitchesTheSoundAndTheWindowShowsItsSign)
{
    Start();
    ASSERT_TRUE(Settings.SoundEnabled);
    // The sound-off sign at the lower left, 24 pixels at this scale.
    const QRect sign(12, 300, 24, 24);
    const QImage withSound = form->grab(sign).toImage();
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(Settings.SoundEnabled);
    EXPECT_NE(form->grab(sign).toImage(), withSound);

    Key(0x417 /* З, the key of P */, Qt::ControlModifier);
    EXPECT_TRUE(Settings.SoundEnabled);
    EXPECT_EQ(form->grab(sign).toImage(), withSound);
}

TEST_F(WindowCommands, CtrlGSwitchesStayingOnTop)
{
    Start();
    ASSERT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(Settings.OnTop);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->isVisible());
    Key(Qt::Key_G, Qt::ControlModifier);  // through the new native window, if there is one
    EXPECT_FALSE(Settings.OnTop);
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->isVisible());
}

// The shown window changes its style in place: its native window (with the focus and the place
// the window manager gave it) lives on and is told of each change, while the window is never
// hidden in between.
TEST_F(WindowCommands, CtrlGChangesTheShownWindowInPlace)
{
    Start();
    const QPointer<QWindow> native = form->windowHandle();
    ASSERT_FALSE(native.isNull());
    int hides = 0;
    const QMetaObject::Connection watch = QObject::connect(
        native.data(), &QWindow::visibleChanged, form, [&](bool shown) { hides += shown ? 0 : 1; });
    for (const bool onTop : {true, false, true}) {
        SCOPED_TRACE(onTop ? "on top" : "not on top");
        Key(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(Settings.OnTop, onTop);
        ASSERT_FALSE(native.isNull()) << "Ctrl+G replaced the native window";
        EXPECT_EQ(form->windowHandle(), native.data());
        EXPECT_EQ(native->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_TRUE(form->isVisible());
    }
    QObject::disconnect(watch);  // the window's end hides it
    EXPECT_EQ(hides, 0);
}

}  // namespace
