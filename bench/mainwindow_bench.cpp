// Speed of what the main window does twice a second at rest: building the Slavic clock face (as a
// ratio to one fill of a picture of the face's size), the paint of the whole window with the month
// grid at rest and one clock tick without a change of date (each as a ratio to one copy of a
// picture of the window's size), all measured in the same run.
#include "mainwindow/clock/clockface.h"
#include "mainwindow/form/createform.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "mainwindow/paint/mainpaint.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

using namespace zorevik;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The main window at a scale (1 or 2); its timers are stopped, so only the benchmark ticks.
void ScaleTo(int scale)
{
    MainForm->Timer_2Hz->stop();
    MainForm->Timer_10Hz->stop();
    MainForm->resize(432 * scale, 336 * scale);
    MainForm->FormResize();
    Settings.Scale = static_cast<float>(scale);
    QCoreApplication::processEvents();
}

// The median of five timings of a batch: a reference of a few hundred microseconds in all is
// easily caught by a moment of the machine's other work or a slower clock.
template <class F>
double MedianOfFive(F &&batch)
{
    double times[5];
    for (double &t : times)
        t = batch();
    std::sort(std::begin(times), std::end(times));
    return times[2];
}

// Seconds per opaque copy of a picture onto a canvas of its size.
double SecondsPerCopy(int width, int height)
{
    const Picture picture(width, height, RgbHex(0x806040));
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    const int rounds = 200;
    const double each = MedianOfFive([&] {
        const auto start = Clock::now();
        for (int i = 0; i < rounds; ++i)
            picture.Draw(painter, 0, 0, true);
        return Since(start) / rounds;
    });
    painter.end();
    benchmark::DoNotOptimize(canvas.constBits());
    return each;
}

// The face as the tick builds it, from a time whose hands lie on the diagonals on, each time half a
// second later (a part lasts 37.5 s: the fine hand turns 4.8 degrees). The reference, one fill of
// a picture of the face's size, takes half a microsecond: a batch of eight is timed after every
// eight faces, so that the fills see the machine as the faces do.
void BM_DrawSlavicClock(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    ScaleTo(scale);
    Picture reference(152 * scale, 110 * scale);
    auto fillBatch = [&reference] {
        const auto start = Clock::now();
        for (int i = 0; i < 8; ++i) {
            reference.Fill(RgbHex(0x806040, (i & 0x7F) + 1));
            benchmark::DoNotOptimize(reference.Row(0));
        }
        return Since(start);
    };
    double total = 0.0, filling = 0.0;
    std::int64_t faces = 0, fills = 0;
    float T = 2.018f;
    for (auto _ : state) {
        const auto start = Clock::now();
        DrawSlavicClock(T, FontClock.get(), "");
        total += Since(start);
        benchmark::DoNotOptimize(std::as_const(ClockBmp).Row(0));
        T += 1.0f / 75.0f / 1000.0f;
        if (++faces % 8 == 0) {
            filling += fillBatch();
            fills += 8;
        }
    }
    if (fills == 0) {
        filling = fillBatch();
        fills = 8;
    }
    state.counters["fills"] = (total / static_cast<double>(faces)) / (filling / static_cast<double>(fills));
}
BENCHMARK(BM_DrawSlavicClock)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The paint of the whole window in full mode with the month grid at rest.
void BM_PaintMainWindow(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    ScaleTo(scale);
    MainForm->Timer_2HzTimer();  // today is shown, the face and the grid are ready
    const int width = MainForm->width(), height = MainForm->height();
    const double copy = SecondsPerCopy(width, height);
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        canvas.fill(QColor(0x76, 0xDA, 0xF3));
        QPainter painter(&canvas);
        PaintMainWindow(painter, MainPaintArea{width, height, MainForm->SunBox->x()});
        painter.end();
        total += Since(start);
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.counters["copies"] = total / static_cast<double>(state.iterations()) / copy;
}
BENCHMARK(BM_PaintMainWindow)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One tick of the 500 ms timer on the shown date of today: the captions, the face, the repaint of
// the window within the tick and the rest of the steps.
void BM_ClockTick(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    ScaleTo(scale);
    MainForm->Timer_2HzTimer();  // the first tick returns to today
    const double copy = SecondsPerCopy(MainForm->width(), MainForm->height());
    double total = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        MainForm->Timer_2HzTimer();
        total += Since(start);
    }
    state.counters["copies"] = total / static_cast<double>(state.iterations()) / copy;
}
BENCHMARK(BM_ClockTick)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The main window reads and writes its settings file in the working directory.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CreateForm(MainForm);
    MainForm->show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete MainForm;
    MainForm = nullptr;
    return 0;
}
