/*
 * Checks the title, subtitle, body and page offset that InfoTopicText leaves in InfoContent for a
 * topic number and a page step. The inputs (ShownDate, NowTime, SlvTimeNow, and InfoDay for a grid
 * cell) have to be set before the call, because the texts are made from them during it.
 * OpenAndPage opens a topic with step 0 and then pages with topic 0, which keeps the current
 * topic. Steps build up in InfoOffset, and topics treat it differently: cycles wrap it, years
 * clamp it, grid days keep the plain sum. Expected words such as "неделя 7" count from 1, while
 * the weekday, month and hall indexes count from 0.
 */
#include "dayinfo/topictext.h"

#include "calendar/daynumber.h"
#include "mainwindow/dateentry/showndate.h"
#include "dayinfo/infocontent.h"
#include "dayinfo/infotestsupport.h"
#include "mainwindow/clock/clocknow.h"
#include "texts/texttables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zorevik;

namespace {

// The topic choice's start of a topic, then the page steps of the info window.
void OpenAndPage(std::int32_t Topic, const std::vector<std::int32_t> &Steps)
{
    // Steps add up in InfoOffset from call to call, so a test that opens a topic twice needs it
    // back at 0 for its expected offsets to hold.
    InfoContent.InfoOffset = 0;
    InfoContent.InfoTopic = 0;
    InfoTopicText(Topic, 0);
    for (std::int32_t Step : Steps)
        InfoTopicText(0, Step);
}

// One row of the paging table. Weekday, Month and Hall count from 0 and Day from 1; a field the
// topic does not use just holds a filler value.
struct PageCase {
    const char *What;
    std::int32_t Topic;
    std::int32_t Weekday, Month, Year, Day, Hall;  // the shown Slavic date and hall
    std::vector<std::int32_t> Steps;
    std::string Title;
    std::string Subtitle;
    // This is the normalised value, not the sum of the steps: weekday 0 with one step back expects
    // 8, since -1 is wrapped into 0 to 8.
    std::int32_t Offset;  // InfoOffset after the last step
};

class InfoPaging : public zorevik::testing::InfoStateTest,
                   public ::testing::WithParamInterface<PageCase> {};

// The offset is checked along with the texts because the next page step starts from it. A wrong
// offset can still give the right title now and go wrong one step later.
TEST_P(InfoPaging, ShowsTheItemAndNormalisesTheOffset)
{
    const PageCase &C = GetParam();
    ShownDate.SlvWeekday = C.Weekday;
    ShownDate.SlvMonth = C.Month;
    ShownDate.SlvYear = C.Year;
    ShownDate.SlvDay = C.Day;
    ShownDate.HallIndex = C.Hall;
    // The date fields must be in place by now: the opening call already makes the texts from them.
    OpenAndPage(C.Topic, C.Steps);
    EXPECT_EQ(InfoContent.InfoTopic, C.Topic);
    EXPECT_EQ(InfoContent.InfoTitle, C.Title);
    EXPECT_EQ(InfoContent.InfoSubtitle, C.Subtitle);
    EXPECT_EQ(InfoContent.InfoOffset, C.Offset);
}

// For days the offset is whatever leads from the shown day to the paged one: 41 forward in a
// 41-day month is day 1, so 1 - 41 = -40. For years it is clamped so that the year stays within
// 797 to 9999; at 9999 two steps forward leave 0, so one step back gives 9998 at once. The number
// in brackets is the year's place in the 144-year circle, 9999 - 7520 = 2479 and 2479 mod 144 =
// 31, and the number before it is the place among 16, 31 - 16 = 15.
const PageCase PageCases[] = {
    // Slavic weekday, cyclic over nine.
    {"weekday 8 forward", 1, 8, 0, 7521, 1, 0, {1}, "Понедѣльникъ", "", 1},
    {"weekday 0 back", 1, 0, 0, 7521, 1, 0, {-1}, "Недѣля", "", 8},
    {"weekday 0 back twice", 1, 0, 0, 7521, 1, 0, {-1, -1}, "Осьмица", "", 7},
    {"weekday 3 there and back", 1, 3, 0, 7521, 1, 0, {1, 1, -1}, "Пятница", "", 1},
    {"step 5 counts as 0", 1, 3, 0, 7521, 1, 0, {5}, "Четвѣрикъ", "", 0},
    {"step -7 counts as 0", 1, 3, 0, 7521, 1, 0, {-7, 5}, "Четвѣрикъ", "", 0},
    // Year of the circle, 797 to 9999.
    {"year 7521 opens the circle", 2, 0, 0, 7521, 1, 0, {}, "Лѣто 1 (1):", "имя лета 1", 0},
    {"year 7520 closes it", 2, 0, 0, 7520, 1, 0, {}, "Лѣто 16 (144):", "имя лета 144", 0},
    {"year 7520 forward", 2, 0, 0, 7520, 1, 0, {1}, "Лѣто 1 (1):", "имя лета 1", 1},
    {"year 9999 stays on a step forward", 2, 0, 0, 9999, 1, 0, {1}, "Лѣто 15 (31):", "имя лета 31", 0},
    {"year 9999 steps back at once", 2, 0, 0, 9999, 1, 0, {1, 1, -1}, "Лѣто 14 (30):", "имя лета 30", -1},
    {"year 9998 forward twice", 2, 0, 0, 9998, 1, 0, {1, 1}, "Лѣто 15 (31):", "имя лета 31", 1},
    {"year 797 stays on a step back", 2, 0, 0, 797, 1, 0, {-1}, "Лѣто 13 (45):", "имя лета 45", 0},
    {"year 797 steps forward at once", 2, 0, 0, 797, 1, 0, {-1, -1, 1}, "Лѣто 14 (46):", "имя лета 46", 1},
    // Hall, cyclic over sixteen.
    {"hall 15 forward", 3, 0, 0, 7521, 1, 15, {1}, "Чертогъ чертог1", "(вид1 бог1)", 1},
    {"hall 0 back", 3, 0, 0, 7521, 1, 0, {-1}, "Чертогъ чертог16", "(вид16 бог16)", 15},
    {"hall below 0 of an early day", 3, 0, 0, 7521, 1, -3, {}, "Чертогъ чертог14", "(вид14 бог14)", 0},
    // Shown day, cyclic over the month's days.
    {"day 41 of Рамхатъ forward", 5, 0, 0, 7521, 41, 0, {1}, "1 Рамхатъ", "Праздник первого дня", -40},
    {"and forward again", 5, 0, 0, 7521, 41, 0, {1, 1}, "2 Рамхатъ", "", -39},
    {"day 1 of Айлѣтъ back, short year", 5, 0, 1, 7521, 1, 0, {-1}, "40 Айлѣтъ", "", 39},
    {"day 1 of Айлѣтъ back, long year", 5, 0, 1, 7520, 1, 0, {-1}, "41 Айлѣтъ", "", 40},
    {"day 40 of Айлѣтъ forward, short year", 5, 0, 1, 7521, 40, 0, {1}, "1 Айлѣтъ", "", -39},
    {"day 40 of Айлѣтъ forward, long year", 5, 0, 1, 7520, 40, 0, {1}, "41 Айлѣтъ", "", 1},
    // Slavic month, cyclic over nine.
    {"month 8 forward", 6, 0, 8, 7521, 1, 0, {1}, "Рамхатъ (1)", "", 1},
    {"month 0 back", 6, 0, 0, 7521, 1, 0, {-1}, "Тайлѣтъ (9)", "", 8},
    // Eras: the year clamped as for the circle.
    {"eras at 9999 forward", 7, 0, 0, 9999, 1, 0, {1}, "Лѣто 9999", "имя лета 31", 0},
    {"eras at 797 back", 7, 0, 0, 797, 1, 0, {-1}, "Лѣто 797", "имя лета 45", 0},
    {"eras forward", 7, 0, 0, 7520, 1, 0, {1}, "Лѣто 7521", "имя лета 1", 1},
};

INSTANTIATE_TEST_SUITE_P(Topics, InfoPaging, ::testing::ValuesIn(PageCases),
                         [](const ::testing::TestParamInfo<PageCase> &Info) {
                             // GoogleTest allows only ASCII letters, digits and underscores here,
                             // so the What texts cannot serve as names. The number is the row's
                             // place in the table, counted from 0, and shifts when a row is
                             // inserted above it.
                             return "Case" + std::to_string(Info.index);
                         });

using InfoTopics = zorevik::testing::InfoStateTest;

// Index 6 is the seventh weekday. Three steps on make 6 + 3 = 9, which wraps to index 0, so the
// body has to follow the paged weekday and not the shown one.
TEST_F(InfoTopics, WeekdayBodyIsTheWeekdaysText)
{
    ShownDate.SlvWeekday = 6;
    OpenAndPage(1, {});
    EXPECT_EQ(InfoContent.InfoTitle, "Седьмица");
    EXPECT_EQ(InfoContent.InfoBody, "неделя 7");
    OpenAndPage(1, {1, 1, 1});
    EXPECT_EQ(InfoContent.InfoBody, "неделя 1");
}

// 7530 is ten years after 7520, the year that closes a circle, so both numbers in the title are
// 10. The body is looked up by the place in the circle.
TEST_F(InfoTopics, CircleYearBodyIsTheYearsText)
{
    ShownDate.SlvYear = 7530;
    OpenAndPage(2, {});
    EXPECT_EQ(InfoContent.InfoTitle, "Лѣто 10 (10):");
    EXPECT_EQ(InfoContent.InfoBody, "о лете 10");
}

// Hall index 4 is the fifth hall. Each "^" ends a line, so two of them leave an empty line between
// the texts; the blank before them is part of the expected body.
TEST_F(InfoTopics, HallBodyJoinsHallAndPatronAfterAnEmptyLine)
{
    ShownDate.HallIndex = 4;
    OpenAndPage(3, {});
    EXPECT_EQ(InfoContent.InfoBody, "о чертоге 5 ^^о боге 5");
}

struct HourCase {
    int Hour;  // Slavic hour of the last tick, 1 to 16
    std::string Title;
};

class HourTitles : public zorevik::testing::InfoStateTest,
                   public ::testing::WithParamInterface<HourCase> {};

// The hour is the whole part of SlvTimeNow. The added 0.042 is a time within that hour and must
// not change the title or the subtitle.
TEST_P(HourTitles, NameTheHourWithItsCountWord)
{
    SlvTimeNow = GetParam().Hour + 0.042;
    OpenAndPage(4, {});
    EXPECT_EQ(InfoContent.InfoTitle, GetParam().Title);
    EXPECT_EQ(InfoContent.InfoSubtitle, "о часе " + std::to_string(GetParam().Hour));
}

// The values sit on the edges of the Russian count forms: 1 takes "час", 2 to 4 "часа", 5 to 16
// "часов". 11 is there because it takes "часов" although it ends in 1.
INSTANTIATE_TEST_SUITE_P(Hours, HourTitles,
                         ::testing::Values(HourCase{1, "час1 (1 час)"}, HourCase{2, "час2 (2 часа)"},
                                           HourCase{4, "час4 (4 часа)"}, HourCase{5, "час5 (5 часов)"},
                                           HourCase{11, "час11 (11 часов)"},
                                           HourCase{16, "час16 (16 часов)"}));

// One step back from hour 1 wraps the offset to 15, and 1 + 15 = 16. Two steps forward then pass
// through hour 1 to hour 2. The body stays the same text throughout, because it reports on the
// place and the day, not on the paged hour.
TEST_F(InfoTopics, HourPagesRoundTheDayAndKeepsThePlaceReport)
{
    ShownDate.CurrentJD = 2456958;
    // Noon of the same day as CurrentJD: 2456958 - 2415019 = 41939, plus half a day.
    NowTime = 41939.5;
    SlvTimeNow = 1.5;
    OpenAndPage(4, {-1});
    EXPECT_EQ(InfoContent.InfoTitle, "час16 (16 часов)");
    EXPECT_EQ(InfoContent.InfoOffset, 15);
    const std::string Report = InfoContent.InfoBody;
    EXPECT_EQ(Report.rfind("Местность: ", 0), 0u);
    EXPECT_NE(Report.find(", Лѣта "), std::string::npos);  // the Slavic variant
    InfoTopicText(0, 1);
    InfoTopicText(0, 1);
    EXPECT_EQ(InfoContent.InfoTitle, "час2 (2 часа)");
    EXPECT_EQ(InfoContent.InfoBody, Report);
}

// Each line holds the shown year plus that era's offset. The loop builds the expected text by the
// same sum, so the two literal checks below pin it to fixed numbers, one of them a year below zero
// that keeps its minus sign.
TEST_F(InfoTopics, ErasListFourteenYearsEachOnItsLine)
{
    ShownDate.SlvYear = 7521;
    OpenAndPage(7, {});
    std::string Expected;
    for (int I = 0; I < 14; ++I)
        Expected += std::to_string(zorevik::testing::TestEpochOffsets[I] + 7521) + "-е эра" +
                    std::to_string(I + 1) + "^";
    EXPECT_EQ(InfoContent.InfoBody, Expected);
    EXPECT_EQ(InfoContent.InfoBody.rfind("7521-е эра1^", 0), 0u);
    EXPECT_NE(InfoContent.InfoBody.find("^-2478-е эра13^"), std::string::npos);
}

// InfoDay is a cell's day counted from the first of the shown month. It may be 0, negative or past
// the month's end, and then names a day of a neighbouring month.
struct GridDayCase {
    const char *What;
    std::int32_t Month, Year, InfoDay;
    std::vector<std::int32_t> Steps;
    std::string Title;
};

class GridDays : public zorevik::testing::InfoStateTest,
                 public ::testing::WithParamInterface<GridDayCase> {};

// The shown day is fixed at 5, so a title built from SlvDay instead of InfoDay does not match.
// Unlike the shown-day topic, the offset stays the plain sum of the steps, since the carry is
// worked out anew from InfoDay plus offset on each call.
TEST_P(GridDays, CarryIntoNeighbouringMonthsAndYears)
{
    const GridDayCase &C = GetParam();
    ShownDate.SlvMonth = C.Month;
    ShownDate.SlvYear = C.Year;
    ShownDate.SlvDay = 5;
    InfoContent.InfoDay = C.InfoDay;
    OpenAndPage(8, C.Steps);
    EXPECT_EQ(InfoContent.InfoTitle, C.Title) << C.What;
    std::int32_t Steps = 0;
    for (std::int32_t S : C.Steps)
        Steps += S;
    EXPECT_EQ(InfoContent.InfoOffset, Steps) << C.What;  // the carry leaves the offset alone
}

// Going forward, month lengths are taken off one by one: 123 - 41 (Тайлѣтъ 7520) - 41 (Рамхатъ
// 7521) - 40 (Айлѣтъ) = 1 Бейлѣтъ. Going back, the previous month's length is added until the day
// is at least 1: -81 + 41 + 41 = 1 Хейлѣтъ. With 40 days in that month the sum would be 0 and the
// carry would go one month further.
INSTANTIATE_TEST_SUITE_P(
    Cells, GridDays,
    ::testing::Values(
        GridDayCase{"a day of the month", 3, 7521, 17, {}, "17 Гэйлѣтъ"},
        GridDayCase{"last day of 7520", 8, 7520, 41, {}, "41 Тайлѣтъ"},
        GridDayCase{"into 7521", 8, 7520, 41, {1}, "1 Рамхатъ"},
        GridDayCase{"and on", 8, 7520, 41, {1, 1}, "2 Рамхатъ"},
        // Айлѣтъ of 7521 has 40 days: day 123 from Тайлѣтъ 7520 lands on 1 Бейлѣтъ 7521.
        GridDayCase{"the year is carried", 8, 7520, 123, {}, "1 Бейлѣтъ"},
        GridDayCase{"cell after the month", 0, 7521, 43, {}, "2 Айлѣтъ"},
        GridDayCase{"cell before Рамхатъ", 0, 7521, -2, {}, "39 Тайлѣтъ"},
        GridDayCase{"and back again", 0, 7521, 0, {-1, -1}, "39 Тайлѣтъ"},
        // Хейлѣтъ of the long year 7520 has 41 days.
        GridDayCase{"back into the long year", 0, 7521, -81, {}, "1 Хейлѣтъ"},
        GridDayCase{"back across a 40-day month", 2, 7521, 0, {}, "40 Айлѣтъ"},
        GridDayCase{"forward to the next month", 2, 7521, 41, {1}, "1 Гэйлѣтъ"},
        GridDayCase{"first year goes round", 0, 797, 0, {}, "41 Тайлѣтъ"},
        GridDayCase{"last year goes round", 8, 9999, 41, {1, 1, 1}, "3 Рамхатъ"},
        // The year is seen through the month lengths only. 10000 would be a long year with a
        // 41-day Айлѣтъ (day 123 would be 41 Айлѣтъ); 9999 stays, and its Айлѣтъ has 40 days.
        GridDayCase{"the last year stays when the month goes round", 8, 9999, 123, {},
                    "1 Бейлѣтъ"},
        // A typed year above the last one (shown before it is confirmed) is brought down to 9999
        // by the carry, so Айлѣтъ has 40 days there too.
        GridDayCase{"a year above the last is brought down", 8, 10000, 123, {}, "1 Бейлѣтъ"},
        // Thirteen years of 365 days back from 797. Below 797 the carry would pass the long year
        // 784 (369 days) and end on 4 Рамхатъ; kept at 797 it ends on the last day of Тайлѣтъ.
        GridDayCase{"the first year stays across many turns", 0, 797, -13 * 365, {},
                    "41 Тайлѣтъ"}),
    [](const ::testing::TestParamInfo<GridDayCase> &Info) {
        return "Case" + std::to_string(Info.index);
    });

struct CivilWeekdayCase {
    double JD;
    std::vector<std::int32_t> Steps;
    std::string Title, Body;
};

class CivilWeekdays : public zorevik::testing::InfoStateTest,
                      public ::testing::WithParamInterface<CivilWeekdayCase> {};

// The weekday follows from the whole day number: 2456958 divides by 7 and is a Monday, and 2456963
// is five days later, a Saturday. 2456963.8 must still be that Saturday, so the fraction may not
// round the day up.
TEST_P(CivilWeekdays, TellWeekendFromWorkday)
{
    ShownDate.CurrentJD = GetParam().JD;
    OpenAndPage(12, GetParam().Steps);
    EXPECT_EQ(InfoContent.InfoTitle, GetParam().Title);
    EXPECT_EQ(InfoContent.InfoSubtitle, "");
    EXPECT_EQ(InfoContent.InfoBody, GetParam().Body);
}

// 1 November 2014 (2456963) was a Saturday, 27 October 2014 (2456958) a Monday.
INSTANTIATE_TEST_SUITE_P(
    Days, CivilWeekdays,
    ::testing::Values(CivilWeekdayCase{2456963, {}, "Суббота", "Выходной день"},
                      CivilWeekdayCase{2456963.8, {}, "Суббота", "Выходной день"},
                      CivilWeekdayCase{2456963, {1}, "Воскресенье", "Выходной день"},
                      CivilWeekdayCase{2456963, {1, 1}, "Понедельник", "Рабочий день"},
                      CivilWeekdayCase{2456958, {}, "Понедельник", "Рабочий день"},
                      CivilWeekdayCase{2456958, {-1}, "Воскресенье", "Выходной день"},
                      CivilWeekdayCase{2456958, {1, 1, 1, 1}, "Пятница", "Рабочий день"},
                      CivilWeekdayCase{2455825, {}, "Вторник", "Рабочий день"}));

// The title follows NowTime at each call, whatever the step. Minutes get two digits and hours do
// not, and seconds are cut off: 23:59:30 stays 23:59 instead of rounding to the next day.
TEST_F(InfoTopics, CivilTimeShowsTheClockAndTheCivilReport)
{
    ShownDate.CurrentJD = 2456958;
    // The whole part is the day and the fraction the time, here 545 of 1440 minutes. That fraction
    // has no exact binary form, so the check also covers a time on the very edge of a minute.
    NowTime = 41939.0 + (9 * 60 + 5) / 1440.0;
    OpenAndPage(13, {});
    EXPECT_EQ(InfoContent.InfoTitle, "Сейчас 9:05");
    EXPECT_EQ(InfoContent.InfoSubtitle, "по гражданскому времени");
    EXPECT_EQ(InfoContent.InfoBody.rfind("Местность: ", 0), 0u);
    EXPECT_NE(InfoContent.InfoBody.find(" г. ^Часовой пояс: "), std::string::npos);  // civil
    NowTime = 41939.0 + (23 * 60 + 59) / 1440.0 + 30 / 86400.0;
    InfoTopicText(0, 1);
    EXPECT_EQ(InfoContent.InfoTitle, "Сейчас 23:59");
    NowTime = 41940.0;
    InfoTopicText(0, 0);
    EXPECT_EQ(InfoContent.InfoTitle, "Сейчас 0:00");
}

// The topic number is stored even when no text belongs to it. The texts and the topic are set
// again on each round, so that one topic's result cannot hide behind the one before.
TEST_F(InfoTopics, TopicsWithoutARuleLeaveTheTextsAlone)
{
    for (std::int32_t Topic : {9, 10, 11, 14, 99}) {
        InfoContent.InfoTitle = "заголовок";
        InfoContent.InfoSubtitle = "подзаголовок";
        InfoContent.InfoBody = "текст";
        InfoContent.InfoTopic = 0;
        InfoTopicText(Topic, 1);
        EXPECT_EQ(InfoContent.InfoTopic, Topic);
        EXPECT_EQ(InfoContent.InfoTitle, "заголовок");
        EXPECT_EQ(InfoContent.InfoSubtitle, "подзаголовок");
        EXPECT_EQ(InfoContent.InfoBody, "текст");
    }
}

// Topic 0 and a negative topic both mean no new topic. With none current the texts stay, yet both
// steps are counted, which gives the offset of 2.
TEST_F(InfoTopics, NoCurrentTopicLeavesTheTextsAloneButCountsTheStep)
{
    InfoContent.InfoTitle = "- Зоревикъ -";
    InfoContent.InfoBody = "текст";
    InfoTopicText(0, 1);
    InfoTopicText(-3, 1);
    EXPECT_EQ(InfoContent.InfoTopic, 0);
    EXPECT_EQ(InfoContent.InfoTitle, "- Зоревикъ -");
    EXPECT_EQ(InfoContent.InfoBody, "текст");
    EXPECT_EQ(InfoContent.InfoOffset, 2);
}

// Month index 2 plus one step is index 3, shown as the fourth month in both title and body.
TEST_F(InfoTopics, PageStepsKeepTheCurrentTopic)
{
    ShownDate.SlvMonth = 2;
    OpenAndPage(6, {1});
    EXPECT_EQ(InfoContent.InfoTopic, 6);
    EXPECT_EQ(InfoContent.InfoTitle, "Гэйлѣтъ (4)");
    EXPECT_EQ(InfoContent.InfoBody, "месяц 4");
}

}  // namespace
