// The constant name tables of both calendars.
#pragma once

namespace zorevik {

// The nine Slavic month names, month 0 first.
extern const char *const SlvMonthNames[9];
// The seven civil weekday names, Monday first.
extern const char *const CivilWeekdayNames[7];
// The nine Slavic weekday names, weekday 0 first.
extern const char *const SlvWeekdayNames[9];

}  // namespace zorevik
