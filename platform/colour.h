// 32-bit RGBA colours and their conversions to the forms the pictures and Qt use.
#pragma once

#include <QColor>
#include <QRgb>
#include <cstdint>

namespace zorevik {

// A colour with straight (not premultiplied) 8-bit red, green, blue and alpha.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Rgba &, const Rgba &) = default;
};

// A colour from its #RRGGBB value and an alpha (opaque by default).
constexpr Rgba RgbHex(std::uint32_t rrggbb, std::uint8_t alpha = 255)
{
    return Rgba{static_cast<std::uint8_t>((rrggbb >> 16) & 0xFF),
                static_cast<std::uint8_t>((rrggbb >> 8) & 0xFF),
                static_cast<std::uint8_t>(rrggbb & 0xFF), alpha};
}

inline constexpr Rgba TransparentColour{0, 0, 0, 0};

// The premultiplied ARGB word that pictures store for the colour.
QRgb ToPremultiplied(Rgba c);
// The straight colour of a stored premultiplied word.
Rgba FromPremultiplied(QRgb p);
QColor ToQColor(Rgba c);
Rgba FromQColor(const QColor &c);
// The #RRGGBB part of a colour, alpha dropped.
std::uint32_t ToRgbHex(Rgba c);

} // namespace zorevik
