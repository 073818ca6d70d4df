// The kept blur of a plane of strokes: after strokes are taken away, moved and added in small
// regions, the blur it keeps is the fast blur of the whole plane worked out afresh, and the region
// it gives holds every pixel of the blur that changed.
#include "platform/alphapicture.h"
#include "platform/keptblur.h"
#include "platform/picturecompose.h"
#include "platform/rowspans.h"
#include "platform/strokecoverage.h"
#include "platform/strokelayer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zorevik {
namespace {

// (wide enough for several blocks of columns of every width the passes take)
constexpr int W = 141, H = 47;

RowSpans Reach(const SquareStroke &s)
{
    return StrokeReachRegion(s, QRect(0, 0, W, H));
}

std::vector<std::uint8_t> Pixels(const AlphaPicture &plane, int margin)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            pixels.push_back(plane.Line(y + margin)[x + margin]);
    return pixels;
}

std::vector<std::uint8_t> FreshBlur(const std::vector<SquareStroke> &strokes, int radius)
{
    AlphaPicture plane(W, H);
    for (const SquareStroke &s : strokes)
        plane.BlendSquareStroke(s, 96, {0, 0}, QRect(0, 0, W, H));
    plane.BlurFast(radius);
    return Pixels(plane, 0);
}

class KeptBlurRadii : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { TakeSteps(StepWidth::Widest); }
    void ChangesBlurAsTheWholePlane(int radius);
};

// Both with the widest steps the processor has (blocks of columns where it has AVX2) and with the
// passes region by region.
TEST_P(KeptBlurRadii, StrokesChangedInRegionsBlurAsTheWholePlaneDoes)
{
    for (const StepWidth width : {StepWidth::Widest, StepWidth::Avx2, StepWidth::Narrow}) {
        SCOPED_TRACE(width == StepWidth::Widest ? "widest steps" : width == StepWidth::Avx2 ? "AVX2 steps" : "narrow steps");
        TakeSteps(width);
        ChangesBlurAsTheWholePlane(GetParam());
        if (HasFatalFailure())
            return;
    }
}

