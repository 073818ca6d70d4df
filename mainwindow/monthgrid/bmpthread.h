// The month grid's drawing thread: it renders SorBmp away from the GUI thread. The GUI posts its
// requests into the thread object (pending year, month and pixel shifts) and into SameMonth,
// SorDayPicked and SorClickedDay, then wakes the thread when it is idle. Each round takes the
// request on the GUI thread (TakeRequest), renders, and commits on the GUI thread (CommitRound):
// it folds the grid offsets, subtracts what it took, hands the date back to the date boxes and
// decides whether to park. Requests posted during a round are served by the next one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

namespace zorevik {

class ClockTimerWindow;

class TBmpThread {
public:
    // Starts the thread with a stack of 4 MiB; CreateSuspended keeps it parked until the first
    // Resume. Window is the main window the rounds hand their dates back to. A thread that
    // cannot be started is reported in FatalException; the object then runs nothing and is the
    // caller's to delete.
    TBmpThread(bool CreateSuspended, ClockTimerWindow &Window);

    // Only for an object whose thread never started (FatalException); a running thread releases
    // its object itself.
    ~TBmpThread() = default;

    TBmpThread(const TBmpThread &) = delete;
    TBmpThread &operator=(const TBmpThread &) = delete;

    // Written on the GUI thread only: by TakeRequest and CommitRound, which run there while the
    // drawing thread waits, and by the requesters. The drawing thread reads the round's date and
    // scale between the two.
    bool SameMonthCopy = false;    // the round draws only the shown month's page
    std::int32_t Day = 0;          // the round's Slavic day, at most the month's length
    std::int32_t Month = 0;        // 0..8
    std::int32_t Year = 0;         // 797..9999
    std::int32_t DeltaYear = 0;    // years still to be applied to the shown date
    std::int32_t DeltaMonth = 0;   // months still to be applied
    std::int32_t DeltaX = 0;       // correction of SorOffsetX that goes with the year shift
    std::int32_t DeltaY = 0;       // correction of SorOffsetY that goes with the month shift
    float Scale = 1.0f;            // the scale of the last round
    std::int32_t ClickedDay = 0;   // the pressed day the round draws
    std::int32_t Rounds = 0;       // rounds committed so far

    // The idle test and the wake, GUI thread: the thread is idle while parked; a wake given after
    // a round decided to park but before it waits makes the wait return at once.
    bool Suspended() const;
    void Resume();

    // The stop request, GUI thread. A parked thread leaves at once; a busy one finishes its
    // render, skips its commit and leaves. The object releases itself when its thread leaves, so
    // the caller must not use it after this call.
    void Terminate();

    const std::exception_ptr &FatalException() const { return fatal_; }

private:
    struct Control;
    using Step = void (TBmpThread::*)();
    friend class BmpThreadDispatcher;

    static void *ThreadEntry(void *self);

    void Execute();
    void TakeRequest();
    void CommitRound();
    void ApplySlavicDate();

    bool Terminated() const;
    // Runs a step on the GUI thread while this thread waits; false when the stop came first.
    bool Synchronize(Step step);
    // Parks until a wake; false on a stop.
    bool WaitForWake();

    ClockTimerWindow &window_;
    std::shared_ptr<Control> control_;
    std::exception_ptr fatal_;
    // What TakeRequest took, subtracted again by CommitRound.
    bool sameMonthTaken_ = false;
    std::int32_t takenYears_ = 0, takenMonths_ = 0, takenX_ = 0, takenY_ = 0;
    bool parkDecided_ = false;
};

// The one drawing thread, created by the main window's creation handler; none before that and
// after the stop request.
extern TBmpThread *BmpThread;

}  // namespace zorevik
