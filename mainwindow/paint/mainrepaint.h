// What the main window's picture is made of, so that the clock tick repaints only the clock face
// while nothing else of the picture changed since the last whole paint. GUI thread only.
#pragma once

#include "mainwindow/paint/mainpaint.h"

#include <QRect>

#include <cstdint>

namespace zorevik {

// Everything the paint reads but the clock face: the window's size, the scale, the pictures it
// composes (by their cache keys, which change with every change of their pixels), the scroll of
// the grid and the flags that choose what is drawn.
struct MainPaintInputs {
    int ClientWidth = 0, ClientHeight = 0, SunBoxLeft = 0;
    float Scale = 0.0f;
    std::int64_t Header = 0;  // the header picture (the same picture while its lines are the same)
    std::int64_t Tile = 0;
    int TilesX = 0, TilesY = 0;
    float TileW = 0.0f, TileH = 0.0f;
    std::int64_t Sun = 0;
    float SunHeight = 0.0f;
    std::int64_t Strip = 0;
    bool GridDrawn = false;
    std::int64_t Grid = 0;  // 0 while the drawing thread holds the grid picture
    int OffsetX = 0, OffsetY = 0, DragDX = 0, DragDY = 0;
    bool SoundOff = false, Arrows = false, Compact = false;
    std::int64_t SoundSign = 0, ArrowsLeft = 0, ArrowsRight = 0;

    bool operator==(const MainPaintInputs &) const = default;
};

MainPaintInputs CurrentMainPaintInputs(const MainPaintArea &Area);

// Where the paint draws the clock face, in client coordinates.
QRect ClockFaceRect();

// Called by every paint of the whole window with what it painted from.
void NoteWholePaint(const MainPaintInputs &Inputs);
// Whether the window's picture, but for the clock face, is still the one of the last whole paint.
bool OnlyTheClockFaceChanged(const MainPaintInputs &Inputs);
// Forgets the last whole paint (the window is painted whole next time).
void ForgetWholePaint();

}  // namespace zorevik
