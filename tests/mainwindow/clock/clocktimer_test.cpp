#include "mainwindow/clock/clocktimer.h"

#include "mainwindow/dateentry/dateguards.h"
#include "calendar/daynumber.h"
#include "mainwindow/dateentry/showndate.h"
#include "calendar/sunmoon.h"
#include "mainwindow/dateentry/fakedatewindow.h"
#include "mainwindow/clock/clocknow.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace zorevik;
using zorevik::testing::FakeDateWindow;

namespace {

// A local date-time: days since 30 December 1899 plus the time of day.
double LocalTime(int year, int month, int day, int hour, int minute, double second)
{
    return CivilDateToJD(day, month - 1, year, false) - 2415019.0 +
           ((hour * 60 + minute) * 60 + second) / 86400.0;
}

constexpr double kSecond = 1.0 / 86400.0;

// The default setting: the zone 3 hours east of UTC, and the system clock on the same zone.
class ClockTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *tz = getenv("TZ");
        savedTz = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", "MSK-3", 1);
        tzset();
        zorevik::testing::ResetDateState();
        Restart();
        SunBmp = Picture(256, 256, Rgba{255, 200, 0, 255});
        savedDesignHeight = DesignHeight;
        DesignHeight = 336;
        SetClockForTesting([this] { return now; });
    }
    void TearDown() override
    {
        zorevik::testing::ResetDateState();
        SunBmp = Picture();
        SunPartBmp = Picture();
        ClockBmp = Picture();
        DesignHeight = savedDesignHeight;
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // The tick's state and the module-level values it reads and writes as at start-up, in the
    // default setting.
    void Restart()
    {
        SetStartingValues();  // TodayPending set, the counters at their starting values
        Settings.TimeZone = 3.0f;
        SunPartBmp = Picture(1, 1);
        state = TClockTimerState();
    }

    void Tick(double at)
    {
        now = at;
        Timer_2HzTimer(w, state);
    }

    // Ticks every half second from `from` for `count` ticks.
    void TickRun(double from, int count)
    {
        for (int i = 0; i < count; ++i)
            Tick(from + i * 0.5 * kSecond);
    }

    double Today(int year, int month, int day) { return CivilDateToJD(day, month - 1, year, false); }

    double now = 0.0;
    FakeDateWindow w;
    TClockTimerState state;
    std::string savedTz;
    bool hadTz = false;
    std::int32_t savedDesignHeight = 0;
};

TEST_F(ClockTimerTest, SlavicTimeCaptionsWithTheAlternatingSeparator)
{
    // 15 March 2024 is day 15 of Дайлѣтъ 7532; from 18:00 the evening mark shows the next day.
    struct Case {
        int hour, minute, second;
        const char *slavicHour;
        const char *parts;
        const char *date;
    } const cases[] = {{16, 56, 34, "15", "042", "15-e Дайлѣтъ 7532"},
                       {19, 30, 18, "1", "000", "16-e Дайлѣтъ 7532"},
                       {19, 29, 41, "16", "143", "16-e Дайлѣтъ 7532"}};
    for (const Case &c : cases) {
        Restart();
        const double t = LocalTime(2024, 3, 15, c.hour, c.minute, c.second);
        Tick(t);
        EXPECT_EQ(w.slvTimeLabel, std::string(c.slavicHour) + "`" + c.parts);
        EXPECT_EQ(w.slvTimeButton, w.slvTimeLabel);
        Tick(t + 0.5 * kSecond);
        const std::string second = std::string(c.slavicHour) + "\u00B4" + c.parts;
        EXPECT_EQ(w.slvTimeLabel, second);
        EXPECT_EQ(w.slvTimeButton, second);
        // The caption names the shown date with the present time.
        const std::string caption = std::string(c.date) + ", " + second;
        EXPECT_EQ(w.windowCaption, caption);
        EXPECT_EQ(w.applicationTitle, caption);
        Tick(t + 1.0 * kSecond);
        EXPECT_EQ(w.slvTimeLabel, std::string(c.slavicHour) + "`" + c.parts);
    }
}

TEST_F(ClockTimerTest, TheCivilColonShowsOneSecondAndHidesTheNext)
{
    const double t = LocalTime(2024, 3, 15, 9, 5, 10);
    std::vector<std::string> labels;
    for (int i = 0; i < 6; ++i) {
        Tick(t + i * 0.5 * kSecond);
        labels.push_back(w.chrTimeLabel);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"9:05", "9:05", "9 05", "9 05", "9:05", "9:05"}));
    Tick(LocalTime(2024, 3, 15, 21, 47, 0));
    EXPECT_EQ(w.chrTimeLabel, "21 47");
}

