// The civil row of date boxes: the change handlers of ChrDayBox, ChrMonBox, ChrYearBox and
// VecherMark, their key handlers, the typed month and the numeric key filter that the four
// numeric date boxes share. Each is the body of the TMainForm handler of the same name.
#pragma once

#include "mainwindow/dateentry/dateboxes.h"

#include <cstdint>
#include <string>

namespace zorevik {

// Change of ChrDayBox, ChrMonBox or VecherMark, and the focus leaving ChrYearBox: clamps the day
// to the month, applies the gap of February 1918 and, unless TodayPending or ArrowKeyHeld is set,
// converts the civil boxes and shows the day number in the Slavic row.
void ChrDayBoxChange(DateEntryWindow &Window);

// Change of ChrYearBox (every typed character or list pick): the gap of February 1918 and, unless
// TodayPending is set, the conversion; the day is clamped later.
void ChrYearBoxChange(DateEntryWindow &Window);

// Key handlers of the two civil text boxes; Key is a virtual key code, set to 0 to consume it.
void ChrDayBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key);
void ChrDayBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key);
void ChrYearBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key);
void ChrYearBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key);

// A character typed into ChrMonBox (UTF-8): a month key selects its month and converts; every
// character is consumed (UTF8Key becomes kConsumedKey).
void ChrMonBoxUTF8KeyPress(DateEntryWindow &Window, std::string &UTF8Key);

// The numeric key filter of ChrDayBox, ChrYearBox, SlvDayBox and SlvYearBox: a character that
// NumericKeyAllowed refuses becomes kConsumedKey.
void SlvDayBoxUTF8KeyPress(DateEntryWindow &Window, DateBoxId Sender, std::string &UTF8Key);

}  // namespace zorevik
