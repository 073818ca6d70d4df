// The UTC offset in force at the configured place on a day, with Moscow's history since 1917,
// and the Slavic time of day: 16 hours of 144 parts, hour 1 beginning in the civil evening.
#pragma once

#include <cstdint>

namespace zorevik {

// One change of Moscow time: from day number Day on, Moscow is V + 2 hours east of UTC.
struct TMoscowOffset {
  std::int32_t Day;
  float V;
};

// 75 changes sorted by day number, then the closing record (0, 0.0), which is never read.
inline constexpr int kMoscowOffsetCount = 75;
extern const TMoscowOffset MoscowOffsetTable[kMoscowOffsetCount + 1];

// 7 minus the UTC offset in hours in force on the day Trunc(X) (X a day number), for the
// configured zone TimeZone (hours east of UTC) and Longitude (degrees east).
double TimeZoneShift(double X, float TimeZone, float Longitude);

// The Slavic time of day of the local date-time X (days since 30 December 1899): the hour 1 to
// 16 plus parts / 1000 (15.142 is hour 15, part 142). SystemOffsetSeconds is the local zone's
// offset from UTC in seconds.
double CivilToSlavicTime(double X, float TimeZone, float Longitude, int SystemOffsetSeconds);

}  // namespace zorevik
