/*
 * Pins the conversions between day numbers and civil or Slavic dates, the hall of a day and the
 * place of a year in its circles to fixed expected values. Tables of cases feed loops that compare
 * exactly, with a trace naming the row that failed, so a new case usually needs only a new row.
 * Months count from 0 and days from 1 in both calendars. The tables for the two directions share
 * many days, such as the anchor 2455825, so a changed value usually has to be changed in both.
 */
#include "calendar/daynumber.h"

#include <gtest/gtest.h>

namespace zorevik {
namespace {

struct CivilToJDCase {
  const char* what;
  int day, month, year;
  bool evening;
  double jd;
};

const CivilToJDCase kCivilToJD[] = {
    {"anchor day", 20, 8, 2011, false, 2455825.0},
    {"anchor day, evening", 20, 8, 2011, true, 2455825.8},
    {"last Julian day", 31, 0, 1918, false, 2421638.0},
    {"first Gregorian day", 14, 1, 1918, false, 2421639.0},
    {"1 February 1918 is read as 14 February", 1, 1, 1918, false, 2421639.0},
    {"4 October 1582, Julian", 4, 9, 1582, false, 2299160.0},
    {"15 October 1582, still Julian", 15, 9, 1582, false, 2299171.0},
    {"first civil day of the boxes", 1, 0, -4711, false, 366.0},
    {"a year far before the day numbers", 1, 0, -4800, false, 0.0},
    {"a year far before the day numbers, evening", 31, 11, -4800, true, 0.0},
    {"1 January 2000, Gregorian", 1, 0, 2000, false, 2451545.0},
    {"22 September 2012", 22, 8, 2012, false, 2456193.0},
    {"27 October 2014", 27, 9, 2014, false, 2456958.0},
    {"29 February of a Julian century year", 29, 1, 1700, false, 2342042.0},
    // Far outside the date boxes 365.25 x 22967 = 8388696.75 rounds to 8388697 in single
    // precision, one day more than exact arithmetic gives.
    {"1 March 18251, single-precision year term", 1, 2, 18251, false, 8387161.0},
};

TEST(CivilDateToJDTest, KnownDays) {
  for (const CivilToJDCase& c : kCivilToJD) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CivilDateToJD(c.day, c.month, c.year, c.evening), c.jd);
  }
}

struct CivilOfJDCase {
  const char* what;
  double jd;
  TCivilDate date;
};

// The fraction does not move the civil date: 2455824.8 is still day 2455824, and 2455824 % 7 = 0
// is Monday. Weekdays run on through the jump of 1918, from 2 to 3, although the date moves from
// 31 January to 14 February.
const CivilOfJDCase kCivilOfJD[] = {
    {"anchor day, evening", 2455825.8, {20, 8, 2011, 1}},
    {"Slavic anchor, evening", 2455824.8, {19, 8, 2011, 0}},
    {"last Julian day", 2421638.0, {31, 0, 1918, 2}},
    {"first Gregorian day", 2421639.0, {14, 1, 1918, 3}},
    {"4 October 1582", 2299160.0, {4, 9, 1582, 3}},
    {"15 October 1582", 2299171.0, {15, 9, 1582, 0}},
    {"day number 0", 0.0, {1, 0, -4712, 0}},
    {"first day of the boxes", 366.0, {1, 0, -4711, 2}},
    {"1 January 2000", 2451545.0, {1, 0, 2000, 5}},
    {"22 September 2012", 2456193.0, {22, 8, 2012, 5}},
    // Far outside the date boxes: (6578844 - 1867216.25) / 36524.25 is 128.99998..., which rounds
    // to 129 in single precision, so the Gregorian correction is one day larger than exact
    // arithmetic gives (27 February); worked through the reckoning's steps by hand. Day number
    // 6578843 is 26 February, so this rounding skips a day.
    {"13300, single-precision century term", 6578844.0, {28, 1, 13300, 6}},
};

