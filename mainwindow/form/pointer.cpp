// The window's key commands and pointer handlers (window coordinates).
#include "mainwindow/form/mainform.h"

#include "mainwindow/form/mainstate.h"

#include <QCheckBox>

namespace zorevik {

void TMainForm::FormKeyDown(int &, Qt::KeyboardModifiers) {}

// ---- Info window presses: the smallest part of the pointer handling that opens the info
// window (a right press asks for the topic under the pointer, a left press arms the long press
// of the clock timer). The fuller handling of the display modes and the month grid takes this
// block over.
void TMainForm::FormMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    TGridViewState &g = GridViewState;
    if (Button == Qt::RightButton) {
        ShowInfoAt(X, Y);
    } else if (Button == Qt::LeftButton) {
        g.MouseDownX = X;
        g.MouseDownY = Y;
        g.MouseTravelX = g.MouseTravelY = 0;
        if (Sender != VecherMark)
            LongPressTicks = 4;
    }
}

void TMainForm::FormMouseMove(QObject *, Qt::KeyboardModifiers, int, int) {}

void TMainForm::FormMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    LongPressTicks = 0;
}
// ---- end of the info window presses.

}  // namespace zorevik
