// Blurs and sharpen on the premultiplied channels of a picture. Outside the picture everything is
// transparent, so a blur lets the edges of a picture fade.
#include "platform/picture.h"

#include "platform/alphapicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>


namespace zorevik {
namespace {

using Channels = std::array<float, 4>;  // alpha, red, green, blue (premultiplied)

inline Channels Split(QRgb p)
{
    return {static_cast<float>(qAlpha(p)), static_cast<float>(qRed(p)),
            static_cast<float>(qGreen(p)), static_cast<float>(qBlue(p))};
}

inline QRgb Join(const Channels &c)
{
    auto byte = [](float v) { return static_cast<int>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    const int a = byte(c[0]);
    return qRgba(std::min(byte(c[1]), a), std::min(byte(c[2]), a), std::min(byte(c[3]), a), a);
}

// The part of a picture that a blur works on: columns x0 .. x1 - 1 and rows y0 .. y1 - 1.
struct Region {
    int x0, y0, x1, y1;
};

// One pass of a box blur of half-width h (2h + 1 pixels) along the rows of the region. Pixels
// outside the region count as transparent.
void BoxPassRows(Picture &pic, int h, const Region &r)
{
    const int w = r.x1 - r.x0;
    const int window = 2 * h + 1;
    std::vector<QRgb> line(static_cast<std::size_t>(w));
    for (int y = r.y0; y < r.y1; ++y) {
        QRgb *row = pic.Row(y) + r.x0;
        std::copy(row, row + w, line.begin());
        auto at = [&](int i) { return i < 0 || i >= w ? QRgb{0} : line[static_cast<std::size_t>(i)]; };
        int sa = 0, sr = 0, sg = 0, sb = 0;
        for (int i = -h; i <= h; ++i) {
            const QRgb p = at(i);
            sa += qAlpha(p), sr += qRed(p), sg += qGreen(p), sb += qBlue(p);
        }
        for (int i = 0; i < w; ++i) {
            const int a = (sa + window / 2) / window;
            row[i] = qRgba(std::min((sr + window / 2) / window, a), std::min((sg + window / 2) / window, a),
                           std::min((sb + window / 2) / window, a), a);
            const QRgb leaving = at(i - h), entering = at(i + h + 1);
            sa += qAlpha(entering) - qAlpha(leaving);
            sr += qRed(entering) - qRed(leaving);
            sg += qGreen(entering) - qGreen(leaving);
            sb += qBlue(entering) - qBlue(leaving);
        }
    }
}

// The same along the columns, all columns at once so that memory is walked row by row.
void BoxPassColumns(Picture &pic, int h, const Region &r)
{
    const int w = r.x1 - r.x0;
    const int window = 2 * h + 1;
    const Picture source = pic.GetPart(r.x0, r.y0, r.x1, r.y1);
    const int ht = source.Height();
    std::vector<int> sums(static_cast<std::size_t>(w) * 4, 0);
    auto add = [&](int y, int sign) {
        if (y < 0 || y >= ht)
            return;
        const QRgb *row = source.Row(y);
        for (int x = 0; x < w; ++x) {
            int *s = &sums[static_cast<std::size_t>(x) * 4];
            s[0] += sign * qAlpha(row[x]);
            s[1] += sign * qRed(row[x]);
            s[2] += sign * qGreen(row[x]);
            s[3] += sign * qBlue(row[x]);
        }
    };
    for (int y = -h; y <= h; ++y)
        add(y, 1);
    for (int y = 0; y < ht; ++y) {
        QRgb *row = pic.Row(r.y0 + y) + r.x0;
        for (int x = 0; x < w; ++x) {
            const int *s = &sums[static_cast<std::size_t>(x) * 4];
            const int a = (s[0] + window / 2) / window;
            row[x] = qRgba(std::min((s[1] + window / 2) / window, a),
                           std::min((s[2] + window / 2) / window, a),
                           std::min((s[3] + window / 2) / window, a), a);
        }
        add(y - h, -1);
        add(y + h + 1, 1);
    }
}

// Bilinear sample at a real position; transparent outside.
Channels Sample(const Picture &pic, float x, float y)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    Channels out{0, 0, 0, 0};
    const int xs[2] = {ix, ix + 1}, ys[2] = {iy, iy + 1};
    const float wx[2] = {1 - tx, tx}, wy[2] = {1 - ty, ty};
    for (int j = 0; j < 2; ++j) {
        if (ys[j] < 0 || ys[j] >= pic.Height() || wy[j] == 0.0f)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (xs[i] < 0 || xs[i] >= pic.Width() || wx[i] == 0.0f)
                continue;
            const Channels c = Split(pic.Row(ys[j])[xs[i]]);
            const float w = wx[i] * wy[j];
            for (int k = 0; k < 4; ++k)
                out[static_cast<std::size_t>(k)] += w * c[static_cast<std::size_t>(k)];
        }
    }
    return out;
}

} // namespace

