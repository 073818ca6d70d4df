// Painting the info window: the parchment frame to the window's height, the title and the
// subtitle on the rolls, the visible part of the body, the faint previews of the text above and
// below it, and the hover arrows. The paint only cuts rectangles out of pictures made
// beforehand and draws them; it renders no text and resamples nothing. GUI thread only.
#pragma once

class QPainter;

namespace zorevik {

// Paints an info window Width x Height (its client area ClientWidth x ClientHeight) onto Canvas,
// at the offsets of InfoViewState. Reads the scaled frame pieces and arrows, the info pictures
// (any of them may be missing), InfoContent's title, subtitle and topic, FontOld (set to the
// title's size, plain style and width factor) and Scale.
void PaintInfoWindow(QPainter &Canvas, int Width, int Height, int ClientWidth, int ClientHeight);

}  // namespace zorevik
