// Drawing a picture on a thread of the global thread pool, waited for.
//
// The raster painter hands the spans of a long batch (a broad antialiased line) to the threads of
// the global pool and waits for them, unless it already runs on one of them: a picture built from
// many such lines wakes pool threads dozens of times for a few microseconds each. Built on one pool
// thread it costs one wake-up and the same pixels.
#pragma once

#include <functional>

namespace zorevik {

// Runs `work` on a thread of the global pool and returns when it is done; an exception it throws
// is thrown here. When no pool thread is free, or the caller is one, it runs on the caller.
void RunOnPainterThread(const std::function<void()> &work);

} // namespace zorevik
