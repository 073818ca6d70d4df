// Speed of one pointer move during a grid drag: the drag step with the year and month test and the
// idle test of the drawing thread, against one copy of a window-sized picture measured in the
// same run (counter "copies"). A move must cost a small fraction of a copy: its repaint only moves
// the cut of the grid picture.
#include "calendar/mathutil.h"
#include "mainwindow/monthgrid/griddrag.h"
#include "platform/picture.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace {

using namespace zorevik;
using Clock = std::chrono::steady_clock;

int Scaled(int design, float scale) { return static_cast<int>(Round(static_cast<float>(design) * scale)); }

double CopySeconds(int width, int height)
{
    const Picture source(width, height, Rgba{10, 20, 30, 255});
    Picture target(width, height);
    constexpr int reps = 200;
    const auto start = Clock::now();
    for (int i = 0; i < reps; ++i) {
        target.CopyImage(0, 0, source);
        benchmark::DoNotOptimize(target.Row(0));
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / reps;
}

void BM_GridPointerMove(benchmark::State &state)
{
    const float scale = static_cast<float>(state.range(0)) / 2.0f;
    TGridViewState g;
    g.SorWidth = Scaled(256, scale);
    g.SorHeight = Scaled(170, scale);
    g.SorMaxOffsetX = 2 * g.SorWidth + g.SorWidth / 9;
    g.SorMaxOffsetY = 2 * g.SorHeight + g.SorHeight / 2;
    const TGridDate date{7535, 2, 18, 0};
    const TGridRect rect{Scaled(160, scale), Scaled(64, scale), g.SorWidth, g.SorHeight};
    std::atomic<bool> idle{false};  // stands for the thread's idle test, read on every wake
    GridPress(g, rect, date, rect.Left + 100, rect.Top + 80);
    TGridShifts pending;
    int x = 0, wakes = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        // Back and forth within the grid, across the year threshold now and then.
        x = (x + 7) % (g.SorWidth * 2);
        if (GridMove(g, pending, date, rect.Left + 100 - x, rect.Top + 80 - x / 3) && idle.load())
            ++wakes;
        pending = TGridShifts{};
        benchmark::DoNotOptimize(g.SorDragDX);
    }
    const double move = std::chrono::duration<double>(Clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    state.counters["copies"] = move / CopySeconds(Scaled(432, scale), Scaled(336, scale));
    benchmark::DoNotOptimize(wakes);
}
BENCHMARK(BM_GridPointerMove)->Arg(2)->Arg(4)->ArgName("scale_x2");

}  // namespace
