// Choosing the info topic: what part of the main window a point names.
#include "mainwindow/form/mainform.h"

namespace zorevik {

void TMainForm::ShowInfoAt(int, int) {}

}  // namespace zorevik
