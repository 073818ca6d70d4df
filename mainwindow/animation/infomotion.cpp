// The info window's steps of the animation timer.
#include "mainwindow/form/mainform.h"

namespace zorevik {

void TMainForm::StepInfoHeight() {}
void TMainForm::StepInfoDragSampling() {}
void TMainForm::StepInfoMotion() {}

}  // namespace zorevik
