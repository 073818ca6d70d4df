#include "mainwindow/dateentry/showday.h"

#include "mainwindow/dateentry/dateguards.h"
#include "calendar/daynumber.h"
#include "calendar/mathutil.h"
#include "mainwindow/dateentry/showndate.h"
#include "texts/texttables.h"

namespace zorevik {

namespace {

// Index is limited to the entries of the box's list: entry 0 below, the last entry above.
void SelectLimited(ShowDayWindow &Window, DateBoxId Box, int Index) {
  const int count = Window.BoxItemCount(Box);
  if (Index < 0) {
    Index = 0;
  } else if (Index >= count) {
    Index = count - 1;
  }
  Window.SetBoxItemIndex(Box, Index);
}

// The name of the holiday on a Slavic day, from the day table (day 1 to 41, month 0 to 8).
const std::string &HolidayOn(const TTextTables &Tables, int Day, int Month) {
  static const std::string kNone;
  if (Day < 1 || Day > 41 || Month < 0 || Month > 8) return kNone;
  return Tables.DayTable[Day][Month].Name;
}

// Steps 3 to 14: the shown date in both calendars, the boxes of the other row, the civil weekday
// label and the header lines.
void WriteShownDate(ShowDayWindow &Window, const TTextTables &Tables, float Scale, bool SetSlavic,
                    bool SetCivil, double JD) {
  const TCivilDate c = CivilDateOfJD(JD);
  ShownDate.HallIndex = HallIndexOfJD(JD);

  // The civil weekday is written whatever row the date came from.
  Window.SetChrDowCaption(CivilWeekdayNames[c.Weekday]);

  if (SetCivil) {
    Window.SetBoxText(DateBoxId::ChrDay, std::to_string(c.Day));
    SelectLimited(Window, DateBoxId::ChrMon, c.Month);
    Window.SetBoxText(DateBoxId::ChrYear, std::to_string(c.Year));
  }

  const TSlavicDate s = SlavicDateOfJD(JD);
  ShownDate.SlvWeekday = s.Weekday;
  ShownDate.SlvYear = s.Year;
  ShownDate.SlvDay = s.Day;
  ShownDate.SlvMonth = s.Month;

  HeaderTexts.SlvDateText = std::to_string(ShownDate.SlvDay) + " " +
                            SlvMonthNames[ShownDate.SlvMonth] + ", " +
                            std::to_string(ShownDate.SlvYear);

  if (SetSlavic) {
    Window.SetBoxText(DateBoxId::SlvDay, std::to_string(ShownDate.SlvDay));
    SelectLimited(Window, DateBoxId::SlvMon, ShownDate.SlvMonth);
    Window.SetBoxText(DateBoxId::SlvYear, std::to_string(ShownDate.SlvYear));
  }

  ShownDate.YearInCircle = YearInCircleOf(ShownDate.SlvYear);

  const bool hasFont = Window.HasFontPero();
  if (hasFont) {
    volatile float size = 24.0f * Scale;  // single precision, then half to even
    Window.SetFontPero(static_cast<float>(Round(static_cast<float>(size))), false, false, 1.0f);
  }

  HeaderTexts.YearTitle = "Лѣто " + std::to_string(YearInSixteenOf(ShownDate.SlvYear)) + " (" +
                          std::to_string(ShownDate.YearInCircle) + "):";
  HeaderTexts.YearLine1 = HeaderTexts.YearTitle;

  if (ShownDate.YearInCircle >= 1 && ShownDate.YearInCircle <= 144) {
    HeaderTexts.YearName = Tables.YearNames[ShownDate.YearInCircle];
    HeaderTexts.YearLine2 = HeaderTexts.YearName;
    // A name too wide for the line under the sun moves its first word up to the title.
    const std::string &name = HeaderTexts.YearName;
    if (hasFont &&
        Window.FontPeroTextWidth(name) > static_cast<double>(Window.CurrentSunImageWidth())) {
      // A blank is one byte in UTF-8, so its byte position splits the characters as well.
      const std::string::size_type blank = name.find(' ');
      if (blank != std::string::npos) {
        HeaderTexts.YearLine1 = HeaderTexts.YearTitle + " " + name.substr(0, blank);
        HeaderTexts.YearLine2 = name.substr(blank + 1);
      }
    }
  }

  // A negative hall (some day numbers below 1713) keeps the previous hall lines.
  const int hall = ShownDate.HallIndex;
  if (hall >= 0 && hall <= 15) {
    HeaderTexts.HallTitle = "Чертогъ " + Tables.HallNames[hall];
    HeaderTexts.HallGodText = "(" + Tables.GodKinds[hall] + " " + Tables.GodNames[hall] + ")";
  }

  // Today's holiday, or tomorrow's when today has none.
  HeaderTexts.HolidayIsTomorrow = false;
  HeaderTexts.HolidayName = HolidayOn(Tables, ShownDate.SlvDay, ShownDate.SlvMonth);
  if (HeaderTexts.HolidayName.empty()) {
    int nextDay = ShownDate.SlvDay + 1;
    int nextMonth = ShownDate.SlvMonth;
    if (nextDay > SlavicMonthLength(ShownDate.SlvYear, ShownDate.SlvMonth)) {
      nextDay = 1;
      nextMonth = (nextMonth + 1) % 9;
    }
    const std::string &next = HolidayOn(Tables, nextDay, nextMonth);
    if (!next.empty()) {
      HeaderTexts.HolidayName = next;
      HeaderTexts.HolidayIsTomorrow = true;
    }
  }
}

}  // namespace

void SetDateFromJD(ShowDayWindow &Window, const TTextTables &Tables, float Scale, bool SetSlavic,
                   bool SetCivil, bool WakeThread, double JD) {
  const int shownMonth = ShownDate.SlvMonth;
  const int shownYear = ShownDate.SlvYear;
  {
    const UpdatingBoxesScope writingBoxes;
    WriteShownDate(Window, Tables, Scale, SetSlavic, SetCivil, JD);
  }

  // A thread that is still rendering picks the new date up in its commit; no request is queued.
  const bool sameMonth = ShownDate.SlvMonth == shownMonth && ShownDate.SlvYear == shownYear;
  if (WakeThread && Window.BmpThreadIdle() && !TodayPending) {
    SameMonth = sameMonth;
    Window.ResumeBmpThread();
  } else if (WakeThread && !Window.BmpThreadIdle() && !sameMonth) {
    // A thread woken for a page of the shown month may not have taken its round yet: it must
    // draw the new month whole.
    SameMonth = false;
  }
}

}  // namespace zorevik
