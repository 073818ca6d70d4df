// Speed of what the main window does twice a second at rest: building the Slavic clock face (as a
// ratio to one fill of a picture of the face's size), the paint of the whole window with the month
// grid at rest and one clock tick without a change of date (each as a ratio to one copy of a
// picture of the window's size), each in turns with its reference in the same run.
#include "mainwindow/clock/clockface.h"
#include "mainwindow/form/createform.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "mainwindow/paint/mainpaint.h"

#include "bench/references.h"
#include "bench/turns.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <utility>

namespace {

using namespace zorevik;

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

// The face as the tick builds it, from a time whose hands lie on the diagonals on, each time half a
// second later (a part lasts 37.5 s: the fine hand turns 4.8 degrees). The reference, one fill of
// a picture of the face's size, takes half a microsecond: eight faces and eight fills take turns.
void BM_DrawSlavicClock(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    ScaleTo(scale);
    Picture reference = bench::LineAlignedPicture(152 * scale, 110 * scale, TransparentColour);
    int fills = 0;
    float T = 2.018f;
    state.counters["fills"] = bench::MedianRatioInTurns(
        state, 8,
        [&] {
            DrawSlavicClock(T, FontClock.get(), "");
            benchmark::DoNotOptimize(std::as_const(ClockBmp).Row(0));
            T += 1.0f / 75.0f / 1000.0f;
        },
        [&] {
            reference.Fill(RgbHex(0x806040, (++fills & 0x7F) + 1));
            benchmark::DoNotOptimize(reference.Row(0));
        });
}
BENCHMARK(BM_DrawSlavicClock)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The paint of the whole window in full mode with the month grid at rest.
void BM_PaintMainWindow(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    ScaleTo(scale);
    MainForm->Timer_2HzTimer();  // today is shown, the face and the grid are ready
    const int width = MainForm->width(), height = MainForm->height();
    bench::CopyReference copy(width, height);
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    state.counters["copies"] = bench::MedianRatioInTurns(
        state, 4,
        [&] {
            canvas.fill(QColor(0x76, 0xDA, 0xF3));
            QPainter painter(&canvas);
            PaintMainWindow(painter, MainPaintArea{width, height, MainForm->SunBox->x()});
            painter.end();
            benchmark::DoNotOptimize(canvas.constBits());
        },
        copy);
}
BENCHMARK(BM_PaintMainWindow)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One tick of the 500 ms timer on the shown date of today: the captions, the face, the repaint of
// the window within the tick and the rest of the steps.
void BM_ClockTick(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    ScaleTo(scale);
    MainForm->Timer_2HzTimer();  // the first tick returns to today
    bench::CopyReference copy(MainForm->width(), MainForm->height());
    state.counters["copies"] = bench::MedianRatioInTurns(state, 4, [] { MainForm->Timer_2HzTimer(); }, copy);
}
BENCHMARK(BM_ClockTick)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
