// The display modes, full and compact: the date boxes' enabled state, the start of a change
// towards the other mode and the compact start.
#include "mainwindow/form/mainform.h"

#include "mainwindow/animation/displaymodes.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace zorevik {

namespace {

// The sounds of a change towards compact and towards full.
constexpr int kCompactSound = 3;
constexpr int kFullSound = 4;

}  // namespace

void TMainForm::EnableDateBoxes(bool Enable)
{
    SlvDayBox->setEnabled(Enable);
    SlvMonBox->setEnabled(Enable);
    SlvYearBox->setEnabled(Enable);
    ChrDayBox->setEnabled(Enable);
    ChrMonBox->setEnabled(Enable);
    ChrYearBox->setEnabled(Enable);
    VecherMark->setEnabled(Enable);
    if (Enable)
        SlvDayBox->setFocus();
}

bool TMainForm::WindowStateNormal() const
{
    return (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
}

void TMainForm::StartModeChange()
{
    if (!WindowStateNormal())
        return;
    // Compact flips only at the end of the animation, so a trigger while a change runs starts
    // the same direction again.
    if (!Settings.Compact) {
        setMinimumWidth(kCompactWidth);
        EnableDateBoxes(false);
        if (Settings.SoundEnabled)
            PlaySound(kCompactSound, 0);
    } else {
        setMaximumWidth(kFullMaxWidth);
        if (Settings.SoundEnabled)
            PlaySound(kFullSound, 0);
    }
    LayoutAnimating = true;
    BoundsAnimating = true;
    if (!Timer_10Hz->isActive())
        Timer_10Hz->start();
}

void TMainForm::StartCompact()
{
    EnableDateBoxes(false);
    SlvTimeLabel->show();
    SlvTimeButton->hide();
    setMinimumWidth(kCompactWidth);
    setMaximumWidth(kCompactMaxWidth);
}

}  // namespace zorevik
