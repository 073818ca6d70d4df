// Keys as the window system delivers them: to the main window's native window, from there to the
// focused date box (an editable box's text field hands the focus on to the box), so the box's key
// handlers see every key before its text field does, and both rows name the shown day after the
// key's release.
#include "mainwindow/fixtures/tickingformfixture.h"

#include "mainwindow/dateentry/dateguards.h"

#include <QApplication>
#include <QLineEdit>
#include <QWindow>

using namespace zorevik;

namespace {

using WindowKeys = TickingFormFixture;

// Today, 15 March 2024, is day 15 of Дайлѣтъ 7532.
constexpr double kToday = 2460385.0;

TEST_F(WindowKeys, KeysThroughTheWindowReachTheFocusedBoxsHandlers)
{
    StartOn15March2024();
    ASSERT_EQ(ShownDate.CurrentJD, kToday);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    struct Case {
        const char *name;
        QComboBox *TMainForm::*box;
        Qt::Key key;
        const char *text;   // what the key types, if anything
        std::string shown;  // the box's text afterwards
        double jd;          // the day shown afterwards
        bool listOpen;
    } const cases[] = {
        // The year box steps on the press and converts on the release.
        {"civil year up", &TMainForm::ChrYearBox, Qt::Key_Up, "", "2023", kToday - 366, false},
        {"civil year down", &TMainForm::ChrYearBox, Qt::Key_Down, "", "2025", kToday + 365, false},
        {"Slavic year up", &TMainForm::SlvYearBox, Qt::Key_Up, "", "7531", kToday - 365, false},
        {"Slavic year down", &TMainForm::SlvYearBox, Qt::Key_Down, "", "7533", kToday + 365, false},
        // Space opens the list and types nothing.
        {"space in the Slavic year", &TMainForm::SlvYearBox, Qt::Key_Space, " ", "7532", kToday, true},
        {"space in the civil day", &TMainForm::ChrDayBox, Qt::Key_Space, " ", "15", kToday, true},
        // The numeric filter keeps a letter out of the text.
        {"letter in the Slavic year", &TMainForm::SlvYearBox, static_cast<Qt::Key>(0x420), "р",
         "7532", kToday, false},
        {"letter in the civil year", &TMainForm::ChrYearBox, Qt::Key_F, "f", "2024", kToday, false},
        // A digit passes and converts at once.
        {"digit in the civil day", &TMainForm::ChrDayBox, Qt::Key_1, "1", "1", 2460371.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BackToToday();
        LetTheThreadRest();  // the hand-back of a round still running would rewrite the boxes
        ASSERT_EQ(ShownDate.CurrentJD, kToday);
        QComboBox *box = form->*c.box;
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        if (c.key >= Qt::Key_0 && c.key <= Qt::Key_9)
            box->lineEdit()->selectAll();  // the typed digit replaces the text
        // Each event is delivered, and the events it posted are run, before the next one.
        QWindow *window = form->windowHandle();
        const QString text = QString::fromUtf8(c.text);
        QTest::sendKeyEvent(QTest::Press, window, c.key, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, c.key, text, Qt::NoModifier);

        EXPECT_EQ(Text(box), c.shown);
        EXPECT_EQ(ShownDate.CurrentJD, c.jd);
        EXPECT_FALSE(ArrowKeyHeld);
        EXPECT_EQ(QApplication::activePopupWidget() != nullptr, c.listOpen);
        if (QWidget *popup = QApplication::activePopupWidget(); popup != nullptr)
            popup->close();

        // The other row shows the same day.
        const TCivilDate civil = CivilDateOfJD(ShownDate.CurrentJD);
        const TSlavicDate slavic = SlavicDateOfJD(ShownDate.CurrentJD);
        EXPECT_EQ(Text(form->ChrDayBox), std::to_string(civil.Day));
        EXPECT_EQ(form->ChrMonBox->currentIndex(), civil.Month);
        EXPECT_EQ(Text(form->ChrYearBox), std::to_string(civil.Year));
        EXPECT_EQ(Text(form->SlvDayBox), std::to_string(slavic.Day));
        EXPECT_EQ(form->SlvMonBox->currentIndex(), slavic.Month);
        EXPECT_EQ(Text(form->SlvYearBox), std::to_string(slavic.Year));
    }
}

}  // namespace
