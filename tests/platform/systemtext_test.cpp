// Plain text in the system's "Serif" font: measured size and the pixels inside it.
#include "platform/picture.h"
#include "platform/systemtext.h"

#include <gtest/gtest.h>

namespace zorevik {
namespace {

// Text is measured with SystemTextSize, and the ink that DrawSystemText leaves on an empty picture
// must lie within the measured box. The second test compares measurements only, as ratios between
// weights and sizes, so neither depends on the exact widths of whichever font answers to "Serif".
TEST(SystemText, MeasuredSizeHoldsTheDrawnText)
{
    const SystemFont font{"Serif", 12, true};
    const std::string text = "5 суток";
    const QSize size = SystemTextSize(font, text);
    // Six visible characters at 4 pixels each, a low bound that only rules out a missing or tiny
    // measure.
    EXPECT_GT(size.width(), 6 * 4);
    EXPECT_GE(size.height(), 12);
    EXPECT_LE(size.height(), 12 * 2);

    Picture p(120, 40);
    DrawSystemText(p, font, 10, 5, text, RgbHex(0x000000));
    // The box starts inside out, so with nothing drawn right stays at -1 and the assertion below
    // stops the test.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (p.Pixel(x, y).a > 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "something drawn";
    EXPECT_GE(left, 10);
    EXPECT_LE(right, 10 + size.width());
    EXPECT_GE(top, 5);
    EXPECT_LE(bottom, 5 + size.height());
}

TEST(SystemText, BoldIsWiderAndSizeFollowsThePixelHeight)
{
    const std::string text = "Понедельник";
    const QSize regular = SystemTextSize({"Serif", 13, false}, text);
    const QSize bold = SystemTextSize({"Serif", 13, true}, text);
    const QSize big = SystemTextSize({"Serif", 26, false}, text);
    EXPECT_GT(bold.width(), regular.width());
    // Doubling the size need not double the width exactly, so an eighth of the regular width is
    // allowed either way.
    EXPECT_NEAR(big.width(), 2 * regular.width(), regular.width() / 8);
    EXPECT_GT(big.height(), regular.height() * 3 / 2);
    EXPECT_EQ(SystemTextSize({"Serif", 13, false}, "").width(), 0);
}

} // namespace
} // namespace zorevik
