// Day numbers of the civil and the Slavic calendar and the conversions between day numbers and
// date fields.
//
// The day number is the Julian Day Number of the civil date (20 September 2011 is 2455825). The
// civil calendar is Julian up to 31 January 1918 (2421638) and Gregorian from 14 February 1918
// (2421639); years are astronomical (0 is 1 BC). The Slavic year has nine months of 41 and 40
// days (all nine of 41 days in the long year, Year % 16 == 0) and a nine-day week; day 1 of
// month 0 of 7520 is day number 2455825, weekday 0.
#pragma once

namespace zorevik {

struct TCivilDate {
  int Day;      // 1 to 31
  int Month;    // 0 to 11, 0 = January
  int Year;     // astronomical numbering
  int Weekday;  // 0 to 6, 0 = Monday
};

struct TSlavicDate {
  int Day;        // 1 to 41
  int Month;      // 0 to 8
  int Year;       // the full year, e.g. 7520
  int Weekday;    // 0 to 8
  bool LongYear;  // the 369-day year
};

// The day number of a civil date (Month 0 to 11), plus 0.8 with the evening mark; never below 0.
double CivilDateToJD(int Day, int Month, int Year, bool Evening);
// The day number of a Slavic date (Month 0 to 8), minus 0.2 with the evening mark; never below 0.
double SlavicDateToJD(int Day, int Month, int Year, bool Evening);
// The civil date of the day Trunc(JD).
TCivilDate CivilDateOfJD(double JD);
// The Slavic date of the day Trunc(JD + 0.25): the Slavic day begins in the civil evening.
TSlavicDate SlavicDateOfJD(double JD);
// The hall (Chertog) of the civil day Trunc(JD): 0 to 15 (-15 to 0 below day number 1713).
int HallIndexOfJD(double JD);
// The place of a Slavic year in the 144-year circle, 1 to 144.
int YearInCircleOf(int Year);
// The place of a Slavic year in the 16-year circle, 1 to 16 (the long year is the 16th).
int YearInSixteenOf(int Year);
// The number of days of a Slavic month: 41 or 40.
int SlavicMonthLength(int Year, int Month);

}  // namespace zorevik
