// Pictures for the references the benchmarks compare against, and the copy most of them use. A fill or a copy runs half again as
// fast on a buffer that starts on a 32-byte boundary as on one that does not, and the allocator
// gives either; these start on a cache line, so the reference is the same in every run.
#pragma once

#include "platform/colour.h"
#include "platform/picture.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace zorevik::bench {

// An image of the stored format laid out as Qt lays it out (rows of width * 4 bytes), its first
// row on a 64-byte boundary.
inline QImage LineAlignedImage(int width, int height)
{
    const qsizetype stride = static_cast<qsizetype>(width) * 4;
    const std::size_t bytes = (static_cast<std::size_t>(stride) * static_cast<std::size_t>(height) + 63) / 64 * 64;
    void *data = std::aligned_alloc(64, bytes == 0 ? 64 : bytes);
    if (data == nullptr)
        throw std::bad_alloc();
    return QImage(static_cast<uchar *>(data), width, height, stride, QImage::Format_ARGB32_Premultiplied,
                  [](void *info) { std::free(info); }, data);
}

// A picture of one colour on such a buffer.
inline Picture LineAlignedPicture(int width, int height, Rgba fill)
{
    Picture picture(LineAlignedImage(width, height));
    picture.Fill(fill);
    return picture;
}

// One opaque copy of a picture onto a canvas of its size, both on cache lines: the reference of
// the window paints.
struct CopyReference {
    CopyReference(int width, int height)
        : picture(LineAlignedPicture(width, height, RgbHex(0x806040))), canvas(LineAlignedImage(width, height)),
          painter(&canvas)
    {
    }
    void operator()()
    {
        picture.Draw(painter, 0, 0, true);
        benchmark::DoNotOptimize(canvas.constBits());
    }
    const Picture picture;
    QImage canvas;
    QPainter painter;
};

}  // namespace zorevik::bench
