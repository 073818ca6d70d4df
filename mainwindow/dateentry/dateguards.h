// The guards of the date boxes: module-level flags that keep the date boxes, the clock timer and
// the month-grid drawing thread from converting at the wrong moment. All but SameMonth belong to
// the GUI thread.
#pragma once

#include <atomic>

namespace zorevik {

// Set while the program itself writes the date boxes (showing a day number, the drawing thread's
// hand-back, the clock timer's reset to today); every date-box change handler returns at once.
extern bool UpdatingBoxes;

// Holds UpdatingBoxes set for one scope and clears it on every way out, a failure included, so
// that a failure while the program writes the boxes cannot silence their handlers for good.
class UpdatingBoxesScope {
public:
    UpdatingBoxesScope() { UpdatingBoxes = true; }
    ~UpdatingBoxesScope() { UpdatingBoxes = false; }
    UpdatingBoxesScope(const UpdatingBoxesScope &) = delete;
    UpdatingBoxesScope &operator=(const UpdatingBoxesScope &) = delete;
};

// Set at start-up and by the return to now, until the next clock tick has set the boxes to today:
// the box handlers clamp but do not convert, and showing a day number does not wake the drawing
// thread.
extern bool TodayPending;

// Set after each conversion of an entry in either row of date boxes and when a motion of the
// month grid comes to rest; the next clock tick recomputes the sun and moon events and clears it.
extern bool DateChosen;

// Set while Up or Down is held in a day box: its change handler clamps but does not convert.
extern bool ArrowKeyHeld;

// Whether the drawing thread's next round stays on the month of its last picture; written on the
// GUI thread, read by the drawing thread.
extern std::atomic<bool> SameMonth;

}  // namespace zorevik
