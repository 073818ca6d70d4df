/*
 * Turns edits of the Slavic day, month and year boxes into the shown date. The key handlers tidy
 * the text or selection and then call SlvDayBoxChange, which limits the day to the month's length,
 * converts the boxes to a day number and shows it. Two shared flags, TodayPending and
 * ArrowKeyHeld, hold that conversion back.
 */
#include "mainwindow/slavicdateentry.h"

#include "calendar/dateguards.h"
#include "calendar/showndate.h"
#include "mainwindow/dateentryrules.h"

#include <cstdint>

namespace zorevik {

namespace {

// The year text stepped by Step (7520 when not a number), within the Slavic limits.
int SteppedSlavicYear(const DateEntryWindow &Window, int Step)
{
    const std::int64_t year =
        ParseBoxInteger(Window.BoxText(DateBoxId::SlvYear), kDefaultSlavicYear);
    // The sum is made in 64 bits, so a year near the int limit cannot overflow before it is
    // clamped.
    const std::int64_t stepped = year + Step;
    if (stepped < kSlavicYearMin)
        return kSlavicYearMin;
    if (stepped > kSlavicYearMax)
        return kSlavicYearMax;
    return static_cast<int>(stepped);
}

}  // namespace

void SlvDayBoxChange(DateEntryWindow &Window)
{
    if (UpdatingBoxes)
        return;
    const int year = ParseBoxInteger(Window.BoxText(DateBoxId::SlvYear), kDefaultSlavicYear);
    const int month = Window.BoxItemIndex(DateBoxId::SlvMon);
    // The length depends on the year too, so a new year or month can lower the day: with 40 days,
    // a typed 41 becomes 40.
    const int days = SlavicMonthDays(month, year);
    // A day below 1 is left to the drawing thread's hand-back, which shows the date it stands for.
    if (ParseBoxInteger(Window.BoxText(DateBoxId::SlvDay), kDefaultDay) > days)
        Window.SetBoxText(DateBoxId::SlvDay, std::to_string(days));
    if (!TodayPending && !ArrowKeyHeld) {
        // The boxes are read after the clamp, so the day converted is never above the month's
        // length.
        ShownDate.CurrentJD = SlavicBoxesToJD(Window);
        ShowDayNumber(Window, false, true, true, ShownDate.CurrentJD);
        DateChosen = true;
    }
}

void SlvDayBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key)
{
    switch (Key) {
    case kKeyEnter: {
        // Only the general limit applies here: 0 becomes day 1, item 0. SlvDayBoxChange then
        // applies the limit of the chosen month.
        const int day = LimitTo(ParseBoxInteger(Window.BoxText(DateBoxId::SlvDay), kDefaultDay), 1,
                                kSlavicDayMax);
        Window.SetBoxText(DateBoxId::SlvDay, std::to_string(day));
        Window.SetBoxItemIndex(DateBoxId::SlvDay, day - 1);
        SlvDayBoxChange(Window);
        break;
    }
    case kKeySpace:
        Window.DropDownBox(DateBoxId::SlvDay);
        Key = 0;
        break;
    case kKeyUp:
    case kKeyDown:
        // The box steps its own selection; each step is clamped but not converted.
        ArrowKeyHeld = true;
        break;
    default:
        break;
    }
}

void SlvDayBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key)
{
    // Cleared before SlvDayBoxChange runs, which would otherwise skip the conversion.
    ArrowKeyHeld = false;
    if (Key == kKeyUp || Key == kKeyDown) {
        Key = 0;
        SlvDayBoxChange(Window);
    }
}

void SlvYearBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key)
{
    switch (Key) {
    case kKeyEnter: {
        // Text that is no number counts as 1 before the limits apply, not as kDefaultSlavicYear.
        const int year = LimitTo(ParseBoxInteger(Window.BoxText(DateBoxId::SlvYear), 1),
                                 kSlavicYearMin, kSlavicYearMax);
        Window.SetBoxText(DateBoxId::SlvYear, std::to_string(year));
        SlvDayBoxChange(Window);
        break;
    }
    case kKeySpace:
        Window.DropDownBox(DateBoxId::SlvYear);
        Key = 0;
        break;
    case kKeyUp:
    case kKeyDown:
        // The program's write reports no change, so nothing converts until the key is released.
        Window.SetBoxText(DateBoxId::SlvYear,
                          std::to_string(SteppedSlavicYear(Window, Key == kKeyUp ? -1 : 1)));
        // Cleared only after the step's direction has been read from it.
        Key = 0;
        break;
    default:
        break;
    }
}

void SlvYearBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key)
{
    if (Key == kKeyUp || Key == kKeyDown) {
        Key = 0;
        // However often the held key repeated, the year is converted once, at its last value.
        SlvDayBoxChange(Window);
    }
}

void SlvMonBoxUTF8KeyPress(DateEntryWindow &Window, std::string &UTF8Key)
{
    const std::optional<int> month = SlavicMonthForKey(UTF8Key);
    // Every key is consumed, also one that names no month; a key for the month already selected
    // changes nothing.
    UTF8Key = kConsumedKey;
    if (month && *month != Window.BoxItemIndex(DateBoxId::SlvMon)) {
        Window.SetBoxItemIndex(DateBoxId::SlvMon, *month);
        SlvDayBoxChange(Window);
    }
}

void SlvTimeButtonClick(DateEntryWindow &Window)
{
    Window.ResetGridView();
    // Set before the repaint is requested; while it stays set, box changes are clamped but not
    // converted.
    TodayPending = true;
    Window.RepaintMainWindow();
}

}  // namespace zorevik
