// The Slavic clock face: a dial of 16 hour places (four of them labelled with Cyrillic numerals),
// twelve dotted tick marks, a small ornament in the centre, the days-from-today line above it and
// three translucent hands (hour, part and fine hand) with a soft shadow. The clock timer rebuilds
// it on every tick, redrawing only the pixels the hands that moved can reach; the paint draws
// ClockBmp at the design position (4, 182).
#pragma once

#include "platform/picture.h"

#include <QRect>
#include <functional>
#include <memory>
#include <string>

namespace zorevik {

class FreeTypeFont;

// What a face is drawn from besides the time.
struct ClockFaceSources {
    float Scale = 1.0f;         // the window's scale, 1.0 to 2.0
    bool OldClock = false;      // the turned face: 16 at the bottom, hands turning clockwise
    std::string DaysFromToday;  // the line above the centre, UTF-8; empty for today
    // The label font ("Lock Clock"); its pixel size is set here and left so. None when the font
    // failed to load: the labels are left out.
    FreeTypeFont *FontClock = nullptr;
};

// Renders the face for the Slavic time T (hour 1..16 plus parts / 1000, parts possibly
// fractional) into a new transparent picture of Round(152 x Scale) x Round(110 x Scale).
Picture RenderSlavicClock(float T, const ClockFaceSources &sources);

// Keeps the face between ticks. The still face (days line, labels, marks, ornament) is drawn
// again only when what it is drawn from changes; otherwise only the pixels that the hands whose
// strokes changed reach, before and after, and their shadow's blur reaches, are redrawn, from the
// hands' strokes worked out once per position. The result is, pixel for pixel, the face
// RenderSlavicClock draws, every stroke by itself.
class ClockFaceUpdater {
public:
    ClockFaceUpdater();
    ~ClockFaceUpdater();
    ClockFaceUpdater(const ClockFaceUpdater &) = delete;
    ClockFaceUpdater &operator=(const ClockFaceUpdater &) = delete;

    // Makes `face` the face for T: in place when it still holds the last face made here, else
    // drawn whole. `runStill` runs the drawing of the still face (it may hand it to another
    // thread and wait).
    void Update(Picture &face, float T, const ClockFaceSources &sources,
                const std::function<void(const std::function<void()> &)> &runStill =
                    [](const std::function<void()> &work) { work(); });
    // The rectangle of the face's pixels the last Update may have changed (the whole face when
    // it was drawn whole, empty when no hand moved).
    QRect Changed() const;

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

// The clock timer's call: renders the face for T with the scale and face layout of Settings, the
// given days line and label font (FontClock, none after a font error), and puts it in place of
// ClockBmp (loading.h). GUI thread only.
void DrawSlavicClock(float T, FreeTypeFont *fontClock, const std::string &daysFromToday);
// The rectangle of ClockBmp's pixels the last DrawSlavicClock may have changed (Changed()).
QRect ClockFaceChange();

}  // namespace zorevik