TEST_F(ClockTimerTest, TheFirstTickShowsTodayInBothRows)
{
    Tick(LocalTime(2024, 3, 15, 10, 0, 0));
    const double today = Today(2024, 3, 15);
    EXPECT_EQ(today, 2460385.0);
    EXPECT_EQ(ShownDate.CurrentJD, today);
    EXPECT_EQ(TodayJD, static_cast<int>(today));
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "15");
    EXPECT_EQ(w.BoxItemIndex(DateBoxId::ChrMon), 2);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), "2024");
    // 176 days after the start of 7532 (day number 2460209): 41 + 40 + 41 + 40 days of the first
    // four months, then day 15 of Дайлѣтъ.
    EXPECT_EQ(w.BoxText(DateBoxId::SlvDay), "15");
    EXPECT_EQ(w.BoxItemIndex(DateBoxId::SlvMon), 4);
    EXPECT_EQ(w.BoxText(DateBoxId::SlvYear), "7532");
    EXPECT_EQ(w.chrDowCaption, "Пятница");
    EXPECT_FALSE(TodayPending);
    EXPECT_FALSE(DateChosen);
    EXPECT_FALSE(w.EveningMark());
    EXPECT_EQ(DaysFromToday, "");
    EXPECT_EQ(w.tag, 0);
    EXPECT_GT(state.SunRise, 5.0f);  // Moscow in March
    EXPECT_LT(state.SunSet, 20.0f);
    EXPECT_GT(state.SunSet, 17.0f);
    // The clock face of the tick, at the scale of the default setting.
    EXPECT_EQ(ClockBmp.Width(), 152);
    EXPECT_EQ(ClockBmp.Height(), 110);
}

TEST_F(ClockTimerTest, TheEveningMarkComesAt18AndGoesAtMidnight)
{
    TickRun(LocalTime(2024, 3, 15, 17, 59, 58.25), 4);  // up to 17:59:59.75
    EXPECT_FALSE(state.EveningNow);
    EXPECT_FALSE(w.EveningMark());
    EXPECT_EQ(ShownDate.CurrentJD, Today(2024, 3, 15));

    TickRun(LocalTime(2024, 3, 15, 18, 0, 0.25), 2);
    EXPECT_TRUE(state.EveningNow);
    EXPECT_TRUE(w.EveningMark());
    EXPECT_EQ(ShownDate.CurrentJD, Today(2024, 3, 15) + 0.8);  // the Slavic day has begun
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "15");

    Restart();
    TickRun(LocalTime(2024, 3, 15, 23, 59, 58.25), 4);
    EXPECT_TRUE(w.EveningMark());
    TickRun(LocalTime(2024, 3, 16, 0, 0, 0.25), 2);
    EXPECT_FALSE(state.EveningNow);
    EXPECT_FALSE(w.EveningMark());
    EXPECT_EQ(ShownDate.CurrentJD, Today(2024, 3, 16));
    EXPECT_EQ(TodayJD, static_cast<int>(Today(2024, 3, 16)));
    EXPECT_EQ(w.BoxText(DateBoxId::ChrDay), "16");

    // Slavic hours 4 to 7 come after midnight: still no evening.
    Tick(LocalTime(2024, 3, 16, 3, 0, 0));
    EXPECT_FALSE(state.EveningNow);
}

// With the system clock 10 hours east of UTC and the zone configured 3 hours east, the Slavic
// hours come 7 hours later by the local clock: hour 7 (04:30 to 06:00 in the zone) is civil
// afternoon and counts as evening, hour 8 that follows it does not.
TEST_F(ClockTimerTest, InTheCivilAfternoonHour7IsStillEveningAndHour8IsNot)
{
    setenv("TZ", "AAA-10", 1);
    tzset();
    Tick(LocalTime(2024, 3, 15, 12, 59, 50));
    EXPECT_EQ(w.slvTimeLabel.substr(0, 2), "7`");
    EXPECT_TRUE(state.EveningNow);
    EXPECT_TRUE(w.EveningMark());
    Tick(LocalTime(2024, 3, 15, 13, 0, 10));
    EXPECT_EQ(w.slvTimeLabel.substr(0, 3), "8\u00B4");
    EXPECT_FALSE(state.EveningNow);
    EXPECT_FALSE(w.EveningMark());
}

