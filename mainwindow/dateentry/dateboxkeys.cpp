/*
 * Handles the keys of both date rows with one set of routines, each working on the boxes, limits
 * and change handler of the DateRow it is given. The routines write the corrected value into a box
 * first and then call Row.Change themselves, because the window reports no change for program
 * writes. In the day box a held arrow sets ArrowKeyHeld to defer the conversion; the year box
 * needs no flag, since its steps are program writes.
 */
#include "mainwindow/dateentry/dateboxkeys.h"

#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/civildateentry.h"
#include "mainwindow/dateentry/dateentryrules.h"
#include "mainwindow/dateentry/slavicdateentry.h"

namespace zorevik {

const DateRow CivilRow = {DateBoxId::ChrDay, DateBoxId::ChrMon,  DateBoxId::ChrYear,
                          kCivilDayMax,      kCivilYearMin,      kCivilYearMax,
                          kDefaultCivilYear, &ChrDayBoxChange};

const DateRow SlavicRow = {DateBoxId::SlvDay,  DateBoxId::SlvMon,  DateBoxId::SlvYear,
                           kSlavicDayMax,      kSlavicYearMin,     kSlavicYearMax,
                           kDefaultSlavicYear, &SlvDayBoxChange};

namespace {

// The year text stepped by Step (the row's default year when not a number), within its limits.
int SteppedYear(const DateRow &Row, const DateEntryWindow &Window, int Step)
{
    const std::int64_t year = ParseBoxInteger(Window.BoxText(Row.Year), Row.DefaultYear);
    // Added in 64 bits, since a typed 2147483647 plus 1 would overflow an int. Stepping up from
    // 4490 in the civil row gives 4491, which is cut back to 4490.
    const std::int64_t stepped = year + Step;
    if (stepped < Row.MinYear)
        return Row.MinYear;
    if (stepped > Row.MaxYear)
        return Row.MaxYear;
    return static_cast<int>(stepped);
}

}  // namespace

void DayBoxKeyDown(const DateRow &Row, DateEntryWindow &Window, std::uint16_t &Key)
{
    switch (Key) {
    case kKeyEnter: {
        // MaxDay is the row's longest month, not the selected one: 45 in a civil April becomes 31
        // here, and Row.Change then lowers it to 30.
        const int day =
            LimitTo(ParseBoxInteger(Window.BoxText(Row.Day), kDefaultDay), 1, Row.MaxDay);
        Window.SetBoxText(Row.Day, std::to_string(day));
        Window.SetBoxItemIndex(Row.Day, day - 1);
        Row.Change(Window);
        break;
    }
    case kKeySpace:
        Window.DropDownBox(Row.Day);
        Key = 0;
        break;
    case kKeyUp:
    case kKeyDown:
        // Key stays set, so the box still gets the arrow and moves its own selection.
        ArrowKeyHeld = true;
        break;
    default:
        break;
    }
}

void DayBoxKeyUp(const DateRow &Row, DateEntryWindow &Window, std::uint16_t &Key)
{
    // Must be cleared before Row.Change, which would otherwise skip the conversion. The release of
    // any key clears it, not only that of an arrow.
    ArrowKeyHeld = false;
    if (Key == kKeyUp || Key == kKeyDown) {
        Key = 0;
        Row.Change(Window);
    }
}

void YearBoxKeyDown(const DateRow &Row, DateEntryWindow &Window, std::uint16_t &Key)
{
    switch (Key) {
    case kKeyEnter: {
        // Unreadable text counts as 1 here, not as DefaultYear: the civil row shows 1, while the
        // Slavic row raises it to its minimum, 797.
        const int year =
            LimitTo(ParseBoxInteger(Window.BoxText(Row.Year), 1), Row.MinYear, Row.MaxYear);
        Window.SetBoxText(Row.Year, std::to_string(year));
        // In the civil row this is ChrDayBoxChange, so the day is also clamped to the new year's
        // month length.
        Row.Change(Window);
        break;
    }
    case kKeySpace:
        Window.DropDownBox(Row.Year);
        Key = 0;
        break;
    case kKeyUp:
    case kKeyDown:
        // The program's write reports no change, so nothing converts until the key is released.
        Window.SetBoxText(Row.Year,
                          std::to_string(SteppedYear(Row, Window, Key == kKeyUp ? -1 : 1)));
        Key = 0;
        break;
    default:
        break;
    }
}

void YearBoxKeyUp(const DateRow &Row, DateEntryWindow &Window, std::uint16_t &Key)
{
    if (Key == kKeyUp || Key == kKeyDown) {
        Key = 0;
        Row.Change(Window);
    }
}

void MonthBoxTyped(const DateRow &Row, DateEntryWindow &Window, std::optional<int> Month,
                   std::string &UTF8Key)
{
    UTF8Key = kConsumedKey;
    // Typing the key of the month already selected converts nothing.
    if (Month && *Month != Window.BoxItemIndex(Row.Month)) {
        Window.SetBoxItemIndex(Row.Month, *Month);
        Row.Change(Window);
    }
}

}  // namespace zorevik
