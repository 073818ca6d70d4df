/*
 * Reads either row of boxes into a day number and passes day numbers on to the display. Both
 * readers hand the day and month over unchecked, so any clamping has to happen in the boxes
 * beforehand.
 */
#include "mainwindow/dateentry/dateboxes.h"

#include "calendar/daynumber.h"
#include "mainwindow/dateentry/dateentryrules.h"
#include "mainwindow/form/settings.h"
#include "texts/texttables.h"

namespace zorevik {

double CivilBoxesToJD(const DateEntryWindow &Window)
{
    const int day = ParseBoxInteger(Window.BoxText(DateBoxId::ChrDay), kDefaultDay);
    const int month = Window.BoxItemIndex(DateBoxId::ChrMon);
    const int year = ParseBoxInteger(Window.BoxText(DateBoxId::ChrYear), kDefaultCivilYear);
    // A month box without a selection passes -1 as the month.
    return CivilDateToJD(day, month, year, Window.EveningMark());
}

double SlavicBoxesToJD(const DateEntryWindow &Window)
{
    const int day = ParseBoxInteger(Window.BoxText(DateBoxId::SlvDay), kDefaultDay);
    const int month = Window.BoxItemIndex(DateBoxId::SlvMon);
    const int year = ParseBoxInteger(Window.BoxText(DateBoxId::SlvYear), kDefaultSlavicYear);
    return SlavicDateToJD(day, month, year, Window.EveningMark());
}

void ShowDayNumber(DateEntryWindow &Window, bool SetSlavic, bool SetCivil, bool WakeThread,
                   double JD)
{
    // The scale is loaded anew on each call, so a changed setting applies from the next date
    // shown.
    SetDateFromJD(Window, TextTables, Settings.Scale.load(), SetSlavic, SetCivil, WakeThread, JD);
}

}  // namespace zorevik
