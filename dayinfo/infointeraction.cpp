// The info window's input: keys that scroll, fling and turn pages, and the pointer that moves
// the window by its top roll, resizes it by its bottom roll and drags its text.
#include "dayinfo/inform.h"

#include "calendar/mathutil.h"
#include "dayinfo/infocontent.h"
#include "dayinfo/infoopen.h"
#include "dayinfo/topictext.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <QCursor>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zorevik {

namespace {

constexpr int KeyEscape = 27;
constexpr int KeyPageUp = 33;
constexpr int KeyPageDown = 34;
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;

// The X and the Y of the largest fling velocity, the divisor of the fling steps.
constexpr double MaxFlingVelocity = 16.0;

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

void AnimationTimerOn()
{
    if (MainForm != nullptr && !MainForm->Timer_10Hz->isActive())
        MainForm->Timer_10Hz->start();
}

// Ticks over which a fling of the velocity dies away, at least 5.
std::int32_t FlingSteps(std::int32_t Velocity)
{
    const auto steps = static_cast<std::int32_t>(Round(std::abs(Velocity) * 30 / MaxFlingVelocity));
    return std::max(steps, 5);
}

}  // namespace

bool InfoTopicPages(int Topic)
{
    return (Topic >= 1 && Topic <= 8) || Topic == 12;
}

void TInForm::FormShow()
{
    TInfoViewState &s = InfoViewState;
    s.InfoTravelX = s.InfoTravelY = 0;
    s.InfoDragDX = s.InfoDragDY = 0;
    s.InfoScrollX = s.InfoScrollY = 0;
    s.InfoPrevX = s.InfoPrevY = 0;
    s.InfoVelocityX = s.InfoVelocityY = 0;
    s.InfoFlingTick = 0;
    s.InfoPageFlip = false;
    s.InfoScrollSnap = false;
    s.InfoPageWidth = width() - static_cast<int>(Round(66.0f * Settings.Scale.load()));
    s.InfoMaxScroll = InfoMaxScrollFor(height());
}

void TInForm::FormKeyDown(int &Key, Qt::KeyboardModifiers)
{
    TInfoViewState &s = InfoViewState;
    s.InfoIdleTicks = 0;
    const float k = Settings.Scale.load();
    const int line = static_cast<int>(Round(static_cast<float>(InfoLineStep) * k));
    const bool pageable = InfoTopicPages(InfoContent.InfoTopic);
    switch (Key) {
    case KeyEscape:
        CloseInfoWindow();
        break;
    case KeyRight:
        // The text accelerates to the right; a whole page slid shows the previous item.
        if (pageable) {
            s.InfoPageFlip = true;
            s.InfoVelocityX -= 1;
            s.InfoPageDir = -1;
            AnimationTimerOn();
        }
        break;
    case KeyLeft:
        if (pageable) {
            s.InfoPageFlip = true;
            s.InfoVelocityX += 1;
            s.InfoPageDir = 1;
            AnimationTimerOn();
        }
        break;
    case KeyUp:
        s.InfoVelocityY = 0;
        s.InfoScrollY = std::max(s.InfoScrollY - line, 0);
        update();
        break;
    case KeyDown:
        s.InfoVelocityY = 0;
        s.InfoScrollY = std::min(s.InfoScrollY + line, s.InfoMaxScroll);
        update();
        break;
    case KeyPageUp:
    case KeyPageDown: {
        const bool up = Key == KeyPageUp;
        if (up ? s.InfoScrollY > 0 : s.InfoScrollY < s.InfoMaxScroll) {
            // A fling that grows with the window's height.
            const int rows = std::max(height() - ScrollScaled[0].Height() - ScrollScaled[2].Height(), 0);
            GridViewState.FlingStepsY =
                std::max(static_cast<std::int32_t>(Round(std::sqrt(static_cast<double>(rows)))), 5);
            s.InfoVelocityY = (GridViewState.FlingStepsY + 1) * (up ? -1 : 1);
            s.InfoFlingTick = 0;
            s.InfoScrollSnap = false;
            AnimationTimerOn();
        }
        break;
    }
    default:
        break;
    }
}

void TInForm::FormMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    TInfoViewState &s = InfoViewState;
    const float band = 45.0f * Settings.Scale.load();
    if (Button == Qt::LeftButton) {
        if (static_cast<float>(Y) < band && !s.InfoDragging) {
            // The top roll moves the window.
            s.InfoGripX = X;
            s.InfoGripY = Y;
            s.InfoMoving = true;
            s.InfoResizing = false;
        } else if (static_cast<float>(Y) > static_cast<float>(height()) - band && !s.InfoDragging) {
            // The bottom roll resizes it.
            s.InfoGripY = Y - height();
            s.InfoResizing = true;
            s.InfoMoving = false;
        } else if (!s.InfoResizing && !s.InfoMoving) {
            // Anywhere else the text follows the pointer; what still moves is committed first.
            s.InfoDragging = true;
            s.InfoDragX = s.InfoPressX = X;
            s.InfoDragY = s.InfoPressY = Y;
            s.InfoTravelX = s.InfoTravelY = 0;
            s.InfoScrollX += s.InfoDragDX;
            s.InfoScrollY += s.InfoDragDY;
            s.InfoDragDX = s.InfoDragDY = 0;
            s.InfoPrevX = s.InfoPrevY = 0;
            s.InfoVelocityX = s.InfoVelocityY = 0;
            s.InfoFlingTick = 0;
            s.InfoPageFlip = false;
            s.InfoScrollSnap = false;
            for (TPoint32 &sample : s.InfoVelocitySamples)
                sample = TPoint32();
            AnimationTimerOn();  // it samples the drag
        }
    }
    s.InfoIdleTicks = 0;
}

