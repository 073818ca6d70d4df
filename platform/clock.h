// The one clock of the program: every reading of the present moment goes through here, so tests
// can set the time.
#pragma once

#include <functional>

namespace zorevik {

// The local date and time as days since 30 December 1899 (day 0), the time of day as the
// fraction (milliseconds of the day / 86400000).
double NowLocalDateTime();

// Makes NowLocalDateTime() return what `clock` returns, until ResetClockForTesting().
void SetClockForTesting(std::function<double()> clock);
void ResetClockForTesting();

// The offset of the local time zone from UTC in seconds at the present moment (+10800 for UTC+3).
int SystemUtcOffsetSeconds();

}  // namespace zorevik
