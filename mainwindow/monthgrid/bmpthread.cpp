#include "mainwindow/monthgrid/bmpthread.h"

#include "calendar/mathutil.h"
#include "mainwindow/clock/clocktimer.h"
#include "mainwindow/dateentry/dateboxes.h"
#include "mainwindow/dateentry/dateentryrules.h"
#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/monthgrid/sorrender.h"
#include "mainwindow/paint/sorbmplock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorevik {

TBmpThread *BmpThread = nullptr;

// The state the drawing thread and the GUI thread share, under its own mutex. It outlives the
// thread object for whoever still holds it: a step queued to the GUI thread, a stop request.
struct TBmpThread::Control {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Stop = false;
    bool Wake = false;
    bool Parked = true;
    TBmpThread *Owner = nullptr;
    Step Pending = nullptr;  // the step waiting for the GUI thread
    bool StepDone = false;
};

// Runs the queued steps on the GUI thread. The drawing thread files its step here under the
// dispatcher's mutex and queues a call without arguments, so everything the step reads passes
// through mutexes of ours.
class BmpThreadDispatcher : public QObject {
    Q_OBJECT
public:
    // The one dispatcher, made on the GUI thread by the first drawing thread and kept to the end
    // of the process.
    static BmpThreadDispatcher &Instance()
    {
        static BmpThreadDispatcher *const dispatcher = new BmpThreadDispatcher;
        return *dispatcher;
    }

    void Post(std::shared_ptr<TBmpThread::Control> control)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queued_.push_back(std::move(control));
        }
        QMetaObject::invokeMethod(this, "RunQueued", Qt::QueuedConnection);
    }

    Q_INVOKABLE void RunQueued()
    {
        std::vector<std::shared_ptr<TBmpThread::Control>> queued;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queued.swap(queued_);
        }
        for (const std::shared_ptr<TBmpThread::Control> &control : queued)
            Run(*control);
    }

private:
    static void Run(TBmpThread::Control &control)
    {
        TBmpThread::Step step = nullptr;
        TBmpThread *owner = nullptr;
        {
            const std::lock_guard<std::mutex> lock(control.Mutex);
            // A stop came first: the thread has given the step up and may be gone.
            if (control.Stop || control.Pending == nullptr)
                return;
            step = control.Pending;
            owner = control.Owner;
            control.Pending = nullptr;
        }
        try {
            (owner->*step)();
        } catch (const std::exception &failure) {
            std::fprintf(stderr, "zorevik: %s\n", failure.what());
        } catch (...) {
            std::fprintf(stderr, "zorevik: unknown failure in the drawing thread's step\n");
        }
        {
            const std::lock_guard<std::mutex> lock(control.Mutex);
            control.StepDone = true;
        }
        control.Changed.notify_all();
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<TBmpThread::Control>> queued_;
};

namespace {

constexpr std::size_t kStackSize = 4 * 1024 * 1024;

int ScaledDesign(int design, float scale)
{
    return static_cast<int>(Round(static_cast<float>(design) * scale));
}

}  // namespace

TBmpThread::TBmpThread(bool CreateSuspended, ClockTimerWindow &Window)
    : window_(Window), control_(std::make_shared<Control>())
{
    control_->Owner = this;
    BmpThreadDispatcher::Instance();  // on the GUI thread, before any step is queued

    pthread_attr_t attributes;
    int failure = pthread_attr_init(&attributes);
    if (failure == 0) {
        failure = pthread_attr_setstacksize(&attributes, kStackSize);
        if (failure == 0)
            failure = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        pthread_t thread;
        if (failure == 0)
            failure = pthread_create(&thread, &attributes, &TBmpThread::ThreadEntry, this);
        pthread_attr_destroy(&attributes);
    }
    if (failure != 0) {
        fatal_ = std::make_exception_ptr(std::runtime_error(
            std::string("cannot start the drawing thread: ") + std::strerror(failure)));
        return;
    }
    if (!CreateSuspended)
        Resume();
}

void *TBmpThread::ThreadEntry(void *self)
{
    TBmpThread *const thread = static_cast<TBmpThread *>(self);
    // The first wake starts the loop.
    if (thread->WaitForWake())
        thread->Execute();
    delete thread;  // the object releases itself when its thread leaves
    return nullptr;
}

bool TBmpThread::Suspended() const
{
    const std::lock_guard<std::mutex> lock(control_->Mutex);
    return control_->Parked;
}

void TBmpThread::Resume()
{
    {
        const std::lock_guard<std::mutex> lock(control_->Mutex);
        if (!control_->Parked)
            return;
        control_->Parked = false;
        control_->Wake = true;
    }
    control_->Changed.notify_all();
}

void TBmpThread::Terminate()
{
    // The object may be released as soon as the stop is seen; only the shared state is used.
    const std::shared_ptr<Control> control = control_;
    {
        const std::lock_guard<std::mutex> lock(control->Mutex);
        control->Stop = true;
    }
    control->Changed.notify_all();
}

bool TBmpThread::Terminated() const
{
    const std::lock_guard<std::mutex> lock(control_->Mutex);
    return control_->Stop;
}

bool TBmpThread::Synchronize(Step step)
{
    std::unique_lock<std::mutex> lock(control_->Mutex);
    if (control_->Stop)
        return false;
    control_->Pending = step;
    control_->StepDone = false;
    BmpThreadDispatcher::Instance().Post(control_);
    control_->Changed.wait(lock, [this] { return control_->StepDone || control_->Stop; });
    if (!control_->StepDone) {
        control_->Pending = nullptr;
        return false;
    }
    return true;
}

