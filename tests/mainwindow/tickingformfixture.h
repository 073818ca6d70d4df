// A real main window on the offscreen platform whose clock is set by the test: the system clock
// and the configured zone 3 hours east of UTC, the 500 ms timer stopped so that the test ticks it
// itself, and helpers that type into the real boxes with QTest key events.
#pragma once

#include "mainformfixture.h"

#include "calendar/daynumber.h"
#include "calendar/showndate.h"
#include "platform/clock.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <stdlib.h>
#include <time.h>

#include <string>

namespace zorevik {

class TickingFormFixture : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        const char *tz = getenv("TZ");
        hadTz_ = tz != nullptr;
        savedTz_ = hadTz_ ? tz : "";
        setenv("TZ", "MSK-3", 1);
        tzset();
        SetClockForTesting([this] { return now; });
        form = &CreateAndShow();
        form->Timer_2Hz->stop();
    }

    void TearDown() override
    {
        MainFormFixture::TearDown();
        ResetClockForTesting();
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // A local date-time: days since 30 December 1899 plus the time of day.
    static double LocalTime(int year, int month, int day, int hour, int minute, double second)
    {
        return CivilDateToJD(day, month - 1, year, false) - 2415019.0 +
               ((hour * 60 + minute) * 60 + second) / 86400.0;
    }
    static constexpr double kSecond = 1.0 / 86400.0;

    // One tick of the clock timer at the local date-time `at`.
    void Tick(double at)
    {
        now = at;
        form->Timer_2HzTimer();
    }

    // The first tick at 10:00 on 15 March 2024 (a Friday): both rows show that day.
    void StartOn15March2024()
    {
        Tick(LocalTime(2024, 3, 15, 10, 0, 0));
        ASSERT_EQ(ShownDate.CurrentJD, CivilDateToJD(15, 2, 2024, false));
    }

    // The return to now and the next tick: both rows show today again.
    void BackToToday()
    {
        form->SlvTimeButtonClick(nullptr);
        Tick(now + 0.5 * kSecond);
    }

    // Types `text` into a box character by character, each a key press and release with its
    // text, as the keyboard delivers it.
    static void Type(QWidget *box, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, static_cast<Qt::Key>(c.toUpper().unicode()),
                                QString(c), Qt::NoModifier);
    }
    static void Type(QWidget *box, const char *utf8) { Type(box, QString::fromUtf8(utf8)); }

    // Replaces the text of an editable box by typing: the text is selected and typed over.
    static void TypeOver(QComboBox *box, const char *utf8)
    {
        box->lineEdit()->selectAll();
        Type(box, utf8);
    }

    // A key press (or, with `repeat`, one of a held key's automatic repeats) and a key release.
    static void Press(QWidget *box, Qt::Key key, bool repeat = false)
    {
        QTest::simulateEvent(box, true, key, Qt::NoModifier, QString(), repeat);
    }
    static void Release(QWidget *box, Qt::Key key, bool repeat = false)
    {
        QTest::simulateEvent(box, false, key, Qt::NoModifier, QString(), repeat);
    }
    static void Click(QWidget *box, Qt::Key key) { QTest::keyClick(box, key); }

    static std::string Text(const QComboBox *box) { return box->currentText().toStdString(); }

    double now = 0.0;
    TMainForm *form = nullptr;

private:
    std::string savedTz_;
    bool hadTz_ = false;
};

}  // namespace zorevik
