/*
 * Defines the shared clock readings, both zero until set; Timer_2HzTimer writes NowTime first,
 * then derives SlvTimeNow from its time of day.
 */
#include "mainwindow/clock/clocknow.h"

namespace zorevik {

double NowTime = 0.0;
double SlvTimeNow = 0.0;

}  // namespace zorevik
