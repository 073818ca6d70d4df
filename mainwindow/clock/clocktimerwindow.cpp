// The main window as the clock timer sees it: the time captions, the window caption and the
// application title, the repaints and the event pass within a tick, the countdown window, Tag,
// the chime, the size of SunBox; and the window's timer handler, whose body is Timer_2HzTimer
// (clocktimer.h).
#include "mainwindow/form/mainform.h"

#include "dayinfo/inform.h"
#include "mainwindow/form/closeform.h"
#include "mainwindow/form/handlerguard.h"
#include "mainwindow/sound/player.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace zorevik {

void TMainForm::Timer_2HzTimer()
{
    RunHandler([this] { zorevik::Timer_2HzTimer(*this, ClockTimerState); });
}

void TMainForm::SetSlvTimeLabelCaption(const std::string &Caption)
{
    SlvTimeLabel->setText(QString::fromStdString(Caption));
}

void TMainForm::SetSlvTimeButtonCaption(const std::string &Caption)
{
    SlvTimeButton->setText(QString::fromStdString(Caption));
}

void TMainForm::SetChrTimeLabelCaption(const std::string &Caption)
{
    ChrTimeLabel->setText(QString::fromStdString(Caption));
}

void TMainForm::SetWindowCaption(const std::string &Caption)
{
    setWindowTitle(QString::fromStdString(Caption));
}

void TMainForm::SetApplicationTitle(const std::string &Title)
{
    const QString title = QString::fromStdString(Title);
    QGuiApplication::setApplicationDisplayName(title);
    // The window system shows a window's caption followed by the application's name unless the
    // caption already ends with it. A caption that is the title already went over with the old
    // name after it, so it is handed over again; any other is handed over when it is set next.
    if (QWindow *window = windowHandle(); window != nullptr && window->title() == title)
        window->setTitle(title);
}

void TMainForm::InvalidateMainWindow()
{
    update();
}

void TMainForm::InvalidateInfoWindow()
{
    if (InForm != nullptr)
        InForm->update();
}

void TMainForm::ProcessPendingEvents()
{
    QCoreApplication::processEvents();
}

bool TMainForm::CloseCountdownShown() const
{
    return CloseForm != nullptr && CloseForm->isVisible();
}

void TMainForm::SetTag(int NewTag)
{
    Tag = NewTag;
}

void TMainForm::PlaySound(int Sound, int Repeats)
{
    zorevik::PlaySound(Sound, Repeats);
}

int TMainForm::CurrentSunBoxWidth() const
{
    return SunBox->width();
}

int TMainForm::CurrentSunBoxHeight() const
{
    return SunBox->height();
}

int TMainForm::WindowHeight() const
{
    return height();
}

bool TMainForm::InfoWindowShown() const
{
    return InForm != nullptr && InForm->isVisible();
}

void TMainForm::StartAnimationTimer()
{
    if (!Timer_10Hz->isActive())
        Timer_10Hz->start();
}

void TMainForm::OpenInfoAt(int X, int Y)
{
    ShowInfoAt(X, Y);
}

}  // namespace zorevik
