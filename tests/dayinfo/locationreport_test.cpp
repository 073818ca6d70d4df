#include "dayinfo/locationreport.h"

#include "calendar/daynumber.h"
#include "mainwindow/dateentry/showndate.h"
#include "dayinfo/infotestsupport.h"
#include "mainwindow/clock/clocknow.h"
#include "mainwindow/form/settings.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

using namespace zorevik;

namespace {

// The civil date boxes as the main window would show them.
struct BoxTexts : CivilBoxTexts {
    std::string Day, Month, Year;
    std::string DayText() const override { return Day; }
    std::string MonthText() const override { return Month; }
    std::string YearText() const override { return Year; }
};

// Moscow with zone 3 on a system clock at UTC+3, the shown day given by its day number and the
// present time of day 12:00.
class MoscowReport : public zorevik::testing::InfoStateTest {
protected:
    void SetUp() override
    {
        InfoStateTest::SetUp();
        if (const char *Tz = getenv("TZ"))
            SavedTz = Tz;
        setenv("TZ", "MSK-3", 1);
        tzset();
        SavedSettings = Settings;
        Settings.Place = "Москва";
        Settings.Latitude = 55.75f;
        Settings.Longitude = 37.62f;
        Settings.TimeZone = 3.0f;
        SetCivilBoxTexts(&Boxes);
    }

