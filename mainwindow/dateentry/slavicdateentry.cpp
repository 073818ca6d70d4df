/*
 * Turns edits of the Slavic row into a day number shown in the civil row. A change is clamped
 * first, then converted through ShownDate.CurrentJD unless a guard flag holds it back; keys go to
 * handlers that take the row as an argument.
 */
#include "mainwindow/dateentry/slavicdateentry.h"

#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/dateentry/dateboxkeys.h"
#include "mainwindow/dateentry/dateentryrules.h"

#include <cstdint>

namespace zorevik {

void SlvDayBoxChange(DateEntryWindow &Window)
{
    if (UpdatingBoxes)
        return;
    const int year = ParseBoxInteger(Window.BoxText(DateBoxId::SlvYear), kDefaultSlavicYear);
    const int month = Window.BoxItemIndex(DateBoxId::SlvMon);
    // The limit hangs on month and year alike, so changing either box can push the day already
    // entered past the end.
    const int days = SlavicMonthDays(month, year);
    // A day below 1 is left to the drawing thread's hand-back, which shows the date it stands for.
    if (ParseBoxInteger(Window.BoxText(DateBoxId::SlvDay), kDefaultDay) > days)
        Window.SetBoxText(DateBoxId::SlvDay, std::to_string(days));
    if (!TodayPending && !ArrowKeyHeld) {
        // Runs after the clamp, since the conversion reads the boxes again.
        ShownDate.CurrentJD = SlavicBoxesToJD(Window);
        ShowDayNumber(Window, false, true, true, ShownDate.CurrentJD);
        DateChosen = true;
    }
}

void SlvDayBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key)
{
    DayBoxKeyDown(SlavicRow, Window, Key);
}

void SlvDayBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key)
{
    DayBoxKeyUp(SlavicRow, Window, Key);
}

void SlvYearBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key)
{
    YearBoxKeyDown(SlavicRow, Window, Key);
}

void SlvYearBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key)
{
    YearBoxKeyUp(SlavicRow, Window, Key);
}

void SlvMonBoxUTF8KeyPress(DateEntryWindow &Window, std::string &UTF8Key)
{
    // The month is looked up before the call, which overwrites UTF8Key.
    MonthBoxTyped(SlavicRow, Window, SlavicMonthForKey(UTF8Key), UTF8Key);
}

void SlvTimeButtonClick(DateEntryWindow &Window)
{
    Window.ResetGridView();
    TodayPending = true;
    Window.RepaintMainWindow();
}

}  // namespace zorevik
