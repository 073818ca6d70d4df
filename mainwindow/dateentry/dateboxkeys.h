// The keys the civil and the Slavic row of date boxes share: Enter, Space and Up/Down in the day
// and year boxes, and a typed month character in the month box. The two rows differ only in
// their boxes, their limits and their change handler, which a DateRow names.
#pragma once

#include "mainwindow/dateentry/dateboxes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorevik {

struct DateRow {
    DateBoxId Day, Month, Year;
    int MaxDay;
    int MinYear, MaxYear;
    int DefaultYear;                       // a year text that is not a number, when stepping
    void (*Change)(DateEntryWindow &);     // the row's change handler
};

extern const DateRow CivilRow;
extern const DateRow SlavicRow;

// Enter clamps and converts, Space opens the list, Up and Down mark the arrow as held (the box
// steps its own selection, clamped but not converted until the key is released).
void DayBoxKeyDown(const DateRow &Row, DateEntryWindow &Window, std::uint16_t &Key);
void DayBoxKeyUp(const DateRow &Row, DateEntryWindow &Window, std::uint16_t &Key);

// Enter clamps and converts, Space opens the list, Up lowers and Down raises the year (the
// direction of the list) by the program's own write, which converts on release.
void YearBoxKeyDown(const DateRow &Row, DateEntryWindow &Window, std::uint16_t &Key);
void YearBoxKeyUp(const DateRow &Row, DateEntryWindow &Window, std::uint16_t &Key);

// A typed month character is always consumed; a month it names other than the shown one is
// selected and converted like a pick from the list.
void MonthBoxTyped(const DateRow &Row, DateEntryWindow &Window, std::optional<int> Month,
                   std::string &UTF8Key);

}  // namespace zorevik
