// The info window's definition and the wiring of its events to its handlers.
#include "dayinfo/inform.h"

#include "mainwindow/form/handlerguard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWindow>

namespace zorevik {

TInForm *InForm = nullptr;

namespace {

// The virtual key code of a key, 0 for the keys the window has no use for.
int VirtualKeyOf(int QtKey)
{
    switch (QtKey) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
    }
}

}  // namespace

TInForm::TInForm(QWidget *owner) : QWidget(owner)
{
    BuildInForm();
}

TInForm::~TInForm()
{
    if (InForm == this)
        InForm = nullptr;
}

void TInForm::BuildInForm()
{
    setObjectName(QStringLiteral("InForm"));
    setWindowTitle(QStringLiteral("InForm"));
    // No border, on top, out of the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(360, 268);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xDE, 0xBF, 0x82));  // #DEBF82
    setPalette(palette);
    setAutoFillBackground(true);
    // The window has no controls, so its own key handler sees every key; it sees the pointer's
    // moves without a button too, for the cursor and the hover arrows.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow *focus) { FocusWindowChanged(focus); });
}

void TInForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    RunHandler([this] { FormShow(); });
}

void TInForm::paintEvent(QPaintEvent *)
{
    RunHandler([this] { FormPaint(); });
}

void TInForm::keyPressEvent(QKeyEvent *event)
{
    int key = VirtualKeyOf(event->key());
    RunHandler([&] { FormKeyDown(key, event->modifiers()); });
}

void TInForm::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    RunHandler([&] { FormMouseDown(event->button(), event->modifiers(), at.x(), at.y()); });
}

void TInForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    RunHandler([&] { FormMouseMove(event->modifiers(), at.x(), at.y()); });
}

void TInForm::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    RunHandler([&] { FormMouseUp(event->button(), event->modifiers(), at.x(), at.y()); });
}

void TInForm::FocusWindowChanged(QWindow *Focus)
{
    // The window deactivates when the keyboard focus leaves it for another window, the main
    // window included (a tool window shares its owner's activation, so the activation of the
    // main window alone would not tell).
    if (Focus != nullptr && Focus == windowHandle()) {
        focused_ = true;
    } else if (focused_) {
        focused_ = false;
        if (isVisible())
            RunHandler([this] { FormDeactivate(); });
    }
}

}  // namespace zorevik
