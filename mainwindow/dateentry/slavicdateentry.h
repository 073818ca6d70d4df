// The Slavic row of date boxes: the change handler of SlvDayBox, SlvMonBox and SlvYearBox, their
// key handlers, the typed month and the return to now of SlvTimeButton. Each is the body of the
// TMainForm handler of the same name; the numeric key filter is the civil row's
// (SlvDayBoxUTF8KeyPress, civildateentry.h).
#pragma once

#include "mainwindow/dateentry/dateboxes.h"

#include <cstdint>
#include <string>

namespace zorevik {

// Change of any of the three Slavic boxes, and the focus leaving SlvYearBox: clamps the day to
// the month and, unless TodayPending or ArrowKeyHeld is set, converts the Slavic boxes and shows
// the day number in the civil row.
void SlvDayBoxChange(DateEntryWindow &Window);

// Key handlers of the two Slavic text boxes; Key is a virtual key code, set to 0 to consume it.
void SlvDayBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key);
void SlvDayBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key);
void SlvYearBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key);
void SlvYearBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key);

// A character typed into SlvMonBox (UTF-8): a month key selects its month and converts; every
// character is consumed (UTF8Key becomes kConsumedKey).
void SlvMonBoxUTF8KeyPress(DateEntryWindow &Window, std::string &UTF8Key);

// The return to now: the month grid drops its scroll, drag and fling, TodayPending is set (the
// next clock tick shows today) and the main window is repainted. Nothing is converted here.
void SlvTimeButtonClick(DateEntryWindow &Window);

}  // namespace zorevik
