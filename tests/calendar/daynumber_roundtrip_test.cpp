// Every date inside the limits of the date boxes goes to its day number and back unchanged, and
// consecutive dates have consecutive day numbers.
#include <gtest/gtest.h>

#include <cstdint>

#include "calendar/daynumber.h"

namespace zorevik {
namespace {

// Day number 0 falls in the leap year -4712, so the range starts at day 366, clear of far earlier
// years such as -4800, which give day number 0.
constexpr int kFirstCivilYear = -4711;
constexpr int kLastCivilYear = 4490;
constexpr int kFirstSlavicYear = 797;
constexpr int kLastSlavicYear = 9999;

// Julian leap years up to 1918, Gregorian ones after.
int CivilMonthDays(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 1) return kDays[month];
  // By this rule 1900 has a 29 February and 2100 has none. 1918 is no leap year under either rule,
  // so its side of the comparison does not matter.
  const bool leap = year <= 1918 ? year % 4 == 0
                                 : (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap ? 29 : 28;
}

// 14 February 1918 follows 31 January, so these dates have no day number of their own. The walk
// skips them without advancing its counter; 1 February, for one, would come back as the 14th and
// fail.
bool IsMissingDay(int year, int month, int day) {
  return year == 1918 && month == 1 && day >= 1 && day <= 13;
}

TEST(CivilRoundTripTest, EveryDateOfTheBoxesSurvivesAndDaysAreConsecutive) {
  std::int64_t expected = 366;  // 1 January -4711
  std::int64_t failures = 0;
  for (int year = kFirstCivilYear; year <= kLastCivilYear; ++year) {
    for (int month = 0; month < 12; ++month) {
      const int days = CivilMonthDays(year, month);
      for (int day = 1; day <= days; ++day) {
        if (IsMissingDay(year, month, day)) continue;
        const double jd = CivilDateToJD(day, month, year, false);
        const TCivilDate back = CivilDateOfJD(jd);
        const bool ok = jd == static_cast<double>(expected) && back.Day == day &&
                        back.Month == month && back.Year == year &&
                        back.Weekday == static_cast<int>(expected % 7);
        // Counts every failure but prints only the first ten, as a broken conversion could
        // otherwise report millions of dates.
        if (!ok && ++failures <= 10) {
          ADD_FAILURE() << day << "." << month + 1 << "." << year << ": day number " << jd
                        << " (expected " << expected << "), back " << back.Day << "."
                        << back.Month + 1 << "." << back.Year << " weekday " << back.Weekday;
        }
        // Advances after a failure too, so one wrong date does not shift the number expected of
        // the dates after it.
        ++expected;
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(expected - 1, static_cast<std::int64_t>(CivilDateToJD(31, 11, kLastCivilYear, false)));
}

TEST(CivilRoundTripTest, TheEveningMarkKeepsTheCivilDay) {
  for (int year : {-4711, 1, 1582, 1918, 2011, 4490}) {
    for (int month = 0; month < 12; ++month) {
      SCOPED_TRACE(testing::Message() << month + 1 << "." << year);
      const int day = month == 1 && year == 1918 ? 14 : 1;
      const double plain = CivilDateToJD(day, month, year, false);
      const double evening = CivilDateToJD(day, month, year, true);
      EXPECT_EQ(evening, plain + 0.8);
      const TCivilDate back = CivilDateOfJD(evening);
      EXPECT_EQ(back.Day, day);
      EXPECT_EQ(back.Month, month);
      EXPECT_EQ(back.Year, year);
      // ...while the Slavic day has already moved on.
      const TSlavicDate slavicEvening = SlavicDateOfJD(evening);
      // The Slavic day starts a quarter of a day early: plain + 0.8 + 0.25 is past plain + 1, so
      // the evening must show the Slavic date of the next day number.
      const TSlavicDate slavicNext = SlavicDateOfJD(plain + 1.0);
      EXPECT_EQ(slavicEvening.Day, slavicNext.Day);
      EXPECT_EQ(slavicEvening.Month, slavicNext.Month);
      EXPECT_EQ(slavicEvening.Year, slavicNext.Year);
    }
  }
}

TEST(SlavicRoundTripTest, EveryDateOfTheBoxesSurvivesAndDaysAreConsecutive) {
  std::int64_t expected = 250;  // day 1 of month 0 of 797
  std::int64_t failures = 0;
  // Taken from the code under test, so the loop proves only that the nine weekdays follow one
  // another; the known days in daynumber_test.cpp fix the weekday of day 250 as 3.
  int weekday = SlavicDateOfJD(250.0).Weekday;
  for (int year = kFirstSlavicYear; year <= kLastSlavicYear; ++year) {
    const bool longYear = year % 16 == 0;
    for (int month = 0; month < 9; ++month) {
      // A long year has 9 x 41 = 369 days, an ordinary one 5 x 41 + 4 x 40 = 365.
      const int days = (longYear || month % 2 == 0) ? 41 : 40;
      EXPECT_EQ(SlavicMonthLength(year, month), days) << month << "/" << year;
      for (int day = 1; day <= days; ++day) {
        const double jd = SlavicDateToJD(day, month, year, false);
        const TSlavicDate back = SlavicDateOfJD(jd);
        // The evening mark puts the number 0.2 below the whole one, into the civil day before, yet
        // it must still read as the same Slavic date.
        const TSlavicDate evening = SlavicDateOfJD(SlavicDateToJD(day, month, year, true));
        const bool ok = jd == static_cast<double>(expected) && back.Day == day &&
                        back.Month == month && back.Year == year && back.LongYear == longYear &&
                        back.Weekday == weekday && evening.Day == day &&
                        evening.Month == month && evening.Year == year;
        if (!ok && ++failures <= 10) {
          ADD_FAILURE() << day << "/" << month << "/" << year << ": day number " << jd
                        << " (expected " << expected << "), back " << back.Day << "/"
                        << back.Month << "/" << back.Year << " weekday " << back.Weekday
                        << " long " << back.LongYear;
        }
        ++expected;
        weekday = (weekday + 1) % 9;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace zorevik
