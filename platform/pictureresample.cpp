// Resampling of pictures to a new size: separable filtering of the premultiplied channels.
#include "platform/picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorevik {
namespace {

// The source pixels and weights that make one destination pixel along one axis.
struct Tap {
    // weights[k] belongs to source pixel first + k. Both builders keep that range within the
    // source, which Resample relies on, as it indexes without checking.
    int first = 0;
    std::vector<float> weights;
};

// Mitchell-Netravali cubic (B = C = 1/3): sharp enlargements with barely visible ringing.
float Mitchell(float x)
{
    x = std::fabs(x);
    constexpr float B = 1.0f / 3.0f, C = 1.0f / 3.0f;
    // The two pieces meet at 1/18 for x = 1, and the second falls to 0 at x = 2. Between them the
    // curve dips below zero (about -0.035 at 1.5), so filtered sums can leave 0..255.
    if (x < 1.0f)
        return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
    if (x < 2.0f)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x +
                (8 * B + 24 * C)) /
               6;
    return 0.0f;
}

std::vector<Tap> FineTaps(int src, int dst)
{
    std::vector<Tap> taps(static_cast<std::size_t>(dst));
    const float scale = static_cast<float>(src) / static_cast<float>(dst);
    // Halving 100 pixels to 50 gives scale 2 and support 4: destination pixel 10 has its centre at
    // 21 and gathers source pixels 17 to 25. Without the stretch, shrinking would skip source
    // pixels and alias.
    const float stretch = std::max(scale, 1.0f);  // widen the filter when shrinking
    const float support = 2.0f * stretch;
    for (int i = 0; i < dst; ++i) {
        // Source pixel j has its centre at j + 0.5, hence the half pixel here and in the argument
        // to Mitchell.
        const float centre = (static_cast<float>(i) + 0.5f) * scale;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int hi = std::min(src - 1, static_cast<int>(std::ceil(centre + support)));
        Tap &tap = taps[static_cast<std::size_t>(i)];
        tap.first = lo;
        float sum = 0.0f;
        for (int j = lo; j <= hi; ++j) {
            const float w = Mitchell((static_cast<float>(j) + 0.5f - centre) / stretch);
            tap.weights.push_back(w);
            sum += w;
        }
        // Pixels beyond the border are left out, not counted as transparent, so the rest are
        // scaled up to sum to 1 and edges do not fade. At equal size, pixel 0 has weights 8/9 and
        // 1/18, which become 16/17 and 1/17; so Fine softens slightly even without a change of
        // size.
        if (sum != 0.0f)
            for (float &w : tap.weights)
                w /= sum;
    }
    return taps;
}

std::vector<Tap> SimpleTaps(int src, int dst)
{
    std::vector<Tap> taps(static_cast<std::size_t>(dst));
    const double scale = static_cast<double>(src) / static_cast<double>(dst);
    for (int i = 0; i < dst; ++i) {
        Tap &tap = taps[static_cast<std::size_t>(i)];
        if (dst >= src) {  // enlarging: repeat the nearest pixel
            // From 2 pixels to 4 the positions are 0.25, 0.75, 1.25 and 1.75, giving pixels 0, 0,
            // 1, 1. Equal sizes give an exact copy.
            tap.first = std::min(src - 1, static_cast<int>((i + 0.5) * scale));
            tap.weights.push_back(1.0f);
            continue;
        }
        // shrinking: the average over the covered source span, partial pixels by their share
        const double a = i * scale, b = (i + 1) * scale;
        tap.first = static_cast<int>(std::floor(a));
        // The last pixel is the one before ceil(b), since a span ending on a whole number does not
        // touch the next pixel. From 3 pixels to 2, the first span is 0 to 1.5 with weights 2/3
        // and 1/3, the second 1.5 to 3 with 1/3 and 2/3. The shares already sum to 1, so no
        // normalizing follows.
        const int last = std::min(src - 1, static_cast<int>(std::ceil(b)) - 1);
        for (int j = tap.first; j <= last; ++j) {
            const double cover = std::min<double>(b, j + 1) - std::max<double>(a, j);
            tap.weights.push_back(static_cast<float>(cover / scale));
        }
    }
    return taps;
}

std::uint32_t ToByte(float v)
{
    // The clamp comes before the conversion because a negative float cast to an unsigned type is
    // undefined.
    return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

} // namespace

Picture Picture::Resample(int width, int height, ResampleMode mode) const
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    Picture out(width, height);
    // Must precede the tap builders, which divide by the destination size and clamp to src - 1.
    if (IsEmpty() || out.IsEmpty())
        return out;
    const int sw = Width(), sh = Height();
    const auto xTaps = mode == ResampleMode::Fine ? FineTaps(sw, width) : SimpleTaps(sw, width);
    const auto yTaps = mode == ResampleMode::Fine ? FineTaps(sh, height) : SimpleTaps(sh, height);

    // Horizontal pass into float rows: sh rows of width pixels, four channels each.
    std::vector<float> mid(static_cast<std::size_t>(sh) * static_cast<std::size_t>(width) * 4);
    // Sums stay unrounded here, even below 0 or above 255, so that rounding and clamping happen
    // just once, after the vertical pass.
    for (int y = 0; y < sh; ++y) {
        const QRgb *src = Row(y);
        float *dst = &mid[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4];
        for (int x = 0; x < width; ++x) {
            const Tap &tap = xTaps[static_cast<std::size_t>(x)];
            float a = 0, r = 0, g = 0, b = 0;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const QRgb p = src[tap.first + static_cast<int>(k)];
                const float w = tap.weights[k];
                a += w * static_cast<float>(qAlpha(p));
                r += w * static_cast<float>(qRed(p));
                g += w * static_cast<float>(qGreen(p));
                b += w * static_cast<float>(qBlue(p));
            }
            dst[4 * x] = a;
            dst[4 * x + 1] = r;
            dst[4 * x + 2] = g;
            dst[4 * x + 3] = b;
        }
    }
    // Vertical pass; colours are kept within alpha so that the words stay premultiplied.
    for (int y = 0; y < height; ++y) {
        const Tap &tap = yTaps[static_cast<std::size_t>(y)];
        QRgb *dst = out.Row(y);
        for (int x = 0; x < width; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                // Successive k step down one whole row of mid, width * 4 floats, in the same
                // column.
                const float *p = &mid[(static_cast<std::size_t>(tap.first) + k) *
                                          static_cast<std::size_t>(width) * 4 +
                                      static_cast<std::size_t>(x) * 4];
                const float w = tap.weights[k];
                a += w * p[0];
                r += w * p[1];
                g += w * p[2];
                b += w * p[3];
            }
            const std::uint32_t A = ToByte(a);
            dst[x] = qRgba(static_cast<int>(std::min(ToByte(r), A)),
                           static_cast<int>(std::min(ToByte(g), A)),
                           static_cast<int>(std::min(ToByte(b), A)), static_cast<int>(A));
        }
    }
    return out;
}

} // namespace zorevik
