// Showing a day number: the shown date in both calendars, the date boxes of the other row, the
// civil weekday label, the header lines and the wake of the month-grid drawing thread.
#pragma once

#include <string>

namespace zorevik {

struct TTextTables;

// The six date boxes of the main window: the Slavic row above, the civil row below.
enum class DateBoxId { SlvDay, SlvMon, SlvYear, ChrDay, ChrMon, ChrYear };

// What showing a day number needs of the main window. The main window implements it; all calls
// happen on the GUI thread.
class ShowDayWindow {
public:
    virtual ~ShowDayWindow() = default;

    // Writes a box's text as the program (no change is reported) and selects the list entry with
    // that text, or none.
    virtual void SetBoxText(DateBoxId Box, const std::string &Text) = 0;
    // Selects a list entry as the program (no change is reported).
    virtual void SetBoxItemIndex(DateBoxId Box, int Index) = 0;
    // The number of entries of a box's list.
    virtual int BoxItemCount(DateBoxId Box) const = 0;

    // The caption of ChrDowLabel, the civil weekday.
    virtual void SetChrDowCaption(const std::string &Caption) = 0;

    // The current width of SunImage in pixels.
    virtual int CurrentSunImageWidth() const = 0;

    // FontPero: whether it exists (the fonts may have failed to load), its settings and the width
    // of a UTF-8 text in it at these settings. The settings stay after the call.
    virtual bool HasFontPero() const = 0;
    virtual void SetFontPero(float PixelSize, bool Hinted, bool Bold, float WidthFactor) = 0;
    virtual double FontPeroTextWidth(const std::string &Text) = 0;

    // The month-grid drawing thread: whether it is suspended (idle), and resuming it.
    virtual bool BmpThreadIdle() const = 0;
    virtual void ResumeBmpThread() = 0;
};

// Shows the day number JD: stores the shown date in ShownDate, writes the Slavic boxes (SetSlavic)
// and the civil boxes (SetCivil), the civil weekday label and HeaderTexts, and with WakeThread
// resumes an idle drawing thread unless TodayPending is set. Tables gives the year, hall and
// patron names and the holidays; Scale is the window's scale, for the size of FontPero.
void SetDateFromJD(ShowDayWindow &Window, const TTextTables &Tables, float Scale, bool SetSlavic,
                   bool SetCivil, bool WakeThread, double JD);

}  // namespace zorevik
