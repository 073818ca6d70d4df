// The date boxes of the main window as the date-entry handlers and the clock timer see them, and
// the two operations that read a row of boxes into a day number.
#pragma once

#include "mainwindow/dateentry/showday.h"

#include <cstdint>
#include <string>

namespace zorevik {

// Virtual key codes the date boxes react to.
inline constexpr std::uint16_t kKeyEnter = 13;
inline constexpr std::uint16_t kKeySpace = 32;
inline constexpr std::uint16_t kKeyUp = 38;
inline constexpr std::uint16_t kKeyDown = 40;

// What the date-entry handlers need of the main window besides showing a day number. The main
// window implements it; all calls happen on the GUI thread.
//
// A box reports a change only for the user's own edits; the program's writes (SetBoxText,
// SetBoxItemIndex) report none. The evening mark reports every change of its state, the
// program's writes included: SetEveningMark of a new state runs TMainForm.ChrDayBoxChange.
class DateEntryWindow : public ShowDayWindow {
public:
    // The text of a box; for a month box (list only) the text of its selected entry.
    virtual std::string BoxText(DateBoxId Box) const = 0;
    // The selected entry of a box's list, -1 for none.
    virtual int BoxItemIndex(DateBoxId Box) const = 0;
    // The caret position of an editable box: 0 before the first character.
    virtual int BoxCaret(DateBoxId Box) const = 0;
    // Opens a box's list.
    virtual void DropDownBox(DateBoxId Box) = 0;

    // The checked state of VecherMark, and setting it (which reports the change).
    virtual bool EveningMark() const = 0;
    virtual void SetEveningMark(bool Checked) = 0;

    // The month grid: SorClickedDay := 0; and the return to now's reset of the grid's offsets,
    // drag deltas, velocities and clicked day (SorOffsetX, SorOffsetY, SorDragDX, SorDragDY,
    // SorVelocityX, SorVelocityY, SorClickedDay := 0).
    virtual void ClearSorClickedDay() = 0;
    virtual void ResetGridView() = 0;

    // Repaints the main window.
    virtual void RepaintMainWindow() = 0;
};

// The day number of the civil boxes: the day text (1 when not a number), the selected month, the
// year text (2012 when not a number) and the evening mark (+0.8).
double CivilBoxesToJD(const DateEntryWindow &Window);

// The day number of the Slavic boxes: the day text (1 when not a number), the selected month, the
// year text (7520 when not a number) and the evening mark (-0.2).
double SlavicBoxesToJD(const DateEntryWindow &Window);

// Shows the day number JD through SetDateFromJD with the program's text tables and scale.
void ShowDayNumber(DateEntryWindow &Window, bool SetSlavic, bool SetCivil, bool WakeThread,
                   double JD);

}  // namespace zorevik
