// Speed of the picture and text operations the window redraws most often.
#include "platform/fontcollection.h"
#include "platform/picture.h"
#include "platform/resourcestream.h"
#include "platform/textdrawer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zorevik;

// One header line of the main window in "CyrillicOld" at the largest scale.
void BM_DrawTextLine(benchmark::State &state)
{
    if (!ResourceExists("FN1", ResourceKind::Font)) {
        state.SkipWithError("the font resource FN1 is not built in");
        return;
    }
    auto collection = std::make_shared<FontCollection>();
    collection->AddStream(OpenResource("FN1", ResourceKind::Font));
    FreeTypeFont font(collection);
    font.SetName("CyrillicOld");
    font.SetHinted(false);
    font.SetClearType(true);
    font.SetSizeInPixels(48.0f);
    font.SetWidthFactor(0.85f);
    Picture target(304, 312);
    for (auto _ : state) {
        font.DrawTextContour(target, "Понедѣльникъ", 10.0f, 40.0f, RgbHex(0xFFFFFF));
        font.DrawText(target, "Понедѣльникъ", 10.0f, 40.0f, RgbHex(0x000080));
        benchmark::DoNotOptimize(target.Row(60));
    }
}
BENCHMARK(BM_DrawTextLine);

void BM_RadialBlur256(benchmark::State &state)
{
    Picture picture(256, 256);
    picture.FillRoundRectAntialias(40, 40, 216, 216, 30, 30, RgbHex(0x000000, 96));
    for (auto _ : state) {
        Picture blurred = picture.RadialBlurFast(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(blurred.Row(128));
    }
}
BENCHMARK(BM_RadialBlur256)->Arg(3)->Arg(8);

// The sun picture (BM1, 256 x 256) resampled fine to twice its size.
void BM_FineResampleSun2x(benchmark::State &state)
{
    if (!ResourceExists("BM1", ResourceKind::RawData)) {
        state.SkipWithError("the picture resource BM1 is not built in");
        return;
    }
    const Picture sun = Picture::DecodePng(*OpenResource("BM1", ResourceKind::RawData));
    for (auto _ : state) {
        Picture big = sun.Resample(2 * sun.Width(), 2 * sun.Height(), ResampleMode::Fine);
        benchmark::DoNotOptimize(big.Row(256));
    }
}
BENCHMARK(BM_FineResampleSun2x);

} // namespace
