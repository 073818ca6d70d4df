// The civil date of a day number, checked day by day against two plain references: a walk through
// the calendar by its rules, and the reckoning's steps carried out literally in real numbers
// (single precision where the reckoning rounds to it), which define the date once single
// precision no longer holds the exact values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/daynumber.h"

namespace zorevik {
namespace {

bool SameDate(const TCivilDate& a, const TCivilDate& b) {
  return a.Day == b.Day && a.Month == b.Month && a.Year == b.Year && a.Weekday == b.Weekday;
}

std::string Show(const TCivilDate& d) {
  return std::to_string(d.Day) + "." + std::to_string(d.Month + 1) + "." +
         std::to_string(d.Year) + " weekday " + std::to_string(d.Weekday);
}

// The calendar by its rules: day number 0 is Monday 1 January -4712 (Julian); every fourth year
// is a leap year; after 31 January 1918 comes 14 February 1918, and from then on century years
// are leap years only when divisible by 400.
class TCalendarWalk {
 public:
  const TCivilDate& Date() const { return date_; }

  void NextDay() {
    date_.Weekday = (date_.Weekday + 1) % 7;
    if (date_.Year == 1918 && date_.Month == 0 && date_.Day == 31) {
      gregorian_ = true;
      date_.Month = 1;
      date_.Day = 14;
      return;
    }
    if (++date_.Day <= MonthLength()) return;
    date_.Day = 1;
    if (++date_.Month < 12) return;
    date_.Month = 0;
    ++date_.Year;
  }

 private:
  int MonthLength() const {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date_.Month != 1) return kDays[date_.Month];
    const int y = date_.Year;
    const bool leap = gregorian_ ? (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 : y % 4 == 0;
    return leap ? 29 : 28;
  }

  TCivilDate date_{1, 0, -4712, 0};
  bool gregorian_ = false;
};

// The reckoning's steps as real-number arithmetic: the century term and 365.25 x C in single
// precision, the other quotients and products in double precision.
TCivilDate ReckonedInRealNumbers(double jd) {
  const auto z = static_cast<std::int64_t>(jd);
  std::int64_t g = 0;
  if (z >= 2421639) {
    const float shifted = static_cast<float>(z) - 1867216.25f;
    const float centuries = shifted / 36524.25f;
    const auto alpha = static_cast<std::int64_t>(centuries);
    g = alpha - alpha / 4 + 1;
  }
  const std::int64_t b = z + g + 1524;
  const auto c = static_cast<std::int64_t>((static_cast<double>(b) - 122.1) / 365.25);
  const float yearDays = static_cast<float>(c) * 365.25f;
  const auto dd = static_cast<std::int64_t>(yearDays);
  const auto e = static_cast<std::int64_t>(static_cast<double>(b - dd) / 30.6001);
  const auto monthDays = static_cast<std::int64_t>(30.6001 * static_cast<double>(e));
  TCivilDate date;
  date.Day = static_cast<int>(b - dd - monthDays);
  date.Month = static_cast<int>((e - 2) % 12);
  date.Year = static_cast<int>(c - 4716 + e / 14);
  date.Weekday = static_cast<int>(z % 7);
  return date;
}

// Counts the day numbers whose date differs, reporting the first few.
class TMismatches {
 public:
  void Check(double jd, const TCivilDate& expected) {
    const TCivilDate got = CivilDateOfJD(jd);
    if (SameDate(got, expected)) return;
    if (++count_ <= 10) {
      ADD_FAILURE() << "day number " << jd << ": " << Show(got) << ", expected "
                    << Show(expected);
    }
  }
  std::int64_t Count() const { return count_; }

 private:
  std::int64_t count_ = 0;
};

// The first day whose reckoned date single precision moves away from the calendar: 1 March 6771.
constexpr std::int64_t kFirstRoundedDay = 4194176;

TEST(CivilDateOfJDTest, EveryDayUpToTheLimitOfSinglePrecisionFollowsTheCalendar) {
  TCalendarWalk walk;
  TMismatches mismatches;
  std::int64_t z = 0;
  for (; !(walk.Date().Year == 6771 && walk.Date().Month == 2 && walk.Date().Day == 1); ++z) {
    mismatches.Check(static_cast<double>(z), walk.Date());
    // Any time of the day shows the same date.
    if (z % 1009 == 0) mismatches.Check(static_cast<double>(z) + 0.999, walk.Date());
    walk.NextDay();
  }
  EXPECT_EQ(mismatches.Count(), 0);
  EXPECT_EQ(z, kFirstRoundedDay);
}

TEST(CivilDateOfJDTest, EveryDayNumberToSixMillionFollowsTheReckoning) {
  TMismatches mismatches;
  for (std::int64_t z = 0; z <= 6000000; ++z) {
    const auto jd = static_cast<double>(z);
    mismatches.Check(jd, ReckonedInRealNumbers(jd));
  }
  EXPECT_EQ(mismatches.Count(), 0);
}

TEST(CivilDateOfJDTest, BeyondTheCalendarSinglePrecisionDefinesTheDate) {
  // 1 March 6771 has B = 4195749 and C = 11487; 365.25 x C = 4195626.75 rounds up to 4195627 in
  // single precision, which leaves B - Dd = 122, E = 3, and the day reads as 31 February.
  const TCivilDate d = CivilDateOfJD(static_cast<double>(kFirstRoundedDay));
  EXPECT_EQ(d.Day, 31);
  EXPECT_EQ(d.Month, 1);
  EXPECT_EQ(d.Year, 6771);
  EXPECT_TRUE(SameDate(d, ReckonedInRealNumbers(static_cast<double>(kFirstRoundedDay))));
}

TEST(CivilDateOfJDTest, EdgesAndFarDayNumbersFollowTheReckoning) {
  std::vector<double> days = {
      0.0, 0.999, -0.0, -0.5, -0.999, -1.0, -6.0, -7.0, -8.0, -122.0, -1402.0, -1523.0,
      -1524.0, -1525.0, -2000.0, -1.0e6, -4.5e6, -1.0e9, -1.0e12,
      2421637.5, 2421638.0, 2421638.999, 2421639.0, 2421640.0,
      4194174.0, 4194175.0, 4194175.5, 4194176.0, 4194177.0,
      6061519.0, 6061520.0, 6061521.0, 6578843.0, 6578844.0,
      1.0e7, 2147483647.0, 2147483648.0, 4294967295.0, 4294967296.0, 4294967297.0,
      // The unsigned 32-bit images of small day numbers.
      4294967296.0 + 2455825.0, 8589934592.0 + 100.0, 1.0e9, 1.0e11, 1.0e12};
  // Strides through a wide range, fractions included.
  for (double z = -1.0e7; z <= 1.0e9; z += 99991.375) days.push_back(z);
  TMismatches mismatches;
  for (double jd : days) mismatches.Check(jd, ReckonedInRealNumbers(jd));
  EXPECT_EQ(mismatches.Count(), 0);
}

}  // namespace
}  // namespace zorevik
