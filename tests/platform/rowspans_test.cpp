// Regions of one run per row: adding, growing, moving and cutting them, checked against the same
// operations worked out pixel by pixel.
#include "platform/rowspans.h"

#include "platform/picturecompose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zorevik {
namespace {

const QRect kBounds(3, 2, 40, 30);

// A region as a run per row of the bounds, for the reference operations.
struct Runs {
    std::vector<int> left, right;  // [left, right), empty when left >= right
};

Runs RunsOf(const RowSpans &r)
{
    Runs runs;
    for (int y = kBounds.top(); y <= kBounds.bottom(); ++y) {
        runs.left.push_back(r.Left(y));
        runs.right.push_back(r.Right(y));
    }
    return runs;
}

bool Empty(const Runs &r, int i) { return r.left[static_cast<std::size_t>(i)] >= r.right[static_cast<std::size_t>(i)]; }

void ExpectSame(const RowSpans &got, const Runs &want, const char *what)
{
    for (int y = kBounds.top(); y <= kBounds.bottom(); ++y) {
        const int i = y - kBounds.top();
        if (Empty(want, i)) {
            EXPECT_TRUE(got.RowEmpty(y)) << what << ", row " << y;
            continue;
        }
        EXPECT_EQ(got.Left(y), want.left[static_cast<std::size_t>(i)]) << what << ", row " << y;
        EXPECT_EQ(got.Right(y), want.right[static_cast<std::size_t>(i)]) << what << ", row " << y;
    }
}

// Random regions: a few rows (or none) with runs of random places, some reaching past the bounds.
RowSpans RandomRegion(std::mt19937 &random)
{
    RowSpans r(kBounds);
    std::uniform_int_distribution<int> rows(0, 12), y(kBounds.top() - 3, kBounds.bottom() + 3),
        x(kBounds.left() - 5, kBounds.right() + 5), length(0, 14);
    for (int n = rows(random); n > 0; --n) {
        const int at = x(random);
        r.Add(y(random), at, at + length(random));
    }
    return r;
}

TEST(RowSpans, AddingKeepsOneRunPerRowOverEverythingAddedWithinTheBounds)
{
    RowSpans r(kBounds);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_TRUE(r.Extent().isEmpty());
    r.Add(10, 12, 15);
    r.Add(10, 20, 22);  // a second run on the row: the run over both
    r.Add(12, 0, 5);    // cut at the left edge, 3
    r.Add(1, 10, 20);   // above the bounds: left out
    r.Add(14, 30, 30);  // empty: left out
    r.Add(15, 40, 90);  // cut at the right edge, 43
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_EQ(r.Left(10), 12);
    EXPECT_EQ(r.Right(10), 22);
    EXPECT_EQ(r.Left(12), 3);
    EXPECT_EQ(r.Right(12), 5);
    EXPECT_TRUE(r.RowEmpty(11));
    EXPECT_TRUE(r.RowEmpty(14));
    EXPECT_TRUE(r.RowEmpty(1));
    EXPECT_EQ(r.Right(15), 43);
    EXPECT_EQ(r.Extent(), QRect(QPoint(3, 10), QPoint(42, 15)));

    const RowSpans whole = RowSpans::Whole(kBounds);
    EXPECT_EQ(whole.Extent(), kBounds);
    RowSpans sum(kBounds);
    sum.Add(r);
    sum.Add(whole);
    EXPECT_EQ(sum.Extent(), kBounds);

    // a copy is a region of its own; a region moved from is empty and takes runs again
    RowSpans copy = r;
    copy.Add(20, 5, 6);
    EXPECT_TRUE(r.RowEmpty(20));
    EXPECT_FALSE(copy.RowEmpty(20));
    RowSpans taken = std::move(copy);
    EXPECT_EQ(taken.Left(20), 5);
    EXPECT_TRUE(copy.IsEmpty());
    copy = RowSpans(kBounds);
    copy.Add(7, 8, 9);
    EXPECT_EQ(copy.Extent(), QRect(8, 7, 1, 1));
}

TEST(RowSpans, ResetLeavesAnEmptyRegionInTheNewBounds)
{
    RowSpans r(kBounds);
    r.Add(10, 12, 15);
    for (const QRect bounds : {QRect(0, 0, 10, 5), QRect(-4, 20, 80, 90), kBounds}) {
        r.Reset(bounds);
        EXPECT_EQ(r.Bounds(), bounds);
        EXPECT_TRUE(r.IsEmpty());
        for (int y = bounds.top(); y <= bounds.bottom(); ++y)
            EXPECT_TRUE(r.RowEmpty(y)) << "row " << y;
        r.Add(bounds.bottom(), bounds.left() - 3, bounds.left() + 2);
        EXPECT_EQ(r.Extent(), QRect(bounds.left(), bounds.bottom(), 2, 1));
    }
}

TEST(RowSpans, GrowingMovingAndCuttingGiveTheRunsWorkedOutRowByRow)
{
    std::mt19937 random(7);
    const struct {
        int dx, dy;
    } growths[] = {{0, 0}, {2, 0}, {0, 2}, {4, 4}, {1, 7}, {9, 1}};
    for (int trial = 0; trial < 200; ++trial) {
        const RowSpans r = RandomRegion(random);
        const Runs runs = RunsOf(r);
        const int rows = kBounds.height();
        const int lo = kBounds.left(), hi = kBounds.right() + 1;

        for (const auto &g : growths) {
            Runs want{std::vector<int>(static_cast<std::size_t>(rows), 0), std::vector<int>(static_cast<std::size_t>(rows), 0)};
            for (int i = 0; i < rows; ++i) {
                int left = hi, right = lo;
                for (int j = std::max(i - g.dy, 0); j <= std::min(i + g.dy, rows - 1); ++j)
                    if (!Empty(runs, j)) {
                        left = std::min(left, runs.left[static_cast<std::size_t>(j)] - g.dx);
                        right = std::max(right, runs.right[static_cast<std::size_t>(j)] + g.dx);
                    }
                want.left[static_cast<std::size_t>(i)] = std::max(left, lo);
                want.right[static_cast<std::size_t>(i)] = std::min(right, hi);
            }
            ExpectSame(r.Grown(g.dx, g.dy), want, "grown");
        }

        for (const QPoint by : {QPoint(1, 1), QPoint(-1, -1), QPoint(-7, 3), QPoint(12, -30)}) {
            Runs want{std::vector<int>(static_cast<std::size_t>(rows), 0), std::vector<int>(static_cast<std::size_t>(rows), 0)};
            for (int i = 0; i < rows; ++i) {
                const int from = i - by.y();
                if (from < 0 || from >= rows || Empty(runs, from))
                    continue;
                want.left[static_cast<std::size_t>(i)] = std::max(runs.left[static_cast<std::size_t>(from)] + by.x(), lo);
                want.right[static_cast<std::size_t>(i)] = std::min(runs.right[static_cast<std::size_t>(from)] + by.x(), hi);
            }
            ExpectSame(r.Moved(by.x(), by.y()), want, "moved");

            // added moved to another region: the run over both on each row
            RowSpans other = RandomRegion(random);
            const Runs before = RunsOf(other);
            other.Add(r, by.x(), by.y());
            Runs both = before;
            for (int i = 0; i < rows; ++i) {
                const auto n = static_cast<std::size_t>(i);
                if (Empty(want, i))
                    continue;
                both.left[n] = Empty(before, i) ? want.left[n] : std::min(before.left[n], want.left[n]);
                both.right[n] = Empty(before, i) ? want.right[n] : std::max(before.right[n], want.right[n]);
            }
            ExpectSame(other, both, "added moved");
            // and to a region of other bounds, cut to them
            const QRect narrow(8, 0, 20, 50);
            RowSpans into(narrow);
            into.Add(r, by.x(), by.y());
            for (int y = narrow.top(); y <= narrow.bottom(); ++y) {
                const int from = y - by.y();
                const bool source = from >= kBounds.top() && from <= kBounds.bottom() && !r.RowEmpty(from);
                const int left = source ? std::max(r.Left(from) + by.x(), narrow.left()) : 0;
                const int right = source ? std::min(r.Right(from) + by.x(), narrow.right() + 1) : 0;
                ASSERT_EQ(!into.RowEmpty(y), left < right) << "added to other bounds, row " << y;
                if (left < right) {
                    EXPECT_EQ(into.Left(y), left);
                    EXPECT_EQ(into.Right(y), right);
                }
            }

            // counted from another corner, the same pixels under the moved bounds
            const RowSpans t = r.Translated(by.x(), by.y());
            EXPECT_EQ(t.Bounds(), kBounds.translated(by));
            for (int y = kBounds.top(); y <= kBounds.bottom(); ++y) {
                EXPECT_EQ(t.RowEmpty(y + by.y()), r.RowEmpty(y));
                if (!r.RowEmpty(y)) {
                    EXPECT_EQ(t.Left(y + by.y()), r.Left(y) + by.x());
                    EXPECT_EQ(t.Right(y + by.y()), r.Right(y) + by.x());
                }
            }
        }

        const QRect cut(10, 8, 15, 12);
        const RowSpans c = r.Cut(cut);
        EXPECT_EQ(c.Bounds(), cut & kBounds);
        for (int y = kBounds.top(); y <= kBounds.bottom(); ++y) {
            const int left = std::max(r.Left(y), cut.left()), right = std::min(r.Right(y), cut.right() + 1);
            const bool want = !r.RowEmpty(y) && y >= cut.top() && y <= cut.bottom() && left < right;
            ASSERT_EQ(!c.RowEmpty(y), want) << "cut, row " << y;
            if (want) {
                EXPECT_EQ(c.Left(y), left);
                EXPECT_EQ(c.Right(y), right);
            }
        }
    }
}

// What is read off a region in one walk, with every width of steps: the rectangle round it and
// the rows whose runs cross given columns; and a region set whole from arrays of runs. Each
// against the rows looked at one by one, for regions of every length (the steps take four or
// eight rows at a time).
class RowSpansSteps : public ::testing::TestWithParam<StepWidth> {
protected:
    void SetUp() override { TakeSteps(GetParam()); }
    void TearDown() override { TakeSteps(StepWidth::Widest); }
};

TEST_P(RowSpansSteps, ExtentRowsCrossingAndRunsSetAgreeWithTheRowsOneByOne)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 300; ++trial) {
        const RowSpans r = RandomRegion(random);
        int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
        for (int y = kBounds.top(); y <= kBounds.bottom(); ++y)
            if (!r.RowEmpty(y)) {
                top = std::min(top, y), bottom = y;
                left = std::min(left, r.Left(y)), right = std::max(right, r.Right(y));
            }
        EXPECT_EQ(r.Extent(), top <= bottom ? QRect(left, top, right - left, bottom - top + 1) : QRect());

        std::uniform_int_distribution<int> x(kBounds.left() - 3, kBounds.right() + 3), width(0, 12);
        for (int k = 0; k < 4; ++k) {
            const int from = x(random), to = from + width(random);
            int wantTop = INT_MAX, wantBottom = INT_MIN;
            for (int y = kBounds.top(); y <= kBounds.bottom(); ++y)
                if (from < to && !r.RowEmpty(y) && r.Left(y) < to && r.Right(y) > from)
                    wantTop = std::min(wantTop, y), wantBottom = y;
            int gotTop = 0, gotBottom = 0;
            r.RowsCrossing(from, to, gotTop, gotBottom);
            EXPECT_EQ(gotTop, wantTop) << "columns " << from << " to " << to;
            EXPECT_EQ(gotBottom, wantBottom) << "columns " << from << " to " << to;
        }

        // the same runs set from arrays into a region that held others, from a row that may lie
        // above the bounds
        std::uniform_int_distribution<int> first(kBounds.top() - 4, kBounds.bottom()), count(0, 24);
        const int from = first(random), n = count(random);
        std::vector<int> lefts, rights;
        for (int i = 0; i < n; ++i) {
            const int y = from + i;
            const bool inside = y >= kBounds.top() && y <= kBounds.bottom() && !r.RowEmpty(y);
            lefts.push_back(inside ? r.Left(y) : 5);
            rights.push_back(inside ? r.Right(y) : 5);  // (empty)
        }
        RowSpans set = RandomRegion(random);
        set.SetRuns(from, lefts.data(), rights.data(), n);
        for (int y = kBounds.top(); y <= kBounds.bottom(); ++y) {
            const bool want = y >= from && y < from + n && !r.RowEmpty(y);
            ASSERT_EQ(!set.RowEmpty(y), want) << "runs set, row " << y;
            if (want) {
                EXPECT_EQ(set.Left(y), r.Left(y));
                EXPECT_EQ(set.Right(y), r.Right(y));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, RowSpansSteps, ::testing::Values(StepWidth::Widest, StepWidth::Avx2, StepWidth::Narrow),
                         [](const ::testing::TestParamInfo<StepWidth> &info) {
                             return std::string(info.param == StepWidth::Widest ? "Widest"
                                                : info.param == StepWidth::Avx2 ? "Avx2"
                                                                                 : "Narrow");
                         });

} // namespace
} // namespace zorevik
