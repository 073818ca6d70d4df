// Speed of the month grid: the glyph set and the two renders, each against one fill of a picture
// of the size it draws, measured in the same run (counter "fills"); the month page also against
// the whole picture of its scale (counter "of_full").
#include "calendar/mathutil.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/monthgrid/sorrender.h"
#include "texts/texttables.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace zorevik;
using Clock = std::chrono::steady_clock;

const TSorRenderDate kDate{7535, 2, 18, 0};

int Scaled(int design, float scale)
{
    return static_cast<int>(Round(static_cast<float>(design) * scale));
}

// Seconds per call of f, over `reps` calls.
template <class F>
double SecondsPer(int reps, F &&f)
{
    const auto start = Clock::now();
    for (int i = 0; i < reps; ++i)
        f();
    return std::chrono::duration<double>(Clock::now() - start).count() / reps;
}

double FillSeconds(int width, int height)
{
    Picture picture(width, height);
    return SecondsPer(200, [&] {
        picture.Fill(SorCellColour);
        benchmark::DoNotOptimize(picture.Row(0));
    });
}

template <class F>
double LoopSeconds(benchmark::State &state, F &&f)
{
    const auto start = Clock::now();
    for (auto _ : state)
        f();
    return std::chrono::duration<double>(Clock::now() - start).count() /
           static_cast<double>(state.iterations());
}

void BM_PrepareSorGlyphs(benchmark::State &state)
{
    const float scale = static_cast<float>(state.range(0)) / 2.0f;
    const int W = Scaled(SorDesignWidth, scale), H = Scaled(SorDesignHeight, scale);
    const double fill = FillSeconds(3 * W + 2 * (W / 9), 4 * H);
    const double each = LoopSeconds(state, [&] { PrepareSorGlyphs(scale); });
    state.counters["fills"] = each / fill;
}
BENCHMARK(BM_PrepareSorGlyphs)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_RenderFull(benchmark::State &state)
{
    const float scale = static_cast<float>(state.range(0)) / 2.0f;
    PrepareSorGlyphs(scale);
    const int W = Scaled(SorDesignWidth, scale), H = Scaled(SorDesignHeight, scale);
    const double fill = FillSeconds(3 * W + 2 * (W / 9), 4 * H);
    const double each = LoopSeconds(state, [&] { RenderSorokovnikOf(W, H, false, kDate); });
    state.counters["fills"] = each / fill;
}
BENCHMARK(BM_RenderFull)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_RenderMonthPage(benchmark::State &state)
{
    const float scale = static_cast<float>(state.range(0)) / 2.0f;
    PrepareSorGlyphs(scale);
    const int W = Scaled(SorDesignWidth, scale), H = Scaled(SorDesignHeight, scale);
    const double fill = FillSeconds(W + 2, H + 2);
    const double full = SecondsPer(20, [&] { RenderSorokovnikOf(W, H, false, kDate); });
    const double each = LoopSeconds(state, [&] { RenderSorokovnikOf(W, H, true, kDate); });
    state.counters["fills"] = each / fill;
    state.counters["of_full"] = each / full;
}
BENCHMARK(BM_RenderMonthPage)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    LoadTextTables();
    LoadFonts();
    SorFontSize = 18;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
