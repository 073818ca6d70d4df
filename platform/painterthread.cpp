#include "platform/painterthread.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <exception>

namespace zorevik {
namespace {

// One drawing handed to a pool thread. The task itself captures nothing: it finds its drawing
// through `Handed`, whose release and acquire, with those on `Finished`, order the two threads
// in a form ThreadSanitizer follows (the semaphore's own locking is hidden from it).
struct Handover {
    const std::function<void()> *Work = nullptr;
    std::exception_ptr Failure;
    std::atomic<bool> Finished{false};
    QSemaphore Done;
};

std::atomic<Handover *> Handed{nullptr};

void RunHanded()
{
    Handover *h = Handed.load(std::memory_order_acquire);
    try {
        (*h->Work)();
    } catch (...) {
        h->Failure = std::current_exception();
    }
    h->Finished.store(true, std::memory_order_release);
    h->Done.release();
}

}  // namespace

void RunOnPainterThread(const std::function<void()> &work)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    if (pool == nullptr || pool->contains(QThread::currentThread())) {
        work();
        return;
    }
    // The GUI thread hands over one drawing at a time, and waits for it.
    Handover h;
    h.Work = &work;
    Handed.store(&h, std::memory_order_release);
    if (!pool->tryStart(&RunHanded)) {
        Handed.store(nullptr, std::memory_order_relaxed);
        work();
        return;
    }
    h.Done.acquire();
    (void)h.Finished.load(std::memory_order_acquire);
    Handed.store(nullptr, std::memory_order_relaxed);
    if (h.Failure)
        std::rethrow_exception(h.Failure);
}

}  // namespace zorevik
