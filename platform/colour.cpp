/*
 * Converts between straight colours, QColor and premultiplied words through Qt's own QRgb
 * functions, and packs a colour into one number.
 */
#include "platform/colour.h"

namespace zorevik {

QRgb ToPremultiplied(Rgba c)
{
    return qPremultiply(qRgba(c.r, c.g, c.b, c.a));
}

Rgba FromPremultiplied(QRgb p)
{
    // Premultiplying rounds, so at a low alpha the exact colour may not come back; alpha 0 gives
    // all zeros.
    const QRgb s = qUnpremultiply(p);
    return Rgba{static_cast<std::uint8_t>(qRed(s)), static_cast<std::uint8_t>(qGreen(s)),
                static_cast<std::uint8_t>(qBlue(s)), static_cast<std::uint8_t>(qAlpha(s))};
}

QColor ToQColor(Rgba c)
{
    return QColor(c.r, c.g, c.b, c.a);
}

Rgba FromQColor(const QColor &c)
{
    const QRgb v = c.rgba();
    return Rgba{static_cast<std::uint8_t>(qRed(v)), static_cast<std::uint8_t>(qGreen(v)),
                static_cast<std::uint8_t>(qBlue(v)), static_cast<std::uint8_t>(qAlpha(v))};
}

std::uint32_t ToRgbHex(Rgba c)
{
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

} // namespace zorevik
