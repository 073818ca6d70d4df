// Speed of the month grid: the glyph set and the two renders, each against one fill of a picture
// of the size it draws (counter "fills"); the month page also against the whole picture of its
// scale (counter "of_full"). Each takes turns with its references in the same run.
#include "calendar/mathutil.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/monthgrid/sorrender.h"
#include "texts/texttables.h"

#include "bench/references.h"
#include "bench/turns.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace zorevik;

const TSorRenderDate kDate{7535, 2, 18, 0};

int Scaled(int design, float scale)
{
    return static_cast<int>(Round(static_cast<float>(design) * scale));
}

// One fill of a picture of the size a render draws: the reference of the renders.
struct FillReference {
    FillReference(int width, int height) : picture(bench::LineAlignedPicture(width, height, TransparentColour)) {}
    void operator()()
    {
        picture.Fill(SorCellColour);
        benchmark::DoNotOptimize(picture.Row(0));
    }
    Picture picture;
};

void BM_PrepareSorGlyphs(benchmark::State &state)
{
    const float scale = static_cast<float>(state.range(0)) / 2.0f;
    const int W = Scaled(SorDesignWidth, scale), H = Scaled(SorDesignHeight, scale);
    FillReference fill(3 * W + 2 * (W / 9), 4 * H);
    state.counters["fills"] = bench::MedianRatioInTurns(state, 1, [&] { PrepareSorGlyphs(scale); }, fill);
}
BENCHMARK(BM_PrepareSorGlyphs)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RenderFull(benchmark::State &state)
{
    const float scale = static_cast<float>(state.range(0)) / 2.0f;
    PrepareSorGlyphs(scale);
    const int W = Scaled(SorDesignWidth, scale), H = Scaled(SorDesignHeight, scale);
    FillReference fill(3 * W + 2 * (W / 9), 4 * H);
    state.counters["fills"] =
        bench::MedianRatioInTurns(state, 1, [&] { RenderSorokovnikOf(W, H, false, kDate); }, fill);
}
BENCHMARK(BM_RenderFull)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

// The month page, against a fill of its own size and against the whole picture of its scale, the
// three taking turns.
void BM_RenderMonthPage(benchmark::State &state)
{
    const float scale = static_cast<float>(state.range(0)) / 2.0f;
    PrepareSorGlyphs(scale);
    const int W = Scaled(SorDesignWidth, scale), H = Scaled(SorDesignHeight, scale);
    FillReference fill(W + 2, H + 2);
    const auto ratios = bench::MedianRatiosInTurns(
        state, 4, [&] { RenderSorokovnikOf(W, H, true, kDate); }, fill,
        [&] { RenderSorokovnikOf(W, H, false, kDate); });
    state.counters["fills"] = ratios[0];
    state.counters["of_full"] = ratios[1];
}
BENCHMARK(BM_RenderMonthPage)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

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
