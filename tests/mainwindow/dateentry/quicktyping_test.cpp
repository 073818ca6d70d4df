// Keys typed while the drawing thread works on a round for the shown month: the window system
// hands several key events over in one go, so an entry that moves the shown date into another
// month can come right after an entry that woke the thread for a page of the same month, before
// the thread has taken that round or while it renders it. The hand-back must still show the day
// typed last, in both rows, and the grid must be the whole picture of that day's month.
#include "mainwindow/fixtures/tickingformfixture.h"

#include "mainwindow/form/loading.h"
#include "mainwindow/monthgrid/bmpthread.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/monthgrid/sorrender.h"

#include <mutex>

using namespace zorevik;

namespace {

using QuickTyping = TickingFormFixture;

// The grid picture is the whole picture of the shown date: a render of it on the GUI thread draws
// the same, but for the two pixel rows that bound a patched month page (window at design size).
int PixelsUnlikeThePictureOfTheShownDate()
{
    const Picture drawn = SorBmp;
    EXPECT_EQ(drawn.Width(), 824);
    EXPECT_EQ(drawn.Height(), 680);
    RenderSorokovnik(256, 170, false);
    const Picture expected = SorBmp;
    SorBmp = drawn;
    int differences = 0;
    for (int y = 0; y < drawn.Height(); ++y) {
        if (y == 250 || y == 421)
            continue;
        for (int x = 0; x < drawn.Width(); ++x)
            differences += drawn.Pixel(x, y) != expected.Pixel(x, y) ? 1 : 0;
    }
    return differences;
}

TEST_F(QuickTyping, ADayBelowOneTypedDuringARoundOfTheSameMonthShowsTheDayItStandsFor)
{
    StartOn15March2024();  // 15 Дайлѣтъ 7532
    LetTheThreadRest();
    ASSERT_NE(BmpThread, nullptr);

    // Day 0 of Дайлѣтъ is the last day of Гэйлѣтъ, which has 40 days in 7532; day 0 of March 2024
    // is 29 February, the same day. The civil row writes the whole Slavic row itself.
    const double lastOfGeilet = SlavicDateToJD(40, 3, 7532, false);
    ASSERT_EQ(lastOfGeilet, CivilDateToJD(29, 1, 2024, false));
    struct Case {
        const char *name;
        QComboBox *TMainForm::*box;
        bool rendering;  // the round is taken and renders; else it is not taken yet
    } const cases[] = {
        {"Slavic day, round not taken", &TMainForm::SlvDayBox, false},
        {"Slavic day, round rendering", &TMainForm::SlvDayBox, true},
        {"civil day, round not taken", &TMainForm::ChrDayBox, false},
        {"civil day, round rendering", &TMainForm::ChrDayBox, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BackToToday();
        LetTheThreadRest();
        QComboBox *box = form->*c.box;
        // Day 3 is in the shown month: the thread is woken for a page of it.
        TypeOver(box, "3");
        ASSERT_FALSE(BmpThread->Suspended());
        std::unique_lock<std::mutex> render(GlyphLock, std::defer_lock);
        if (c.rendering) {
            render.lock();  // the thread waits in its render until the lock is given back
            ASSERT_TRUE(QTest::qWaitFor([] { return BmpThread->Day == 3; }, 5000));  // taken
        }
        TypeOver(box, "0");
        EXPECT_EQ(ShownDate.CurrentJD, lastOfGeilet);
        if (render.owns_lock())
            render.unlock();
        LetTheThreadRest();

        EXPECT_EQ(ShownDate.CurrentJD, lastOfGeilet);
        EXPECT_EQ(Text(form->ChrDayBox), "29");
        EXPECT_EQ(form->ChrMonBox->currentIndex(), 1);
        EXPECT_EQ(Text(form->ChrYearBox), "2024");
        EXPECT_EQ(Text(form->SlvDayBox), "40");
        EXPECT_EQ(form->SlvMonBox->currentIndex(), 3);
        EXPECT_EQ(Text(form->SlvYearBox), "7532");
        // A page of Гэйлѣтъ patched into the picture of Дайлѣтъ would leave the other pages and
        // the neighbouring years' columns of the wrong month.
        EXPECT_EQ(PixelsUnlikeThePictureOfTheShownDate(), 0);
    }
}

}  // namespace
