/*
 * Holds the date boxes' rules as plain functions of their arguments, with no state, so the
 * handlers can apply them in any order. Months are zero-based throughout, matching the entries of
 * the month boxes. Text that cannot be read never raises an error: the caller supplies the default
 * to use instead.
 */
#include "mainwindow/dateentry/dateentryrules.h"

#include "calendar/daynumber.h"

#include <charconv>

namespace zorevik {

namespace {

// The two rules differ in century years: 1900 falls under the first and is a leap year, while 2100
// falls under the second and is not.
bool CivilLeapYear(int Year)
{
    if (Year <= 1917)
        return Year % 4 == 0;
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

// Char is a string because a Cyrillic letter takes two bytes in UTF-8. Cyrillic and Latin letters
// that look alike, such as those for month 8 of the civil table, are different characters and need
// their own entries.
struct MonthKey {
    const char *Char;
    int Month;
};

// Cyrillic in both cases, the Latin letters on the same keys in both cases, digits, brackets.
constexpr MonthKey kCivilMonthKeys[] = {
    {"я", 0},  {"Я", 0},  {"z", 0},  {"Z", 0},  {"1", 0},
    {"ф", 1},  {"Ф", 1},  {"a", 1},  {"A", 1},  {"2", 1},
    {"м", 2},  {"М", 2},  {"v", 2},  {"V", 2},  {"3", 2},
    {"а", 3},  {"А", 3},  {"f", 3},  {"F", 3},  {"4", 3},
    {"й", 4},  {"Й", 4},  {"q", 4},  {"Q", 4},  {"5", 4},
    {"и", 5},  {"И", 5},  {"b", 5},  {"B", 5},  {"6", 5},
    {"л", 6},  {"Л", 6},  {"k", 6},  {"K", 6},  {"7", 6},
    {"г", 7},  {"Г", 7},  {"u", 7},  {"U", 7},  {"8", 7},
    {"с", 8},  {"С", 8},  {"c", 8},  {"C", 8},  {"9", 8},
    {"о", 9},  {"О", 9},  {"j", 9},  {"J", 9},  {"0", 9},
    {"н", 10}, {"Н", 10}, {"y", 10}, {"Y", 10}, {"[", 10},
    {"д", 11}, {"Д", 11}, {"l", 11}, {"L", 11}, {"]", 11},
};

// Cyrillic in both cases, the characters on the same keys of a Latin keyboard unshifted and
// shifted, digits 1 to 9.
constexpr MonthKey kSlavicMonthKeys[] = {
    {"р", 0}, {"Р", 0}, {"h", 0},  {"H", 0},  {"1", 0},
    {"а", 1}, {"А", 1}, {"f", 1},  {"F", 1},  {"2", 1},
    {"б", 2}, {"Б", 2}, {",", 2},  {"<", 2},  {"3", 2},
    {"г", 3}, {"Г", 3}, {"u", 3},  {"U", 3},  {"4", 3},
    {"д", 4}, {"Д", 4}, {"l", 4},  {"L", 4},  {"5", 4},
    {"э", 5}, {"Э", 5}, {"'", 5},  {"\"", 5}, {"6", 5},
    {"в", 6}, {"В", 6}, {"d", 6},  {"D", 6},  {"7", 6},
    {"х", 7}, {"Х", 7}, {"[", 7},  {"{", 7},  {"8", 7},
    {"т", 8}, {"Т", 8}, {"n", 8},  {"N", 8},  {"9", 8},
};

// Compares the whole character, so an empty or longer text finds no month. The table decides the
// meaning: Latin f is month 3 in the civil table but month 1 in the Slavic one.
template <std::size_t N>
std::optional<int> MonthForKey(const MonthKey (&Table)[N], std::string_view Char)
{
    for (const MonthKey &key : Table) {
        if (Char == key.Char)
            return key.Month;
    }
    return std::nullopt;
}

}  // namespace

int CivilMonthDays(int Month, int Year)
{
    switch (Month) {
    case 1:
        return CivilLeapYear(Year) ? 29 : 28;
    case 3:
    case 5:
    case 8:
    case 10:
        return 30;
    // Also the answer for -1, a month box with no selection, so the day is then limited to 31.
    default:
        return 31;
    }
}

int SlavicMonthDays(int Month, int Year)
{
    // The arguments change places: SlavicMonthLength takes the year first.
    return SlavicMonthLength(Year, Month);  // the conversion's own month rule
}

bool InFebruary1918Gap(int Day, int Month, int Year)
{
    return Year == 1918 && Month == 1 && Day < 14;
}

int ParseBoxInteger(std::string_view Text, int Default)
{
    if (Text.empty())
        return Default;
    std::string_view digits = Text;
    bool negative = false;
    if (digits.front() == '-' || digits.front() == '+') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Needed after the sign is removed, because from_chars accepts a minus of its own and would
    // read "--5" as 5.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return Default;
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing characters, as in "12a", and numbers too long even for 64 bits both give the
    // default.
    if (error != std::errc() || end != digits.data() + digits.size())
        return Default;
    if (negative)
        value = -value;
    // Checked after the sign is applied, so -2147483648 is accepted while 2147483648 gives the
    // default.
    if (value < -2147483648LL || value > 2147483647LL)
        return Default;
    return static_cast<int>(value);
}

int LimitTo(int Value, int Low, int High)
{
    if (Value < Low)
        return Low;
    if (Value > High)
        return High;
    return Value;
}

std::optional<int> CivilMonthForKey(std::string_view Char)
{
    return MonthForKey(kCivilMonthKeys, Char);
}

std::optional<int> SlavicMonthForKey(std::string_view Char)
{
    return MonthForKey(kSlavicMonthKeys, Char);
}

bool NumericKeyAllowed(std::string_view Char, int CaretPos, std::string_view Text)
{
    if (Char.size() != 1)
        return false;  // every character beyond ASCII is consumed
    const char c = Char.front();
    if (c >= '0' && c <= '9')
        return true;
    switch (c) {
    case 8:   // Backspace
    case 3:   // Ctrl+C
    case 22:  // Ctrl+V
    case 24:  // Ctrl+X
    case 26:  // Ctrl+Z
        return true;
    case '-':
        // In a box showing 5, a minus is accepted with the caret before the digit and refused
        // after it; in -5 it is refused at either end.
        return CaretPos == 0 && (Text.empty() || Text.front() != '-');
    default:
        return false;
    }
}

}  // namespace zorevik
