// The edge between Qt's event loop and the main window's handlers. Qt cannot carry a failure
// through its event loop, so every handler that Qt calls runs inside RunHandler: a failure is
// written to the standard error and the program goes on with the next event.
#pragma once

#include <cstdio>
#include <exception>

namespace zorevik {

template <class Handler>
void RunHandler(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "zorevik: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "zorevik: unknown failure in an event handler\n");
    }
}

}  // namespace zorevik
