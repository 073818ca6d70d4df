/*
 * Checks how edits to the civil day, month and year boxes turn into a shown date, using a fake
 * window in place of the real form. SetCivil writes the row without running a handler; Pick, Type,
 * KeyDown, KeyUp and Leave then act as the user, and the handlers clamp the boxes, convert them
 * into ShownDate.CurrentJD and rewrite the Slavic row. Whether a conversion happens depends on the
 * globals TodayPending, UpdatingBoxes and ArrowKeyHeld, which the fixture resets around each test.
 * Month numbers count from 0, so 1 is February.
 */
#include "mainwindow/dateentry/civildateentry.h"

#include "mainwindow/dateentry/dateguards.h"
#include "calendar/daynumber.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/dateentry/fakedatewindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace zorevik;
using zorevik::testing::FakeDateWindow;

namespace {

class CivilEntryTest : public ::testing::Test {
protected:
    // The guards and ShownDate are globals that outlive the fixture. Some tests end with
    // TodayPending, UpdatingBoxes or ArrowKeyHeld still set, so the state is reset on both sides
    // to keep one test from changing the next.
    void SetUp() override { zorevik::testing::ResetDateState(); }
    void TearDown() override { zorevik::testing::ResetDateState(); }

    // The Slavic row as the conversion of JD writes it.
    void ExpectSlavicRowShows(double jd)
    {
        // The expected values come from the same conversion the handlers rely on, so this checks
        // that the row was written for jd, not the calendar arithmetic itself.
        const TSlavicDate s = SlavicDateOfJD(jd);
        EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), std::to_string(s.Day));
        EXPECT_EQ(w.BoxItemIndex(DateBoxId::SlvMon), s.Month);
        EXPECT_EQ(w.BoxText(DateBoxId::SlvYear), std::to_string(s.Year));
    }

    // GoogleTest builds a new fixture for each test, so the counters for conversions, cleared
    // clicks and opened lists start afresh.
    FakeDateWindow w;
};

TEST_F(CivilEntryTest, PickingFebruaryClampsTheDayToItsLength)
{
    // The leap rule depends on the era: 1900 still has a 29 February, as in the Julian calendar,
    // while 2100 follows the Gregorian century rule and has 28 days. Negative years divide by 4
    // directly, so -4 is long and -3 is not.
    struct Case {
        const char *year;
        int day;
    } const cases[] = {{"2013", 28}, {"2012", 29}, {"1900", 29}, {"2100", 28}, {"-3", 28}, {"-4", 29}};
    for (const Case &c : cases) {
        w.SetCivil("31", 0, c.year);
        w.Pick(DateBoxId::ChrMon, 1);
        EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), std::to_string(c.day)) << c.year;
        const double jd = CivilDateToJD(c.day, 1, std::stoi(c.year), false);
        EXPECT_EQ(ShownDate.CurrentJD, jd) << c.year;
        ExpectSlavicRowShows(jd);
        EXPECT_TRUE(DateChosen);
    }
}

TEST_F(CivilEntryTest, TheDaysSkippedIn1918BecomeThe14th)
{
    // 31 January 1918 was followed by 14 February, so 5 February does not exist and moves forward
    // to the 14th, day number 2421639.
    w.SetCivil("5", 0, "1918");
    w.Pick(DateBoxId::ChrMon, 1);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "14");
    EXPECT_EQ(ShownDate.CurrentJD, 2421639.0);

    // Typing the 8 completes 1918 from 191. January is the counter-case: the same day number must
    // stay, because the rule concerns February alone.
    w.SetCivil("13", 0, "191");
    w.Type(DateBoxId::ChrYear, "8");
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "13");  // January 1918 has a 13th
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(13, 0, 1918, false));

    w.SetCivil("13", 1, "191");
    w.Type(DateBoxId::ChrYear, "8");  // the year box's own handler applies the rule too
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "14");
    EXPECT_EQ(ShownDate.CurrentJD, 2421639.0);

    // A day text that is not a number counts as 1 for the rule.
    w.SetCivil("", 1, "1918");
    w.Leave(DateBoxId::ChrYear);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "14");
}

TEST_F(CivilEntryTest, EnterInTheDayBoxLimitsTheDayThenTheMonthApplies)
{
    w.SetCivil("", 3, "2013");
    EXPECT_EQ(w.KeyDown(DateBoxId::ChrDay, kKeyEnter), kKeyEnter);  // not consumed
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "1");
    // The list entry is selected along with the text; day 1 is entry 0.
    EXPECT_EQ(w.BoxItemIndex(DateBoxId::ChrDay), 0);
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(1, 3, 2013, false));

    w.SetBoxText(DateBoxId::ChrDay, "45");
    w.KeyDown(DateBoxId::ChrDay, kKeyEnter);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "30");  // 31, then April's length
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(30, 3, 2013, false));
}