TEST_F(ClockTimerTest, AnEveningFlipRightAfterAnEntryOnlySetsTheMark)
{
    TickRun(LocalTime(2024, 3, 15, 17, 59, 58.25), 4);
    w.SetCivil("1", 0, "2020");
    w.Leave(DateBoxId::ChrYear);
    ASSERT_TRUE(DateChosen);
    TickRun(LocalTime(2024, 3, 15, 18, 0, 0.25), 1);
    EXPECT_TRUE(w.EveningMark());
    EXPECT_EQ(ShownDate.CurrentJD, Today(2020, 1, 1) + 0.8);  // the entered date, with the mark
    EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), "2020");
    EXPECT_FALSE(DateChosen);
}

TEST_F(ClockTimerTest, DaysFromTodayAfterAnEntry)
{
    Tick(LocalTime(2024, 3, 15, 10, 0, 0));
    w.SetBoxText(DateBoxId::ChrDay, "1");
    w.Type(DateBoxId::ChrDay, "8");
    Tick(LocalTime(2024, 3, 15, 10, 0, 0.5));
    EXPECT_EQ(DaysFromToday, "+3 дня");
    w.SetCivil("2", 1, "2024");
    w.Leave(DateBoxId::ChrYear);
    Tick(LocalTime(2024, 3, 15, 10, 0, 1));
    EXPECT_EQ(DaysFromToday, "-42 дня");
}

// The tick after a date is entered recomputes the sunrise and sunset for the entered day, on the
// local clock of that day: Moscow kept UTC+4 from March 2011 until 26 October 2014, so a day of
// 2013 shows its times an hour later than today's UTC+3 would. The expected hours are those of an
// independent ephemeris (PyEphem, 55.75 N 37.62 E, the Sun's centre at -50'), like the calendar's
// own Moscow reference days.
struct EnteredDayCase {
    const char *what;
    const char *day;
    int monthIndex;
    const char *year;
    float sunRise, sunSet;  // hours of the local clock
};

class ClockTimerEnteredDay : public ClockTimerTest,
                             public ::testing::WithParamInterface<EnteredDayCase> {};

TEST_P(ClockTimerEnteredDay, TheNextTickGivesTheSunOfTheEnteredDayOnItsOwnClock)
{
    const EnteredDayCase c = GetParam();
    constexpr float kMinute = 1.0f / 60.0f;
    Settings.Latitude = 55.75f;
    Settings.Longitude = 37.62f;
    const double t = LocalTime(2024, 3, 15, 10, 0, 0);
    Tick(t);
    EXPECT_NEAR(state.SunRise, 6.7338f, kMinute);  // 06:44 on 15 March 2024
    EXPECT_NEAR(state.SunSet, 18.5623f, kMinute);  // 18:34

    w.SetCivil(c.day, c.monthIndex, c.year);
    w.Leave(DateBoxId::ChrYear);
    ASSERT_TRUE(DateChosen);
    const double entered = ShownDate.CurrentJD;
    EXPECT_NEAR(state.SunRise, 6.7338f, kMinute) << "not before the tick";

    Tick(t + 0.5 * kSecond);
    EXPECT_EQ(ShownDate.CurrentJD, entered);  // the entered day stays shown
    EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), c.year);
    EXPECT_FALSE(DateChosen);
    EXPECT_NEAR(state.SunRise, c.sunRise, kMinute);
    EXPECT_NEAR(state.SunSet, c.sunSet, kMinute);

    // The update runs once: the next tick keeps what it found.
    Tick(t + 1.0 * kSecond);
    EXPECT_NEAR(state.SunRise, c.sunRise, kMinute);
}

INSTANTIATE_TEST_SUITE_P(
    Days, ClockTimerEnteredDay,
    ::testing::Values(
        // UTC+3: 03:44:40 and 21:18:08
        EnteredDayCase{"Midsummer2024", "21", 5, "2024", 3.7445f, 21.3024f},
        // UTC+4: 04:44:34 and 22:18:01
        EnteredDayCase{"Midsummer2013", "21", 5, "2013", 4.7430f, 22.3003f},
        // UTC+4: 09:49:17 and 17:29:09
        EnteredDayCase{"Winter2013", "15", 0, "2013", 9.8215f, 17.4859f}),
    [](const ::testing::TestParamInfo<EnteredDayCase> &info) {
        return std::string(info.param.what);
    });