bool TBmpThread::WaitForWake()
{
    std::unique_lock<std::mutex> lock(control_->Mutex);
    control_->Changed.wait(lock, [this] { return control_->Wake || control_->Stop; });
    control_->Wake = false;
    return !control_->Stop;
}

void TBmpThread::Execute()
{
    while (!Terminated()) {
        ThreadBusy = true;
        if (!Synchronize(&TBmpThread::TakeRequest))
            break;
        if (!Terminated()) {
            try {
                RenderSorokovnikOf(ScaledDesign(SorDesignWidth, Scale),
                                   ScaledDesign(SorDesignHeight, Scale), SameMonthCopy,
                                   TSorRenderDate{Year, Month, Day, ClickedDay});
            } catch (const std::exception &failure) {
                std::fprintf(stderr, "zorevik: %s\n", failure.what());
            }
        }
        if (Terminated())
            break;
        parkDecided_ = false;
        if (!Synchronize(&TBmpThread::CommitRound))
            break;
        if (parkDecided_ && !WaitForWake())
            break;
    }
    ThreadBusy = false;
}

void TBmpThread::TakeRequest()
{
    sameMonthTaken_ = SameMonth;
    takenYears_ = DeltaYear;
    takenMonths_ = DeltaMonth;
    takenX_ = DeltaX;
    takenY_ = DeltaY;

    // The month shift never carries into the year: a drag posts the carry as a year shift.
    Day = ShownDate.SlvDay;
    Month = (ShownDate.SlvMonth + takenMonths_ + 9000) % 9;
    Year = std::clamp(ShownDate.SlvYear + takenYears_, 797, 9999);
    const int length = (16 - (Year % 16) * (Month % 2)) / 16 + 40;
    Day = std::clamp(Day, 0, length);

    ShownDate.SlvMonth = Month;
    ShownDate.SlvYear = Year;
    ShownDate.SlvDay = Day;
    Scale = Settings.Scale.load();
    ClickedDay = GridViewState.SorClickedDay;

    // A month page fits only a picture of the same scale; after a change of scale the round
    // draws the whole picture.
    SameMonthCopy = sameMonthTaken_;
    if (SameMonthCopy) {
        const int W = ScaledDesign(SorDesignWidth, Scale), H = ScaledDesign(SorDesignHeight, Scale);
        const SorBmpLockGuard lock;
        SameMonthCopy = lock.Held() && SorBmp.Width() == 3 * W + 2 * (W / 9) &&
                        SorBmp.Height() == 4 * H;
    }
}

void TBmpThread::CommitRound()
{
    // The offsets: a drag in progress goes on from the new picture without a jump.
    TGridViewState &grid = GridViewState;
    grid.SorOffsetX += grid.SorDragDX + takenX_;
    grid.SorDragX -= grid.SorDragDX;
    grid.SorDragDX = 0;
    grid.SorOffsetY += grid.SorDragDY + takenY_;
    grid.SorDragY -= grid.SorDragDY;
    grid.SorDragDY = 0;

    // What was taken; shifts posted during the round remain.
    DeltaX -= takenX_;
    DeltaYear -= takenYears_;
    DeltaY -= takenY_;
    DeltaMonth -= takenMonths_;

    try {
        ApplySlavicDate();
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "zorevik: %s\n", failure.what());
    }
    ++Rounds;

    // Park unless something new came in during the round; the pressed day counts too, so that a
    // press released meanwhile does not leave its frame on the page.
    const bool sameDate = ShownDate.SlvYear == Year && ShownDate.SlvMonth == Month &&
                          ShownDate.SlvDay == Day;
    const bool nothingElse = DeltaYear == 0 && DeltaMonth == 0 && SameMonth == sameMonthTaken_ &&
                             !SorDayPicked;
    if (nothingElse && sameDate && grid.SorClickedDay == ClickedDay) {
        {
            const std::lock_guard<std::mutex> lock(control_->Mutex);
            control_->Parked = true;
        }
        ThreadBusy = false;
        parkDecided_ = true;
    } else if (nothingElse && !sameDate) {
        SameMonth = ShownDate.SlvMonth == Month && ShownDate.SlvYear == Year;
    }
    SorDayPicked = false;
}

void TBmpThread::ApplySlavicDate()
{
    {
        const UpdatingBoxesScope writingBoxes;
        // A day typed during the round may stand for a day of another month (a day below 1):
        // the boxes then show a month or year that is not the shown one, whatever the round drew.
        const bool boxesShowTheMonth =
            window_.BoxItemIndex(DateBoxId::SlvMon) == ShownDate.SlvMonth &&
            ParseBoxInteger(window_.BoxText(DateBoxId::SlvYear), kDefaultSlavicYear) ==
                ShownDate.SlvYear;
        if (!SameMonthCopy || !boxesShowTheMonth) {
            window_.SetBoxItemIndex(DateBoxId::SlvMon, ShownDate.SlvMonth);
            window_.SetBoxText(DateBoxId::SlvYear, std::to_string(ShownDate.SlvYear));
        }
        window_.SetBoxText(DateBoxId::SlvDay, std::to_string(ShownDate.SlvDay));
    }
    ShownDate.CurrentJD = SlavicBoxesToJD(window_);
    ShowDayNumber(window_, false, true, false, ShownDate.CurrentJD);
    window_.InvalidateMainWindow();
}

}  // namespace zorevik

#include "bmpthread.moc"