TEST_F(CivilEntryTest, EnterInTheYearBoxLimitsTheYear)
{
    // Enter holds the year between -4711 and 4490. An empty or unreadable text becomes 1 here,
    // unlike the arrow keys, which start from 2012.
    struct Case {
        const char *typed;
        const char *shown;
    } const cases[] = {{"", "1"}, {"-9999", "-4711"}, {"99999", "4490"}, {"x", "1"}, {"2020", "2020"}};
    for (const Case &c : cases) {
        w.SetCivil("10", 4, c.typed);
        EXPECT_EQ(w.KeyDown(DateBoxId::ChrYear, kKeyEnter), kKeyEnter);
        EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), c.shown) << c.typed;
        EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(10, 4, std::stoi(c.shown), false)) << c.typed;
    }
}

TEST_F(CivilEntryTest, UpAndDownStepTheYearWithinItsLimitsAndConvertOnRelease)
{
    // Up lowers the year and Down raises it. Text without a number counts as 2012, giving 2011 or
    // 2013. Year 0 exists, so 1 steps to 0, and a value outside the limits is brought to the
    // nearest one: -99999 becomes -4711.
    struct Case {
        const char *before;
        std::uint16_t key;
        const char *after;
    } const cases[] = {{"", kKeyUp, "2011"},         {"", kKeyDown, "2013"},
                       {"abc", kKeyUp, "2011"},      {"4490", kKeyDown, "4490"},
                       {"-4711", kKeyUp, "-4711"},   {"1", kKeyUp, "0"},
                       {"-99999", kKeyDown, "-4711"}};
    for (const Case &c : cases) {
        w.SetCivil("3", 6, c.before);
        // Clearing the result of the previous case makes the next check prove that the key press
        // itself converted nothing.
        ShownDate.CurrentJD = 0.0;
        EXPECT_EQ(w.KeyDown(DateBoxId::ChrYear, c.key), 0) << c.before;  // consumed
        EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), c.after) << c.before;
        EXPECT_EQ(ShownDate.CurrentJD, 0.0) << "no conversion while the key is held";
        EXPECT_EQ(w.KeyUp(DateBoxId::ChrYear, c.key), 0);
        EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(3, 6, std::stoi(c.after), false)) << c.before;
    }
}

TEST_F(CivilEntryTest, HoldingDownInTheDayBoxConvertsOnceOnRelease)
{
    // Three presses take the day from 5 to 8. The change handler runs at each step, as the cleared
    // clicks show, but ArrowKeyHeld postpones the conversion to the release.
    w.SetCivil("5", 2, "2012");
    w.KeyDown(DateBoxId::ChrDay, kKeyDown);
    w.KeyDown(DateBoxId::ChrDay, kKeyDown);  // automatic repeats
    w.KeyDown(DateBoxId::ChrDay, kKeyDown);
    EXPECT_TRUE(ArrowKeyHeld);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "8");
    EXPECT_EQ(w.conversions, 0);
    EXPECT_EQ(w.clickedDayClears, 3);  // every step still clears the pressed day
    EXPECT_EQ(w.KeyUp(DateBoxId::ChrDay, kKeyDown), 0);
    EXPECT_FALSE(ArrowKeyHeld);
    EXPECT_EQ(w.conversions, 1);
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(8, 2, 2012, false));
}

TEST_F(CivilEntryTest, SteppingTheDayClampsToTheMonthWhileHeld)
{
    w.SetCivil("29", 1, "2013");  // as written by the program: not clamped yet
    w.KeyDown(DateBoxId::ChrDay, kKeyDown);  // the box steps to 30, the handler clamps to 28
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "28");
    EXPECT_EQ(w.conversions, 0);
    w.KeyUp(DateBoxId::ChrDay, kKeyDown);
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(28, 1, 2013, false));
}

TEST_F(CivilEntryTest, AnyReleasedKeyEndsTheHeldArrow)
{
    // The Up press has already changed the day, yet releasing a different key only drops the flag;
    // the new day is not converted by that release.
    w.SetCivil("5", 2, "2012");
    w.KeyDown(DateBoxId::ChrDay, kKeyUp);
    EXPECT_EQ(w.KeyUp(DateBoxId::ChrDay, 'A'), 'A');
    EXPECT_FALSE(ArrowKeyHeld);
    EXPECT_EQ(w.conversions, 0);  // only Up and Down convert on release
}

