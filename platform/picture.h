// The program's 32-bit RGBA picture and the operations its drawing uses: composing, cutting,
// resampling, blurs, sharpen and antialiased shapes.
//
// Storage: a QImage in Format_ARGB32_Premultiplied (red, green and blue are stored multiplied by
// alpha, which is what blending and blurring want). Pixel() and SetPixel() speak straight colours;
// Row() gives the stored premultiplied words.
//
// Coordinates of the antialiased shapes are those of the pixel centres: the pixel (x, y) is centred
// on the point (x, y) and covers x - 0.5 to x + 0.5, so a 1-pixel line from (0, 5) to (9, 5) lies
// exactly on row 5, and a rectangle from (0, 0) to (10, 10) covers pixels 1 .. 9 fully and the
// edge pixels 0 and 10 half.
//
// A picture may be used by any one thread at a time (QImage and QPainter on images are not tied
// to the GUI thread).
#pragma once

#include "platform/colour.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>

class QPainter;

namespace zorevik {

class AlphaPicture;
class RowSpans;
class ResourceStream;

enum class PenStyle { Solid, Dotted };  // Dotted: dots and gaps one pen width long
enum class LineCap { Round, Square, Flat };

struct Pen {
    float width = 1.0f;
    PenStyle style = PenStyle::Solid;
    LineCap cap = LineCap::Round;
};

// A straight stroke with square ends in pixel-centre coordinates: the rectangle around the segment
// from (x1, y1) to (x2, y2) that reaches half the width beyond it on every side.
struct SquareStroke {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    float width = 1.0f;
};

// Corners of a rounded rectangle that are drawn square (may be combined with |).
enum SquareCorners : unsigned {
    NoSquareCorner = 0,
    TopLeftSquare = 1,
    TopRightSquare = 2,
    BottomRightSquare = 4,
    BottomLeftSquare = 8,
};

enum class ResampleMode {
    Fine,   // high quality: interpolating when enlarging, filtering over the covered area when shrinking
    Simple  // without smoothing: pixels repeated when enlarging, plain area averages when shrinking
};

class Picture {
public:
    // An empty picture (0 x 0).
    Picture() = default;
    // A fully transparent picture.
    Picture(int width, int height);
    // A picture filled with one colour.
    Picture(int width, int height, Rgba fill);
    // Takes over an image (converted to the stored format).
    explicit Picture(const QImage &image);

    // Decodes a PNG; throws std::runtime_error naming the data when it is not a picture.
    static Picture DecodePng(const QByteArray &data, const std::string &name = "PNG data");
    static Picture DecodePng(const ResourceStream &stream);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool IsEmpty() const { return image_.isNull() || Width() == 0 || Height() == 0; }

    // The stored (premultiplied) pixels of row y, Width() words.
    const QRgb *Row(int y) const { return reinterpret_cast<const QRgb *>(image_.constScanLine(y)); }
    QRgb *Row(int y) { return reinterpret_cast<QRgb *>(image_.scanLine(y)); }

    // Straight colour of a pixel; outside the picture: transparent.
    Rgba Pixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba c);
    void Fill(Rgba c);

    const QImage &Image() const { return image_; }
    QImage &Image() { return image_; }

    // Draws the picture onto a canvas (a window's painter) with its top-left at (x, y): opaque (its
    // pixels replace the canvas's) or blended by its alpha.
    void Draw(QPainter &canvas, int x, int y, bool opaque) const;
    // The same for the part `from` of the picture, its top-left at (x, y).
    void Draw(QPainter &canvas, int x, int y, const QRect &from, bool opaque) const;

    // Blends `source` onto this picture at (x, y) by the source's alpha times opacity / 255.
    void PutImage(int x, int y, const Picture &source, std::uint8_t opacity = 255);
    // Blends a shadow at (x, y), changing only the pixels of the region `within` (this picture's
    // coordinates): the pixels PutImage gives for the black picture of the shadow's alpha.
    void PutShadow(int x, int y, const AlphaPicture &shadow, const RowSpans &within);
    // The same over the pixels of `under`, a picture of the same size: the region's pixels become
    // under's with the shadow put over them (a copy and a put in one pass).
    void PutShadowOver(const Picture &under, int x, int y, const AlphaPicture &shadow, const RowSpans &within);
    // Copies `source` into this picture at (x, y); its pixels replace this picture's there, alpha
    // included. Parts outside this picture are dropped.
    void CopyImage(int x, int y, const Picture &source);
    // The same for the part `from` of `source` (clipped to source), its top-left at (x, y).
    void CopyImage(int x, int y, const Picture &source, const QRect &from);
    // Copies the pixels of a region from `source`, a picture of the same size, to the same place
    // here.
    void CopyRegion(const Picture &source, const RowSpans &region);
    // The pixels from (left, top) up to, not including, (right, bottom) as a new picture; parts of
    // the rectangle outside this picture are transparent.
    Picture GetPart(int left, int top, int right, int bottom) const;

    // A new picture of the given size (a negative size counts as 0).
    Picture Resample(int width, int height, ResampleMode mode = ResampleMode::Fine) const;

    // A fast blur of about the given radius in every direction; the size stays.
    Picture RadialBlurFast(int radius) const;
    // The same blur worked over every pixel and channel: what RadialBlurFast must equal.
    Picture RadialBlurFastReference(int radius) const;
    // A blur along the direction at `angleDegrees` (0 = to the right, 90 = downward) over `distance`
    // pixels; oriented: the picture is smeared toward that direction only, else both ways.
    Picture MotionBlur(int distance, float angleDegrees, bool oriented) const;
    // Strengthens the differences of each pixel from its eight neighbours.
    Picture Sharpen(float amount = 1.0f) const;

    // Antialiased shapes (pixel-centre coordinates, see above), blended onto the picture.
    void DrawLineAntialias(float x1, float y1, float x2, float y2, Rgba c, const Pen &pen);
    void EllipseAntialias(float cx, float cy, float rx, float ry, Rgba c, float width);
    void FillRoundRectAntialias(float x1, float y1, float x2, float y2, float rx, float ry, Rgba c,
                                unsigned squareCorners = NoSquareCorner);

    // Blends a square-ended stroke in colour c, each pixel by the share of it the rectangle covers,
    // taken from the distances of its centre to the sides (a centre on a side: half covered). Our
    // own rasteriser, without a painter, for the strokes drawn many times a second. The stroke is
    // given in the coordinates of a larger canvas in which this picture's pixel (0, 0) lies at
    // `origin`, and only the canvas pixels inside `clip` change: a stroke drawn piecewise on parts
    // of a canvas gives exactly the pixels of the stroke drawn on the whole.
    void BlendSquareStroke(const SquareStroke &stroke, Rgba c, QPoint origin, const QRect &clip);
    // The same on this picture's own coordinates, changing only the pixels of a region.
    void BlendSquareStroke(const SquareStroke &stroke, Rgba c, const RowSpans &clip);

private:
    QImage image_;
};

} // namespace zorevik
