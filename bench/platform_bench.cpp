// Speed of the picture and text operations the window redraws most often.
#include "platform/alphapicture.h"
#include "platform/fontcollection.h"
#include "platform/keptblur.h"
#include "platform/picture.h"
#include "platform/resourcestream.h"
#include "platform/strokecoverage.h"
#include "platform/textdrawer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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

// The clock face's shadow at scale 1 and 2 (152 x 110 pixels a scale, blur radius 4 a scale) kept
// blurred while one hand of three turns a degree a step: the plane is cleared and drawn again where
// the hand was and is, and blurred again where that reaches. The counter is the time of a step
// over that of the fast blur of the whole plane, measured in the same run.
void BM_KeptBlurReblur(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const int scale = static_cast<int>(state.range(0));
    const int W = 152 * scale, H = 110 * scale, radius = 4 * scale;
    const float cx = 76.0f * scale, cy = 55.0f * scale;
    auto hand = [&](float degrees, float length, float width) {
        const float a = degrees * 3.14159265f / 180.0f;
        return SquareStroke{cx, cy, cx + length * std::sin(a), cy - length * std::cos(a), width};
    };
    const QRect whole(0, 0, W, H);

    AlphaPicture plane(W, H);
    std::array<double, 5> batches{};
    for (double &batch : batches) {
        const auto start = Clock::now();
        for (int i = 0; i < 20; ++i) {
            plane.BlurFast(radius);
            benchmark::DoNotOptimize(plane.Line(H / 2));
        }
        batch = std::chrono::duration<double>(Clock::now() - start).count() / 20;
    }
    std::nth_element(batches.begin(), batches.begin() + 2, batches.end());
    const double wholeBlur = batches[2];

    std::array<SquareStroke, 3> hands = {hand(30.0f, 30.0f * scale, 3.0f * scale),
                                         hand(150.0f, 40.0f * scale, 2.0f * scale),
                                         hand(0.0f, 48.0f * scale, 1.0f * scale)};
    KeptBlur kept(W, H, radius);
    const RowSpans all = RowSpans::Whole(whole);
    for (const SquareStroke &s : hands)
        kept.BlendSquareStroke(s, 96, all);
    kept.Reblur(all);
    float degrees = 0.0f;
    double total = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        RowSpans changed = StrokeReachRegion(hands[2], whole);
        degrees += 1.0f;
        hands[2] = hand(degrees, 48.0f * scale, 1.0f * scale);
        changed.Add(StrokeReachRegion(hands[2], whole));
        kept.Clear(changed);
        for (const SquareStroke &s : hands)
            kept.BlendSquareStroke(s, 96, changed);
        RowSpans reach(whole);
        kept.Reblur(changed, reach, QPoint(0, 0));
        benchmark::DoNotOptimize(reach.Bounds());
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["whole_blurs"] = total / static_cast<double>(state.iterations()) / wholeBlur;
}
BENCHMARK(BM_KeptBlurReblur)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