void TInForm::FormMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    TInfoViewState &s = InfoViewState;
    const float band = 45.0f * Settings.Scale.load();
    // 1. The cursor tells what a press would do.
    if (static_cast<float>(Y) < band)
        setCursor(Qt::DragMoveCursor);
    else if (static_cast<float>(Y) > static_cast<float>(height()) - band)
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::ArrowCursor);

    if (s.InfoMoving) {
        // 2. The grip point stays under the pointer.
        move(x() + X - s.InfoGripX, y() + Y - s.InfoGripY);
    } else if (s.InfoResizing) {
        // 3.
        int h = Y - s.InfoGripY;
        if (h > InfoMaxHeight)
            h = InfoMaxHeight;
        if (h < ScrollHeight)
            h = ScrollHeight;
        if (MainForm != nullptr)
            MainForm->SetInfoFormHeight(h);
    } else if (s.InfoDragging) {
        // 4. Sideways at most one page either way, up and down within the text.
        const int PW = s.InfoPageWidth;
        if (InfoTopicPages(InfoContent.InfoTopic)) {
            s.InfoDragDX = s.InfoDragX - X;
            if (std::abs(s.InfoScrollX + s.InfoDragDX) > PW)
                s.InfoDragDX = Sign(s.InfoDragDX) * PW - s.InfoScrollX;
            s.InfoTravelX = s.InfoPressX - X;
        }
        s.InfoDragDY = s.InfoDragY - Y;
        s.InfoDragDY = std::clamp(s.InfoScrollY + s.InfoDragDY, 0, s.InfoMaxScroll) - s.InfoScrollY;
        s.InfoTravelY = s.InfoPressY - Y;
        update();
    } else {
        // 5. Hovering over the body band shows the arrows for three clock ticks.
        if (s.InfoHoverTicks < 1)
            update();
        if (ScrollScaled[0].Height() < Y && Y < height() - ScrollScaled[2].Height())
            s.InfoHoverTicks = 3;
    }
    s.InfoIdleTicks = 0;
}

void TInForm::FormMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    TInfoViewState &s = InfoViewState;
    if (s.InfoDragging) {
        // 1. What the drag moved is committed.
        if (InfoTopicPages(InfoContent.InfoTopic)) {
            s.InfoTravelX = s.InfoPressX - X;
            s.InfoScrollX += s.InfoDragX - X;
            s.InfoDragDX = 0;
            s.InfoDragX = 0;
            if (std::abs(s.InfoScrollX) > s.InfoPageWidth)
                s.InfoScrollX = Sign(s.InfoScrollX) * s.InfoPageWidth;
            s.InfoVelocityX = 0;
        }
        // 2.
        s.InfoTravelY = s.InfoPressY - Y;
        s.InfoScrollY = std::clamp(s.InfoScrollY + s.InfoDragY - Y, 0, s.InfoMaxScroll);
        s.InfoDragDY = 0;
        s.InfoDragY = 0;
        s.InfoVelocityY = 0;
        // 3. The fling goes on at the mean of the last ten samples; missing samples count 0.
        std::int32_t sumX = 0, sumY = 0;
        for (const TPoint32 &sample : s.InfoVelocitySamples) {
            sumX += sample.X;
            sumY += sample.Y;
        }
        s.InfoVelocityX = sumX / 10;
        s.InfoVelocityY = sumY / 10;
        // 4.
        GridViewState.FlingStepsX = FlingSteps(s.InfoVelocityX);
        GridViewState.FlingStepsY = FlingSteps(s.InfoVelocityY);
        // 5. The animation timer, on since the press, lets the text fly on and snap.
        s.InfoFlingTick = 0;
        // A text released still, slid sideways or near an end of its scroll, snaps as it would
        // had it been released moving: the timer's motion step runs only while something moves.
        const std::int32_t M = s.InfoMaxScroll;
        if (s.InfoVelocityX == 0 && s.InfoScrollX != 0)
            s.InfoPageFlip = true;
        if (s.InfoVelocityY == 0 && s.InfoScrollY != 0 && s.InfoScrollY != M &&
            (s.InfoScrollY <= 45 || s.InfoScrollY >= M - 45))
            s.InfoScrollSnap = true;
    }
    // 2.
    s.InfoDragging = false;
    s.InfoMoving = false;
    s.InfoResizing = false;
    s.InfoIdleTicks = 0;
}

}  // namespace zorevik
