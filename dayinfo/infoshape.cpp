#include "dayinfo/infoshape.h"

#include <QBitmap>

#include <algorithm>
#include <cstring>

namespace zorevik {

QImage InfoShapeBmp;

namespace {

// Bit 1 is white: the pixels that belong to the window.
const QList<QRgb> OutlineColours = {qRgb(0, 0, 0), qRgb(255, 255, 255)};

}  // namespace

QImage NewInfoMask(int Width, int Height)
{
    QImage mask(std::max(Width, 0), std::max(Height, 0), QImage::Format_MonoLSB);
    mask.setColorTable(OutlineColours);
    mask.fill(0);
    return mask;
}

bool InfoMaskSet(const QImage &Mask, int X, int Y)
{
    if (X < 0 || Y < 0 || X >= Mask.width() || Y >= Mask.height())
        return false;
    return (Mask.constScanLine(Y)[X >> 3] >> (X & 7)) & 1;
}

QImage BuildInfoShape(const Picture (&Pieces)[3], int Width, int Height)
{
    QImage mask = NewInfoMask(Width, Height);
    const int bottomHeight = Pieces[2].Height();
    int y = 0;
    int i = 0;
    for (;;) {
        const Picture &piece = Pieces[i];
        const int columns = std::min(piece.Width(), Width);
        for (int r = 0; r < piece.Height() && y + r < Height; ++r) {
            if (y + r < 0)
                continue;
            const QRgb *source = piece.Row(r);
            uchar *target = mask.scanLine(y + r);
            for (int c = 0; c < columns; ++c) {
                const uchar bit = static_cast<uchar>(1u << (c & 7));
                if (qAlpha(source[c]) == 0)
                    target[c >> 3] &= static_cast<uchar>(~bit);
                else
                    target[c >> 3] |= bit;
            }
        }
        y += piece.Height();
        if (i == 2)
            break;
        // After the top piece always; after a middle piece once the bottom piece has to come.
        // A middle piece without rows would never get there.
        if (i == 0 || y >= Height - bottomHeight || piece.Height() <= 0)
            ++i;
        if (y > Height - bottomHeight)
            y = Height - bottomHeight;
    }
    return mask;
}

QImage CutInfoShape(const QImage &Shape, int Height, int BottomHeight)
{
    QImage mask = NewInfoMask(Shape.width(), Height);
    const int bytes = std::min(mask.bytesPerLine(), Shape.bytesPerLine());
    const int top = std::clamp(Height - BottomHeight, 0, Height);
    for (int row = 0; row < top && row < Shape.height(); ++row)
        std::memcpy(mask.scanLine(row), Shape.constScanLine(row), static_cast<std::size_t>(bytes));
    for (int row = top; row < Height; ++row) {
        const int from = Shape.height() - (Height - row);
        if (from >= 0 && from < Shape.height())
            std::memcpy(mask.scanLine(row), Shape.constScanLine(from), static_cast<std::size_t>(bytes));
    }
    return mask;
}

QBitmap InfoMaskBitmap(const QImage &Mask)
{
    // A bitmap shows its black (colour 1) pixels: the same bits, the colours named the other way.
    QImage bits = Mask;
    bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    return QBitmap::fromImage(bits, Qt::ThresholdDither);
}

}  // namespace zorevik
