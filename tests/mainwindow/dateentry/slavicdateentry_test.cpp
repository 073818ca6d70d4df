/*
 * Drives the Slavic row of date boxes through a fake window, by picks, typed characters and keys
 * pressed and released. What is checked is the day clamped to the length of the month, the date
 * converted to a day number in ShownDate.CurrentJD, and the civil row that follows from it.
 * Expected day numbers mostly come from SlavicDateToJD itself, so the tests cover which date the
 * handlers pass on rather than its arithmetic. The handlers also keep state in globals, which must
 * be reset around a test, and the window's conversion count tells a change that converts from one
 * that merely clamps.
 */
#include "mainwindow/dateentry/slavicdateentry.h"

#include "mainwindow/dateentry/dateguards.h"
#include "calendar/daynumber.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/dateentry/fakedatewindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace zorevik;
using zorevik::testing::FakeDateWindow;

namespace {

class SlavicEntryTest : public ::testing::Test {
protected:
    // The shown date and its flags are globals and outlive a test, while w is made anew with the
    // fixture. Resetting before and after keeps a leftover such as TodayPending from blocking
    // conversions in a later test.
    void SetUp() override { zorevik::testing::ResetDateState(); }
    void TearDown() override { zorevik::testing::ResetDateState(); }

    // Month is compared with the item index as it is, so both must count from the same base.
    void ExpectCivilRowShows(double jd)
    {
        const TCivilDate c = CivilDateOfJD(jd);
        EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), std::to_string(c.Day));
        EXPECT_EQ(w.BoxItemIndex(DateBoxId::ChrMon), c.Month);
        EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), std::to_string(c.Year));
    }

    FakeDateWindow w;
};

TEST_F(SlavicEntryTest, TheDayIsClampedToTheMonthOfTheYear)
{
    // Months count from 0. Those with an odd index have 40 days, or 41 in a year divisible by 16:
    // month 1 cuts 41 to 40 in 7521 but keeps it in 7520 = 16 * 470.
    struct Case {
        int month;
        const char *year;
        int day;
    } const cases[] = {{1, "7521", 40}, {1, "7520", 41}, {2, "7521", 41}, {2, "7520", 41},
                       {2, "7523", 41}, {7, "7525", 40}, {8, "7522", 41}};
    for (const Case &c : cases) {
        // Month 0 is in none of the cases, so the pick below is a real change of month.
        w.SetSlavic("41", 0, c.year);
        w.Pick(DateBoxId::SlvMon, c.month);
        EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), std::to_string(c.day)) << c.month << " " << c.year;
        const double jd = SlavicDateToJD(c.day, c.month, std::stoi(c.year), false);
        EXPECT_EQ(ShownDate.CurrentJD, jd);
        ExpectCivilRowShows(jd);
        EXPECT_TRUE(DateChosen);
    }
}

TEST_F(SlavicEntryTest, TypingTheYearClampsAndConvertsOnEveryCharacter)
{
    w.SetSlavic("41", 7, "7520");
    w.Type(DateBoxId::SlvYear, "\b");  // 752, divisible by 16: day 41 stays
    EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), "41");
    // 752 lies below 797, the least year Enter leaves in the box, yet it is converted as it
    // stands: typing must not limit a half-written year.
    EXPECT_EQ(ShownDate.CurrentJD, SlavicDateToJD(41, 7, 752, false));
    EXPECT_EQ(w.conversions, 1);
    w.Type(DateBoxId::SlvYear, "1");
    EXPECT_EQ(w.BoxText(DateBoxId::SlvYear), "7521");
    // 7521 = 16 * 470 + 1, so month 7 has 40 days again.
    EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), "40");
    EXPECT_EQ(ShownDate.CurrentJD, SlavicDateToJD(40, 7, 7521, false));
    EXPECT_EQ(w.conversions, 2);
    ExpectCivilRowShows(ShownDate.CurrentJD);
}

