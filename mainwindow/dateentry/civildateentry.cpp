/*
 * Turns edits of the civil date boxes into a day number. A change handler first corrects the day
 * in its box, then, unless a flag defers it, reads the whole row, stores the result in
 * ShownDate.CurrentJD and has the Slavic row rewritten. UpdatingBoxes drops a change entirely,
 * while TodayPending and ArrowKeyHeld hold back only the conversion. Key events go to routines
 * shared with the Slavic row, which call ChrDayBoxChange back through CivilRow.
 */
#include "mainwindow/dateentry/civildateentry.h"

#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/dateentry/dateboxkeys.h"
#include "mainwindow/dateentry/dateentryrules.h"

#include <cstdint>

namespace zorevik {

namespace {

// A civil year text that is not a number counts as 1 here.
void ApplyFebruary1918Rule(DateEntryWindow &Window)
{
    const int year = ParseBoxInteger(Window.BoxText(DateBoxId::ChrYear), 1);
    const int month = Window.BoxItemIndex(DateBoxId::ChrMon);
    // An unreadable day counts as 1, so in February 1918 it becomes 14, just as a typed 5 does.
    const int day = ParseBoxInteger(Window.BoxText(DateBoxId::ChrDay), 1);
    if (InFebruary1918Gap(day, month, year))
        Window.SetBoxText(DateBoxId::ChrDay, "14");
}

void ConvertCivilRow(DateEntryWindow &Window)
{
    ShownDate.CurrentJD = CivilBoxesToJD(Window);
    // The civil boxes are the source here, so only the Slavic row is set.
    ShowDayNumber(Window, true, false, true, ShownDate.CurrentJD);
    DateChosen = true;
}

}  // namespace

void ChrDayBoxChange(DateEntryWindow &Window)
{
    if (UpdatingBoxes)
        return;
    const int month = Window.BoxItemIndex(DateBoxId::ChrMon);
    const int year = ParseBoxInteger(Window.BoxText(DateBoxId::ChrYear), kDefaultCivilYear);
    const int days = CivilMonthDays(month, year);
    // A day below 1 is left to the drawing thread's hand-back, which shows the date it stands for.
    if (ParseBoxInteger(Window.BoxText(DateBoxId::ChrDay), kDefaultDay) > days)
        Window.SetBoxText(DateBoxId::ChrDay, std::to_string(days));
    ApplyFebruary1918Rule(Window);
    if (!TodayPending && !ArrowKeyHeld)
        ConvertCivilRow(Window);
    Window.ClearSorClickedDay();
}

// Leaves the day unclamped while the year is typed: on the way to 2012 the box holds 201, not a
// leap year, and a clamp would cut 29 February to 28 for good.
void ChrYearBoxChange(DateEntryWindow &Window)
{
    if (UpdatingBoxes)
        return;
    ApplyFebruary1918Rule(Window);
    if (!TodayPending)
        ConvertCivilRow(Window);
}

void ChrDayBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key)
{
    DayBoxKeyDown(CivilRow, Window, Key);
}

void ChrDayBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key)
{
    DayBoxKeyUp(CivilRow, Window, Key);
}

void ChrYearBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key)
{
    YearBoxKeyDown(CivilRow, Window, Key);
}

void ChrYearBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key)
{
    YearBoxKeyUp(CivilRow, Window, Key);
}

void ChrMonBoxUTF8KeyPress(DateEntryWindow &Window, std::string &UTF8Key)
{
    MonthBoxTyped(CivilRow, Window, CivilMonthForKey(UTF8Key), UTF8Key);
}

void SlvDayBoxUTF8KeyPress(DateEntryWindow &Window, DateBoxId Sender, std::string &UTF8Key)
{
    if (!NumericKeyAllowed(UTF8Key, Window.BoxCaret(Sender), Window.BoxText(Sender)))
        UTF8Key = kConsumedKey;
}

}  // namespace zorevik
