#include "mainwindow/civildateentry.h"

#include "calendar/dateguards.h"
#include "calendar/showndate.h"
#include "mainwindow/dateentryrules.h"

#include <cstdint>

namespace zorevik {

namespace {

// A civil year text that is not a number counts as 1 here.
void ApplyFebruary1918Rule(DateEntryWindow &Window)
{
    const int year = ParseBoxInteger(Window.BoxText(DateBoxId::ChrYear), 1);
    const int month = Window.BoxItemIndex(DateBoxId::ChrMon);
    const int day = ParseBoxInteger(Window.BoxText(DateBoxId::ChrDay), 1);
    if (InFebruary1918Gap(day, month, year))
        Window.SetBoxText(DateBoxId::ChrDay, "14");
}

void ConvertCivilRow(DateEntryWindow &Window)
{
    ShownDate.CurrentJD = CivilBoxesToJD(Window);
    ShowDayNumber(Window, true, false, true, ShownDate.CurrentJD);
    DateChosen = true;
}

// The year text stepped by Step (2012 when not a number), within the civil limits.
int SteppedCivilYear(const DateEntryWindow &Window, int Step)
{
    const std::int64_t year =
        ParseBoxInteger(Window.BoxText(DateBoxId::ChrYear), kDefaultCivilYear);
    const std::int64_t stepped = year + Step;
    if (stepped < kCivilYearMin)
        return kCivilYearMin;
    if (stepped > kCivilYearMax)
        return kCivilYearMax;
    return static_cast<int>(stepped);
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
    switch (Key) {
    case kKeyEnter: {
        const int day = LimitTo(ParseBoxInteger(Window.BoxText(DateBoxId::ChrDay), kDefaultDay),
                                1, kCivilDayMax);
        Window.SetBoxText(DateBoxId::ChrDay, std::to_string(day));
        Window.SetBoxItemIndex(DateBoxId::ChrDay, day - 1);
        ChrDayBoxChange(Window);
        break;
    }
    case kKeySpace:
        Window.DropDownBox(DateBoxId::ChrDay);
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

void ChrDayBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key)
{
    ArrowKeyHeld = false;
    if (Key == kKeyUp || Key == kKeyDown) {
        Key = 0;
        ChrDayBoxChange(Window);
    }
}

void ChrYearBoxKeyDown(DateEntryWindow &Window, std::uint16_t &Key)
{
    switch (Key) {
    case kKeyEnter: {
        const int year = LimitTo(ParseBoxInteger(Window.BoxText(DateBoxId::ChrYear), 1),
                                 kCivilYearMin, kCivilYearMax);
        Window.SetBoxText(DateBoxId::ChrYear, std::to_string(year));
        ChrDayBoxChange(Window);
        break;
    }
    case kKeySpace:
        Window.DropDownBox(DateBoxId::ChrYear);
        Key = 0;
        break;
    case kKeyUp:
    case kKeyDown:
        // Up lowers and Down raises the year, the direction of the list. The program's write
        // reports no change, so nothing converts until the key is released.
        Window.SetBoxText(DateBoxId::ChrYear,
                          std::to_string(SteppedCivilYear(Window, Key == kKeyUp ? -1 : 1)));
        Key = 0;
        break;
    default:
        break;
    }
}

void ChrYearBoxKeyUp(DateEntryWindow &Window, std::uint16_t &Key)
{
    if (Key == kKeyUp || Key == kKeyDown) {
        Key = 0;
        ChrDayBoxChange(Window);
    }
}

void ChrMonBoxUTF8KeyPress(DateEntryWindow &Window, std::string &UTF8Key)
{
    const std::optional<int> month = CivilMonthForKey(UTF8Key);
    UTF8Key = kConsumedKey;
    if (month && *month != Window.BoxItemIndex(DateBoxId::ChrMon)) {
        Window.SetBoxItemIndex(DateBoxId::ChrMon, *month);
        ChrDayBoxChange(Window);
    }
}

void SlvDayBoxUTF8KeyPress(DateEntryWindow &Window, DateBoxId Sender, std::string &UTF8Key)
{
    if (!NumericKeyAllowed(UTF8Key, Window.BoxCaret(Sender), Window.BoxText(Sender)))
        UTF8Key = kConsumedKey;
}

}  // namespace zorevik
