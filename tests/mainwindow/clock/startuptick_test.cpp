// The clock timer and the creation handler: a tick never runs inside the creation handler, not
// even while the "Font error" box holds it up with an event loop of its own.
#include "mainwindow/fixtures/mainformfixture.h"

#include "calendar/daynumber.h"
#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/showndate.h"
#include "platform/clock.h"
#include "platform/resourcestream.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace zorevik {
namespace {

class StartupTick : public MainFormFixture {
protected:
    void TearDown() override
    {
        MainFormFixture::TearDown();
        SetResourceHiddenForTesting("FN2", ResourceKind::Font, false);
        ResetClockForTesting();
    }
};

// Clicks OK on the modal box once it has been open for `openFor` milliseconds.
struct SlowBoxCloser {
    explicit SlowBoxCloser(int openFor)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, openFor] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            if (!open.isValid())
                open.start();
            if (open.elapsed() < openFor)
                return;
            seen = true;
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
        });
        timer.start();
    }
    QTimer timer;
    QElapsedTimer open;
    bool seen = false;
};

TEST_F(StartupTick, AFontErrorBoxHeldOpenForTicksLetsNoTickRunBeforeTheWindowIsMade)
{
    // 10:00 on 15 March 2024, local time.
    SetClockForTesting([] { return CivilDateToJD(15, 2, 2024, false) - 2415019.0 + 10.0 / 24.0; });
    SetResourceHiddenForTesting("FN2", ResourceKind::Font, true);
    SlowBoxCloser closer(1700);  // more than three ticks of 500 ms
    TMainForm &form = CreateOnly();
    ASSERT_TRUE(closer.seen);

    // The creation handler ended as it ends without the box: no date converted, no caption.
    EXPECT_TRUE(TodayPending);
    EXPECT_EQ(ShownDate.SlvWeekday, -1);
    EXPECT_EQ(ShownDate.CurrentJD, 0.0);
    EXPECT_TRUE(form.ChrDayBox->currentText().isEmpty());
    EXPECT_TRUE(form.SlvTimeLabel->text().isEmpty());
    EXPECT_TRUE(form.Timer_2Hz->isActive());

    // The first tick of the shown window fills both rows with today.
    form.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.ChrDayBox->currentText().isEmpty(); }, 2000));
    EXPECT_EQ(form.ChrDayBox->currentText(), QStringLiteral("15"));
    EXPECT_EQ(form.ChrMonBox->currentIndex(), 2);
    EXPECT_EQ(form.ChrYearBox->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(ShownDate.CurrentJD, CivilDateToJD(15, 2, 2024, false));
    EXPECT_FALSE(form.SlvDayBox->currentText().isEmpty());
}

}  // namespace
}  // namespace zorevik
