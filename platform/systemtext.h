// Plain text in one of the system's fonts chosen by family name ("Serif"), pixel height and
// boldness, drawn into pictures through Qt. Needs a QGuiApplication; GUI thread only.
#pragma once

#include "platform/colour.h"

#include <QSize>
#include <string>
#include <string_view>

namespace zorevik {

class Picture;

struct SystemFont {
    std::string family = "Serif";
    int pixelHeight = 13;  // the em size in pixels
    bool bold = false;
};

// The size of a text's box in the font: its advance width and the font's line height.
QSize SystemTextSize(const SystemFont &font, std::string_view text);
// Draws the text with the top-left corner of its text box at (x, y).
void DrawSystemText(Picture &target, const SystemFont &font, int x, int y, std::string_view text,
                    Rgba colour);

} // namespace zorevik
