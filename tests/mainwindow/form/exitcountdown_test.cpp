// The exit countdown on the real main window and its countdown window: a close request saves
// and is refused, the seven ticks with their labels and opacities, the close on the eighth, a
// second request, the cancel by a key or the button, the countdown window closed otherwise, a
// moved main window, and the session's end during a countdown and after one.
#include "mainwindow/fixtures/modesformfixture.h"

#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <QComboBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSessionManager>

#include <cmath>
#include <functional>

using namespace zorevik;

namespace {

class ExitCountdown : public ModesFormFixture {
protected:
    // The main window's opacity on the 0..255 scale.
    int Opacity() const { return static_cast<int>(std::lround(form->windowOpacity() * 255.0)); }
    std::string Label() const { return CloseForm->Label2->text().toStdString(); }

    // The settings file's text.
    QByteArray FileText() const
    {
        QFile file(SettingsFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Where the countdown window belongs over the main window.
    QPoint CountdownPlace() const
    {
        return {(form->width() - 120) / 2 + form->x() + 10, (form->height() - 120) / 2 + form->y() + 16};
    }

    // The first close request: saved, refused, the countdown window shown.
    void Request()
    {
        ASSERT_FALSE(form->close());
        ASSERT_TRUE(CloseForm->isVisible());
    }
};

TEST_F(ExitCountdown, ARequestCountsDownSevenTicksAndClosesOnTheEighth)
{
    Start();
    Tick();
    ASSERT_TRUE(MainFormFixture::MoveTo(100, 120));
    ASSERT_FALSE(SettingsFileExists());

    Request();
    EXPECT_TRUE(SettingsFileExists());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Tag, 1);
    EXPECT_EQ(CloseForm->Tag, 1);
    EXPECT_EQ(CloseCountdown, 7);
    EXPECT_EQ(Label(), "3 сек.");
    EXPECT_EQ(Opacity(), 226);
    EXPECT_EQ(CloseForm->pos(), CountdownPlace());
    EXPECT_EQ(CloseForm->pos(), QPoint(266, 244));

    // The settings are saved again by the closing request of tick 8, with what changed since.
    QFile::remove(SettingsFileName());
    const struct {
        const char *label;
        int opacity;
    } ticks[] = {{"3 сек.", 198}, {"3 сек.", 170}, {"2 сек.", 141}, {"2 сек.", 113},
                 {"1 сек.", 85},  {"1 сек.", 56},  {"0 сек.", 28}};
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(testing::Message() << "tick " << n + 1);
        Tick();
        EXPECT_EQ(Label(), ticks[n].label);
        EXPECT_EQ(Opacity(), ticks[n].opacity);
        EXPECT_EQ(CloseCountdown, 6 - n);
        EXPECT_EQ(form->Tag, 1);
        EXPECT_TRUE(form->isVisible());
    }
    ASSERT_TRUE(MainFormFixture::MoveTo(140, 130));
    Tick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(FileText().contains("Pos_X=\"140\"")) << FileText().toStdString();
}

TEST_F(ExitCountdown, TheCountdownWindowFollowsAMovedMainWindowOnTheNextTick)
{
    Start();
    Request();
    ASSERT_TRUE(MainFormFixture::MoveTo(300, 200));
    EXPECT_NE(CloseForm->pos(), CountdownPlace());
    Tick();
    EXPECT_EQ(CloseForm->pos(), CountdownPlace());
    EXPECT_EQ(CloseForm->pos(), QPoint(466, 324));
}

TEST_F(ExitCountdown, ASecondRequestClosesAtOnceAndSavesAgain)
{
    Start();
    Request();
    Tick();
    ASSERT_TRUE(MainFormFixture::MoveTo(150, 90));
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(FileText().contains("Pos_X=\"150\"")) << FileText().toStdString();
    EXPECT_TRUE(FileText().contains("Pos_Y=\"90\"")) << FileText().toStdString();
}

TEST_F(ExitCountdown, AKeyInEitherWindowOrTheButtonCancels)
{
    struct Way {
        const char *name;
        std::function<void()> cancel;
    };
    const Way ways[] = {
        {"a letter in the main window", [this] { Key(Qt::Key_A, Qt::NoModifier, "a"); }},
        {"Shift alone in the main window", [this] { Key(Qt::Key_Shift, Qt::ShiftModifier); }},
        {"Ctrl+Alt+X in the main window", [this] { Key(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier); }},
        {"Enter in a date box, which takes it",
         [this] {
             form->ChrDayBox->setFocus();
             Key(Qt::Key_Return);
         }},
        {"Escape in the countdown window", [] { QTest::keyClick(CloseForm->windowHandle(), Qt::Key_Escape); }},
        {"a click on the button", [] { QTest::mouseClick(CloseForm->Button1, Qt::LeftButton); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        Start();
        Request();
        Tick();
        Tick();
        ASSERT_EQ(CloseCountdown, 5);
        way.cancel();
        EXPECT_FALSE(CloseForm->isVisible());
        EXPECT_EQ(CloseForm->Tag, 0);
        EXPECT_EQ(Opacity(), 255);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->Tag, 1);
        Tick();  // the hidden countdown window lets Tag return to 0
        EXPECT_EQ(form->Tag, 0);
        EXPECT_EQ(CloseCountdown, 5);

        // The next request starts again at 7.
        Request();
        EXPECT_EQ(CloseCountdown, 7);
        EXPECT_EQ(Label(), "3 сек.");
        Tick();
        EXPECT_EQ(CloseCountdown, 6);

        delete CloseForm;
        CloseForm = nullptr;
        DestroyForm();
        QFile::remove(SettingsFileName());
    }
}

TEST_F(ExitCountdown, TheCountdownWindowClosedOtherwiseClosesTheMainWindow)
{
    Start();
    Request();
    Tick();
    EXPECT_TRUE(CloseForm->close());  // as the window manager would
    EXPECT_FALSE(CloseForm->isVisible());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ExitCountdown, ASessionEndDuringTheCountdownSavesNothingAfterItSavesAgain)
{
    Start();
    Request();
    QFile::remove(SettingsFileName());
    ASSERT_TRUE(MainFormFixture::MoveTo(170, 60));
    bool cancel = false;
    form->AppQueryEndSession(cancel);
    form->AppEndSession();
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(SettingsFileExists());

    CloseForm->Button1Click();
    Tick();
    form->AppEndSession();
    EXPECT_TRUE(FileText().contains("Pos_X=\"170\"")) << FileText().toStdString();
}

TEST_F(ExitCountdown, OnlyTheSessionManagerEndsTheSession)
{
    Start();
    // A close request saves; a tick passes without the countdown window; then the event loop
    // ends. Its end is no session end and must not save a second time.
    Request();
    CloseForm->Button1Click();
    Tick();
    ASSERT_EQ(form->Tag, 0);
    QFile::remove(SettingsFileName());
    ASSERT_TRUE(MainFormFixture::MoveTo(210, 75));
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_FALSE(SettingsFileExists());

    // The session manager's two requests are the window's.
    EXPECT_TRUE(QObject::disconnect(qApp, &QGuiApplication::commitDataRequest, form, nullptr));
    EXPECT_TRUE(QObject::disconnect(qApp, &QGuiApplication::saveStateRequest, form, nullptr));
}

}  // namespace
