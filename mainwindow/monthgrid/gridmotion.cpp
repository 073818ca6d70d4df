// The month grid's steps of the animation timer.
#include "mainwindow/form/mainform.h"

namespace zorevik {

void TMainForm::StepGridDragSampling() {}
void TMainForm::StepGridMotion() {}

}  // namespace zorevik
