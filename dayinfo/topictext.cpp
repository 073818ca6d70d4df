/*
 * Turns an info topic and a page step into the title, subtitle and body held in InfoContent.
 * InfoTopicText stores the step in InfoOffset, then hands that offset to the function of the
 * current topic, which picks an item relative to the shown date or the present time and writes the
 * three texts. Most topic functions take the offset by reference, so a wrap or clamp they make
 * carries over to the next step. Single days, whether paged from the shown day or picked in the
 * grid, end in DayInfoText. The texts use "^" as the line break.
 */
#include "dayinfo/topictext.h"

#include "calendar/daynumber.h"
#include "calendar/mathutil.h"
#include "mainwindow/dateentry/showndate.h"
#include "dayinfo/infocontent.h"
#include "dayinfo/locationreport.h"
#include "mainwindow/clock/clocknow.h"
#include "texts/texttables.h"

#include <string>

namespace zorevik {

namespace {

constexpr std::int32_t FirstYear = 797;
constexpr std::int32_t LastYear = 9999;

const char *const DaySeparator = "--------------------------------";

std::string Decimal(std::int64_t Value)
{
    return std::to_string(Value);
}

// The name of Slavic month Month, or empty outside 0 to 8.
std::string MonthName(std::int32_t Month)
{
    return (Month >= 0 && Month <= 8) ? SlvMonthNames[Month] : "";
}

// The year Offset years after the shown one, kept within FirstYear..LastYear by pulling the offset
// back, so that a step the other way moves at once.
std::int32_t ClampedYear(std::int32_t &Offset)
{
    const std::int32_t Shown = ShownDate.SlvYear;
    // The sum is 64-bit so that a large offset cannot overflow before the limits are tested. With
    // 9999 shown and an offset of 1, the offset goes back to 0 and the year stays 9999.
    const std::int64_t Year = static_cast<std::int64_t>(Shown) + Offset;
    if (Year > LastYear)
        Offset = LastYear - Shown;
    if (Year < FirstYear)
        Offset = FirstYear - Shown;
    return Shown + Offset;
}

// The place of a year (FirstYear or later) in the 144-year circle, 1 to 144.
std::int32_t CircleIndex(std::int32_t Year)
{
    // Year 797 gives 764 % 144 + 1 = 45. A year below 33 would make the remainder negative and the
    // index too small for the year tables, so callers clamp first.
    return (Year - 33) % 144 + 1;
}

// "1 час", "2 часа" .. "4 часа", "5 часов" .. "16 часов" for the hour index 0 to 15.
std::string HourCount(std::int32_t HourIndex)
{
    std::string Ending;
    if (HourIndex >= 1 && HourIndex <= 3)
        Ending = "а";
    else if (HourIndex >= 4)
        Ending = "ов";
    return Decimal(HourIndex + 1) + " час" + Ending;
}

// The clock reading "h:nn" of a local date-time: the hour without a leading zero, the minutes with
// two digits; the time of day is taken to the nearest millisecond.
std::string HourMinuteText(double DateTime)
{
    constexpr std::int64_t MsPerDay = 86400000;
    // Rounding comes before the day is cut off, so a time within half a millisecond of midnight
    // reads 0:00, not 23:59. Seconds are then dropped: 9:05:59 gives 545 minutes, shown as 9:05.
    std::int64_t Ms = Round(DateTime * static_cast<double>(MsPerDay));
    // A negative date-time is read by its magnitude: -1.25 gives 6:00, just as 1.25 does.
    if (Ms < 0)
        Ms = -Ms;
    Ms %= MsPerDay;
    const std::int64_t Minutes = Ms / 60000;
    const std::string Nn = Decimal(Minutes % 60);
    return Decimal(Minutes / 60) + ":" + (Nn.size() < 2 ? "0" + Nn : Nn);
}

void SlavicWeekdayTopic(std::int32_t &Off)
{
    if (Off < 0)
        Off += 9;
    // 9999 is a multiple of 9, so it keeps the sum positive without moving the result. From
    // weekday 2, one step back makes the offset 8, and (2 + 8 + 9999) % 9 is 1.
    const std::int32_t W = (ShownDate.SlvWeekday + Off + 9999) % 9;
    InfoContent.InfoTitle = SlvWeekdayNames[W];
    InfoContent.InfoSubtitle.clear();
    InfoContent.InfoBody = TextTables.WeekdayTitles[W];
}

void CircleYearTopic(std::int32_t &Off)
{
    const std::int32_t Y = ClampedYear(Off);
    const std::int32_t K = CircleIndex(Y);
    // The place in the 16-year circle agrees with K, because 144 is a multiple of 16: year 797
    // gives 13, and K = 45 is also the 13th in its group of 16.
    InfoContent.InfoTitle = "Лѣто " + Decimal((Y - 1) % 16 + 1) + " (" + Decimal(K) + "):";
    InfoContent.InfoSubtitle = TextTables.YearNames[K];
    InfoContent.InfoBody = TextTables.YearTexts[K];
}

void HallTopic(std::int32_t &Off)
{
    if (Off < 0)
        Off += 16;
    const std::int32_t H = (ShownDate.HallIndex + Off + 16000) % 16;
    InfoContent.InfoTitle = "Чертогъ " + TextTables.HallNames[H];
    InfoContent.InfoSubtitle = "(" + TextTables.GodKinds[H] + " " + TextTables.GodNames[H] + ")";
    InfoContent.InfoBody = TextTables.HallTexts[H] + " ^^" + TextTables.GodTexts[H];
}

void SlavicHourTopic(std::int32_t &Off)
{
    if (Off < 0)
        Off += 16;
    // Hours count from 1 but the tables from 0, hence 15999, one less than a multiple of 16: hour
    // 1 gives index 0 and hour 0 gives index 15.
    const std::int32_t H = static_cast<std::int32_t>((Trunc(SlvTimeNow) + Off + 15999) % 16);
    InfoContent.InfoTitle = TextTables.HourNames[H] + " (" + HourCount(H) + ")";
    InfoContent.InfoSubtitle = TextTables.HourTitles[H];
    InfoContent.InfoBody = LocationReport(true);
}

// Pages round within the shown month by folding the offset itself. In a month of 41 days, a step
// forward from day 41 turns offset 1 into -40, which is day 1. One correction is enough because a
// step moves by at most one day.
void ShownDayTopic(std::int32_t &Off)
{
    const std::int32_t Length = SlavicMonthLength(ShownDate.SlvYear, ShownDate.SlvMonth);
    const std::int32_t D = ShownDate.SlvDay + Off;
    if (D > Length)
        Off -= Length;
    if (D < 1)
        Off += Length;
    DayInfoText(ShownDate.SlvDay + Off, ShownDate.SlvMonth, ShownDate.SlvYear);
}

void SlavicMonthTopic(std::int32_t &Off)
{
    if (Off < 0)
        Off += 9;
    const std::int32_t M = (ShownDate.SlvMonth + Off + 9999) % 9;
    InfoContent.InfoTitle = std::string(SlvMonthNames[M]) + " (" + Decimal(M + 1) + ")";
    InfoContent.InfoSubtitle.clear();
    InfoContent.InfoBody = TextTables.MonthTitles[M];
}

void ErasTopic(std::int32_t &Off)
{
    const std::int32_t Y = ClampedYear(Off);
    InfoContent.InfoTitle = "Лѣто " + Decimal(Y);
    std::string Body;
    for (int I = 0; I < 14; ++I)
        Body += Decimal(static_cast<std::int64_t>(TextTables.EpochOffsets[I]) + Y) + "-е " +
                TextTables.EpochNames[I] + "^";
    InfoContent.InfoBody = Body;
    InfoContent.InfoSubtitle = TextTables.YearNames[CircleIndex(Y)];
}

// The day InfoDay + Off from day 1 of the shown month, carried across month and year ends; the
// year stays within FirstYear..LastYear while the month goes round.
void GridDayTopic(std::int32_t Off)
{
    // InfoDay may lie outside the month, since grid cells before day 1 count as 0 and below.
    // Neither it nor the offset is changed here.
    std::int64_t D = static_cast<std::int64_t>(InfoContent.InfoDay) + Off;
    std::int32_t M = ShownDate.SlvMonth;
    std::int32_t Y = ShownDate.SlvYear;
    while (D > SlavicMonthLength(Y, M)) {
        D -= SlavicMonthLength(Y, M);
        if (++M > 8) {
            M = 0;
            Y = Y + 1 > LastYear ? LastYear : Y + 1;
        }
    }
    while (D < 1) {
        if (--M < 0) {
            M = 8;
            Y = Y - 1 < FirstYear ? FirstYear : Y - 1;
        }
        // The length added is that of the month just entered, so D = 0 becomes the last day of the
        // previous month.
        D += SlavicMonthLength(Y, M);
    }
    DayInfoText(static_cast<std::int32_t>(D), M, Y);
}

void CivilWeekdayTopic(std::int32_t Off)
{
    // The day number is far above any page offset; the guard only keeps the index in range.
    std::int64_t W = Trunc(Off + ShownDate.CurrentJD) % 7;
    if (W < 0)
        W += 7;
    // Remainder 0 is Monday, so 5 and 6 are the weekend: day number 2415019, Saturday 30 December
    // 1899, leaves 5.
    InfoContent.InfoTitle = CivilWeekdayNames[W];
    InfoContent.InfoSubtitle.clear();
    InfoContent.InfoBody = (W == 5 || W == 6) ? "Выходной день" : "Рабочий день";
}

void CivilTimeTopic()
{
    InfoContent.InfoTitle = "Сейчас " + HourMinuteText(NowTime);
    InfoContent.InfoSubtitle = "по гражданскому времени";
    InfoContent.InfoBody = LocationReport(false);
}

}  // namespace

void InfoTopicText(std::int32_t Topic, std::int32_t Step)
{
    if (Step > 1 || Step < -1)
        Step = 0;
    // The offset is relative to the current topic's item, so a caller that switches topic must
    // reset it first, as ShowInfoAt does.
    InfoContent.InfoOffset += Step;
    if (Topic > 0)
        InfoContent.InfoTopic = Topic;
    if (InfoContent.InfoTopic < 1)
        return;

    std::int32_t &Off = InfoContent.InfoOffset;
    switch (InfoContent.InfoTopic) {
    case TopicSlavicWeekday: SlavicWeekdayTopic(Off); break;
    case TopicCircleYear: CircleYearTopic(Off); break;
    case TopicHall: HallTopic(Off); break;
    case TopicSlavicHour: SlavicHourTopic(Off); break;
    case TopicShownDay: ShownDayTopic(Off); break;
    case TopicSlavicMonth: SlavicMonthTopic(Off); break;
    case TopicEras: ErasTopic(Off); break;
    case TopicGridDay: GridDayTopic(Off); break;
    case TopicCivilWeekday: CivilWeekdayTopic(Off); break;
    case TopicCivilTime: CivilTimeTopic(); break;
    default: break;
    }
}

void DayInfoText(std::int32_t Day, std::int32_t Month, [[maybe_unused]] std::int32_t Year)
{
    // The title and the "?" body are set before the range check, so a day outside the table still
    // gets defined texts.
    InfoContent.InfoTitle = Decimal(Day) + " " + MonthName(Month);
    InfoContent.InfoSubtitle.clear();
    InfoContent.InfoBody = "?";
    if (Day < 1 || Day > 41 || Month < 0 || Month > 8)
        return;

    const TDayStructure &E = TextTables.DayTable[Day][Month];
    InfoContent.InfoSubtitle = E.Name;
    std::string Body;
    if (E.Letter == "Р")
        Body = "Русалии^";
    else if (E.Letter == "П")
        Body = "День Памяти и Почитания Предков^";
    else if (E.Letter == "Н")
        Body = "Неделя Памяти Праотцев^";
    else if (E.Letter == "Д")
        Body = "Родительский День^";
    if (E.Level >= 1 && E.Level <= 5)
        Body += TextTables.FastNames[E.Level] + " ПОСТъ^";
    // The dashes go in only between a heading and a text. A day with neither letter heading nor
    // fast shows its text alone.
    if (!Body.empty() && !E.Text.empty())
        Body += std::string(DaySeparator) + "^";
    Body += E.Text;
    InfoContent.InfoBody = Body;
}

}  // namespace zorevik