TEST_F(SlavicEntryTest, EnterInTheYearBoxLimitsTheYear)
{
    // Day 41 of Гэйлѣтъ, an odd month: 40 days but in a year divisible by 16.
    struct Case {
        const char *typed;
        const char *shown;
        int day;
    } const cases[] = {{"", "797", 40},     {"12345", "9999", 40}, {"-5", "797", 40},
                       {"7530", "7530", 40}, {"7536", "7536", 41}, {"800", "800", 41}};
    for (const Case &c : cases) {
        w.SetSlavic("41", 3, c.typed);
        // The handler returns Enter unchanged, whereas the arrows and space come back as 0. The
        // day goes by the limited year: an empty box becomes 797 = 16 * 49 + 13, which gives 40.
        EXPECT_EQ(w.KeyDown(DateBoxId::SlvYear, kKeyEnter), kKeyEnter);
        EXPECT_EQ(w.BoxText(DateBoxId::SlvYear), c.shown) << c.typed;
        EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), std::to_string(c.day)) << c.typed;
        EXPECT_EQ(ShownDate.CurrentJD, SlavicDateToJD(c.day, 3, std::stoi(c.shown), false)) << c.typed;
    }
}

TEST_F(SlavicEntryTest, UpAndDownStepTheYearAndConvertOnRelease)
{
    // Day 41 of Айлѣтъ: clamped to 40 on release unless the new year is divisible by 16.
    struct Case {
        // Up lowers the year and Down raises it, within 797 to 9999. Empty or unreadable text
        // counts as 7520, hence 7519 and 7521.
        const char *before;
        std::uint16_t key;
        const char *after;
        int day;
    } const cases[] = {{"", kKeyUp, "7519", 40},      {"", kKeyDown, "7521", 40},
                       {"9999", kKeyDown, "9999", 40}, {"797", kKeyUp, "797", 40},
                       {"7520", kKeyDown, "7521", 40}, {"7537", kKeyUp, "7536", 41},
                       {"x", kKeyDown, "7521", 40}};
    for (const Case &c : cases) {
        w.SetSlavic("41", 1, c.before);
        // Clears the previous round's result, so that a conversion made on the press, before the
        // release, would show.
        ShownDate.CurrentJD = 0.0;
        EXPECT_EQ(w.KeyDown(DateBoxId::SlvYear, c.key), 0);
        EXPECT_EQ(w.BoxText(DateBoxId::SlvYear), c.after) << c.before;
        EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), "41") << "not clamped while held";
        EXPECT_EQ(ShownDate.CurrentJD, 0.0);
        EXPECT_EQ(w.KeyUp(DateBoxId::SlvYear, c.key), 0);
        EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), std::to_string(c.day)) << c.before;
        EXPECT_EQ(ShownDate.CurrentJD, SlavicDateToJD(c.day, 1, std::stoi(c.after), false)) << c.before;
    }
}

TEST_F(SlavicEntryTest, EnterInTheDayBoxLimitsTheDayThenTheMonthApplies)
{
    w.SetSlavic("45", 3, "7521");
    EXPECT_EQ(w.KeyDown(DateBoxId::SlvDay, kKeyEnter), kKeyEnter);
    EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), "40");
    EXPECT_EQ(ShownDate.CurrentJD, SlavicDateToJD(40, 3, 7521, false));

    // An empty day becomes 1, and its list item is selected too: the index is one less than the
    // day.
    w.SetSlavic("", 3, "7521");
    w.KeyDown(DateBoxId::SlvDay, kKeyEnter);
    EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), "1");
    EXPECT_EQ(w.BoxItemIndex(DateBoxId::SlvDay), 0);
}

TEST_F(SlavicEntryTest, HoldingAnArrowInTheDayBoxConvertsOnceOnRelease)
{
    w.SetSlavic("10", 0, "7521");
    // Four presses without a release stand for the key's repeat: 10, 9, 8, 7, 6.
    for (int i = 0; i < 4; ++i)
        w.KeyDown(DateBoxId::SlvDay, kKeyUp);
    EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), "6");
    EXPECT_EQ(w.conversions, 0);
    EXPECT_EQ(w.KeyUp(DateBoxId::SlvDay, kKeyUp), 0);
    EXPECT_EQ(w.conversions, 1);
    EXPECT_EQ(ShownDate.CurrentJD, SlavicDateToJD(6, 0, 7521, false));
    EXPECT_EQ(w.KeyDown(DateBoxId::SlvDay, kKeySpace), 0);
    EXPECT_EQ(w.Box(DateBoxId::SlvDay).DropDowns, 1);
}