TEST_F(CivilEntryTest, HoldingDownInTheYearBoxClampsTheDayOnRelease)
{
    w.SetCivil("29", 1, "2012");
    w.KeyDown(DateBoxId::ChrYear, kKeyDown);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), "2013");
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "29");
    EXPECT_EQ(w.conversions, 0);
    // The release clamps before it converts. In the opposite order 29 February 2013 would be
    // converted as 1 March.
    w.KeyUp(DateBoxId::ChrYear, kKeyDown);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "28");
    EXPECT_EQ(w.conversions, 1);
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(28, 1, 2013, false));
}

TEST_F(CivilEntryTest, OtherKeysInTheYearBoxReleaseWithoutConverting)
{
    w.SetCivil("29", 1, "2012");
    EXPECT_EQ(w.KeyUp(DateBoxId::ChrYear, kKeyEnter), kKeyEnter);
    EXPECT_EQ(w.conversions, 0);
    // The flag is raised by hand to show that it belongs to other boxes: a release in the day box
    // clears it, a release in the year box does not.
    ArrowKeyHeld = true;
    w.KeyUp(DateBoxId::ChrYear, kKeyDown);
    EXPECT_TRUE(ArrowKeyHeld);  // the year box leaves it alone
}

TEST_F(CivilEntryTest, SpaceOpensTheList)
{
    // A result of 0 means the key was consumed, so the blank does not go on to the box as text.
    EXPECT_EQ(w.KeyDown(DateBoxId::ChrDay, kKeySpace), 0);
    EXPECT_EQ(w.KeyDown(DateBoxId::ChrYear, kKeySpace), 0);
    EXPECT_EQ(w.Box(DateBoxId::ChrDay).DropDowns, 1);
    EXPECT_EQ(w.Box(DateBoxId::ChrYear).DropDowns, 1);
    EXPECT_EQ(w.conversions, 0);
}

TEST_F(CivilEntryTest, MonthKeysSelectAndConvertEveryCharacterIsConsumed)
{
    // From 31 May 2013: the day is clamped to the length of the month the key selects.
    struct Case {
        const char *key;
        int month;
        int day;
    } const cases[] = {{"ф", 1, 28}, {"Ф", 1, 28}, {"a", 1, 28},  {"A", 1, 28},  {"2", 1, 28},
                       {"д", 11, 31}, {"]", 11, 31}, {"0", 9, 31}, {"z", 0, 31}, {"с", 8, 30}};
    for (const Case &c : cases) {
        // Each case starts again in May, a month that none of the keys selects, because a key for
        // the month already selected converts nothing.
        w.SetCivil("31", 4, "2013");
        // The handler takes the key by reference and overwrites it to mark it consumed, so it
        // needs a modifiable copy.
        std::string key = c.key;
        ChrMonBoxUTF8KeyPress(w, key);
        EXPECT_EQ(key, kConsumedKey) << c.key;
        EXPECT_EQ(w.BoxItemIndex(DateBoxId::ChrMon), c.month) << c.key;
        EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), std::to_string(c.day)) << c.key;
        EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(c.day, c.month, 2013, false)) << c.key;
    }
}

TEST_F(CivilEntryTest, AKeyOutsideTheTableOrOfTheSelectedMonthChangesNothing)
{
    w.SetCivil("31", 4, "2013");
    for (const char *k : {"x", "й"}) {  // "й" is May, already selected
        std::string key = k;
        ChrMonBoxUTF8KeyPress(w, key);
        EXPECT_EQ(key, kConsumedKey) << k;
    }
    EXPECT_EQ(w.BoxItemIndex(DateBoxId::ChrMon), 4);
    EXPECT_EQ(w.conversions, 0);
    EXPECT_EQ(ShownDate.CurrentJD, 0.0);
}

TEST_F(CivilEntryTest, TheNumericFilterKeepsOneLeadingMinus)
{
    w.SetCivil("", 0, "");
    w.Type(DateBoxId::ChrDay, "-");
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "-");
    // At caret 0 the position alone would allow a minus, so the filter must also notice the one
    // already in the text.
    w.Box(DateBoxId::ChrDay).Caret = 0;
    w.Type(DateBoxId::ChrDay, "-");  // a second one at the start
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "-");
    w.Box(DateBoxId::ChrDay).Caret = 1;
    w.Type(DateBoxId::ChrDay, "5");
    w.Type(DateBoxId::ChrDay, "-");  // after a digit
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "-5");

    w.SetCivil("3", 0, "201");
    w.Type(DateBoxId::ChrYear, "xя 2");
    EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), "2012");  // the letters and the blank were consumed
    w.Type(DateBoxId::ChrYear, "\b");
    EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), "201");
}

