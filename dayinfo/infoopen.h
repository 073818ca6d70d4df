// Opening the info window: where a new window lies for the screen point that asked for it, and
// the largest scroll of its body for a height.
#pragma once

#include <QPoint>
#include <QSize>

#include <cstdint>

namespace zorevik {

struct InfoPlacement {
    int Left = 0;
    int Top = 0;
    bool OpensUpward = false;  // the window grows upward, keeping its bottom edge
};

// A window Width x Height for the screen point P lies on the side of P that faces the middle of
// the screen; in the upper-left and the lower-right quarter it moves a further Round(5 x Scale)
// pixels away along the diagonal. It is not kept on the screen.
InfoPlacement PlaceInfoWindow(QPoint P, QSize Screen, int Width, int Height, float Scale);

// The largest vertical scroll of the body in a window WindowHeight high: the body picture's
// height less the rows between the top and the bottom roll, never below 0; 0 without a body.
std::int32_t InfoMaxScrollFor(int WindowHeight);

}  // namespace zorevik
