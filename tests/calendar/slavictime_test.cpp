/*
 * Checks the Moscow offset table, the time zone shift that follows from it, and the conversion of
 * a civil date-time to Slavic hours and parts. The table is compared with a second copy whose day
 * numbers are recomputed from Gregorian dates, so a slip in one copy shows against the other. The
 * shift is checked on both sides of its changes, the conversion at chosen moments and then through
 * every minute of one day. Shifts are compared exactly, Slavic times within a tolerance because
 * they come from day fractions.
 */
#include "calendar/slavictime.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "calendar/daynumber.h"
#include "calendar/mathutil.h"

namespace zorevik {
namespace {

constexpr float kMoscowLongitude = 37.62f;

// The day number of a Gregorian date, computed independently of the civil calendar of the
// program (which is Julian before 1918).
std::int64_t GregorianDayNumber(int day, int month, int year) {
  // Counts the year from March, so the leap day falls at its end: a is 1 for January and February,
  // which become months 10 and 11 of the year before. For 10 January 1918, y = 6717 and m = 10,
  // and the sum is 10 + 306 + 2451705 + 1679 - 67 + 16 - 32045 = 2421604.
  const int a = (14 - month) / 12;
  const std::int64_t y = year + 4800 - a;
  const int m = month + 12 * a - 3;
  // (153 * m + 2) / 5 is the number of days before month m of the March-based year: 0 for March,
  // 31 for April, 306 for January. It relies on integer division.
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// Holds a change twice over, as a day number and as the date that must give it. The offset v
// applies from that day until the next record.
struct OffsetRecord {
  std::int32_t dayNumber;
  int day, month, year;  // Gregorian, month 1 to 12
  float v;
};

// The offsets are multiples of 0.5 and so exact in a float, which allows EXPECT_EQ below. A record
// too many does not compile; one too few leaves a zeroed entry whose date does not give its day
// number.
const OffsetRecord kMoscowChanges[kMoscowOffsetCount] = {
    {2421425, 15, 7, 1917, 1.5f},
    {2421604, 10, 1, 1918, 0.5f},
    {2421746, 1, 6, 1918, 2.5f},
    {2421854, 17, 9, 1918, 1.5f},
    {2422111, 1, 6, 1919, 2.5f},
    {2422141, 1, 7, 1919, 2.0f},
    {2422187, 16, 8, 1919, 1.0f},
    {2422735, 14, 2, 1921, 2.0f},
    {2422769, 20, 3, 1921, 3.0f},
    {2422934, 1, 9, 1921, 2.0f},
    {2422964, 1, 10, 1921, 1.0f},
    {2423329, 1, 10, 1922, 0.0f},
    {2426149, 21, 6, 1930, 1.0f},
    {2444696, 1, 4, 1981, 2.0f},
    {2444879, 1, 10, 1981, 1.0f},
    {2445061, 1, 4, 1982, 2.0f},
    {2445244, 1, 10, 1982, 1.0f},
    {2445426, 1, 4, 1983, 2.0f},
    {2445609, 1, 10, 1983, 1.0f},
    {2445792, 1, 4, 1984, 2.0f},
    {2445974, 30, 9, 1984, 1.0f},
    {2446156, 31, 3, 1985, 2.0f},
    {2446338, 29, 9, 1985, 1.0f},
    {2446520, 30, 3, 1986, 2.0f},
    {2446702, 28, 9, 1986, 1.0f},
    {2446884, 29, 3, 1987, 2.0f},
    {2447066, 27, 9, 1987, 1.0f},
    {2447248, 27, 3, 1988, 2.0f},
    {2447430, 25, 9, 1988, 1.0f},
    {2447612, 26, 3, 1989, 2.0f},
    {2447794, 24, 9, 1989, 1.0f},
    {2447976, 25, 3, 1990, 2.0f},
    {2448165, 30, 9, 1990, 1.0f},
    {2448529, 29, 9, 1991, 0.0f},
    {2448641, 19, 1, 1992, 1.0f},
    {2448710, 28, 3, 1992, 2.0f},
    {2448892, 26, 9, 1992, 1.0f},
    {2449075, 28, 3, 1993, 2.0f},
    {2449257, 26, 9, 1993, 1.0f},
    {2449439, 27, 3, 1994, 2.0f},
    {2449621, 25, 9, 1994, 1.0f},
    {2449803, 26, 3, 1995, 2.0f},
    {2449985, 24, 9, 1995, 1.0f},
    {2450174, 31, 3, 1996, 2.0f},
    {2450384, 27, 10, 1996, 1.0f},
    {2450538, 30, 3, 1997, 2.0f},
    {2450748, 26, 10, 1997, 1.0f},
    {2450902, 29, 3, 1998, 2.0f},
    {2451112, 25, 10, 1998, 1.0f},
    {2451266, 28, 3, 1999, 2.0f},
    {2451483, 31, 10, 1999, 1.0f},
    {2451630, 26, 3, 2000, 2.0f},
    {2451847, 29, 10, 2000, 1.0f},
    {2451994, 25, 3, 2001, 2.0f},
    {2452211, 28, 10, 2001, 1.0f},
    {2452365, 31, 3, 2002, 2.0f},
    {2452575, 27, 10, 2002, 1.0f},
    {2452729, 30, 3, 2003, 2.0f},
    {2452939, 26, 10, 2003, 1.0f},
    {2453093, 28, 3, 2004, 2.0f},
    {2453310, 31, 10, 2004, 1.0f},
    {2453457, 27, 3, 2005, 2.0f},
    {2453674, 30, 10, 2005, 1.0f},
    {2453821, 26, 3, 2006, 2.0f},
    {2454038, 29, 10, 2006, 1.0f},
    {2454185, 25, 3, 2007, 2.0f},
    {2454402, 28, 10, 2007, 1.0f},
    {2454556, 30, 3, 2008, 2.0f},
    {2454766, 26, 10, 2008, 1.0f},
    {2454920, 29, 3, 2009, 2.0f},
    {2455130, 25, 10, 2009, 1.0f},
    {2455284, 28, 3, 2010, 2.0f},
    {2455501, 31, 10, 2010, 1.0f},
    {2455648, 27, 3, 2011, 2.0f},
    {2456957, 26, 10, 2014, 1.0f},
};

TEST(MoscowOffsetTableTest, RecordsMatchTheirDatesAndAreSorted) {
  for (int i = 0; i < kMoscowOffsetCount; ++i) {
    SCOPED_TRACE(i);
    const OffsetRecord& r = kMoscowChanges[i];
    EXPECT_EQ(r.dayNumber, GregorianDayNumber(r.day, r.month, r.year));
    EXPECT_EQ(MoscowOffsetTable[i].Day, r.dayNumber);
    EXPECT_EQ(MoscowOffsetTable[i].V, r.v);
    if (i > 0) {
      // Days must rise strictly for a record to hold until the next one begins, and a record
      // repeating the previous V would change nothing.
      EXPECT_LT(MoscowOffsetTable[i - 1].Day, MoscowOffsetTable[i].Day);
      EXPECT_NE(MoscowOffsetTable[i - 1].V, MoscowOffsetTable[i].V);
    }
  }
  // A zero entry follows the counted records, so the table needs room for one more than
  // kMoscowOffsetCount.
  EXPECT_EQ(MoscowOffsetTable[kMoscowOffsetCount].Day, 0);
  EXPECT_EQ(MoscowOffsetTable[kMoscowOffsetCount].V, 0.0f);
}

// Month counts from 0 here. 15 July 1917 comes back as 2 July with Month 6, and 10 January 1918 as
// 28 December 1917 with Month 11, both 13 days behind.
TEST(MoscowOffsetTableTest, TheFirstTwoChangesShowAsJulianDates) {
  const TCivilDate first = CivilDateOfJD(MoscowOffsetTable[0].Day);
  EXPECT_EQ(first.Day, 2);
  EXPECT_EQ(first.Month, 6);
  EXPECT_EQ(first.Year, 1917);
  const TCivilDate second = CivilDateOfJD(MoscowOffsetTable[1].Day);
  EXPECT_EQ(second.Day, 28);
  EXPECT_EQ(second.Month, 11);
  EXPECT_EQ(second.Year, 1917);
}

struct ShiftCase {
  const char* what;
  double x;
  float timeZone, longitude;
  double shift;
};

// From the first record on, the shift is 8 - V - timeZone: 8 - 1 - 5.5 = 1.5 for the third row.
// Before it the zone plays no part, and the values are 7 less longitude / 15 rounded half to even:
// 37.5 / 15 = 2.5 rounds to 2 and gives 5, 37.62 rounds to 3 and gives 4.
const ShiftCase kShiftCases[] = {
    {"26 October 2014", 2456957, 3, kMoscowLongitude, 4.0},
    {"a later day", 2460000, 3, kMoscowLongitude, 4.0},
    {"a later day, another zone", 2460000, 5.5f, kMoscowLongitude, 1.5},
    {"25 October 2014, record 73", 2456956, 3, kMoscowLongitude, 3.0},
    {"a fraction counts by its whole day", 2456956.99, 3, kMoscowLongitude, 3.0},
    {"15 July 1917, record 0", 2421425, 3, kMoscowLongitude, 3.5},
    {"29 September 1991, V = 0", 2448529, 3, kMoscowLongitude, 5.0},
    {"19 January 1992", 2448641, 3, kMoscowLongitude, 4.0},
    {"18 January 1992", 2448640, 3, kMoscowLongitude, 5.0},
    {"another zone moves the table too", 2448529, 5, kMoscowLongitude, 3.0},
    {"14 July 1917 at 37.62 E", 2421424, 3, 37.62f, 4.0},
    {"14 July 1917 at 37.5 E, half to even", 2421424, 3, 37.5f, 5.0},
    {"14 July 1917, zone not used", 2421424, 9, 37.62f, 4.0},
    {"14 July 1917 at 37.5 E, zone not used", 2421424, -4, 37.5f, 5.0},
    {"before 1917 at 22.5 E, half to even", 2400000, 3, 22.5f, 5.0},
    {"before 1917 at 30.5 W", 2400000, 3, -30.5f, 9.0},
};

TEST(TimeZoneShiftTest, KnownDays) {
  for (const ShiftCase& c : kShiftCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TimeZoneShift(c.x, c.timeZone, c.longitude), c.shift);
  }
}

// V stays 1 from record 32 to the day before record 33, with no change in spring 1991, so each of
// these 364 days gives 8 - 1 - 3.
TEST(TimeZoneShiftTest, OneOffsetFromSeptember1990ToSeptember1991) {
  for (std::int64_t day = 2448165; day <= 2448528; ++day) {
    SCOPED_TRACE(day);
    EXPECT_EQ(TimeZoneShift(static_cast<double>(day), 3, kMoscowLongitude), 4.0);
  }
}

// Starts at record 1, because the day before record 0 has no earlier V and takes its shift from
// the longitude.
TEST(TimeZoneShiftTest, EachChangeTakesEffectOnItsDay) {
  // With TimeZone = 3 the shift is 8 - V - 3 from the day of a record to the day before the next.
  for (int i = 1; i < kMoscowOffsetCount; ++i) {
    SCOPED_TRACE(i);
    const double day = MoscowOffsetTable[i].Day;
    const double before = 5.0 - MoscowOffsetTable[i - 1].V;
    const double from = 5.0 - MoscowOffsetTable[i].V;
    EXPECT_EQ(TimeZoneShift(day - 1, 3, kMoscowLongitude), before);
    EXPECT_EQ(TimeZoneShift(day - 0.5, 3, kMoscowLongitude), before);
    EXPECT_EQ(TimeZoneShift(day, 3, kMoscowLongitude), from);
    EXPECT_EQ(TimeZoneShift(day + 0.9, 3, kMoscowLongitude), from);
  }
}

// A local date-time on the civil day with the given day number.
double LocalDateTime(std::int64_t dayNumber, int hour, int minute) {
  // Whole days count from day number 2415019 and the time of day is the fraction: 12:00 on day
  // 2456958 gives 41939.5.
  return static_cast<double>(dayNumber - 2415019) +
         static_cast<double>(hour * 3600000 + minute * 60000) / 86400000.0;
}

// In slavic the hour stands before the point and the part, in thousandths, after it: 9.048 is hour
// 9, part 48.
struct SlavicTimeCase {
  int hour, minute;
  float timeZone;
  int systemOffset;
  double slavic;
};

// A Slavic hour lasts 90 minutes, and in the first rows hour 1 starts at 19:30. 19:29 is 1439
// minutes later, 15 hours and 89 minutes or 142.4 parts, hence 16.1424. Two hours more in the zone
// or in the system offset each move the start two hours later, to 21:30 in the last row and to
// 23:30 where both grow.
const SlavicTimeCase kSlavicTimeCases[] = {
    {12, 0, 3, 10800, 12.0},  {19, 30, 3, 10800, 1.0},  {18, 0, 3, 10800, 16.0},
    {6, 0, 3, 10800, 8.0},    {16, 30, 3, 10800, 15.0}, {19, 29, 3, 10800, 16.1424},
    {0, 0, 3, 10800, 4.0},    {23, 30, 5, 18000, 1.0},  {12, 0, 5, 18000, 9.048},
    {12, 0, 3, 18000, 10.096},
};

TEST(CivilToSlavicTimeTest, On27October2014) {
  constexpr std::int64_t kDay = 2456958;
  for (const SlavicTimeCase& c : kSlavicTimeCases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << " zone " << c.timeZone
                                    << " system " << c.systemOffset);
    const double slavic = CivilToSlavicTime(LocalDateTime(kDay, c.hour, c.minute), c.timeZone,
                                            kMoscowLongitude, c.systemOffset);
    // A value just below a whole hour would show the previous hour with part 143.
    EXPECT_NEAR(slavic, c.slavic, 1e-6);
    // Only the expected value gets the 1e-6, so a result that falls just short of a whole hour
    // fails here even if it is within the tolerance.
    EXPECT_EQ(Trunc(slavic), Trunc(c.slavic + 1e-6));
  }
}

TEST(CivilToSlavicTimeTest, SixteenHoursOf144Parts) {
  // Every 37.5 seconds is one part; the parts stay below 144 and the hours run 1 to 16.
  constexpr std::int64_t kDay = 2456958;
  double previous = 0;
  for (int minute = 0; minute < 24 * 60; ++minute) {
    const double x = LocalDateTime(kDay, minute / 60, minute % 60);
    const double slavic = CivilToSlavicTime(x, 3, kMoscowLongitude, 10800);
    SCOPED_TRACE(minute);
    ASSERT_GE(Trunc(slavic), 1);
    ASSERT_LE(Trunc(slavic), 16);
    ASSERT_LT(Frac(slavic) * 1000, 144.0);
    // Minute 0 has no predecessor, and at 19:30 the hour drops from 16 to 1, which would count as
    // -2302.4 parts.
    if (minute > 0 && minute != 19 * 60 + 30) {
      // An hour step is worth 144 parts, a thousandth one part. From 1:29 to 1:30 the value goes
      // from 4.1424 to 5.0, so 144 - 142.4 = 1.6.
      const double parts = (Trunc(slavic) - Trunc(previous)) * 144.0 +
                           (Frac(slavic) - Frac(previous)) * 1000.0;
      EXPECT_NEAR(parts, 1.6, 1e-5);  // one minute is 1.6 parts
    }
    previous = slavic;
  }
}

}  // namespace
}  // namespace zorevik
