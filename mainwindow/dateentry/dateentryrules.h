// The rules of the date boxes that need no window: month lengths in both calendars, the gap of
// February 1918, the limits of the boxes, the typed-letter choice of a month and the numeric key
// filter shared by the four numeric date boxes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorevik {

// Limits applied on Enter and on the arrow keys.
inline constexpr int kCivilDayMax = 31;
inline constexpr int kSlavicDayMax = 41;
inline constexpr int kCivilYearMin = -4711;
inline constexpr int kCivilYearMax = 4490;
inline constexpr int kSlavicYearMin = 797;
inline constexpr int kSlavicYearMax = 9999;

// The defaults of a box text that is not a number.
inline constexpr int kDefaultDay = 1;
inline constexpr int kDefaultCivilYear = 2012;
inline constexpr int kDefaultSlavicYear = 7520;

// The number of days of civil month Month (0 = January) in Year: the Julian leap rule up to 1917,
// the Gregorian one from 1918 on.
int CivilMonthDays(int Month, int Year);

// The number of days of Slavic month Month (0 to 8) in Year: 41 for an even month or a year
// divisible by 16, else 40.
int SlavicMonthDays(int Month, int Year);

// Whether a civil date falls into the days that the switch of 1918 skipped (1 to 13 February 1918,
// and any day below 14 of that month); such a day is shown as 14.
bool InFebruary1918Gap(int Day, int Month, int Year);

// Reads a box text as a decimal integer (an optional sign and digits, nothing else), or Default.
int ParseBoxInteger(std::string_view Text, int Default);

// Value limited to Low .. High.
int LimitTo(int Value, int Low, int High);

// The civil month (0 to 11) that one typed character selects, or none.
std::optional<int> CivilMonthForKey(std::string_view Char);

// The Slavic month (0 to 8) that one typed character selects, or none.
std::optional<int> SlavicMonthForKey(std::string_view Char);

// Whether the numeric key filter lets a typed character into a numeric date box whose caret
// stands at CaretPos (0 before the first character) and whose text is Text: digits, Backspace,
// Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z, and a minus sign at the start of a text that has none yet.
bool NumericKeyAllowed(std::string_view Char, int CaretPos, std::string_view Text);

// A typed character as the box handlers leave it when they consume it: the single character NUL.
inline const std::string kConsumedKey(1, '\0');

}  // namespace zorevik
