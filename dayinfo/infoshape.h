// The info window's outline: a monochrome mask in which a set bit (a white pixel) belongs to the
// window and a clear bit (a black pixel) is cut away. It is computed pixel by pixel once per
// opening at the largest height; every height of the window takes two bands of its rows.
#pragma once

#include "platform/picture.h"

#include <QImage>

class QBitmap;

namespace zorevik {

// The outline of an info window of the largest height (InfoMaxHeight), remade by every opening.
extern QImage InfoShapeBmp;

// A monochrome mask of the given size, all black (nothing belongs to the window).
QImage NewInfoMask(int Width, int Height);

// Whether the mask's pixel (x, y) belongs to the window.
bool InfoMaskSet(const QImage &Mask, int X, int Y);

// The outline of the frame pieces (top, middle, bottom) over Height rows: the top piece at row
// 0, copies of the middle piece below it, the bottom piece ending on the last row, over whatever
// the last middle copy left there. A pixel belongs to the window unless the piece's pixel is
// fully transparent; rows below the last are dropped.
QImage BuildInfoShape(const Picture (&Pieces)[3], int Width, int Height);

// The outline of a window Height rows high out of the full outline: its rows up to
// Height - BottomHeight, then its last BottomHeight rows.
QImage CutInfoShape(const QImage &Shape, int Height, int BottomHeight);

// The mask as the window system takes it (its set bits the part of the window that is shown).
QBitmap InfoMaskBitmap(const QImage &Mask);

}  // namespace zorevik
