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

TEST(SunMoonEventsTest, Moscow27October2014) {
  const SunMoonTimes t = SunMoonEvents(kMoscowLat, kMoscowLon, 2456958, 4.0, 0.5);
  EXPECT_EQ(ClockText(t.SunRise), "7:24");
  EXPECT_EQ(ClockText(t.SunSet), "17:01");
  EXPECT_EQ(ClockText(t.DawnStart), "6:02");
  EXPECT_EQ(ClockText(t.DuskEnd), "18:22");
  EXPECT_EQ(ClockText(t.MoonRise), "11:02");
  EXPECT_EQ(ClockText(t.MoonSet), "19:25");
  EXPECT_NEAR(t.MoonAge, 3.5f, 0.05f);
}

TEST(SunMoonEventsTest, Moscow20September2011) {
  const SunMoonTimes t = SunMoonEvents(kMoscowLat, kMoscowLon, 2455825, 3.0, 0.5);
  EXPECT_EQ(ClockText(t.SunRise), "7:09");
  EXPECT_EQ(ClockText(t.SunSet), "19:35");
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
