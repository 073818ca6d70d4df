// One box pass worked over a region of a plane of noise: every pixel of the region's runs holds
// (sum of its window + window / 2) / window, and nothing changes but those pixels and, on the
// region's rows, pixels past a run inside the bounds (with the pass's own values there), for runs
// of every length from 1 to 70 pixels ending at or near the bounds' right end or far from it.
#include "platform/alphapicture.h"
#include "platform/rowspans.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zorevik {
namespace {

constexpr int kLongest = 70;
// pixels from the end of each run to the bounds' right end
constexpr int kGaps[] = {0, 1, 2, 7, 15, 16, 17, 31, 32, 33, 47, 48};
constexpr int kWidestGap = 48;

struct BoxCase {
    int h;
    bool columns;
};

std::ostream &operator<<(std::ostream &os, const BoxCase &c)
{
    return os << "h " << c.h << (c.columns ? " down the columns" : " along the rows");
}

class AlphaPictureBoxPass : public ::testing::TestWithParam<BoxCase> {};

TEST_P(AlphaPictureBoxPass, RunsOfEveryLengthGiveTheirWindowsAndWriteNothingElse)
{
    const auto [h, columns] = GetParam();
    const int window = 2 * h + 1;
    // a row above and below the runs that the region holds no run of
    const int width = 2 * h + kLongest + kWidestGap + 3, height = 2 * h + kLongest + 2;
    const QRect bounds(h, h, width - 2 * h, height - 2 * h);

    AlphaPicture in(width, height);
    std::mt19937 random(static_cast<unsigned>(window) * 7u + (columns ? 1u : 0u));
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            in.Line(y)[x] = static_cast<std::uint8_t>(byte(random));

    auto expected = [&](int x, int y) {
        int sum = 0;
        for (int k = -h; k <= h; ++k)
            sum += columns ? in.Line(y + k)[x] : in.Line(y)[x + k];
        return static_cast<std::uint8_t>((sum + window / 2) / window);
    };
    // every pixel starts unlike the value the pass gives it, so a pixel left unworked shows
    auto before = [&](int x, int y) {
        return bounds.contains(x, y) ? static_cast<std::uint8_t>(~expected(x, y)) : std::uint8_t{0x3C};
    };

    for (const int gap : kGaps) {
        SCOPED_TRACE(::testing::Message() << "gap " << gap);
        AlphaPicture out(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.Line(y)[x] = before(x, y);
        RowSpans region(bounds);
        const int end = bounds.right() + 1 - gap;
        // the run of `count` pixels on row bounds.top() + count
        for (int count = 1; count <= kLongest; ++count)
            region.Add(bounds.top() + count, end - count, end);

        out.BoxPassFrom(in, h, columns, region);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t got = out.Line(y)[x];
                const bool onRow = bounds.contains(x, y) && !region.RowEmpty(y);
                if (onRow && x >= region.Left(y) && x < region.Right(y)) {
                    ASSERT_EQ(got, expected(x, y)) << "in the run at " << x << ", " << y;
                } else if (onRow && x >= region.Right(y)) {
                    ASSERT_TRUE(got == before(x, y) || got == expected(x, y))
                        << "past the run at " << x << ", " << y << ": " << int{got};
                } else {
                    ASSERT_EQ(got, before(x, y)) << "outside the region at " << x << ", " << y;
                }
            }
    }
}

// The windows of the face's two scales have loops of their own; 11 and 25 take the general one.
INSTANTIATE_TEST_SUITE_P(Windows, AlphaPictureBoxPass,
                         ::testing::Values(BoxCase{1, false}, BoxCase{1, true}, BoxCase{2, false}, BoxCase{2, true},
                                           BoxCase{3, false}, BoxCase{3, true}, BoxCase{4, false}, BoxCase{4, true},
                                           BoxCase{5, false}, BoxCase{5, true}, BoxCase{12, false},
                                           BoxCase{12, true}));

} // namespace
} // namespace zorevik