void KeptBlurRadii::ChangesBlurAsTheWholePlane(int radius)
{
    std::mt19937 random(static_cast<unsigned>(radius) + 11);
    // strokes that also reach over the plane's edges, where the blur meets nothing
    std::uniform_real_distribution<float> x(-6.0f, W + 6.0f), y(-6.0f, H + 6.0f), width(1.0f, 7.0f);
    auto randomStroke = [&] { return SquareStroke{x(random), y(random), x(random), y(random), width(random)}; };
    std::vector<SquareStroke> strokes = {randomStroke(), randomStroke(), randomStroke()};

    KeptBlur kept(W, H, radius);
    const RowSpans whole = RowSpans::Whole(QRect(0, 0, W, H));
    for (const SquareStroke &s : strokes)
        kept.BlendSquareStroke(s, 96, whole);
    kept.Reblur(whole);
    ASSERT_EQ(Pixels(kept.Blurred(), kept.Margin()), FreshBlur(strokes, radius));

    for (int step = 0; step < 40; ++step) {
        // one stroke moves, is taken away (drawn with no width) or comes back
        const std::size_t which = static_cast<std::size_t>(step) % strokes.size();
        const SquareStroke before = strokes[which];
        strokes[which] = step % 7 == 3 ? SquareStroke{0, 0, 0, 0, 0} : randomStroke();
        RowSpans changed = Reach(before);
        changed.Add(Reach(strokes[which]));

        const std::vector<std::uint8_t> old = Pixels(kept.Blurred(), kept.Margin());
        kept.Clear(changed);
        for (const SquareStroke &s : strokes)
            kept.BlendSquareStroke(s, 96, changed);
        RowSpans reach(QRect(0, 0, W, H));
        kept.Reblur(changed, reach, QPoint(0, 0));

        const std::vector<std::uint8_t> now = Pixels(kept.Blurred(), kept.Margin());
        ASSERT_EQ(now, FreshBlur(strokes, radius)) << "step " << step;
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px)
                if (now[static_cast<std::size_t>(py * W + px)] != old[static_cast<std::size_t>(py * W + px)]) {
                    ASSERT_TRUE(px >= reach.Left(py) && px < reach.Right(py))
                        << "a changed pixel outside the region given, step " << step << " at " << px << ", " << py;
                }
    }

    // the margins stay transparent
    const AlphaPicture &blurred = kept.Blurred();
    for (int py = 0; py < blurred.Height(); ++py)
        for (int px = 0; px < blurred.Width(); ++px) {
            const bool inside = px >= kept.Margin() && px < kept.Margin() + W && py >= kept.Margin() &&
                                py < kept.Margin() + H;
            if (!inside) {
                ASSERT_EQ(blurred.Line(py)[px], 0) << px << ", " << py;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Radii, KeptBlurRadii, ::testing::Values(0, 1, 2, 3, 4, 5, 8));

// Two strokes kept under a third: whichever moves, drawing again only the kept plane's change and
// then the top stroke over the whole change gives the plane of all three drawn in their order,
// with every width of steps (the top stroke's rows are put and blended in one pass).
class KeptBlurUnder : public ::testing::TestWithParam<StepWidth> {
protected:
    void SetUp() override { TakeSteps(GetParam()); }
    void TearDown() override { TakeSteps(StepWidth::Widest); }
};

TEST_P(KeptBlurUnder, StrokesKeptUnderTheLastComeBackAsDrawnInOrder)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(-6.0f, W + 6.0f), y(-6.0f, H + 6.0f), width(1.0f, 7.0f);
    auto randomStroke = [&] { return SquareStroke{x(random), y(random), x(random), y(random), width(random)}; };
    std::vector<SquareStroke> strokes = {randomStroke(), randomStroke(), randomStroke()};
    const QRect bounds(0, 0, W, H);
    auto layerOf = [&](const SquareStroke &s) { return StrokeLayer({s}, bounds); };

    constexpr int radius = 3;
    KeptBlur kept(W, H, radius);
    auto draw = [&](const RowSpans &under, const RowSpans &region) {
        if (!under.IsEmpty()) {
            kept.ClearUnder(under);
            for (int k = 0; k < 2; ++k)
                kept.BlendStrokeLayerUnder(layerOf(strokes[static_cast<std::size_t>(k)]), 0, QPoint(0, 0), 96, under);
        }
        kept.PutUnder(region, layerOf(strokes[2]), 0, QPoint(0, 0), 96);
        kept.Reblur(region);
    };
    const RowSpans whole = RowSpans::Whole(bounds);
    draw(whole, whole);
    ASSERT_EQ(Pixels(kept.Blurred(), kept.Margin()), FreshBlur(strokes, radius));

    for (int step = 0; step < 30; ++step) {
        // the top stroke moves on most steps, one of those under it on every third
        const std::size_t which = step % 3 == 1 ? static_cast<std::size_t>(step / 3 % 2) : 2;
        RowSpans changed = Reach(strokes[which]);
        strokes[which] = randomStroke();
        changed.Add(Reach(strokes[which]));
        draw(which < 2 ? changed : RowSpans(bounds), changed);
        ASSERT_EQ(Pixels(kept.Blurred(), kept.Margin()), FreshBlur(strokes, radius)) << "step " << step;
    }
}

// With nothing ever kept under, the put leaves the region transparent under the stroke: what was
// drawn there before is gone, and the stroke comes out as drawn alone.
TEST_P(KeptBlurUnder, WithNothingKeptUnderTheRegionHoldsTheStrokeAlone)
{
    const QRect bounds(0, 0, W, H);
    const SquareStroke before{3.0f, 5.0f, 120.0f, 40.0f, 6.0f}, after{10.0f, 40.0f, 130.0f, 2.0f, 3.5f};
    KeptBlur kept(W, H, 0);
    const RowSpans whole = RowSpans::Whole(bounds);
    kept.BlendSquareStroke(before, 96, whole);
    kept.PutUnder(whole, StrokeLayer({after}, bounds), 0, QPoint(2, 1), 96);
    AlphaPicture alone(W, H);
    alone.BlendSquareStroke(SquareStroke{after.x1 + 2, after.y1 + 1, after.x2 + 2, after.y2 + 1, after.width}, 96, {0, 0},
                            bounds);
    EXPECT_EQ(Pixels(kept.Blurred(), kept.Margin()), Pixels(alone, 0));
}

INSTANTIATE_TEST_SUITE_P(Steps, KeptBlurUnder,
                         ::testing::Values(StepWidth::Widest, StepWidth::Avx2, StepWidth::Narrow),
                         [](const ::testing::TestParamInfo<StepWidth> &info) {
                             return std::string(info.param == StepWidth::Widest ? "Widest"
                                                : info.param == StepWidth::Avx2 ? "Avx2"
                                                                                 : "Narrow");
                         });

} // namespace
} // namespace zorevik
