// Antialiased shapes drawn onto a picture through QPainter, in pixel-centre coordinates.
#include "platform/picture.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorevik {
namespace {

// A painter on the picture whose origin lies on the centre of pixel (0, 0).
class ShapePainter {
public:
    explicit ShapePainter(QImage &image) : painter_(&image)
    {
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.translate(0.5, 0.5);
    }
    QPainter *operator->() { return &painter_; }

private:
    QPainter painter_;
};

Qt::PenCapStyle QtCap(LineCap cap)
{
    switch (cap) {
    case LineCap::Square:
        return Qt::SquareCap;
    case LineCap::Flat:
        return Qt::FlatCap;
    case LineCap::Round:
        break;
    }
    return Qt::RoundCap;
}

} // namespace

void Picture::DrawLineAntialias(float x1, float y1, float x2, float y2, Rgba c, const Pen &pen)
{
    if (IsEmpty() || pen.width <= 0.0f)
        return;
    QPointF a(x1, y1), b(x2, y2);
    QPen qpen(ToQColor(c), pen.width);
    qpen.setJoinStyle(Qt::MiterJoin);
    if (pen.style == PenStyle::Solid) {
        qpen.setCapStyle(QtCap(pen.cap));
    } else {
        // Dots and gaps one pen width long. Each dot is a flat piece, so the line's own ends are
        // made by lengthening the line where its cap would reach (half a width for square and
        // round ends), the first dot starting at that outer end.
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setDashPattern({1.0, 1.0});
        const double length = std::hypot(x2 - x1, y2 - y1);
        if (pen.cap != LineCap::Flat && length > 0.0) {
            const QPointF unit = (b - a) / length;
            const double ext = pen.width / 2.0;
            a -= unit * ext;
            b += unit * ext;
        }
    }
    ShapePainter p(image_);
    p->setPen(qpen);
    p->drawLine(a, b);
}

void Picture::EllipseAntialias(float cx, float cy, float rx, float ry, Rgba c, float width)
{
    if (IsEmpty() || width <= 0.0f)
        return;
    ShapePainter p(image_);
    p->setPen(QPen(ToQColor(c), width));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(QPointF(cx, cy), rx, ry);
}

void Picture::FillRoundRectAntialias(float x1, float y1, float x2, float y2, float rx, float ry,
                                     Rgba c, unsigned squareCorners)
{
    if (IsEmpty())
        return;
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (right <= left || bottom <= top)
        return;
    const double ax = std::clamp<double>(rx, 0.0, (right - left) / 2);
    const double ay = std::clamp<double>(ry, 0.0, (bottom - top) / 2);
    const bool round = ax > 0.0 && ay > 0.0;
    auto isRound = [&](unsigned corner) { return round && (squareCorners & corner) == 0; };

    // Clockwise from the top-left corner; each rounded corner is a quarter of an ellipse.
    QPainterPath path;
    if (isRound(TopLeftSquare)) {
        path.moveTo(left, top + ay);
        path.arcTo(left, top, 2 * ax, 2 * ay, 180.0, -90.0);
    } else {
        path.moveTo(left, top);
    }
    if (isRound(TopRightSquare)) {
        path.lineTo(right - ax, top);
        path.arcTo(right - 2 * ax, top, 2 * ax, 2 * ay, 90.0, -90.0);
    } else {
        path.lineTo(right, top);
    }
    if (isRound(BottomRightSquare)) {
        path.lineTo(right, bottom - ay);
        path.arcTo(right - 2 * ax, bottom - 2 * ay, 2 * ax, 2 * ay, 0.0, -90.0);
    } else {
        path.lineTo(right, bottom);
    }
    if (isRound(BottomLeftSquare)) {
        path.lineTo(left + ax, bottom);
        path.arcTo(left, bottom - 2 * ay, 2 * ax, 2 * ay, 270.0, -90.0);
    } else {
        path.lineTo(left, bottom);
    }
    path.closeSubpath();

    ShapePainter p(image_);
    p->setPen(Qt::NoPen);
    p->setBrush(ToQColor(c));
    p->drawPath(path);
}

} // namespace zorevik
