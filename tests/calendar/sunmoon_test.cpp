#include "calendar/sunmoon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calendar/mathutil.h"

namespace zorevik {
namespace {

constexpr float kMoscowLat = 55.75f;
constexpr float kMoscowLon = 37.62f;

// An event time as the clock shows it: hours and truncated minutes, "7:24".
std::string ClockText(float hours) {
  if (hours < 0) return std::to_string(static_cast<int>(hours));
  const std::int64_t minutes = Trunc(Frac(hours) * 60);
  return std::to_string(Trunc(hours)) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes);
}

struct MoscowDayCase {
  const char* what;
  double day, tzShift;
  const char *sunRise, *sunSet, *dawnStart, *duskEnd, *moonRise, *moonSet;
  float moonAge;  // at 12:00
};

// 27 October 2014 and the sunrise and sunset of 20 September 2011 (UTC+4 in force) are the
// reckoning's own reference values. The twilight, the Moon and its age on 20 September 2011 were
// cross-checked against an independent ephemeris (PyEphem, topocentric, Sun's centre at -50' and
// -12 degrees, Moon's upper limb at -34'): twilight 05:48:17 to 20:56:17, moonrise 23:04:57,
// moonset 15:47:27, age 21.97 days; the low-precision series land within the same minute, the
// moonrise 3 seconds later. Last quarter was on 20 September 2011 at 13:39 UTC (age 22.1).
const MoscowDayCase kMoscowDays[] = {
    {"27 October 2014", 2456958, 4.0, "7:24", "17:01", "6:02", "18:22", "11:02", "19:25", 3.5f},
    {"20 September 2011", 2455825, 3.0, "7:09", "19:35", "5:48", "20:56", "23:05", "15:47", 21.97f},
};

TEST(SunMoonEventsTest, MoscowReferenceDays) {
  for (const MoscowDayCase& c : kMoscowDays) {
    SCOPED_TRACE(c.what);
    const SunMoonTimes t = SunMoonEvents(kMoscowLat, kMoscowLon, c.day, c.tzShift, 0.5);
    EXPECT_EQ(ClockText(t.SunRise), c.sunRise);
    EXPECT_EQ(ClockText(t.SunSet), c.sunSet);
    EXPECT_EQ(ClockText(t.DawnStart), c.dawnStart);
    EXPECT_EQ(ClockText(t.DuskEnd), c.duskEnd);
    EXPECT_EQ(ClockText(t.MoonRise), c.moonRise);
    EXPECT_EQ(ClockText(t.MoonSet), c.moonSet);
    EXPECT_NEAR(t.MoonAge, c.moonAge, 0.05f);
  }
}

TEST(SunMoonEventsTest, OnlyTheWholeDayCounts) {
  const SunMoonTimes a = SunMoonEvents(kMoscowLat, kMoscowLon, 2456958.0, 4.0, 0.5);
  const SunMoonTimes b = SunMoonEvents(kMoscowLat, kMoscowLon, 2456958.8, 4.0, 0.5);
  EXPECT_EQ(a.SunRise, b.SunRise);
  EXPECT_EQ(a.MoonSet, b.MoonSet);
  EXPECT_EQ(a.MoonAge, b.MoonAge);
}

TEST(SunMoonEventsTest, MoscowMidsummerTwilightNeverComes) {
  const SunMoonTimes t = SunMoonEvents(kMoscowLat, kMoscowLon, 2456830, 3.0, 0.5);  // 21 June 2014
  EXPECT_EQ(t.DawnStart, kNoEvent);
  EXPECT_EQ(t.DuskEnd, kNoEvent);
  EXPECT_GT(t.SunRise, 2.0f);
  EXPECT_LT(t.SunRise, 5.0f);
  EXPECT_GT(t.SunSet, 20.0f);
  EXPECT_LT(t.SunSet, 23.0f);
}

TEST(SunMoonEventsTest, PolarDayAndPolarNight) {
  const SunMoonTimes summer = SunMoonEvents(70.0f, kMoscowLon, 2456830, 3.0, 0.5);
  EXPECT_EQ(summer.SunRise, kNoEvent);
  EXPECT_EQ(summer.SunSet, kNoEvent);
  EXPECT_EQ(summer.DawnStart, kNoEvent);
  EXPECT_EQ(summer.DuskEnd, kNoEvent);

  const SunMoonTimes winter = SunMoonEvents(70.0f, kMoscowLon, 2457013, 4.0, 0.5);  // 21 Dec 2014
  EXPECT_EQ(winter.SunRise, kBelowAllDay);
  EXPECT_EQ(winter.SunSet, kBelowAllDay);
  EXPECT_GE(winter.DawnStart, 0.0f);
  EXPECT_LT(winter.DawnStart, winter.DuskEnd);
  EXPECT_LE(winter.DuskEnd, 24.0f);
}

TEST(SunMoonEventsTest, ARiseAndASetInTheSameTwoHours) {
  // Near the polar circles the Sun can be up (or down) for less than two hours, so both crossings
  // fall into one window of the search. At 29.6 E on a UTC+3 clock the Sun culminates at about
  // 13:00 and is lowest at about 01:00, the middles of two windows. Cross-checked against an
  // independent ephemeris (PyEphem, Sun's centre at -50'): 67.0 N on 21 December 2014 has its
  // sunrise at 12:14 and sunset at 13:45; 65.6 N on 21 June 2014 its sunset at 00:38 and sunrise
  // at 01:29.
  const SunMoonTimes winter = SunMoonEvents(67.0f, 29.6f, 2457013, 4.0, 0.5);
  EXPECT_NEAR(winter.SunRise, 12.240f, 0.1f);
  EXPECT_NEAR(winter.SunSet, 13.746f, 0.1f);
  const SunMoonTimes summer = SunMoonEvents(65.6f, 29.6f, 2456830, 4.0, 0.5);
  EXPECT_NEAR(summer.SunSet, 0.628f, 0.1f);
  EXPECT_NEAR(summer.SunRise, 1.480f, 0.1f);
}

TEST(SunMoonEventsTest, TheMoonMissesARiseOrASetSomeDays) {
  // Over a year every value is an hour of the day or a marker; -2 comes only in pairs; and the
  // Moon, rising about 50 minutes later each day, has days with a rise and no set and the reverse.
  int riseOnly = 0, setOnly = 0;
  for (int day = 2456658; day < 2456658 + 365; ++day) {
    SCOPED_TRACE(day);
    const SunMoonTimes t = SunMoonEvents(kMoscowLat, kMoscowLon, day, 3.0, 0.5);
    for (float v : {t.SunRise, t.SunSet, t.DawnStart, t.DuskEnd, t.MoonRise, t.MoonSet}) {
      EXPECT_TRUE(v == kNoEvent || v == kBelowAllDay || (v >= 0.0f && v <= 24.0f)) << v;
    }
    EXPECT_EQ(t.MoonRise == kBelowAllDay, t.MoonSet == kBelowAllDay);
    EXPECT_GE(t.SunRise, 0.0f);  // Moscow has a sunrise and a sunset every day
    EXPECT_GE(t.SunSet, 0.0f);
    EXPECT_GE(t.MoonAge, 0.0f);
    EXPECT_LT(t.MoonAge, 29.530588f);
    if (t.MoonRise >= 0 && t.MoonSet == kNoEvent) ++riseOnly;
    if (t.MoonSet >= 0 && t.MoonRise == kNoEvent) ++setOnly;
  }
  EXPECT_GT(riseOnly, 0);
  EXPECT_GT(setOnly, 0);
}

TEST(SunMoonEventsTest, MoonAgeFollowsThePresentTimeNotThePlace) {
  const SunMoonTimes noon = SunMoonEvents(kMoscowLat, kMoscowLon, 2456958, 4.0, 0.5);
  const SunMoonTimes equator = SunMoonEvents(0.0f, kMoscowLon, 2456958, 4.0, 0.5);
  const SunMoonTimes south = SunMoonEvents(-33.9f, kMoscowLon, 2456958, 4.0, 0.5);
  EXPECT_EQ(noon.MoonAge, equator.MoonAge);
  EXPECT_EQ(noon.MoonAge, south.MoonAge);

  const SunMoonTimes morning = SunMoonEvents(kMoscowLat, kMoscowLon, 2456958, 4.0, 0.25);
  const SunMoonTimes evening = SunMoonEvents(kMoscowLat, kMoscowLon, 2456958, 4.0, 0.75);
  EXPECT_NEAR(evening.MoonAge - morning.MoonAge, 0.5f, 0.1f);
}

TEST(SinAltTest, TheSunStandsAtItsHorizonAtSunriseAndSunset) {
  const float lat = static_cast<float>(static_cast<long double>(kMoscowLat) * 3.14159265358979323846L / 180.0L);
  const float lon = static_cast<float>(static_cast<long double>(kMoscowLon) * 3.14159265358979323846L / 180.0L);
  const long double cosPhi = std::cos(static_cast<long double>(lat));
  const long double sinPhi = std::sin(static_cast<long double>(lat));
  const double base = 2456958 - (7 - 4.0) / 24;

  const SunMoonTimes t = SunMoonEvents(kMoscowLat, kMoscowLon, 2456958, 4.0, 0.5);
  const double sinH0 = -0.014543897651582656;
  EXPECT_NEAR(SinAlt(base, t.SunRise, kObjectSun, false, lon, cosPhi, sinPhi), sinH0, 1e-3);
  EXPECT_NEAR(SinAlt(base, t.SunSet, kObjectSun, false, lon, cosPhi, sinPhi), sinH0, 1e-3);
  EXPECT_GT(SinAlt(base, 12.0, kObjectSun, false, lon, cosPhi, sinPhi), 0.3);
  EXPECT_LT(SinAlt(base, 0.0, kObjectSun, false, lon, cosPhi, sinPhi), -0.5);
  // The twilight object is the same Sun.
  EXPECT_EQ(SinAlt(base, 9.5, kObjectSun, false, lon, cosPhi, sinPhi),
            SinAlt(base, 9.5, kObjectTwilight, false, lon, cosPhi, sinPhi));

  for (int object : {kObjectMoon, kObjectSun}) {
    for (double hour = 0; hour < 24; hour += 1.5) {
      const double longitude = SinAlt(base, hour, object, true, lon, cosPhi, sinPhi);
      EXPECT_GE(longitude, 0.0);
      EXPECT_LT(longitude, 2 * 3.14159265358979323846);
    }
  }
  // Late October the Sun stands in Scorpio, about 214 degrees of ecliptic longitude.
  EXPECT_NEAR(SinAlt(base, 0, kObjectSun, true, lon, cosPhi, sinPhi) * 180 / 3.14159265358979323846,
              213.5, 1.0);
}

}  // namespace
}  // namespace zorevik
