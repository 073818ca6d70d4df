// The exit countdown, the main window's share: a close request saves the settings and is
// refused once, fading the main window and showing the countdown window over it; the clock
// timer counts down and closes the main window on its eighth tick; a second request while the
// countdown window is shown closes at once.
#include "mainwindow/form/mainform.h"

#include "mainwindow/form/closeform.h"
#include "mainwindow/form/mainstate.h"

#include <QLabel>

namespace zorevik {

namespace {

constexpr int kCountdownTicks = 7;

// The seconds left, for a count before it is decreased: "3 сек." for 7 and 6.
QString CountdownText(std::int32_t Count)
{
    return QString::number(Count / 2) + QStringLiteral(" сек.");
}

// The main window's opacity for the count after the tick, on the 0..255 scale.
int CountdownOpacity(std::int32_t Count)
{
    return (Count + 1) * 255 / 9;
}

}  // namespace

void TMainForm::FormCloseQuery(bool &CanClose)
{
    XMLConfig1->SaveSettings(Settings, *this);
    Tag = 1;
    // A window without its countdown window (one built on its own) has nothing to count with.
    if (CloseForm == nullptr || CloseCountdownShown()) {
        CanClose = true;
        return;
    }
    CanClose = false;
    CloseForm->Tag = 1;
    CloseCountdown = kCountdownTicks;
    SetMainOpacity(CountdownOpacity(kCountdownTicks));
    CloseForm->Label2->setText(CountdownText(kCountdownTicks));
    PlaceCloseForm();
    CloseForm->show();
    PlaceCloseForm();  // showing it may have moved it
}

void TMainForm::CloseCountdownStep()
{
    PlaceCloseForm();  // it follows a moved main window
    if (CloseCountdown >= 1) {
        CloseForm->Label2->setText(CountdownText(CloseCountdown));
        --CloseCountdown;
        SetMainOpacity(CountdownOpacity(CloseCountdown));
    } else {
        close();  // the close request finds the countdown window shown
    }
}

void TMainForm::PlaceCloseForm()
{
    CloseForm->move((Width() - CloseForm->width()) / 2 + Left() + 10,
                    (Height() - CloseForm->height()) / 2 + Top() + 16);
}

void TMainForm::SetMainOpacity(int Opacity)
{
    setWindowOpacity(static_cast<double>(Opacity) / 255.0);
}

}  // namespace zorevik
