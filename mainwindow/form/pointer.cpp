// The window's key commands and pointer handlers (window coordinates).
#include "mainwindow/form/mainform.h"

namespace zorevik {

void TMainForm::FormKeyDown(int &, Qt::KeyboardModifiers) {}
void TMainForm::FormMouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TMainForm::FormMouseMove(QObject *, Qt::KeyboardModifiers, int, int) {}
void TMainForm::FormMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}

}  // namespace zorevik
