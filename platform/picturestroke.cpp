// Square-ended antialiased strokes drawn pixel by pixel, and the clipped copies that let a
// picture be redrawn in parts.
#include "platform/picture.h"
#include "platform/pixelblend.h"

#include <algorithm>
#include <cmath>

namespace zorevik {
namespace {

// One of the stroke's two slabs, |a * x + b| < h, as seen along a row; `inverse` is 1 / a, 0 when
// the slab runs along the rows.
struct Slab {
    float a, inverse, h;

    explicit Slab(float a_, float h_) : a(a_), inverse(std::fabs(a_) < 1e-6f ? 0.0f : 1.0f / a_), h(h_) {}

    // Narrows [lo, hi] to about the x inside the slab for this b (the bounds only save work, so
    // they need not be exact).
    void Narrow(float b, float &lo, float &hi) const
    {
        if (inverse == 0.0f) {
            if (std::fabs(b) >= h)
                hi = lo - 1.0f;  // the row lies outside the slab
            return;
        }
        const float t1 = (-h - b) * inverse, t2 = (h - b) * inverse;
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
    }
};

} // namespace

void Picture::BlendSquareStroke(const SquareStroke &stroke, Rgba c, QPoint origin, const QRect &clip)
{
    if (IsEmpty() || !(stroke.width > 0.0f) || c.a == 0)
        return;
    const QRect area = clip & QRect(origin, image_.size());
    if (area.isEmpty())
        return;

    // The stroke's frame: its middle, the unit along it (any direction for a point) and across it.
    const float dx = stroke.x2 - stroke.x1, dy = stroke.y2 - stroke.y1;
    const float length = std::hypot(dx, dy);
    const float ux = length > 0.0f ? dx / length : 1.0f, uy = length > 0.0f ? dy / length : 0.0f;
    const float mx = (stroke.x1 + stroke.x2) / 2.0f, my = (stroke.y1 + stroke.y2) / 2.0f;
    // Half the rectangle's extent along and across, plus the half pixel over which coverage fades.
    const float reachAlong = length / 2.0f + stroke.width / 2.0f + 0.5f;
    const float reachAcross = stroke.width / 2.0f + 0.5f;

    const float ex = std::fabs(ux) * reachAlong + std::fabs(uy) * reachAcross;
    const float ey = std::fabs(uy) * reachAlong + std::fabs(ux) * reachAcross;
    const int top = std::max(area.top(), static_cast<int>(std::floor(my - ey)));
    const int bottom = std::min(area.bottom(), static_cast<int>(std::ceil(my + ey)));
    const int left = std::max(area.left(), static_cast<int>(std::floor(mx - ex)));
    const int right = std::min(area.right(), static_cast<int>(std::ceil(mx + ex)));

    const Slab alongSlab(ux, reachAlong), acrossSlab(-uy, reachAcross);
    uchar *const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        const float py = static_cast<float>(y) - my;
        // The pixel centres of the row inside both slabs, rounded outward. The bounds only save
        // work: every pixel's coverage comes from its own distances alone.
        float lo = static_cast<float>(left) - mx, hi = static_cast<float>(right) - mx;
        alongSlab.Narrow(py * uy, lo, hi);
        acrossSlab.Narrow(py * ux, lo, hi);
        if (hi < lo)
            continue;
        const int x0 = std::max(left, static_cast<int>(std::floor(lo + mx)));
        const int x1 = std::min(right, static_cast<int>(std::ceil(hi + mx)));
        QRgb *row = reinterpret_cast<QRgb *>(bits + (y - origin.y()) * stride) - origin.x();
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) - mx;
            const float along = reachAlong - std::fabs(px * ux + py * uy);
            const float across = reachAcross - std::fabs(py * ux - px * uy);
            if (along <= 0.0f || across <= 0.0f)
                continue;
            const float cover = std::min(along, 1.0f) * std::min(across, 1.0f);
            const auto coverage = static_cast<std::uint32_t>(cover * 255.0f + 0.5f);
            row[x] = BlendColour(row[x], c, coverage);
        }
    }
}

void Picture::PutImage(int x, int y, const Picture &source, const QRect &within)
{
    if (IsEmpty() || source.IsEmpty())
        return;
    const QRect area = within & QRect(0, 0, Width(), Height()) &
                       QRect(x, y, source.Width(), source.Height());
    for (int row = area.top(); row <= area.bottom(); ++row) {
        QRgb *d = Row(row);
        const QRgb *s = source.Row(row - y) - x;
        for (int col = area.left(); col <= area.right(); ++col)
            if (const QRgb p = s[col]; p != 0)
                d[col] = BlendOver(d[col], p, 255);
    }
}

void Picture::CopyRect(const Picture &source, const QRect &rect)
{
    if (source.Width() != Width() || source.Height() != Height())
        return;
    const QRect area = rect & QRect(0, 0, Width(), Height());
    for (int row = area.top(); row <= area.bottom(); ++row)
        std::copy(source.Row(row) + area.left(), source.Row(row) + area.right() + 1, Row(row) + area.left());
}

} // namespace zorevik
