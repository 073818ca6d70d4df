/*
 * Polls one atomic flag; the release paired with the next acquire shows a new holder the previous
 * one's writes.
 */
#include "mainwindow/paint/sorbmplock.h"

#include "mainwindow/form/mainstate.h"

#include <chrono>
#include <thread>

namespace zorevik {

bool TakeSorBmpLock()
{
    for (int sleeps = 0; SorBmpLock.test_and_set(std::memory_order_acquire); ++sleeps) {
        // Checked only after a failed try, so 1000 sleeps allow 1001 tries.
        if (sleeps == SorBmpLockMaxSleeps)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ReleaseSorBmpLock()
{
    SorBmpLock.clear(std::memory_order_release);
}

}  // namespace zorevik
