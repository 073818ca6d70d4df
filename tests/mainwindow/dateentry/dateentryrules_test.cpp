/*
 * Checks the rules behind the date boxes: how long a month is, which days fall in a calendar gap,
 * how typed text becomes a number, and which keys pick a month or may enter a numeric box. Each
 * test feeds literal inputs to one rule and compares the result, so there is no window or shared
 * state and the tests can run in any order. Months are zero-based throughout, so 1 is February.
 */
#include "mainwindow/dateentry/dateentryrules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zorevik;

namespace {

struct MonthDaysCase {
    int month;
    int year;
    int days;
};

// Up to 1917 a century year divisible by 4 is long, so 1900 gives 29 days, while 2100 gives 28.
// Years 0 and -4 are leap and -3 is not, so the rule has to hold below zero too.
TEST(CivilMonthDaysTest, LeapRuleIsJulianUpTo1917AndGregorianFrom1918)
{
    const MonthDaysCase cases[] = {
        {1, 2013, 28}, {1, 2012, 29}, {1, 1900, 29}, {1, 2100, 28}, {1, -3, 28},
        {1, -4, 29},   {1, 0, 29},    {1, 1700, 29}, {1, 1917, 28}, {1, 1916, 29},
        {1, 2000, 29}, {1, 1918, 28}, {0, 2013, 31}, {2, 2013, 31}, {3, 2013, 30},
        {4, 2013, 31}, {5, 2013, 30}, {6, 2013, 31}, {7, 2013, 31}, {8, 2013, 30},
        {9, 2013, 31}, {10, 2013, 30}, {11, 2013, 31},
    };
    for (const MonthDaysCase &c : cases)
        EXPECT_EQ(CivilMonthDays(c.month, c.year), c.days) << c.month << " of " << c.year;
}

// Odd means the zero-based index: month 1 has 40 days in 7521 but 41 in 7520. The long years used
// here, 800, 7520 and 7536, are multiples of 16.
TEST(SlavicMonthDaysTest, OddMonthsAreShortOutsideTheLongYear)
{
    const MonthDaysCase cases[] = {
        {1, 7521, 40}, {1, 7520, 41}, {2, 7521, 41}, {2, 7520, 41}, {0, 7521, 41},
        {7, 7521, 40}, {7, 7536, 41}, {8, 7523, 41}, {3, 800, 41},  {5, 801, 40},
    };
    for (const MonthDaysCase &c : cases)
        EXPECT_EQ(SlavicMonthDays(c.month, c.year), c.days) << c.month << " of " << c.year;
}

TEST(February1918GapTest, DaysBelowFourteenOfFebruary1918Only)
{
    EXPECT_TRUE(InFebruary1918Gap(5, 1, 1918));
    EXPECT_TRUE(InFebruary1918Gap(13, 1, 1918));
    // Days below 1 belong to the gap as well, so the rule must not be narrowed to 1 to 13.
    EXPECT_TRUE(InFebruary1918Gap(0, 1, 1918));
    EXPECT_TRUE(InFebruary1918Gap(-7, 1, 1918));
    EXPECT_FALSE(InFebruary1918Gap(14, 1, 1918));
    EXPECT_FALSE(InFebruary1918Gap(13, 0, 1918));
    EXPECT_FALSE(InFebruary1918Gap(5, 1, 1917));
    EXPECT_FALSE(InFebruary1918Gap(5, 1, 1919));
}

TEST(ParseBoxIntegerTest, DecimalIntegersOrTheDefault)
{
    EXPECT_EQ(ParseBoxInteger("2012", 7), 2012);
    EXPECT_EQ(ParseBoxInteger("-4711", 7), -4711);
    EXPECT_EQ(ParseBoxInteger("+5", 7), 5);
    // The default is 1 here because a default of 7 would hide a failed parse.
    EXPECT_EQ(ParseBoxInteger("07", 1), 7);
    EXPECT_EQ(ParseBoxInteger("", 7), 7);
    EXPECT_EQ(ParseBoxInteger("-", 7), 7);
    EXPECT_EQ(ParseBoxInteger("--5", 7), 7);
    EXPECT_EQ(ParseBoxInteger("5-", 7), 7);
    EXPECT_EQ(ParseBoxInteger("1 2", 7), 7);
    EXPECT_EQ(ParseBoxInteger(" 12", 7), 7);
    EXPECT_EQ(ParseBoxInteger("x", 2012), 2012);
    // Too large for a 32-bit int: overflow gives the default, not a wrapped or clamped value.
    EXPECT_EQ(ParseBoxInteger("99999999999", 7), 7);
}

struct KeyCase {
    const char *key;
    int month;
};

// Letters work in either keyboard layout: я and z share a key, so both give 0. Digits 1 to 9 give
// 0 to 8, then 0, [ and ] continue with 9, 10 and 11.
TEST(CivilMonthForKeyTest, EveryKeyOfTheTable)
{
    const KeyCase cases[] = {
        {"я", 0},  {"Я", 0},  {"z", 0},  {"Z", 0},  {"1", 0},  {"ф", 1},  {"Ф", 1},  {"a", 1},
        {"A", 1},  {"2", 1},  {"м", 2},  {"М", 2},  {"v", 2},  {"V", 2},  {"3", 2},  {"а", 3},
        {"А", 3},  {"f", 3},  {"F", 3},  {"4", 3},  {"й", 4},  {"Й", 4},  {"q", 4},  {"Q", 4},
        {"5", 4},  {"и", 5},  {"И", 5},  {"b", 5},  {"B", 5},  {"6", 5},  {"л", 6},  {"Л", 6},
        {"k", 6},  {"K", 6},  {"7", 6},  {"г", 7},  {"Г", 7},  {"u", 7},  {"U", 7},  {"8", 7},
        {"с", 8},  {"С", 8},  {"c", 8},  {"C", 8},  {"9", 8},  {"о", 9},  {"О", 9},  {"j", 9},
        {"J", 9},  {"0", 9},  {"н", 10}, {"Н", 10}, {"y", 10}, {"Y", 10}, {"[", 10}, {"д", 11},
        {"Д", 11}, {"l", 11}, {"L", 11}, {"]", 11},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(CivilMonthForKey(c.key), std::optional<int>(c.month)) << c.key;
    // The whole text must match: 12 and я1 start with valid keys yet pick nothing.
    for (const char *none : {"x", "X", "ы", "-", " ", "", "12", "{", "я1"})
        EXPECT_EQ(CivilMonthForKey(none), std::nullopt) << none;
}

TEST(SlavicMonthForKeyTest, EveryKeyOfTheTable)
{
    const KeyCase cases[] = {
        {"р", 0}, {"Р", 0}, {"h", 0}, {"H", 0}, {"1", 0}, {"а", 1}, {"А", 1}, {"f", 1},
        {"F", 1}, {"2", 1}, {"б", 2}, {"Б", 2}, {",", 2}, {"<", 2}, {"3", 2}, {"г", 3},
        {"Г", 3}, {"u", 3}, {"U", 3}, {"4", 3}, {"д", 4}, {"Д", 4}, {"l", 4}, {"L", 4},
        {"5", 4}, {"э", 5}, {"Э", 5}, {"'", 5}, {"\"", 5}, {"6", 5}, {"в", 6}, {"В", 6},
        {"d", 6}, {"D", 6}, {"7", 6}, {"х", 7}, {"Х", 7}, {"[", 7}, {"{", 7}, {"8", 7},
        {"т", 8}, {"Т", 8}, {"n", 8}, {"N", 8}, {"9", 8},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(SlavicMonthForKey(c.key), std::optional<int>(c.month)) << c.key;
    // Nine months leave 0 without a meaning here, and ] picks nothing either, unlike in the civil
    // table.
    for (const char *none : {"0", "x", "X", "]", ".", "ъ", "", "11"})
        EXPECT_EQ(SlavicMonthForKey(none), std::nullopt) << none;
}

struct FilterCase {
    std::string key;
    int caret;
    const char *text;
    bool allowed;
};

// A minus needs caret 0 and a text without one, so it may precede 5 but not -5. Backspace and
// Ctrl+C, V, X and Z pass; Ctrl+A, Enter and Escape do not.
TEST(NumericKeyAllowedTest, DigitsEditingKeysAndOneLeadingMinus)
{
    const FilterCase cases[] = {
        {"0", 0, "", true},       {"9", 2, "12", true},     {"5", 1, "-", true},
        {"\b", 1, "5", true},     {"\x03", 0, "5", true},   {"\x16", 0, "", true},
        {"\x18", 1, "5", true},   {"\x1a", 0, "", true},    {"-", 0, "", true},
        {"-", 0, "5", true},      {"-", 0, "-", false},     {"-", 0, "-5", false},
        {"-", 1, "5", false},     {"-", 1, "", false},      {"a", 0, "", false},
        {"я", 0, "", false},      {" ", 0, "", false},      {"+", 0, "", false},
        {"\r", 0, "", false},     {"\x01", 0, "", false},   {"\x1b", 0, "", false},
        {"\x7f", 0, "5", false},  {"", 0, "", false},
    };
    for (const FilterCase &c : cases)
        EXPECT_EQ(NumericKeyAllowed(c.key, c.caret, c.text), c.allowed)
            << "key " << static_cast<int>(c.key.empty() ? 0 : c.key[0]) << " caret " << c.caret
            << " text '" << c.text << "'";
}

}  // namespace
