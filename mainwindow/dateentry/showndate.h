// The shown date and the header lines built from it: module-level state of the GUI thread,
// written when a day number is shown and read by painting, the month grid and the info texts.
#pragma once

#include <string>

#include "calendar/calendarnames.h"

namespace zorevik {

struct TShownDate {
    double CurrentJD = 0.0;  // the day number of the shown moment, with the evening fraction
    int SlvYear = 0;         // Slavic year of the shown date (796 and up)
    int SlvMonth = 0;        // 0..8
    int SlvDay = 0;          // 1..41
    int SlvWeekday = -1;     // 0..8; -1 until the first conversion
    int HallIndex = 0;       // 0..15; -15..0 for some day numbers below 1713
    int YearInCircle = 0;    // 1..144
};

struct THeaderTexts {
    std::string SlvDateText;   // "1 Рамхатъ, 7520"
    std::string YearTitle;     // "Лѣто 16 (144):"
    std::string YearName;      // the name of the year in the circle
    std::string YearLine1;
    std::string YearLine2;
    std::string HallTitle;     // "Чертогъ " + the hall's name
    std::string HallGodText;   // "(" + kind word + " " + patron + ")"
    std::string HolidayName;
    bool HolidayIsTomorrow = false;
};

extern TShownDate ShownDate;
extern THeaderTexts HeaderTexts;

}  // namespace zorevik
