// The runs a square stroke can touch, worked out eight rows at a time, are those of each row
// worked out by itself, for strokes of every slant, along a row or a column, points and strokes
// reaching past the area.
#include "platform/picturecompose.h"
#include "platform/strokecoverage.h"

#include "support/paramname.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace zorevik
