// Sunrise, sunset, twilight, moonrise, moonset and the age of the Moon for a place and a civil
// day (low-precision series of Montenbruck and Pfleger).
#pragma once

namespace zorevik {

// Event times in hours of local clock time from the start of the day (7.4 is 07:24).
// -1 in a value: no such event that day; -1 in both values of an object that never crossed its
// horizon: above it all day; -2 in both: below it all day.
struct SunMoonTimes {
  float SunRise, SunSet;     // the Sun's upper limb at the horizon (-50')
  float DawnStart, DuskEnd;  // the Sun 12 degrees below the horizon
  float MoonRise, MoonSet;   // the Moon at +8'
  float MoonAge;             // days since new moon, 0 to 29.530588
};

inline constexpr float kNoEvent = -1.0f;
inline constexpr float kBelowAllDay = -2.0f;

// Objects of SinAlt: 0 the Moon, 1 the Sun, 2 the Sun for the twilight.
inline constexpr int kObjectMoon = 0;
inline constexpr int kObjectSun = 1;
inline constexpr int kObjectTwilight = 2;

// The sine of the altitude of Object at local hour Hour of the day whose local midnight is the
// day number Base, seen from the place with longitude LambdaP (radians, east positive) and
// latitude of cosine CosPhi and sine SinPhi; with WantLongitude, the object's ecliptic longitude
// in radians (0 to 2 pi) instead.
double SinAlt(double Base, double Hour, int Object, bool WantLongitude, float LambdaP,
              long double CosPhi, long double SinPhi);

// The events of the civil day Trunc(Day) at latitude Lat and longitude Lon (degrees, north and
// east positive); 7 - TzShift is the local clock's UTC offset in hours that day. NowTimeOfDay,
// the present time of day as a fraction of a day, sets the moment of the moon age.
SunMoonTimes SunMoonEvents(float Lat, float Lon, double Day, double TzShift, double NowTimeOfDay);

}  // namespace zorevik
