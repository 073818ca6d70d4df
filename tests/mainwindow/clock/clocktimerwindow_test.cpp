// The clock timer on the real main window: the first tick fills both rows with today, the
// captions of the labels, the button, the window and the application, the timer wired to its
// handler, and the return-to-now button.
#include "mainwindow/fixtures/tickingformfixture.h"

#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>

using namespace zorevik;

namespace {

using RealClockTimer = TickingFormFixture;

TEST_F(RealClockTimer, TheFirstTickFillsBothRowsWithTodayAndWritesTheCaptions)
{
    // 16:56:34 in the zone 3 hours east: Slavic hour 15, part 42.
    const double t = LocalTime(2024, 3, 15, 16, 56, 34);
    Tick(t);

    const double today = CivilDateToJD(15, 2, 2024, false);
    EXPECT_EQ(ShownDate.CurrentJD, today);
    EXPECT_EQ(TodayJD, static_cast<int>(today));
    EXPECT_FALSE(TodayPending);
    EXPECT_EQ(Text(form->ChrDayBox), "15");
    EXPECT_EQ(form->ChrDayBox->currentIndex(), 14);
    EXPECT_EQ(Text(form->ChrMonBox), "Март");
    EXPECT_EQ(Text(form->ChrYearBox), "2024");
    EXPECT_FALSE(form->VecherMark->isChecked());
    // 15 March 2024 is day 15 of Дайлѣтъ 7532.
    EXPECT_EQ(Text(form->SlvDayBox), "15");
    EXPECT_EQ(form->SlvDayBox->currentIndex(), 14);
    EXPECT_EQ(Text(form->SlvMonBox), "Дайлѣтъ");
    EXPECT_EQ(Text(form->SlvYearBox), "7532");
    EXPECT_EQ(form->ChrDowLabel->text(), QStringLiteral("Пятница"));

    const QString date = QStringLiteral("15-e Дайлѣтъ 7532, ");
    struct Expected {
        double at;
        const char *slavic;
        const char *civil;
    } const ticks[] = {
        {t, "15`042", "16:56"},
        {t + 0.5 * kSecond, "15\u00B4042", "16:56"},
        {t + 1.0 * kSecond, "15`042", "16 56"},
        {t + 1.5 * kSecond, "15\u00B4042", "16 56"},
    };
    for (const Expected &e : ticks) {
        SCOPED_TRACE(e.slavic);
        if (e.at != t)
            Tick(e.at);
        const QString slavic = QString::fromUtf8(e.slavic);
        EXPECT_EQ(form->SlvTimeLabel->text(), slavic);
        EXPECT_EQ(form->SlvTimeButton->text(), slavic);
        EXPECT_EQ(form->ChrTimeLabel->text(), QString::fromUtf8(e.civil));
        // The caption names the date shown when the tick began, so today from the second tick.
        if (e.at != t) {
            EXPECT_EQ(form->windowTitle(), date + slavic);
            EXPECT_EQ(QGuiApplication::applicationDisplayName(), date + slavic);
        }
    }
    // The clock face of the tick, at the window's scale.
    EXPECT_EQ(ClockBmp.Width(), form->ClockImage->width());
    EXPECT_EQ(ClockBmp.Height(), form->ClockImage->height());
}

TEST_F(RealClockTimer, TheTimerTicksOnItsOwnEveryHalfSecond)
{
    now = LocalTime(2024, 3, 15, 10, 0, 0);
    ASSERT_TRUE(form->SlvTimeButton->text().isEmpty());
    form->Timer_2Hz->start();
    EXPECT_EQ(form->Timer_2Hz->interval(), 500);
    for (int waited = 0; form->SlvTimeButton->text().isEmpty() && waited < 3000; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(form->SlvTimeButton->text(), form->SlvTimeLabel->text());
    EXPECT_FALSE(form->SlvTimeButton->text().isEmpty());
    EXPECT_EQ(Text(form->ChrYearBox), "2024");
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(15, 2, 2024, false));
}

TEST_F(RealClockTimer, TheButtonReturnsToNowOnTheNextTick)
{
    StartOn15March2024();
    TypeOver(form->ChrYearBox, "1999");
    ASSERT_EQ(ShownDate.CurrentJD, CivilDateToJD(15, 2, 1999, false));
    GridViewState.SorOffsetX = 40;
    GridViewState.SorVelocityY = 3;
    GridViewState.SorClickedDay = 7;

    QTest::mouseClick(form->SlvTimeButton, Qt::LeftButton);
    EXPECT_TRUE(TodayPending);
    EXPECT_EQ(GridViewState.SorOffsetX, 0);
    EXPECT_EQ(GridViewState.SorVelocityY, 0);
    EXPECT_EQ(GridViewState.SorClickedDay, 0);

    // Until the tick an entry is clamped but not converted.
    form->SetBoxItemIndex(DateBoxId::ChrMon, 3);
    TypeOver(form->ChrDayBox, "31");
    EXPECT_EQ(Text(form->ChrDayBox), "30");
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(15, 2, 1999, false));

    Tick(now + 0.5 * kSecond);
    EXPECT_FALSE(TodayPending);
    EXPECT_EQ(Text(form->ChrDayBox), "15");
    EXPECT_EQ(Text(form->ChrYearBox), "2024");
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(15, 2, 2024, false));
    EXPECT_EQ(Text(form->SlvDayBox), "15");
    EXPECT_EQ(Text(form->SlvMonBox), "Дайлѣтъ");
    EXPECT_EQ(Text(form->SlvYearBox), "7532");
}

}  // namespace