TEST(CivilDateOfJDTest, KnownDays) {
  for (const CivilOfJDCase& c : kCivilOfJD) {
    SCOPED_TRACE(c.what);
    const TCivilDate d = CivilDateOfJD(c.jd);
    EXPECT_EQ(d.Day, c.date.Day);
    EXPECT_EQ(d.Month, c.date.Month);
    EXPECT_EQ(d.Year, c.date.Year);
    EXPECT_EQ(d.Weekday, c.date.Weekday);
  }
}

TEST(CivilDateOfJDTest, TheFirstOfFebruary1918ShowsAsTheFourteenth) {
  const TCivilDate d = CivilDateOfJD(CivilDateToJD(1, 1, 1918, false));
  EXPECT_EQ(d.Day, 14);
  EXPECT_EQ(d.Month, 1);
  EXPECT_EQ(d.Year, 1918);
}

TEST(CivilDateOfJDTest, AYearBeforeTheDayNumbersShowsDayNumberZero) {
  const double jd = CivilDateToJD(15, 5, -4800, false);
  // The dates below are those of day number 0, so they mean nothing if the year was not brought to
  // it.
  ASSERT_EQ(jd, 0.0);
  const TCivilDate civil = CivilDateOfJD(jd);
  EXPECT_EQ(civil.Day, 1);
  EXPECT_EQ(civil.Month, 0);
  EXPECT_EQ(civil.Year, -4712);
  EXPECT_EQ(civil.Weekday, 0);  // Monday
  // 797 starts at day 250 and 796 is an ordinary year of 365 days, so 796 starts at -115. Day 0 is
  // 115 days later; months 0 and 1 take 41 + 40 = 81 of them, leaving 34, which is day 35 of month
  // 2.
  const TSlavicDate slavic = SlavicDateOfJD(jd);
  EXPECT_EQ(slavic.Day, 35);
  EXPECT_EQ(slavic.Month, 2);
  EXPECT_EQ(slavic.Year, 796);
}

struct SlavicToJDCase {
  const char* what;
  int day, month, year;
  bool evening;
  double jd;
};

// Here the evening mark lowers the number by 0.2, as the evening that opens a Slavic day belongs
// to the civil day before. The long year 7520 takes 369 days, so 7521 starts at 2455825 + 369 =
// 2456194.
const SlavicToJDCase kSlavicToJD[] = {
    {"anchor day", 1, 0, 7520, false, 2455825.0},
    {"anchor day, evening", 1, 0, 7520, true, 2455824.8},
    {"first Slavic day of the boxes", 1, 0, 797, false, 250.0},
    {"last day of a long year", 41, 8, 7520, false, 2456193.0},
    {"first day after a long year", 1, 0, 7521, false, 2456194.0},
    {"end of a 40-day month", 40, 1, 7521, false, 2456274.0},
    {"day after a 40-day month", 1, 2, 7521, false, 2456275.0},
    {"day 41 of an odd month of a long year", 41, 1, 7520, false, 2455906.0},
    {"far before the day numbers", 1, 0, 700, false, 0.0},
};

TEST(SlavicDateToJDTest, KnownDays) {
  for (const SlavicToJDCase& c : kSlavicToJD) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SlavicDateToJD(c.day, c.month, c.year, c.evening), c.jd);
  }
}

struct SlavicOfJDCase {
  const char* what;
  double jd;
  TSlavicDate date;
};

// Weekdays run from 0 to 8. The 369 days of 7520 are exactly 41 weeks, so 7521 starts on weekday 0
// again; its own 365 days leave a rest of 5, so it ends on weekday 4.
const SlavicOfJDCase kSlavicOfJD[] = {
    {"anchor day", 2455825.0, {1, 0, 7520, 0, true}},
    {"civil anchor day with the evening mark", 2455825.8, {2, 0, 7520, 1, true}},
    {"Slavic anchor day with the evening mark", 2455824.8, {1, 0, 7520, 0, true}},
    {"last day of a long year", 2456193.0, {41, 8, 7520, 8, true}},
    {"first day after a long year", 2456194.0, {1, 0, 7521, 0, false}},
    {"end of a 40-day month", 2456274.0, {40, 1, 7521, 8, false}},
    {"day after a 40-day month", 2456275.0, {1, 2, 7521, 0, false}},
    {"last day of an ordinary year", 2456193.0 + 365.0, {41, 8, 7521, 4, false}},
    {"first day of the boxes", 250.0, {1, 0, 797, 3, false}},
    {"day number 0", 0.0, {35, 2, 796, 5, false}},
    // The Slavic day begins a quarter of a day before the civil one, and not earlier.
    {"a quarter day before the anchor", 2455824.75, {1, 0, 7520, 0, true}},
    {"just before that quarter", 2455824.74, {41, 8, 7519, 8, false}},
};

