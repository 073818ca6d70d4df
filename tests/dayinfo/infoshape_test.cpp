// The info window's outline: built from the frame pieces once, cut to a height from two bands.
#include "dayinfo/infoshape.h"

#include <QBitmap>
#include <QRegion>

#include <gtest/gtest.h>

#include <string>

namespace zorevik {
namespace {

// Piece rows as text: '.' a transparent pixel, '#' an opaque one, '+' a faint one (alpha 1).
Picture PieceOf(std::initializer_list<const char *> rows)
{
    const int width = static_cast<int>(std::string(*rows.begin()).size());
    Picture piece(width, static_cast<int>(rows.size()));
    int y = 0;
    for (const char *row : rows) {
        for (int x = 0; x < width; ++x) {
            if (row[x] == '#')
                piece.SetPixel(x, y, RgbHex(0x804020));
            else if (row[x] == '+')
                piece.SetPixel(x, y, RgbHex(0x804020, 1));
        }
        ++y;
    }
    return piece;
}

std::string MaskRow(const QImage &mask, int y)
{
    std::string row;
    for (int x = 0; x < mask.width(); ++x)
        row += InfoMaskSet(mask, x, y) ? '#' : '.';
    return row;
}

class InfoShapeTest : public ::testing::Test {
protected:
    Picture pieces[3] = {
        PieceOf({".##+", "####", "####"}),  // top, 3 rows
        PieceOf({"###.", "##.#"}),          // middle, 2 rows
        PieceOf({"#..#", "...#"}),          // bottom, 2 rows
    };
};

TEST_F(InfoShapeTest, RowsOfTheLargestHeight)
{
    // Top at 0, middle copies at 3, 5 and 7, the bottom at 8 over the last copy's second row.
    const QImage mask = BuildInfoShape(pieces, 5, 10);
    ASSERT_EQ(mask.size(), QSize(5, 10));
    const char *expected[10] = {".##+.", "####.", "####.", "###..", "##.#.",
                                "###..", "##.#.", "###..", "#..#.", "...#."};
    for (int y = 0; y < 10; ++y) {
        std::string want = expected[y];
        for (char &c : want)
            c = c == '+' ? '#' : c;  // a faint pixel belongs to the window
        EXPECT_EQ(MaskRow(mask, y), want) << "row " << y;
    }
}

TEST_F(InfoShapeTest, AHeightBelowTheRollsStillEndsOnTheBottomRoll)
{
    const QImage mask = BuildInfoShape(pieces, 4, 4);
    EXPECT_EQ(MaskRow(mask, 0), ".###");
    EXPECT_EQ(MaskRow(mask, 1), "####");
    EXPECT_EQ(MaskRow(mask, 2), "#..#");
    EXPECT_EQ(MaskRow(mask, 3), "...#");
}

TEST_F(InfoShapeTest, CutKeepsTheTopAndMovesTheBottomRollUp)
{
    const QImage full = BuildInfoShape(pieces, 4, 10);
    const QImage cut = CutInfoShape(full, 6, 2);
    ASSERT_EQ(cut.size(), QSize(4, 6));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(MaskRow(cut, y), MaskRow(full, y)) << "row " << y;
    EXPECT_EQ(MaskRow(cut, 4), MaskRow(full, 8));
    EXPECT_EQ(MaskRow(cut, 5), MaskRow(full, 9));
}

TEST_F(InfoShapeTest, TheWindowSystemShowsTheSetPixels)
{
    const QImage mask = BuildInfoShape(pieces, 4, 10);
    const QRegion region(InfoMaskBitmap(mask));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(region.contains(QPoint(x, y)), InfoMaskSet(mask, x, y)) << x << ", " << y;
}

}  // namespace
}  // namespace zorevik