TEST(DaysFromTodayTextTest, RussianEndings)
{
    struct Case {
        int d;
        const char *text;
    } const cases[] = {
        {0, ""},           {1, "+1 день"},    {2, "+2 дня"},      {3, "+3 дня"},
        {4, "+4 дня"},     {5, "+5 дней"},    {10, "+10 дней"},   {11, "+11 дней"},
        {12, "+12 дней"},  {14, "+14 дней"},  {21, "+21 день"},   {22, "+22 дня"},
        {111, "+111 дней"}, {112, "+112 дней"}, {122, "+122 дня"}, {1001, "+1001 день"},
        {-1, "-1 день"},   {-21, "-21 день"}, {-13, "-13 дней"},  {-3, "-3 дня"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DaysFromTodayText(c.d), c.text) << c.d;
}

TEST_F(ClockTimerTest, TheChimeRingsOncePerHourWithTheHourIndexAsRepeats)
{
    // Hour 15, part 143, into the first part of hour 16 (18:00:00 to 18:00:37.5) and beyond.
    TickRun(LocalTime(2024, 3, 15, 17, 59, 50), 120);
    EXPECT_EQ(w.sounds, (std::vector<std::pair<int, int>>{{2, 15}}));
    EXPECT_EQ(LastChimeHour, -1);

    w.sounds.clear();
    TickRun(LocalTime(2024, 3, 15, 19, 29, 55), 30);  // into hour 1
    EXPECT_EQ(w.sounds, (std::vector<std::pair<int, int>>{{2, 0}}));
}

TEST_F(ClockTimerTest, StartingWithinAFirstPartChimesAtOnce)
{
    Tick(LocalTime(2024, 3, 15, 18, 0, 20));
    EXPECT_EQ(w.sounds, (std::vector<std::pair<int, int>>{{2, 15}}));
    EXPECT_EQ(LastChimeHour, 15);
}

TEST_F(ClockTimerTest, NoChimeWithSoundOff)
{
    Settings.SoundEnabled = false;
    TickRun(LocalTime(2024, 3, 15, 17, 59, 50), 40);
    EXPECT_TRUE(w.sounds.empty());
    EXPECT_EQ(LastChimeHour, 15);  // the hour still counts as chimed
}

TEST_F(ClockTimerTest, AClockJumpOfNineSecondsReturnsToTodayAndOfFiveDoesNot)
{
    const double t = LocalTime(2024, 3, 15, 10, 0, 0);
    const double today = Today(2024, 3, 15);
    Tick(t);
    w.SetCivil("1", 0, "2020");
    w.Leave(DateBoxId::ChrYear);
    ASSERT_EQ(ShownDate.CurrentJD, Today(2020, 1, 1));
    Tick(t + 5 * kSecond);
    EXPECT_EQ(ShownDate.CurrentJD, Today(2020, 1, 1));
    EXPECT_EQ(w.gridResets, 1);  // the first tick only

    Tick(t + 14 * kSecond);  // 9 s after the previous reading
    EXPECT_EQ(ShownDate.CurrentJD, today);
    EXPECT_EQ(w.BoxText(DateBoxId::ChrYear), "2024");
    EXPECT_EQ(w.gridResets, 2);
    EXPECT_FALSE(TodayPending);

    Tick(t + 6 * kSecond);  // the clock set back by 8 s
    EXPECT_EQ(w.gridResets, 2);
}

TEST_F(ClockTimerTest, TheReturnToNowButtonTakesEffectOnTheNextTick)
{
    const double t = LocalTime(2024, 3, 15, 10, 0, 0);
    Tick(t);
    w.SetCivil("1", 0, "2020");
    w.Leave(DateBoxId::ChrYear);
    SlvTimeButtonClick(w);
    w.Pick(DateBoxId::ChrMon, 5);
    EXPECT_EQ(ShownDate.CurrentJD, Today(2020, 1, 1));  // clamped, not converted
    Tick(t + 0.5 * kSecond);
    EXPECT_EQ(ShownDate.CurrentJD, Today(2024, 3, 15));
    EXPECT_EQ(w.BoxItemIndex(DateBoxId::ChrMon), 2);
}

TEST(SunHeightAtTest, RiseSetAndThePolarDays)
{
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        float rise, set, t, h;
    } const cases[] = {
        {-2.0f, -2.0f, 12.0f, 0.0f},                          // never rises
        {-1.0f, -1.0f, 12.0f, 1.0f},                          // never sets: sin(pi 18/36)
        {-1.0f, -1.0f, 0.0f, std::sin(pi * 6.0f / 36.0f)},
        {6.0f, 18.0f, 12.0f, 1.0f},
        {6.0f, 18.0f, 5.0f, 0.0f},
        {6.0f, 18.0f, 19.0f, 0.0f},
        {8.0f, 16.0f, 12.0f, 8.0f * 2.0f / 24.0f},
        {8.0f, 16.0f, 10.0f, 8.0f * 2.0f / 24.0f * std::sin(pi * 2.0f / 8.0f)},
        {20.0f, 4.0f, 22.0f, 8.0f * 2.0f / 24.0f * std::sin(pi * 2.0f / 8.0f)},  // set next day
        {7.0f, -1.0f, 12.0f, 1.0f * std::sin(pi * 5.0f / 23.0f)},  // no set: 30 h
        {-1.0f, 17.0f, 12.0f, 0.0f + 1.0f * std::sin(pi * 18.0f / 23.0f)},  // no rise: -6 h
    };
    for (const Case &c : cases)
        EXPECT_NEAR(SunHeightAt(c.rise, c.set, c.t), c.h, 1e-6f)
            << c.rise << " " << c.set << " " << c.t;
}

