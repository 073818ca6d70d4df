/*
 * Builds, reads, writes, draws and copies pictures whose pixels are held as premultiplied words.
 * The constructors bring each image to that one format, which lets the row loops treat a scan line
 * as plain 32-bit pixels. Colours are converted on the way in and out, and rectangles are cut to
 * the pictures before a row is touched.
 */
#include "platform/picture.h"

#include "platform/pixelblend.h"
#include "platform/resourcestream.h"

#include <QPainter>
#include <algorithm>
#include <stdexcept>

namespace zorevik {
namespace {

constexpr QImage::Format StoredFormat = QImage::Format_ARGB32_Premultiplied;

QImage MakeImage(int width, int height)
{
    QImage image(std::max(width, 0), std::max(height, 0), StoredFormat);
    // A new QImage holds uninitialised memory, so it must be filled before use.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

Picture::Picture(int width, int height) : image_(MakeImage(width, height)) {}

Picture::Picture(int width, int height, Rgba fill) : image_(MakeImage(width, height))
{
    Fill(fill);
}

// An image already in the stored format shares its pixels with the caller's until one of them is
// written to.
Picture::Picture(const QImage &image)
    : image_(image.format() == StoredFormat ? image : image.convertToFormat(StoredFormat))
{
}

Picture Picture::DecodePng(const QByteArray &data, const std::string &name)
{
    QImage image;
    if (!image.loadFromData(data, "PNG") || image.isNull())
        throw std::runtime_error("cannot decode the PNG picture " + name);
    return Picture(image);
}

Picture Picture::DecodePng(const ResourceStream &stream)
{
    return DecodePng(stream.Bytes(), stream.Name());
}

Rgba Picture::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return TransparentColour;
    return FromPremultiplied(Row(y)[x]);
}

void Picture::SetPixel(int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    Row(y)[x] = ToPremultiplied(c);
}

void Picture::Fill(Rgba c)
{
    // This fill stores the word as given, so the colour is premultiplied first.
    if (!image_.isNull())
        image_.fill(ToPremultiplied(c));
}

void Picture::Draw(QPainter &canvas, int x, int y, bool opaque) const
{
    Draw(canvas, x, y, image_.rect(), opaque);
}

void Picture::Draw(QPainter &canvas, int x, int y, const QRect &from, bool opaque) const
{
    const QRect part = from.intersected(image_.rect());
    if (IsEmpty() || part.isEmpty())
        return;
    const auto mode = canvas.compositionMode();
    canvas.setCompositionMode(opaque ? QPainter::CompositionMode_Source
                                     : QPainter::CompositionMode_SourceOver);
    // Moves the target by as much as the cut took off: a part from column -3 drawn at x = 10
    // starts at source column 0, canvas column 13.
    canvas.drawImage(QPoint(x + part.x() - from.x(), y + part.y() - from.y()), image_, part);
    canvas.setCompositionMode(mode);
}

void Picture::PutImage(int x, int y, const Picture &source, std::uint8_t opacity)
{
    if (IsEmpty() || source.IsEmpty() || opacity == 0)
        return;
    // At x = -2 a source 5 wide covers columns 0 to 2 here, read from its columns 2 to 4.
    const int x0 = std::max(x, 0), x1 = std::min(x + source.Width(), Width());
    const int y0 = std::max(y, 0), y1 = std::min(y + source.Height(), Height());
    for (int row = y0; row < y1; ++row) {
        QRgb *d = Row(row);
        const QRgb *s = source.Row(row - y);
        for (int col = x0; col < x1; ++col)
            if (const QRgb p = s[col - x]; p != 0)  // a transparent source pixel changes nothing
                d[col] = BlendOver(d[col], p, opacity);
    }
}

void Picture::CopyImage(int x, int y, const Picture &source)
{
    CopyImage(x, y, source, source.image_.rect());
}

void Picture::CopyImage(int x, int y, const Picture &source, const QRect &from)
{
    const QRect part = from.intersected(source.image_.rect());
    if (IsEmpty() || source.IsEmpty() || part.isEmpty())
        return;
    // The source pixel (sx, sy) of the part lands on (x + sx - from.x(), y + sy - from.y()).
    const int dx = x - from.x(), dy = y - from.y();
    // QRect's right() and bottom() are the last pixel inside, so 1 is added to make ends that are
    // not included.
    const int x0 = std::max(part.left() + dx, 0), x1 = std::min(part.right() + 1 + dx, Width());
    const int y0 = std::max(part.top() + dy, 0), y1 = std::min(part.bottom() + 1 + dy, Height());
    // The row loop copes with an empty range of rows by itself, but std::copy must not be given an
    // end before its start.
    if (x1 <= x0)
        return;
    for (int row = y0; row < y1; ++row)
        std::copy(source.Row(row - dy) + (x0 - dx), source.Row(row - dy) + (x1 - dx), Row(row) + x0);
}

Picture Picture::GetPart(int left, int top, int right, int bottom) const
{
    // An empty picture still gives a transparent part of the size asked for; a reversed rectangle
    // gives a size of 0 in that direction.
    if (right <= left || bottom <= top || IsEmpty())
        return Picture(right - left, bottom - top);
    // One copy of the rows; what lies outside this picture comes out 0, transparent.
    return Picture(image_.copy(QRect(left, top, right - left, bottom - top)));
}

} // namespace zorevik
