// The runs a square stroke can touch, worked out eight rows at a time, are those of each row
// worked out by itself, for strokes of every slant, along a row or a column, points and strokes
// reaching past the area; the coverage of those runs is the same bytes with every width of steps.
#include "platform/picturecompose.h"
#include "platform/strokecoverage.h"

#include "support/paramname.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zorevik {
namespace {

struct ReachCase {
    SquareStroke stroke;
    QRect area;
    const char *what;
};

class StrokeReachEightRows : public ::testing::TestWithParam<ReachCase> {};

TEST_P(StrokeReachEightRows, AreEachRowByItself)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (!ProcessorHasAvx2())
        GTEST_SKIP() << "the processor has no AVX2";
    const StrokeReachRows reach(GetParam().stroke, GetParam().area);
    ASSERT_LE(reach.Top(), reach.Bottom()) << "the stroke touches the area";
    int rowsWithRuns = 0;
    // every first row of eight, from rows above the stroke to rows below it
    for (int y = reach.Top() - 9; y <= reach.Bottom() + 1; ++y) {
        int x0[8], x1[8];
        const unsigned touched = reach.EightRows(y, x0, x1);
        for (int i = 0; i < 8; ++i) {
            int r0 = 0, r1 = -1;
            const bool expected = reach.Row(y + i, r0, r1);
            ASSERT_EQ(((touched >> i) & 1u) != 0, expected) << "row " << y + i;
            if (expected) {
                EXPECT_EQ(x0[i], r0) << "row " << y + i;
                EXPECT_EQ(x1[i], r1) << "row " << y + i;
                rowsWithRuns += i == 0;
            }
        }
    }
    EXPECT_GT(rowsWithRuns, 0);
#else
    GTEST_SKIP() << "no AVX2 steps on this processor";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, StrokeReachEightRows,
    ::testing::Values(ReachCase{{76, 55, 120, 20, 5}, QRect(-2, -2, 154, 112), "a hand up right"},
                      ReachCase{{76, 55, 30, 96, 9}, QRect(-2, -2, 154, 112), "a broad hand down left"},
                      ReachCase{{10, 40, 140, 40, 3}, QRect(0, 0, 152, 110), "along a row"},
                      ReachCase{{60, 5, 60, 100, 1}, QRect(0, 0, 152, 110), "down a column"},
                      ReachCase{{33.5f, 33.5f, 33.5f, 33.5f, 6}, QRect(0, 0, 152, 110), "a point"},
                      ReachCase{{10, 20, 50, 21.5f, 2}, QRect(0, 0, 152, 110), "nearly along a row"},
                      ReachCase{{-30, -10, 40, 90, 7}, QRect(0, 0, 60, 60), "past the area's edges"}),
    [](const auto &info) { return ParamName(info.param.what); });

// Clock hands from the centre (whole pixels) and strokes anywhere (fractions), each run of each of
// their rows covered by itself and all of a stroke's runs at once, with each width of steps: the
// wider steps take the plain operations in the same order, so not one byte may differ.
TEST(StrokeCoverage, IsTheSameBytesWithEveryWidthOfSteps)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> coordinate(-20.0f, 170.0f), width(0.5f, 12.0f);
    std::uniform_int_distribution<int> pixel(0, 151), broad(1, 11);
    const QRect area(-2, -2, 154, 112);
    const StepWidth widths[] = {StepWidth::Widest, StepWidth::Avx2, StepWidth::Narrow};
    int runs = 0;
    for (int n = 0; n < 3000; ++n) {
        const SquareStroke stroke =
            n % 2 == 0 ? SquareStroke{76, 55, static_cast<float>(pixel(random)), static_cast<float>(pixel(random) % 110),
                                      static_cast<float>(broad(random))}
                       : SquareStroke{coordinate(random), coordinate(random), coordinate(random), coordinate(random),
                                      width(random)};
        const StrokeReachRows reach(stroke, area);
        std::vector<CoverJob> jobs;
        for (int y = reach.Top(); y <= reach.Bottom(); ++y) {
            int x0 = 0, x1 = 0;
            if (reach.Row(y, x0, x1))
                jobs.push_back(CoverJob{y, x0, x1 - x0 + 1, nullptr});
        }
        // each run's coverage by each width, one run at a time and all at once
        std::vector<std::vector<std::uint8_t>> byRun(6);
        for (int w = 0; w < 3; ++w) {
            TakeSteps(widths[w]);
            std::vector<std::uint8_t> &one = byRun[static_cast<std::size_t>(2 * w)];
            std::vector<std::uint8_t> &all = byRun[static_cast<std::size_t>(2 * w + 1)];
            for (const CoverJob &job : jobs) {
                std::vector<std::uint8_t> coverage(static_cast<std::size_t>(job.count) + 16);
                CoverRun(reach, job.y, job.start, job.count, coverage.data());
                one.insert(one.end(), coverage.begin(), coverage.begin() + job.count);
            }
            std::vector<std::vector<std::uint8_t>> buffers;
            std::vector<CoverJob> batch = jobs;
            for (CoverJob &job : batch) {
                buffers.emplace_back(static_cast<std::size_t>(job.count) + 16);
                job.coverage = buffers.back().data();
            }
            CoverRuns(reach, batch.data(), static_cast<int>(batch.size()));
            for (std::size_t i = 0; i < batch.size(); ++i)
                all.insert(all.end(), buffers[i].begin(), buffers[i].begin() + batch[i].count);
        }
        TakeSteps(StepWidth::Widest);
        for (std::size_t k = 1; k < byRun.size(); ++k)
            ASSERT_EQ(byRun[k], byRun[0]) << "stroke " << n << " (" << stroke.x1 << ", " << stroke.y1 << ") - ("
                                          << stroke.x2 << ", " << stroke.y2 << ") width " << stroke.width
                                          << ", way " << k;
        runs += static_cast<int>(jobs.size());
    }
    EXPECT_GT(runs, 0);
}

} // namespace
} // namespace zorevik
