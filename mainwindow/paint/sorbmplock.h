// Taking and releasing SorBmpLock (mainstate.h), the busy flag of the month-grid picture SorBmp.
// The paint takes it while it cuts its view out of SorBmp; the month-grid render takes it while it
// swaps or patches the picture. Any thread.
#pragma once

namespace zorevik {

// The most sleeps of 1 ms a taker waits for the flag.
inline constexpr int SorBmpLockMaxSleeps = 1000;

// Takes the flag by an atomic test-and-set; while another holder has it, sleeps 1 ms and tries
// again, at most SorBmpLockMaxSleeps times. Returns false when the flag is still held after the
// last sleep: the caller must then leave SorBmp alone.
bool TakeSorBmpLock();

// Releases the flag taken by TakeSorBmpLock.
void ReleaseSorBmpLock();

// Holds the flag for one scope when it could be taken, and releases it on every path out.
class SorBmpLockGuard {
public:
    SorBmpLockGuard() : held_(TakeSorBmpLock()) {}
    ~SorBmpLockGuard()
    {
        if (held_)
            ReleaseSorBmpLock();
    }
    SorBmpLockGuard(const SorBmpLockGuard &) = delete;
    SorBmpLockGuard &operator=(const SorBmpLockGuard &) = delete;

    bool Held() const { return held_; }

private:
    bool held_;
};

}  // namespace zorevik
