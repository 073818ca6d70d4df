// The info text's layout: the body word-wrapped to the info window's text area and rendered,
// with the title and the subtitle, into the pictures the info window composes, and the height
// at which the window's opening settles. Module-level state of the GUI thread.
#pragma once

#include "platform/picture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorevik {

// The wrapped body lines, in order; each keeps its trailing blank.
extern std::vector<std::string> InfoLines;
// Transparent pictures: the title line, the subtitle line, all body lines one under the other,
// and the faint, squashed copy of the body that stands for text scrolled out of view. Empty
// (0 x 0) while no info window is open.
extern Picture InfoTitleBmp;
extern Picture InfoSubtitleBmp;
extern Picture InfoBodyBmp;
extern Picture InfoPreviewBmp;
// The info window's height at which its opening animation settles.
extern std::int32_t InfoTargetHeight;

// The pixel width of a UTF-8 text in the body font.
using TextMeasure = std::function<float(std::string_view)>;

// Wraps Body ("^" breaks a line) into lines no wider than Width where possible: whole words
// first; a line shorter than ShortLine then takes the next word up to its first hyphen, and a
// line still shorter than ShortLine is filled up character by character. A line always takes at
// least one character, so a character wider than Width still makes progress.
std::vector<std::string> WrapInfoBody(std::string_view Body, int Width, int ShortLine,
                                      const TextMeasure &Measure);

// Lays out InfoContent for an info window WindowWidth wide: fills InfoLines, empties InfoBody,
// renders the four pictures and sets InfoTargetHeight. Reads FontOld, FontPero, Scale and the
// scaled frame pieces; the fonts left with the settings it gave them.
void BuildInfoPictures(int WindowWidth);
// The same for the current info window's width.
void BuildInfoPictures();

// Frees the four info pictures.
void ReleaseInfoPictures();

}  // namespace zorevik