TEST_F(CivilEntryTest, EveryTypedDigitOfTheYearConverts)
{
    // The four conversions are for the years 2, 20, 202 and 2024. Of the two nines typed later,
    // the first makes 20249 and converts; the second exceeds the limit, changes nothing and so
    // does not convert.
    w.SetCivil("15", 5, "");
    w.Type(DateBoxId::ChrYear, "2024");
    EXPECT_EQ(w.conversions, 4);
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(15, 5, 2024, false));
    w.Type(DateBoxId::ChrYear, "99");
    EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), "20249");  // the text limit is 5 characters
    EXPECT_EQ(w.conversions, 5);
}

TEST_F(CivilEntryTest, TheYearBoxDoesNotClampTheDayUntilTheFocusLeaves)
{
    // Clamping at each digit would lose a valid day: on the way to 29 February 2012 the box passes
    // through 201, which is not a leap year. The month length is therefore applied on leaving the
    // box.
    w.SetCivil("29", 1, "201");
    w.Type(DateBoxId::ChrYear, "3");
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "29");
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(29, 1, 2013, false));  // 1 March 2013
    w.Leave(DateBoxId::ChrYear);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "28");
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(28, 1, 2013, false));
}

TEST_F(CivilEntryTest, WhileTodayIsPendingEntriesAreClampedButNotConverted)
{
    // With today pending, the handlers still clamp the boxes and clear the clicked day, but leave
    // ShownDate and DateChosen alone.
    TodayPending = true;
    w.SetCivil("31", 0, "2013");
    w.Pick(DateBoxId::ChrMon, 1);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "28");
    w.Type(DateBoxId::ChrYear, "\b");
    w.KeyDown(DateBoxId::ChrDay, kKeyEnter);
    EXPECT_EQ(ShownDate.CurrentJD, 0.0);
    EXPECT_EQ(w.conversions, 0);
    EXPECT_FALSE(DateChosen);
    EXPECT_GT(w.clickedDayClears, 0);
}

TEST_F(CivilEntryTest, WhileTheProgramWritesTheBoxesTheHandlersReturnAtOnce)
{
    // This guard is stronger than TodayPending: the handlers stop before clamping or clearing the
    // clicked day, so even 31 February stays in the boxes.
    UpdatingBoxes = true;
    w.SetCivil("31", 0, "2013");
    w.Pick(DateBoxId::ChrMon, 1);
    w.Type(DateBoxId::ChrYear, "1");
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "31");
    EXPECT_EQ(w.conversions, 0);
    EXPECT_EQ(w.clickedDayClears, 0);
}

TEST_F(CivilEntryTest, TheEveningMarkKeepsTheCivilDateAndShowsTheNextSlavicDay)
{
    w.SetCivil("1", 2, "2012");
    // SetCivil does not convert, so leaving the year box is what sets the starting date.
    w.Leave(DateBoxId::ChrYear);
    const double plain = CivilDateToJD(1, 2, 2012, false);
    ASSERT_EQ(ShownDate.CurrentJD, plain);
    const TSlavicDate before = SlavicDateOfJD(plain);

    w.ClickEveningMark();
    EXPECT_EQ(ShownDate.CurrentJD, plain + 0.8);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "1");
    EXPECT_EQ(w.BoxItemIndex(DateBoxId::ChrMon), 2);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), "2012");
    const TSlavicDate after = SlavicDateOfJD(plain + 0.8);
    // The two dates are compared as day numbers because the next Slavic day may be in another
    // month: 1 March 2012 is day 41, and the day after it is day 1 of the following month.
    EXPECT_EQ(SlavicDateToJD(after.Day, after.Month, after.Year, false),
              SlavicDateToJD(before.Day, before.Month, before.Year, false) + 1);
    ExpectSlavicRowShows(plain + 0.8);
    // 1 March 2012 was a Thursday; the 0.8 added for the evening must not move the civil weekday
    // to Friday.
    EXPECT_EQ(w.chrDowCaption, "Четверг");

    w.ClickEveningMark();
    EXPECT_EQ(ShownDate.CurrentJD, plain);
    ExpectSlavicRowShows(plain);
}

TEST_F(CivilEntryTest, BoxesReadWithTheirDefaults)
{
    // An unreadable day reads as 1 and an empty year as 2012. The function only reads the boxes
    // and the mark, so no handler has to run first.
    w.SetCivil("x", 8, "");
    EXPECT_EQ(CivilBoxesToJD(w), CivilDateToJD(1, 8, 2012, false));
    w.eveningMark = true;
    EXPECT_EQ(CivilBoxesToJD(w), CivilDateToJD(1, 8, 2012, true));
    // Year -4800 lies before day number 0, so the negative result is raised to 0.
    w.SetCivil("20", 8, "-4800");
    EXPECT_EQ(CivilBoxesToJD(w), 0.0);  // never below 0
}

}  // namespace
