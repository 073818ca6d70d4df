// The mode change's step of the animation timer.
#include "mainwindow/form/mainform.h"

namespace zorevik {

void TMainForm::StepModeChange() {}

}  // namespace zorevik
