#include "mainwindow/sound/soundend.h"

#include "mainwindow/form/mainform.h"

#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cstdint>

#include <sys/eventfd.h>
#include <unistd.h>

namespace zorevik {
namespace {

// The event counter the callback writes; -1 while no window watches.
std::atomic<int> EndCounter{-1};
QSocketNotifier *EndWatch = nullptr;

}  // namespace

void WatchSoundEnd(TMainForm &Form)
{
    if (EndWatch != nullptr)
        return;
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        return;  // without it a finished sound's stream runs on in silence until the next one
    EndWatch = new QSocketNotifier(fd, QSocketNotifier::Read, &Form);
    QObject::connect(EndWatch, &QSocketNotifier::activated, &Form, [&Form, fd] {
        std::uint64_t ends = 0;
        while (read(fd, &ends, sizeof ends) > 0) {
        }
        if (!Form.Timer_100Hz->isActive())
            Form.Timer_100Hz->start();
    });
    // The output is closed before the window's children go, so no callback writes any more.
    QObject::connect(EndWatch, &QObject::destroyed, [fd] {
        EndCounter.store(-1, std::memory_order_release);
        EndWatch = nullptr;
        close(fd);
    });
    EndCounter.store(fd, std::memory_order_release);
}

void SignalSoundEnd() noexcept
{
    const int fd = EndCounter.load(std::memory_order_acquire);
    if (fd < 0)
        return;
    const std::uint64_t one = 1;
    // A full counter (2^64 - 2 ends not yet read) cannot happen; a failed write loses one end,
    // and the next sound stops the stream anyway.
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

}  // namespace zorevik