TEST(SunPartPictureTest, ALowSunIsStretchedAndCutAtItsHeight)
{
    const Picture sun(256, 256, Rgba{255, 200, 0, 255});
    const Picture low = SunPartPicture(sun, 152, 76, 0.25f);
    EXPECT_EQ(low.Width(), 152);
    EXPECT_EQ(low.Height(), 20);  // Round(76 x 0.25) + 1
    EXPECT_GT(low.Pixel(76, 10).a, 200);
    const Picture none = SunPartPicture(sun, 152, 76, 0.0f);
    EXPECT_EQ(none.Width(), 152);
    EXPECT_EQ(none.Height(), 1);
    const Picture high = SunPartPicture(sun, 152, 76, 1.0f);
    EXPECT_EQ(high.Height(), 77);
    // The row below the resampled picture gets only what the blur carries into it.
    EXPECT_LT(high.Pixel(76, 76).a, high.Pixel(76, 38).a);
}

// The stretched sun is kept between calls: another sun picture of the same size, or a changed
// one, is stretched anew, and the same sun at the same size gives what it gave.
TEST(SunPartPictureTest, AnotherOrAChangedSunIsStretchedAnew)
{
    const Picture yellow(256, 256, Rgba{255, 200, 0, 255});
    const Picture first = SunPartPicture(yellow, 152, 76, 0.4f);
    const Picture blue(256, 256, Rgba{0, 0, 255, 255});
    EXPECT_EQ(SunPartPicture(blue, 152, 76, 0.4f).Pixel(76, 10).b, 255);
    EXPECT_EQ(SunPartPicture(yellow, 152, 76, 0.4f).Pixel(76, 10), first.Pixel(76, 10));

    Picture changing = yellow;
    EXPECT_EQ(SunPartPicture(changing, 152, 76, 0.4f).Pixel(76, 10).b, 0);
    changing.Fill(Rgba{0, 255, 0, 255});
    EXPECT_EQ(SunPartPicture(changing, 152, 76, 0.4f).Pixel(76, 10).g, 255);
}

TEST_F(ClockTimerTest, TheSunPictureOfAPolarNightAndAPolarDay)
{
    Settings.Latitude = 70.0f;
    TickRun(LocalTime(2015, 12, 21, 12, 0, 0), 5);
    EXPECT_EQ(SunPartBmp.Width(), 1);  // not before the 6th tick
    Tick(LocalTime(2015, 12, 21, 12, 0, 2.5));
    EXPECT_EQ(state.SunRise, kBelowAllDay);
    EXPECT_EQ(SunHeight, 0.0f);
    EXPECT_EQ(SunPartBmp.Width(), 152);
    EXPECT_EQ(SunPartBmp.Height(), 1);
    EXPECT_EQ(SunUpdateTicks, 100);

    Restart();
    Settings.Latitude = 70.0f;
    TickRun(LocalTime(2015, 6, 21, 12, 0, 0), 6);
    EXPECT_EQ(state.SunRise, kNoEvent);
    EXPECT_EQ(state.SunSet, kNoEvent);
    EXPECT_NEAR(SunHeight, 1.0f, 1e-6f);
    EXPECT_EQ(SunPartBmp.Height(), 77);
}