    void TearDown() override
    {
        SetCivilBoxTexts(nullptr);
        Settings = SavedSettings;
        if (SavedTz)
            setenv("TZ", SavedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        InfoStateTest::TearDown();
    }

    void ShowDay(double JD, const char *Day, const char *Month, const char *Year)
    {
        ShownDate.CurrentJD = JD;
        const TSlavicDate S = SlavicDateOfJD(JD);
        ShownDate.SlvDay = S.Day;
        ShownDate.SlvMonth = S.Month;
        ShownDate.SlvYear = S.Year;
        ShownDate.SlvWeekday = S.Weekday;
        NowTime = JD - 2415019 + 0.5;
        Boxes.Day = Day;
        Boxes.Month = Month;
        Boxes.Year = Year;
    }

    BoxTexts Boxes;
    TSettings SavedSettings;
    std::optional<std::string> SavedTz;
};

const std::string Head = "Местность: Москва^Широта: 55.75°^Долгота: 37.62°^Сегодня: ";

struct ReportCase {
    const char *What;
    double JD;
    const char *Day, *Month, *Year;  // the civil date boxes
    bool Slavic;
    std::string Report;
};

class MoscowReports : public MoscowReport, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(MoscowReports, HoldEveryLine)
{
    const ReportCase &C = GetParam();
    ShowDay(C.JD, C.Day, C.Month, C.Year);
    EXPECT_EQ(LocationReport(C.Slavic), C.Report) << C.What;
}

// 27 October 2014 is the reckoning's own reference day, in both forms. On 20 September 2011 the
// UTC+4 of that year is in force although the system clock is at UTC+3 now: the zone line and the
// Slavic times follow the day's own offset. Its sunrise and sunset pair is a reference as well;
// the twilight, Moon and age were cross-checked against an independent ephemeris (PyEphem:
// twilight 05:48:17 to 20:56:17, moonrise 23:04:57, moonset 15:47:27, age 21.97 days; last quarter
// 20 September 2011, 13:39 UTC). Their Slavic forms follow by hand: on that day the clock is moved
// by 3 - 3 + 3.5 hours, so 05:48:17 is 09:18:17 of the shifted day, hour 7 part 29; 20:56:15 or
// later is hour 1 part 42; 23:05 is hour 2 part 104; 15:47:27 is hour 13 part 123.
INSTANTIATE_TEST_SUITE_P(
    Days, MoscowReports,
    ::testing::Values(
        ReportCase{"civil, 27 October 2014", 2456958, "27", "Октябрь", "2014", false,
                   Head + "27 Октябрь 2014 г. ^Часовой пояс: 3.0^^^" + std::string(21, ' ') +
                       "восход - закат ^# Ярило-Солнце: 7:24 - 17:01^$      Сумерки: 6:02 - 18:22"
                       "^%  Месяц-Луна: 11:02 - 19:25^ Возраст Луны: 3.5 суток"},
        ReportCase{"Slavic, 27 October 2014", 2456958, "27", "Октябрь", "2014", true,
                   Head + "35 Рамхатъ, Лѣта 7523-го ^Часовой пояс: 3.0^^^" + std::string(23, ' ') +
                       "восход - закат ^# Ярило-Солнце: 8'135 - 15'050^$      Сумерки: 8'004 - 16'036"
                       "^%  Месяц-Луна: 11'051 - 16'136^ Возраст Луны: 3.5 суток"},
        ReportCase{"civil, 20 September 2011", 2455825, "20", "Сентябрь", "2011", false,
                   Head + "20 Сентябрь 2011 г. ^Часовой пояс: 4.0^^^" + std::string(21, ' ') +
                       "восход - закат ^# Ярило-Солнце: 7:09 - 19:35^$      Сумерки: 5:48 - 20:56"
                       "^%  Месяц-Луна: 23:05 - 15:47^ Возраст Луны: 22.0 суток"},
        ReportCase{"Slavic, 20 September 2011", 2455825, "20", "Сентябрь", "2011", true,
                   Head + "1 Рамхатъ, Лѣта 7520-го ^Часовой пояс: 4.0^^^" + std::string(23, ' ') +
                       "восход - закат ^# Ярило-Солнце: 8'016 - 16'056^$      Сумерки: 7'029 - 1'042"
                       "^%  Месяц-Луна: 2'104 - 13'123^ Возраст Луны: 22.0 суток"}),
    [](const ::testing::TestParamInfo<ReportCase> &Info) {
        return "Case" + std::to_string(Info.index);
    });

TEST_F(MoscowReport, CivilBoxesAreTakenAsTheyStand)
{
    ShowDay(2456958, "07", "", "-44");
    const std::string Report = LocationReport(false);
    EXPECT_EQ(Report.substr(0, Report.find("^Часовой")), Head + "07  -44 г. ");
    SetCivilBoxTexts(nullptr);
    const std::string Bare = LocationReport(false);
    EXPECT_EQ(Bare.substr(0, Bare.find("^Часовой")), Head + "   г. ");
}

TEST_F(MoscowReport, SignsOfLatitudeLongitudeAndZone)
{
    ShowDay(2456958, "27", "Октябрь", "2014");
    Settings.Place = "";
    Settings.Latitude = -33.5f;
    Settings.Longitude = -70.66f;
    Settings.TimeZone = -5.0f;
    const std::string Report = LocationReport(false);
    EXPECT_EQ(Report.substr(0, Report.find("Сегодня")),
              "Местность: ^Широта: -33.50°^Долгота: -70.66°^");
    EXPECT_NE(Report.find(" ^Часовой пояс: -5.0^^^"), std::string::npos);
}

struct SlavicTimeCase {
    float Hour;
    std::string Text;
};

class SlavicEventTimes : public MoscowReport,
                         public ::testing::WithParamInterface<SlavicTimeCase> {};

// On 27 October 2014 with zone 3 on a UTC+3 clock the Slavic day begins at 19:30.
TEST_P(SlavicEventTimes, AreHourAndThreeDigitPart)
{
    ShowDay(2456958, "27", "Октябрь", "2014");
    EXPECT_EQ(FormatRiseSet(GetParam().Hour, -1.0f, RiseSetSun, true), GetParam().Text + " - нет");
}

INSTANTIATE_TEST_SUITE_P(
    Hours, SlavicEventTimes,
    ::testing::Values(SlavicTimeCase{12.0f, "12'000"}, SlavicTimeCase{18.0f, "16'000"},
                      SlavicTimeCase{19.5f, "1'000"}, SlavicTimeCase{6.0f, "8'000"},
                      SlavicTimeCase{16.5f, "15'000"},
                      // 12:28:07.5 is part 45 of hour 12, whichever way the fraction rounds.
                      SlavicTimeCase{12.46875f, "12'045"},
                      // 19:29:59.0625 is the last part of hour 16.
                      SlavicTimeCase{19.4997396f, "16'143"}));

struct RiseSetCase {
    float Rise, Set;
    int Kind;
    std::string Text;
};

class RiseSetTexts : public ::testing::TestWithParam<RiseSetCase> {};

TEST_P(RiseSetTexts, InCivilForm)
{
    const RiseSetCase &C = GetParam();
    EXPECT_EQ(FormatRiseSet(C.Rise, C.Set, C.Kind, false), C.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, RiseSetTexts,
    ::testing::Values(RiseSetCase{-1, -1, RiseSetMoon, "всегда видима"},
                      RiseSetCase{-2, -2, RiseSetMoon, "всегда невидима"},
                      RiseSetCase{-1, -1, RiseSetSun, "всегда видимо"},
                      RiseSetCase{-2, -2, RiseSetSun, "всегда невидимо"},
                      RiseSetCase{-1, -1, RiseSetTwilight, "всегда светло"},
                      RiseSetCase{-2, -2, RiseSetTwilight, "всегда темно"},
                      RiseSetCase{-1, -2, RiseSetTwilight, "всегда светло"},
                      RiseSetCase{5.5f, -1, RiseSetMoon, "5:30 - нет"},
                      RiseSetCase{-1, 6.25f, RiseSetMoon, "нет - 6:15"},
                      RiseSetCase{7.0f, 23.999f, RiseSetSun, "7:00 - 23:59"},
                      RiseSetCase{7.4f, 0.99f, RiseSetSun, "7:24 - 0:59"},
                      RiseSetCase{0.0f, 12.05f, RiseSetTwilight, "0:00 - 12:03"},
                      RiseSetCase{19.0f, 7.0f, RiseSetMoon, "19:00 - 7:00"}));

// The all-day words do not depend on the reckoning.
TEST(RiseSetAllDay, AreTheSameInSlavicForm)
{
    EXPECT_EQ(FormatRiseSet(-1, -1, RiseSetMoon, true), "всегда видима");
    EXPECT_EQ(FormatRiseSet(-2, -2, RiseSetSun, true), "всегда невидимо");
    EXPECT_EQ(FormatRiseSet(-2, -2, RiseSetTwilight, true), "всегда темно");
}

}  // namespace