TEST_F(SlavicEntryTest, MonthKeysSelectAndConvert)
{
    // Different characters for one month: the letter in both cases, the comma and less-than sign
    // that share its key on the Russian layout, and the digit, one above the index.
    for (const char *k : {"б", ",", "<", "3", "Б"}) {
        w.SetSlavic("41", 1, "7521");
        std::string key = k;
        SlvMonBoxUTF8KeyPress(w, key);
        EXPECT_EQ(key, kConsumedKey) << k;
        EXPECT_EQ(w.BoxItemIndex(DateBoxId::SlvMon), 2) << k;
        EXPECT_EQ(ShownDate.CurrentJD, SlavicDateToJD(41, 2, 7521, false)) << k;
    }
}

TEST_F(SlavicEntryTest, ZeroAndLatinXChangeNothing)
{
    // Day 41 is too long for month 1 of 7521, so its survival below shows that not even the clamp
    // ran.
    w.SetSlavic("41", 1, "7521");
    for (const char *k : {"0", "x", "а"}) {  // "а" is Айлѣтъ, already selected
        std::string key = k;
        SlvMonBoxUTF8KeyPress(w, key);
        EXPECT_EQ(key, kConsumedKey) << k;
    }
    EXPECT_EQ(w.BoxItemIndex(DateBoxId::SlvMon), 1);
    EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), "41");
    EXPECT_EQ(w.conversions, 0);
}

TEST_F(SlavicEntryTest, TheReturnToNowResetsTheGridAndOnlyClampsUntilTheNextTick)
{
    SlvTimeButtonClick(w);
    EXPECT_TRUE(TodayPending);
    EXPECT_EQ(w.gridResets, 1);
    EXPECT_EQ(w.repaints, 1);
    EXPECT_EQ(w.conversions, 0);

    // With TodayPending set, a pick still shortens the day but leaves the shown date alone.
    w.SetSlavic("41", 0, "7521");
    w.Pick(DateBoxId::SlvMon, 1);
    EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), "40");
    EXPECT_EQ(ShownDate.CurrentJD, 0.0);
    EXPECT_FALSE(DateChosen);
}

TEST_F(SlavicEntryTest, ArrowHeldInEitherDayBoxStopsConversions)
{
    w.SetSlavic("41", 0, "7521");
    w.SetCivil("1", 0, "2013");
    // An arrow held in one row holds back conversions from the other row as well; the clamp still
    // runs.
    w.KeyDown(DateBoxId::ChrDay, kKeyDown);  // held in the civil day box
    w.Pick(DateBoxId::SlvMon, 1);
    EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), "40");
    EXPECT_EQ(w.conversions, 0);
}

TEST_F(SlavicEntryTest, BoxesReadWithTheirDefaults)
{
    w.SetSlavic("", 4, "x");
    EXPECT_EQ(SlavicBoxesToJD(w), SlavicDateToJD(1, 4, 7520, false));
    w.eveningMark = true;
    EXPECT_EQ(SlavicBoxesToJD(w), SlavicDateToJD(1, 4, 7520, true));
    // A year as low as 1 gives 0.0.
    w.SetSlavic("1", 0, "1");
    EXPECT_EQ(SlavicBoxesToJD(w), 0.0);
}

TEST_F(SlavicEntryTest, TheEveningMarkMovesTheCivilDateBack)
{
    w.eveningMark = true;
    w.SetSlavic("1", 0, "752");
    w.Type(DateBoxId::SlvYear, "0");
    // A literal, unlike the other expected dates. The fraction does not round up: 2455824.8
    // belongs to whole day 2455824, the 19th, and not to 2455825, the 20th.
    EXPECT_EQ(ShownDate.CurrentJD, 2455824.8);
    ExpectCivilRowShows(2455824.8);  // 19 September 2011
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "19");
}

}  // namespace