TEST_F(ClockTimerTest, HoverCountersRepaintOnceWhenTheyRunOut)
{
    HoverTicks = 3;
    InfoViewState.InfoHoverTicks = 2;
    const double t = LocalTime(2024, 3, 15, 10, 0, 0);
    Tick(t);
    EXPECT_EQ(HoverTicks, 2);
    EXPECT_EQ(w.infoInvalidations, 0);
    Tick(t + 0.5 * kSecond);
    EXPECT_EQ(w.infoInvalidations, 1);
    const int before = w.mainInvalidations;
    Tick(t + 1.0 * kSecond);
    EXPECT_EQ(HoverTicks, 0);
    EXPECT_EQ(w.mainInvalidations - before, 2);  // the hover repaint and the clock face's
    Tick(t + 1.5 * kSecond);
    EXPECT_EQ(HoverTicks, -1);
    EXPECT_EQ(InfoViewState.InfoHoverTicks, -1);
    EXPECT_EQ(w.infoInvalidations, 1);
}

TEST_F(ClockTimerTest, TheScaleFollowsTheWindowHeight)
{
    w.height = 504;
    Tick(LocalTime(2024, 3, 15, 10, 0, 0));
    EXPECT_EQ(Settings.Scale.load(), 1.5f);
    EXPECT_EQ(w.eventPasses, 1);
}

TEST_F(ClockTimerTest, AnUntouchedInfoWindowStartsClosingOnThe76thTick)
{
    const double t = LocalTime(2024, 3, 15, 10, 0, 0);
    Tick(t);
    w.infoShown = true;
    InfoViewState.InfoIdleTicks = 0;
    TickRun(t + kSecond, 75);
    EXPECT_EQ(InfoViewState.InfoIdleTicks, 75);
    EXPECT_FALSE(InfoViewState.InfoPending);
    EXPECT_EQ(w.animationStarts, 0);
    Tick(t + 40 * kSecond);
    EXPECT_EQ(InfoViewState.InfoIdleTicks, 0);
    EXPECT_TRUE(InfoViewState.InfoPending);
    EXPECT_EQ(w.animationStarts, 1);

    // Input in the window starts the count again; a hidden window is not counted.
    InfoViewState.InfoPending = false;
    InfoViewState.InfoIdleTicks = 50;
    w.infoShown = false;
    Tick(t + 41 * kSecond);
    EXPECT_EQ(InfoViewState.InfoIdleTicks, 50);
}

TEST_F(ClockTimerTest, ALongPressOpensTheInfoWindowOnItsFourthTick)
{
    const double t = LocalTime(2024, 3, 15, 10, 0, 0);
    Tick(t);
    struct Case {
        int ticksHeld;
        int travelX, travelY;
        bool opens;
        const char *what;
    } cases[] = {
        {3, 0, 0, false, "released after three ticks"},
        {4, 0, 0, true, "held still for four ticks"},
        {4, 7, 0, true, "moved by 7 pixels"},
        {4, 5, 5, false, "moved by more than 7 pixels"},
    };
    double at = t;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        w.infoRequests.clear();
        GridViewState.MouseDownX = 120;
        GridViewState.MouseDownY = 140;
        GridViewState.MouseTravelX = c.travelX;
        GridViewState.MouseTravelY = c.travelY;
        LongPressTicks = 4;  // the press
        for (int i = 0; i < c.ticksHeld; ++i)
            Tick(at += 0.5 * kSecond);
        LongPressTicks = 0;  // the release
        Tick(at += 0.5 * kSecond);
        Tick(at += 0.5 * kSecond);
        const std::vector<std::pair<int, int>> expected =
            c.opens ? std::vector<std::pair<int, int>>{{120, 140}} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(w.infoRequests, expected);
        EXPECT_EQ(LongPressTicks, -1);
    }
}

TEST_F(ClockTimerTest, ALongPressOnAGridDayDropsItsFrameFirst)
{
    const double t = LocalTime(2024, 3, 15, 10, 0, 0);
    Tick(t);
    SameMonth = false;
    GridViewState.SorClickedDay = 12;
    GridViewState.MouseTravelX = GridViewState.MouseTravelY = 0;
    LongPressTicks = 4;
    const int resumes = w.threadResumes, passes = w.eventPasses;
    for (int i = 1; i <= 4; ++i)
        Tick(t + i * 0.5 * kSecond);
    EXPECT_EQ(GridViewState.SorClickedDay, 0);
    EXPECT_TRUE(SameMonth);
    EXPECT_EQ(w.threadResumes, resumes + 1);
    EXPECT_EQ(w.eventPasses, passes + 4 + 1);  // one pass a tick, and one before the opening
    EXPECT_EQ(w.infoRequests.size(), 1u);
}

}  // namespace
