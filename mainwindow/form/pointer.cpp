// The window's key commands and pointer handlers (window coordinates), and how key presses and
// pointer events reach them: from the window itself and, through the event filter, from the
// controls that deliver them.
#include "mainwindow/form/mainform.h"

#include "mainwindow/form/closeform.h"
#include "mainwindow/form/handlerguard.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "mainwindow/sound/player.h"
#include "platform/virtualkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>

namespace zorevik {

namespace {

// The arrow strip: the rightmost pixels of the window, the unscaled strip picture's width.
constexpr int kArrowStripWidth = 24;
// A swipe ends once the pointer has left its start row by more than this.
constexpr int kSwipeDrift = 30;
// Clock ticks until a held left press counts as a long press, and the ticks the arrow strip
// stays after a pointer move.
constexpr int kLongPressTicks = 4;
constexpr int kHoverTicks = 3;

constexpr int kVkS = 83;
constexpr int kVkP = 80;
constexpr int kVkG = 71;

// The key commands ask for Ctrl and nothing else; the keypad flag says which key it was, not a
// shift state.
bool CtrlAlone(Qt::KeyboardModifiers Shift)
{
    return (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

}  // namespace

void TMainForm::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // 1. Any key ends a running exit countdown; the key then goes on as usual.
    if (CloseForm != nullptr && CloseForm->isVisible()) {
        CloseForm->Tag = 0;
        CloseForm->close();
    }

    // 2. The window commands, with Ctrl alone.
    if (!CtrlAlone(Shift))
        return;
    switch (Key) {
    case kVkRight:
        if (Settings.Compact)
            StartModeChange();
        break;
    case kVkLeft:
        if (!Settings.Compact)
            StartModeChange();
        break;
    case kVkS:
        SlvTimeButtonClick(SlvTimeButton);  // back to the present date
        break;
    case kVkP:
        Settings.SoundEnabled = !Settings.SoundEnabled;
        SwitchSound(Settings.SoundEnabled);
        update();  // the sound-off sign
        break;
    case kVkG: {
        Settings.OnTop = !Settings.OnTop;
        const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, Settings.OnTop);
        if (QWindow *native = windowHandle(); native != nullptr && isVisible()) {
            // The shown window changes its style in place: with a new native window its own
            // record of where its frame stands came out off by the frame, and was saved so.
            overrideWindowFlags(flags);
            native->setFlags(flags);
        } else {
            setWindowFlags(flags);
        }
        break;
    }
    default:
        break;
    }
    // Whatever the key: the animation timer switches itself off at its next tick when nothing
    // moves.
    if (!Timer_10Hz->isActive())
        Timer_10Hz->start();
}

void TMainForm::FormMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                              int X, int Y)
{
    (void)Shift;
    GridViewState.MouseDownX = X;
    GridViewState.MouseDownY = Y;

    if (Button == Qt::RightButton) {
        ShowInfoAt(X, Y);
        return;
    }
    // A left press on the evening mark only toggles the mark.
    if (Button != Qt::LeftButton || Sender == VecherMark)
        return;

    LongPressTicks = kLongPressTicks;
    GridViewState.MouseTravelX = GridViewState.MouseTravelY = 0;

    // The arrow strip, at every scale the rightmost 24 pixels, whether it is shown or not.
    if (X > width() - kArrowStripWidth) {
        if (WindowStateNormal()) {
            SwipePending = false;
            StartModeChange();
        }
        return;
    }

    // The grid area, its right and bottom edges included: the grid follows the pointer.
    if (GridMouseDown(X, Y))
        return;

    // Anywhere else a swipe may begin.
    SwipePending = true;
    SwipeStartX = X;
    SwipeStartY = Y;
}

void TMainForm::FormMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)
{
    (void)Sender, (void)Shift, (void)X;
    if (std::abs(SwipeStartY - Y) > kSwipeDrift)
        SwipePending = false;

    // The grid's drag shows no arrow strip.
    if (GridViewState.SorDragging) {
        GridMouseMove(X, Y);
        return;
    }

    // The arrow strip shows from the first move and goes 1 to 1.5 s after the last one.
    if (HoverTicks < 1)
        update();
    HoverTicks = kHoverTicks;
}

void TMainForm::FormMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y)
{
    (void)Sender, (void)Shift;
    LongPressTicks = 0;  // any release ends a long press

    if (Button != Qt::LeftButton) {
        // A grid drag under way stops where it is.
        SwipePending = false;
        GridViewState.SorDragging = false;
        return;
    }

    if (SwipePending) {
        SwipePending = false;
        const bool level = std::abs(SwipeStartY - Y) <= kSwipeDrift;
        const bool farEnough = std::abs(SwipeStartX - X) > width() / 3;
        const bool towardsOther = Settings.Compact ? X > SwipeStartX : X < SwipeStartX;
        if (level && farEnough && towardsOther)
            StartModeChange();
    }

    GridMouseUp(X, Y);

    SwipePending = false;
    GridViewState.SorDragging = false;
}

// --- How the events arrive ------------------------------------------------------------------

void TMainForm::PreviewControlEvent(QObject *watched, QEvent *event)
{
    // Key preview: every key press of the window system comes to the window's native window
    // first, once, whichever control has the focus (or none), and goes on from there to the
    // focused control.
    if (event->type() == QEvent::KeyPress) {
        if (watched == windowHandle()) {
            const auto *keyEvent = static_cast<QKeyEvent *>(event);
            int key = VirtualKeyOf(keyEvent->key());
            FormKeyDown(key, keyEvent->modifiers());
        }
        return;
    }

    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return;

    // The control the event belongs to: a press in a box's text field is a press in the box.
    QWidget *sender = nullptr;
    for (QWidget *control : OverlayControls()) {
        const auto *box = qobject_cast<QComboBox *>(control);
        if (watched == control || (box != nullptr && watched == box->lineEdit()))
            sender = control;
    }
    // The native window's own pointer events reach the window's handlers below, as its own.
    if (sender == nullptr)
        return;
    const PointerDelivery delivery = DeliveryOf(sender);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = static_cast<QWidget *>(watched)->mapTo(this, mouse->position().toPoint());
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a double click
        if (delivery.Down)
            FormMouseDown(sender, mouse->button(), mouse->modifiers(), at.x(), at.y());
        break;
    case QEvent::MouseMove:
        if (delivery.Move)
            FormMouseMove(sender, mouse->modifiers(), at.x(), at.y());
        break;
    default:
        if (delivery.Up)
            FormMouseUp(sender, mouse->button(), mouse->modifiers(), at.x(), at.y());
        break;
    }
}

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The native window may be new (a change of style while hidden makes one); installing
    // the filter again on the same one changes nothing.
    if (QWindow *native = windowHandle(); native != nullptr)
        native->installEventFilter(this);
}

void TMainForm::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    RunHandler([&] { FormMouseDown(this, event->button(), event->modifiers(), at.x(), at.y()); });
}

void TMainForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    RunHandler([&] { FormMouseMove(this, event->modifiers(), at.x(), at.y()); });
}

void TMainForm::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    RunHandler([&] { FormMouseUp(this, event->button(), event->modifiers(), at.x(), at.y()); });
}

}  // namespace zorevik
