// The place report of the shown day (place, date, time zone, rise and set of the Sun, the
// twilight and the Moon, the Moon's age) and the text of one pair of rise and set times.
#pragma once

#include <string>

namespace zorevik {

// The texts of the three civil date boxes as they stand, for the civil report. The main window
// implements it and hands it over with SetCivilBoxTexts.
struct CivilBoxTexts {
    virtual ~CivilBoxTexts() = default;
    // The text of the civil day box.
    virtual std::string DayText() const = 0;
    // The text of the civil month box's selected entry ("Январь" to "Декабрь"); empty when no
    // entry is selected.
    virtual std::string MonthText() const = 0;
    // The text of the civil year box.
    virtual std::string YearText() const = 0;
};

// The boxes the civil report reads; none (the default) gives three empty texts. The object must
// outlive its use here; pass nullptr before it goes.
void SetCivilBoxTexts(const CivilBoxTexts *Boxes);

// Object kinds of FormatRiseSet, naming the object in the all-day words.
inline constexpr int RiseSetMoon = 0;
inline constexpr int RiseSetSun = 1;
inline constexpr int RiseSetTwilight = 2;

// The report of the configured place for the shown day, with "^" line breaks: Slavic date and
// Slavic times of day when Slavic is set, the civil date boxes and clock times otherwise.
std::string LocationReport(bool Slavic);

// "rise - set" for one object's event hours (local clock, -1 no event, -2 both for below the
// horizon all day), or the all-day words when neither event happens. Slavic gives Slavic times
// of day on the shown day instead of clock times.
std::string FormatRiseSet(float Rise, float Set, int Kind, bool Slavic);

}  // namespace zorevik
