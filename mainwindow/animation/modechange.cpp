// The mode change's step of the animation timer: the window's width moves by ten design pixels
// a tick towards the other mode's width, which the last step sets exactly.
#include "mainwindow/form/mainform.h"

#include "calendar/mathutil.h"
#include "mainwindow/animation/displaymodes.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <QLabel>
#include <QToolButton>

namespace zorevik {

namespace {

// The width moves by this many design pixels a tick.
constexpr float kStep = 10.0f;

}  // namespace

void TMainForm::SetFinalWidth(int Width)
{
    // The last width change lays the window out. When the minimum width has already held the
    // window at that width (160 at scale 1.0, where the last step asks for 152), setting it
    // changes no size and raises no resize, so the layout is made here.
    const QSize before = size();
    resize(Width, height());
    if (size() == before)
        FormResize();
}

void TMainForm::StepModeChange()
{
    if (!BoundsAnimating)
        return;

    // Minimized or maximized, the change is abandoned where it is: the mode, the constraints
    // and the boxes stay as they are.
    if (!WindowStateNormal()) {
        LayoutAnimating = false;
        BoundsAnimating = false;
        HoverTicks = 0;
        return;
    }

    const float k = static_cast<float>(static_cast<double>(height()) / DesignHeight);

    // The tick after the end: the aspect rule may act again.
    if (!LayoutAnimating) {
        BoundsAnimating = false;
        return;
    }

    const int step = static_cast<int>(Round(kStep * k));
    if (!Settings.Compact) {
        resize(width() - step, height());
        if (static_cast<float>(width()) <= static_cast<float>(kCompactWidth) * k) {
            // LayoutAnimating is cleared first, so that the last width change lays the window
            // out.
            LayoutAnimating = false;
            Settings.Compact = true;
            SlvTimeLabel->show();
            SlvTimeButton->hide();
            HoverTicks = 0;
            setMaximumWidth(kCompactMaxWidth);
            SetFinalWidth(static_cast<int>(Round(static_cast<float>(kCompactWidth) * k)));
        }
    } else {
        resize(width() + step, height());
        if (static_cast<float>(width()) >= static_cast<float>(kFullWidth) * k) {
            LayoutAnimating = false;
            Settings.Compact = false;
            EnableDateBoxes(true);
            SlvTimeLabel->hide();
            SlvTimeButton->show();
            HoverTicks = 0;
            setMinimumWidth(kFullWidth);
            SetFinalWidth(static_cast<int>(Round(static_cast<float>(kFullWidth) * k)));
        }
    }
}

}  // namespace zorevik
