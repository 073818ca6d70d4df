#include "dayinfo/locationreport.h"

#include "calendar/mathutil.h"
#include "mainwindow/dateentry/showndate.h"
#include "calendar/slavictime.h"
#include "calendar/sunmoon.h"
#include "mainwindow/clock/clocknow.h"
#include "mainwindow/form/settings.h"
#include "platform/clock.h"

#include <charconv>
#include <cstdint>

namespace zorevik {

namespace {

const CivilBoxTexts *CivilBoxes = nullptr;

// The days from 30 December 1899 to the day number 0.
constexpr std::int64_t DateTimeToDayNumber = 2415019;

// Fixed-point text with a point and Decimals places, whatever the process locale.
std::string Fixed(double Value, int Decimals)
{
    char Buffer[64];
    const auto Result =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed, Decimals);
    return std::string(Buffer, Result.ptr);
}

std::string Decimal(std::int64_t Value)
{
    return std::to_string(Value);
}

// The last Count characters of Text (all of it when it is shorter).
std::string LastChars(const std::string &Text, std::size_t Count)
{
    return Text.size() <= Count ? Text : Text.substr(Text.size() - Count);
}

// The clock reading of an event hour: hours unpadded, minutes truncated to two digits.
std::string ClockText(float Hour)
{
    const double Value = Hour;
    return Decimal(Trunc(Value)) + ":" + LastChars("0" + Decimal(Trunc(Frac(Value) * 60.0)), 2);
}

// The Slavic time of day of an event hour on the shown civil day: hour, "'", three-digit part.
std::string SlavicText(float Hour)
{
    const float DayFraction = Hour / 24.0f;
    const double LocalDateTime =
        static_cast<double>(Trunc(ShownDate.CurrentJD) - DateTimeToDayNumber) + DayFraction;
    const double T = CivilToSlavicTime(LocalDateTime, Settings.TimeZone, Settings.Longitude,
                                       SystemUtcOffsetSeconds());
    // The 0.01 keeps a part such as 45 from coming out as 44 through the fraction's rounding.
    return Decimal(Trunc(T)) + "'" + LastChars("00" + Decimal(Trunc(Frac(T) * 1000.0 + 0.01)), 3);
}

std::string EventText(float Hour, bool Slavic)
{
    if (Hour < 0)
        return "нет";
    return Slavic ? SlavicText(Hour) : ClockText(Hour);
}

}  // namespace

void SetCivilBoxTexts(const CivilBoxTexts *Boxes)
{
    CivilBoxes = Boxes;
}

std::string FormatRiseSet(float Rise, float Set, int Kind, bool Slavic)
{
    if (Rise < 0 && Set < 0) {
        const bool Above = Rise >= -1;
        switch (Kind) {
        case RiseSetMoon: return Above ? "всегда видима" : "всегда невидима";
        case RiseSetSun: return Above ? "всегда видимо" : "всегда невидимо";
        case RiseSetTwilight: return Above ? "всегда светло" : "всегда темно";
        default: return "";
        }
    }
    return EventText(Rise, Slavic) + " - " + EventText(Set, Slavic);
}

std::string LocationReport(bool Slavic)
{
    // The shown day's number with the present time of day.
    const double X = static_cast<double>(Trunc(ShownDate.CurrentJD - DateTimeToDayNumber)) +
                     (static_cast<double>(DateTimeToDayNumber) + Frac(NowTime));
    const float Z = static_cast<float>(TimeZoneShift(X, Settings.TimeZone, Settings.Longitude));
    const SunMoonTimes Events =
        SunMoonEvents(Settings.Latitude, Settings.Longitude,
                      static_cast<double>(Trunc(ShownDate.CurrentJD)), Z, Frac(NowTime));

    std::string Text = "Местность: " + Settings.Place + "^Широта: " + Fixed(Settings.Latitude, 2) +
                       "°^Долгота: " + Fixed(Settings.Longitude, 2) + "°^Сегодня: ";
    if (Slavic) {
        const int Month = ShownDate.SlvMonth;
        Text += Decimal(ShownDate.SlvDay) + " " +
                ((Month >= 0 && Month <= 8) ? SlvMonthNames[Month] : "") + ", Лѣта " +
                Decimal(ShownDate.SlvYear) + "-го";
    } else if (CivilBoxes) {
        Text += CivilBoxes->DayText() + " " + CivilBoxes->MonthText() + " " +
                CivilBoxes->YearText() + " г.";
    } else {
        Text += "   г.";  // three empty box texts, joined as above
    }
    Text += " ^Часовой пояс: " + Fixed(7.0f - Z, 1) + "^^^" + std::string(21, ' ');
    if (Slavic)
        Text += "  ";
    Text += "восход - закат ^# Ярило-Солнце: " +
            FormatRiseSet(Events.SunRise, Events.SunSet, RiseSetSun, Slavic);
    Text += "^$      Сумерки: " +
            FormatRiseSet(Events.DawnStart, Events.DuskEnd, RiseSetTwilight, Slavic);
    Text += "^%  Месяц-Луна: " + FormatRiseSet(Events.MoonRise, Events.MoonSet, RiseSetMoon, Slavic);
    Text += "^ Возраст Луны: " + Fixed(Events.MoonAge, 1) + " суток";
    return Text;
}

}  // namespace zorevik
