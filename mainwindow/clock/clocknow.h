// The present moment as the last tick of the clock timer read it; every reader of "now" uses
// these two values, so one tick sees one moment.
#pragma once

namespace zorevik {

// The local date-time: days since 30 December 1899, the time of day as the fraction.
extern double NowTime;
// The Slavic time of day: hour 1..16 plus parts/1000.
extern double SlvTimeNow;

}  // namespace zorevik
