#include "calendar/daynumber.h"

#include <cfloat>
#include <cstdint>

#include "calendar/mathutil.h"

namespace zorevik {

namespace {

// The last day number that is read as a Julian date: 1 February 1918 Julian, which the civil
// calendar shows as 14 February 1918 (Gregorian).
constexpr std::int64_t kLastJulianReading = 2421639;

// The first day number of the Gregorian reckoning: 14 February 1918.
constexpr std::int64_t kFirstGregorianDay = 2421639;

// Days from day number 0 to the start of the Slavic reckoning's 16-year circles.
constexpr std::int64_t kSlavicEpoch = 290855;

constexpr std::int64_t kDaysInCircle = 5844;  // 16 Slavic years

// The single-precision steps are rounded to single precision exactly where the reckoning rounds
// them: float expressions are evaluated in float (no wider intermediate), and none of them is a
// product followed by a sum that could be fused.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be carried out in single precision");

std::int64_t TruncSingleProduct(std::int64_t factor) {
  const float product = static_cast<float>(factor) * 365.25f;
  return Trunc(product);
}

// Trunc(30.6001 x m), the days before month m of the reckoning, in whole numbers: the product is
// a whole number only for m a multiple of 10000, where the integer division is exact too.
std::int64_t MonthDays(std::int64_t m) {
  return 306001 * m / 10000;
}

// Day numbers from 1 March -4800 to day number 0, in the Julian and in the Gregorian calendar.
constexpr std::uint32_t kJulianMarchDays = 32082;
constexpr std::uint32_t kGregorianMarchDays = 32044;

// Up to 28 February 6771 the single-precision steps of the reckoning truncate to the exact whole
// numbers (365.25 x C is exact below 2^22; above it, up to C = 11486, rounding drops at most a
// quarter, which the truncation drops anyway; the century quotient stays below 64, where single
// precision cannot round it up to a whole number), so whole-number arithmetic gives the same
// dates. From 1 March 6771 on their rounding defines the date, and the reckoning's steps are kept.
constexpr std::int64_t kLastWholeNumberDay = 4194175;

// The civil date of day number z by the reckoning's own steps, single precision where it rounds.
TCivilDate ReckonedCivilDate(std::int64_t z) {
  std::int64_t g = 0;  // Julian
  if (z >= kFirstGregorianDay) {
    const float diff = static_cast<float>(z) - 1867216.25f;
    const float centuries = diff / 36524.25f;
    const std::int64_t alpha = Trunc(centuries);
    g = alpha - alpha / 4 + 1;
  }

  const std::int64_t b = z + g + 1524;
  // Trunc((b - 122.1) / 365.25) and Trunc((b - dd) / 30.6001) in whole numbers: neither quotient
  // is ever a whole number but 0 (the remainders of 100 b - 12210 by 36525 are 15 and more, those
  // of 10000 (b - dd) by 306001 are 0 only for b = dd), so the integer divisions, which truncate
  // toward zero as well, give the same whole parts as the real divisions.
  const std::int64_t c = (100 * b - 12210) / 36525;
  const std::int64_t dd = TruncSingleProduct(c);
  const std::int64_t e = 10000 * (b - dd) / 306001;

  TCivilDate date;
  date.Day = static_cast<int>(b - dd - MonthDays(e));
  date.Month = static_cast<int>((e - 2) % 12);
  date.Year = static_cast<int>(c - 4716 + e / 14);
  date.Weekday = static_cast<int>(z % 7);  // day number 0 was a Monday
  return date;
}

}  // namespace

double CivilDateToJD(int Day, int Month, int Year, bool Evening) {
  const std::int64_t m = static_cast<std::int64_t>(Month) + 1;
  const std::int64_t k = (14 - m) / 12;  // 1 for January and February
  const std::int64_t y = static_cast<std::int64_t>(Year) - k;
  const std::int64_t mm = m + 12 * k + 1;  // March is 4, February of the year before is 15
  const std::int64_t a = y / 100;
  const std::int64_t b = 2 - a + a / 4;  // Gregorian correction

  const std::int64_t n = TruncSingleProduct(y + 4716) + MonthDays(mm) +
                         static_cast<std::int64_t>(Day) - 1524;

  double jd = static_cast<double>(n);
  if (jd > static_cast<double>(kLastJulianReading)) jd += static_cast<double>(b);
  if (Evening) jd += 0.8;
  if (jd < 0) jd = 0;
  return jd;
}

double SlavicDateToJD(int Day, int Month, int Year, bool Evening) {
  const std::int64_t y = Year;
  const std::int64_t m = Month;
  const std::int64_t s = (16 - y % 16) / 16;  // 1 in the long year
  const std::int64_t n = (m % 2) * 41 + (1 - s) * 4 + (y / 16) * kDaysInCircle + (y % 16) * 365 +
                         (m / 2) * (81 + s) + static_cast<std::int64_t>(Day) - (kSlavicEpoch + 1);

  double jd = static_cast<double>(n);
  if (Evening) jd -= 0.2;
  if (jd < 0) jd = 0;
  return jd;
}

TCivilDate CivilDateOfJD(double JD) {
  const std::int64_t z = Trunc(JD);
  if (z < 0 || z > kLastWholeNumberDay) return ReckonedCivilDate(z);

  // Days are counted from 1 March -4800, where a 400-year circle of the Gregorian calendar and a
  // 4-year circle of the Julian one begin, so every leap day closes its year. In quarter days a
  // Gregorian century lasts 146097 (the last of four one day more) and a 4-year circle 1461 (the
  // last year one day more); 4 x days + 3 divided by them gives the whole centuries and years
  // gone. The Gregorian side first splits off its centuries; then both count years and months.
  const auto n = static_cast<std::uint32_t>(z);
  std::uint32_t days;      // from 1 March of the first year of the century (Julian: of -4800)
  std::uint32_t centuries;
  if (n >= kFirstGregorianDay) {
    const std::uint32_t quarters = 4 * (n + kGregorianMarchDays) + 3;
    centuries = quarters / 146097;
    days = quarters % 146097 / 4;
  } else {
    centuries = 0;
    days = n + kJulianMarchDays;
  }
  const std::uint32_t quarters = 4 * days + 3;
  const std::uint32_t years = quarters / 1461;
  const std::uint32_t dayOfYear = quarters % 1461 / 4;    // 0 is 1 March
  const std::uint32_t month = (5 * dayOfYear + 2) / 153;  // 0 is March, 11 February
  const bool nextYear = month >= 10;                      // January and February

  TCivilDate date;
  date.Day = static_cast<int>(dayOfYear - (153 * month + 2) / 5 + 1);
  date.Month = static_cast<int>(nextYear ? month - 10 : month + 2);
  date.Year = static_cast<int>(100 * centuries + years + nextYear) - 4800;
  date.Weekday = static_cast<int>(n % 7);  // day number 0 was a Monday
  return date;
}

TSlavicDate SlavicDateOfJD(double JD) {
  const std::int64_t d = Trunc(JD + 0.25) + kSlavicEpoch;
  const std::int64_t r = d % kDaysInCircle - 4;  // day within the circle, -4 to 5839
  const std::int64_t y = r / 365;                // year within the circle, 0 to 15
  const std::int64_t s = (16 - y) / 16;          // 1 in the long year
  const std::int64_t dy = r % 365 + 4 * s;       // day of the year from 0
  const std::int64_t pair = 81 + s;              // length of two months
  const std::int64_t p = dy % pair;

  TSlavicDate date;
  date.Weekday = static_cast<int>((d + 3) % 9);
  date.Year = static_cast<int>((d / kDaysInCircle) * 16 + y);
  date.LongYear = (s == 1);
  date.Day = static_cast<int>(p % 41 + 1);
  date.Month = static_cast<int>((dy / pair) * 2 + p / 41);
  return date;
}

int HallIndexOfJD(double JD) {
  const std::int64_t z = Trunc(JD);
  return static_cast<int>((((z - 1713) % kDaysInCircle) * 64) / 1461 % 16);
}

int YearInCircleOf(int Year) {
  return static_cast<int>((static_cast<std::int64_t>(Year) - 33) % 144 + 1);
}

int YearInSixteenOf(int Year) {
  return static_cast<int>((static_cast<std::int64_t>(Year) - 1) % 16 + 1);
}

int SlavicMonthLength(int Year, int Month) {
  return (Month % 2 == 0 || Year % 16 == 0) ? 41 : 40;
}

}  // namespace zorevik