TEST(SlavicDateOfJDTest, KnownDays) {
  for (const SlavicOfJDCase& c : kSlavicOfJD) {
    SCOPED_TRACE(c.what);
    const TSlavicDate d = SlavicDateOfJD(c.jd);
    EXPECT_EQ(d.Day, c.date.Day);
    EXPECT_EQ(d.Month, c.date.Month);
    EXPECT_EQ(d.Year, c.date.Year);
    EXPECT_EQ(d.Weekday, c.date.Weekday);
    EXPECT_EQ(d.LongYear, c.date.LongYear);
  }
}

// The fraction is ignored: 2455827.9 is still in hall 15, and hall 0 starts at 2455828. Before day
// 1713 the index is not wrapped into 0 to 15, so day 1000 gives -15. The pattern repeats after
// 5844 days, which is 16 x 365.25.
TEST(HallIndexOfJDTest, KnownDays) {
  const struct {
    double jd;
    int hall;
  } cases[] = {
      {2455825.0, 15}, {2455826.0, 15}, {2455827.9, 15}, {2455828.0, 0},
      {1712.0, 0},     {1713.0, 0},     {1000.0, -15},   {1713.0 + 23.0, 1},
      {1713.0 + 5844.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jd);
    EXPECT_EQ(HallIndexOfJD(c.jd), c.hall);
  }
}

TEST(HallIndexOfJDTest, SixteenHallsInAYearOfTheCircle) {
  // Each hall lasts 22 or 23 days and the halls follow each other 0, 1, ..., 15, 0.
  int hall = HallIndexOfJD(2455828.0);
  ASSERT_EQ(hall, 0);
  int length = 0;
  // The walk starts on the first day of hall 0, so the first length checked is a whole one. The
  // hall still open when the loop ends is not checked.
  for (double jd = 2455828.0; jd < 2455828.0 + 3 * 365.25; jd += 1.0) {
    const int next = HallIndexOfJD(jd);
    if (next == hall) {
      ++length;
      continue;
    }
    SCOPED_TRACE(jd);
    EXPECT_EQ(next, (hall + 1) % 16);
    EXPECT_TRUE(length == 22 || length == 23) << length;
    hall = next;
    // The current day already belongs to the new hall.
    length = 1;
  }
}

// Places count from 1, so the last year of a circle gives 144 or 16, not 0. 7520 ends both circles
// and 7521 starts both. As 144 is 9 x 16, the two places agree: 797 is 45th of 144, and 45 % 16 =
// 13.
TEST(YearPlacesTest, CirclesOf144And16Years) {
  const struct {
    int year, inCircle, inSixteen;
  } cases[] = {
      {7520, 144, 16}, {7521, 1, 1}, {7519, 143, 15}, {7664, 144, 16}, {797, 45, 13}, {796, 44, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(YearInCircleOf(c.year), c.inCircle);
    EXPECT_EQ(YearInSixteenOf(c.year), c.inSixteen);
  }
}

// 7521 and 7535 are the first and last ordinary years between the long years 7520 and 7536.
TEST(SlavicMonthLengthTest, EvenMonthsAndLongYearsHave41Days) {
  for (int month = 0; month < 9; ++month) {
    SCOPED_TRACE(month);
    EXPECT_EQ(SlavicMonthLength(7520, month), 41);
    EXPECT_EQ(SlavicMonthLength(7521, month), month % 2 == 0 ? 41 : 40);
    EXPECT_EQ(SlavicMonthLength(7535, month), month % 2 == 0 ? 41 : 40);
  }
}

}  // namespace
}  // namespace zorevik