Picture Picture::RadialBlurFast(int radius) const
{
    // Two box passes each way whose half-widths add up to the radius: a tent-like kernel that
    // reaches exactly `radius` pixels out.
    Picture out = *this;
    out.image_.detach();
    if (IsEmpty() || radius <= 0)
        return out;

    // Only pixels within `radius` of a visible pixel can come out visible, and the blur of a
    // transparent neighbourhood stays transparent: the passes run over the bounding box of the
    // visible pixels widened by the radius. A picture with no colour but black blurs its alpha
    // alone.
    const int width = Width(), height = Height();
    int left = width, top = height, right = -1, bottom = -1;
    QRgb colours = 0;  // the colour bits of all visible pixels together
    for (int y = 0; y < height; ++y) {
        const QRgb *row = Row(y);
        int x = 0;
        while (x < width && row[x] == 0)
            ++x;
        if (x == width)
            continue;
        int last = width - 1;
        while (row[last] == 0)
            --last;
        left = std::min(left, x), right = std::max(right, last);
        top = std::min(top, y), bottom = y;
        for (int i = x; i <= last; ++i)
            colours |= row[i];
    }
    const bool black = (colours & 0x00FFFFFFu) == 0;
    if (right < 0)
        return out;  // nothing visible: nothing to spread
    const Region region{std::max(left - radius, 0), std::max(top - radius, 0),
                        std::min(right + radius + 1, Width()), std::min(bottom + radius + 1, Height())};

    const int first = radius / 2, second = radius - first;
    if (black) {
        // only alpha varies: it alone is blurred, in a plane of bytes of the region
        const QRect rect(region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0);
        AlphaPicture plane(out, rect);
        plane.BlurFast(radius);
        plane.WriteInto(out, rect.topLeft());
        return out;
    }
    for (const int h : {first, second}) {
        if (h <= 0)
            continue;
        BoxPassRows(out, h, region);
        BoxPassColumns(out, h, region);
    }
    return out;
}

// The blur as it is defined: both box passes over every pixel of the picture, all four channels.
Picture Picture::RadialBlurFastReference(int radius) const
{
    Picture out = *this;
    out.image_.detach();
    if (IsEmpty() || radius <= 0)
        return out;
    const Region whole{0, 0, Width(), Height()};
    const int first = radius / 2, second = radius - first;
    for (const int h : {first, second}) {
        if (h <= 0)
            continue;
        BoxPassRows(out, h, whole);
        BoxPassColumns(out, h, whole);
    }
    return out;
}

Picture Picture::MotionBlur(int distance, float angleDegrees, bool oriented) const
{
    Picture out = *this;
    out.image_.detach();
    if (IsEmpty() || distance <= 0)
        return out;
    const double angle = static_cast<double>(angleDegrees) * std::numbers::pi / 180.0;
    // Snapped to exact zeros so that 0, 90, 180 and 270 degrees sample whole pixels.
    auto snap = [](double v) { return std::fabs(v) < 1e-9 ? 0.0f : static_cast<float>(v); };
    const float dx = snap(std::cos(angle)), dy = snap(std::sin(angle));
    // Each pixel averages the pixels behind it along the direction (oriented: from 0 to distance
    // back, else from distance / 2 back to distance / 2 ahead), so the picture smears forward.
    const float from = oriented ? 0.0f : -static_cast<float>(distance) / 2.0f;
    const int samples = distance + 1;
    for (int y = 0; y < Height(); ++y) {
        QRgb *dst = out.Row(y);
        for (int x = 0; x < Width(); ++x) {
            Channels sum{0, 0, 0, 0};
            for (int s = 0; s < samples; ++s) {
                const float t = from + static_cast<float>(s);
                const Channels c = Sample(*this, static_cast<float>(x) - t * dx,
                                          static_cast<float>(y) - t * dy);
                for (std::size_t k = 0; k < 4; ++k)
                    sum[k] += c[k];
            }
            for (float &v : sum)
                v /= static_cast<float>(samples);
            dst[x] = Join(sum);
        }
    }
    return out;
}

Picture Picture::Sharpen(float amount) const
{
    Picture out = *this;
    out.image_.detach();
    if (IsEmpty())
        return out;
    auto at = [this](int x, int y) {
        x = std::clamp(x, 0, Width() - 1);
        y = std::clamp(y, 0, Height() - 1);
        return Split(Row(y)[x]);
    };
    for (int y = 0; y < Height(); ++y) {
        QRgb *dst = out.Row(y);
        for (int x = 0; x < Width(); ++x) {
            Channels mean{0, 0, 0, 0};
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    if (i == 0 && j == 0)
                        continue;
                    const Channels c = at(x + i, y + j);
                    for (std::size_t k = 0; k < 4; ++k)
                        mean[k] += c[k] / 8.0f;
                }
            Channels c = at(x, y);
            for (std::size_t k = 0; k < 4; ++k)
                c[k] += amount * (c[k] - mean[k]);
            dst[x] = Join(c);
        }
    }
    return out;
}

} // namespace zorevik
