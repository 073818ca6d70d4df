// The drawing thread with the real main window: rounds, coalescing, the clamps of the request,
// the hand-back to the boxes, dates typed during a render and the shutdown.
#include "mainwindow/fixtures/tickingformfixture.h"

#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/monthgrid/bmpthread.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/monthgrid/sorrender.h"

#include <QComboBox>
#include <QTest>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace zorevik {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Holds GlyphLock on a thread of its own, so that a render (which takes it first) waits.
class GlyphHolder {
public:
    // The constructor returns only once the lock is held, so a render woken after it cannot take
    // GlyphLock first and slip through.
    GlyphHolder()
        : thread_([this] {
              const std::lock_guard<std::mutex> lock(GlyphLock);
              held_ = true;
              while (!release_)
                  std::this_thread::sleep_for(1ms);
          })
    {
        while (!held_)
            std::this_thread::sleep_for(1ms);
    }
    ~GlyphHolder()
    {
        // The releaser uses this object, so it is joined before the members go. A pending
        // ReleaseAfter therefore runs its full delay here. Release() then covers the tests that
        // never released; a second call changes nothing.
        if (releaser_.joinable())
            releaser_.join();
        Release();
        thread_.join();
    }
    void Release() { release_ = true; }
    // Releases after a delay, without blocking the caller.
    void ReleaseAfter(std::chrono::milliseconds delay)
    {
        releaser_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            Release();
        });
    }

private:
    // Declared before the threads because members are initialised in this order: the lambda
    // started by thread_ uses both flags at once.
    std::atomic<bool> held_{false}, release_{false};
    std::thread thread_, releaser_;
};

// Each test starts with the thread parked, so Rounds can be read as a baseline and the request
// fields set before the next round begins.
class BmpThreadTest : public TickingFormFixture {
protected:
    void SetUp() override
    {
        TickingFormFixture::SetUp();
        StartOn15March2024();
        ASSERT_NE(BmpThread, nullptr);
        ASSERT_TRUE(WaitParked());
    }

    static bool WaitParked(int timeoutMs = 10000)
    {
        // qWaitFor processes events between its checks. That matters here, since a round needs the
        // GUI thread to run its take; a plain sleep would leave the thread waiting.
        return QTest::qWaitFor([] { return BmpThread != nullptr && BmpThread->Suspended(); }, timeoutMs);
    }
    static bool WaitRounds(int rounds)
    {
        // At least this many rounds, and parked: an extra round also ends the wait. Tests that
        // need the exact number compare Rounds again afterwards.
        return QTest::qWaitFor(
            [rounds] { return BmpThread->Rounds >= rounds && BmpThread->Suspended(); }, 10000);
    }
    // After its take has run on the GUI thread, the drawing thread needs a moment to wake and
    // enter its render.
    static void LetTheThreadReachItsRender() { std::this_thread::sleep_for(50ms); }

    static void Wake()
    {
        // A running thread is not resumed; it finds the posted request when its current round
        // ends.
        if (BmpThread->Suspended())
            BmpThread->Resume();
    }

    // SorBmp is the whole picture of the shown date and pressed day: a render of them on the GUI
    // thread draws the same, but for the two pixel rows that bound a patched month page.
    static void ExpectPictureOfShownDate()
    {
        // Kept because the comparison render writes to SorBmp as well; it is put back below. The
        // thread must be parked when this is called, or both would draw into SorBmp at once. At
        // scale 1 the picture is 3 x 256 + 2 x 28 = 824 wide and 4 x 170 = 680 high.
        const Picture drawn = SorBmp;
        ASSERT_EQ(drawn.Width(), 824);
        RenderSorokovnik(256, 170, false);
        const Picture expected = SorBmp;
        SorBmp = drawn;
        int differences = 0;
        for (int y = 0; y < 680; ++y) {
            // Rows 251 to 420 between the two skipped rows are 170 rows, one page height, and they
            // are compared in full.
            if (y == 250 || y == 421)
                continue;
            // Differences are counted and reported once, so a wrong picture gives one failure
            // instead of one for each pixel.
            for (int x = 0; x < 824; ++x)
                differences += drawn.Pixel(x, y) != expected.Pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differences, 0);
    }

    void ExpectSlavicBoxes(int day, int month, int year)
    {
        // Day and year are compared as text without leading zeros. The month is the zero-based
        // index of the box, 0 to 8, the same numbering as ShownDate.SlvMonth.
        EXPECT_EQ(Text(form->SlvDayBox), std::to_string(day));
        EXPECT_EQ(form->SlvMonBox->currentIndex(), month);
        EXPECT_EQ(Text(form->SlvYearBox), std::to_string(year));
    }
};

TEST_F(BmpThreadTest, TwoShiftsPostedBeforeTheTakeAreOneRound)
{
    const int year = ShownDate.SlvYear, rounds = BmpThread->Rounds;
    const int offsetX = GridViewState.SorOffsetX;
    SameMonth = false;
    // The thread is parked until Wake, so the posts add up in the fields: 1 + 1 years and 100 + 50
    // pixels are taken together as 2 and 150. Two separate rounds would reach the same date, which
    // is why the round count is checked too.
    BmpThread->DeltaYear += 1;
    BmpThread->DeltaX += 100;
    BmpThread->DeltaYear += 1;
    BmpThread->DeltaX += 50;
    Wake();
    ASSERT_TRUE(WaitRounds(rounds + 1));
    EXPECT_EQ(BmpThread->Rounds, rounds + 1);
    EXPECT_EQ(ShownDate.SlvYear, year + 2);
    EXPECT_EQ(GridViewState.SorOffsetX, offsetX + 150);
    EXPECT_EQ(BmpThread->DeltaYear, 0);
    EXPECT_EQ(BmpThread->DeltaX, 0);
    EXPECT_FALSE(ThreadBusy);
    ExpectSlavicBoxes(ShownDate.SlvDay, ShownDate.SlvMonth, year + 2);
    // The civil boxes follow the new date.
    EXPECT_EQ(ShownDate.CurrentJD, SlavicDateToJD(ShownDate.SlvDay, ShownDate.SlvMonth, year + 2, false));
    ExpectPictureOfShownDate();
}

TEST_F(BmpThreadTest, AShiftPostedDuringARenderIsServedByTheNextRound)
{
    const int year = ShownDate.SlvYear, rounds = BmpThread->Rounds;
    const int offsetY = GridViewState.SorOffsetY;
    {
        // With the lock held the first render cannot finish, so everything posted in this block
        // arrives in the middle of a round.
        GlyphHolder hold;
        SameMonth = false;
        BmpThread->DeltaYear = 1;
        Wake();
        // ShownDate changes in the take, which runs on the GUI thread inside this wait. Once the
        // year has moved, the first round has its request and later posts belong to the next one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShownDate.SlvYear == year + 1; }, 5000));
        EXPECT_TRUE(ThreadBusy);
        BmpThread->DeltaYear += 1;
        BmpThread->DeltaMonth += 1;
        BmpThread->DeltaY -= 40;
        // The first round's commit leaves the new shift in the fields.
        hold.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return BmpThread->Rounds == rounds + 1; }, 5000));
        // The finished round drew the year it had taken, not the year + 2 already asked for by
        // then.
        EXPECT_EQ(BmpThread->Year, year + 1);
    }
    ASSERT_TRUE(WaitRounds(rounds + 2));
    EXPECT_EQ(BmpThread->Rounds, rounds + 2);
    EXPECT_EQ(ShownDate.SlvYear, year + 2);
    EXPECT_EQ(GridViewState.SorOffsetY, offsetY - 40);
    EXPECT_EQ(BmpThread->DeltaYear, 0);
    EXPECT_EQ(BmpThread->DeltaMonth, 0);
    EXPECT_EQ(BmpThread->DeltaY, 0);
    ExpectPictureOfShownDate();
}

// A start date, the shift posted on it and the date expected in ShownDate and in the boxes. Months
// count from 0.
struct ShiftCase {
    const char *name;
    int day, month, year;
    int deltaYear, deltaMonth;
    int wantDay, wantMonth, wantYear;
};

class BmpThreadShift : public BmpThreadTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(BmpThreadShift, TheRoundClampsAndHandsTheDateBack)
{
    const ShiftCase c = GetParam();
    // The shown date is written directly while the thread is parked; the next take starts from it.
    ShownDate.SlvDay = c.day;
    ShownDate.SlvMonth = c.month;
    ShownDate.SlvYear = c.year;
    SameMonth = false;
    BmpThread->DeltaYear = c.deltaYear;
    BmpThread->DeltaMonth = c.deltaMonth;
    const int rounds = BmpThread->Rounds;
    Wake();
    ASSERT_TRUE(WaitRounds(rounds + 1));
    EXPECT_EQ(BmpThread->Rounds, rounds + 1);
    EXPECT_EQ(ShownDate.SlvDay, c.wantDay);
    EXPECT_EQ(ShownDate.SlvMonth, c.wantMonth);
    EXPECT_EQ(ShownDate.SlvYear, c.wantYear);
    ExpectSlavicBoxes(c.wantDay, c.wantMonth, c.wantYear);
    ExpectPictureOfShownDate();
}

// The day is cut to the length of the target month: 41 becomes 40 in month 1 of 7521 but stays 41
// in the same month of 7520. A month shift alone wraps within its year, 0 - 1 to 8 and 8 + 1 to 0.
// The year stays within 797 to 9999, so 9999 + 1 remains 9999.
INSTANTIATE_TEST_SUITE_P(
    Requests, BmpThreadShift,
    ::testing::Values(ShiftCase{"Day41IntoA40DayMonth", 41, 0, 7521, 0, 1, 40, 1, 7521},
                      ShiftCase{"Day41IntoTheLongYearsOddMonth", 41, 0, 7520, 0, 1, 41, 1, 7520},
                      ShiftCase{"MonthBackFromTheFirst", 5, 0, 7521, 0, -1, 5, 8, 7521},
                      ShiftCase{"MonthForwardFromTheLast", 5, 8, 7521, 0, 1, 5, 0, 7521},
                      ShiftCase{"YearAbove9999", 10, 3, 9999, 1, 0, 10, 3, 9999},
                      ShiftCase{"YearBelow797", 10, 8, 797, -1, 0, 10, 8, 797},
                      ShiftCase{"TwoYearsBack", 41, 2, 7522, -2, 0, 41, 2, 7520}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BmpThreadTest, APickedDayCostsTwoRounds)
{
    const int rounds = BmpThread->Rounds;
    // The day must differ from the shown one, or the pick would change nothing that the later
    // checks could see.
    const int day = ShownDate.SlvDay == 9 ? 10 : 9;
    ShownDate.SlvDay = day;
    SameMonth = true;
    // A pick is the new shown day, SameMonth and this flag, all set before the wake. One wake then
    // leads to two rounds, the last one still a page of the same month, and the flag is cleared on
    // the way.
    SorDayPicked = true;
    Wake();
    ASSERT_TRUE(WaitRounds(rounds + 2));
    EXPECT_EQ(BmpThread->Rounds, rounds + 2);
    EXPECT_TRUE(BmpThread->SameMonthCopy);
    EXPECT_FALSE(SorDayPicked);
    EXPECT_EQ(ShownDate.SlvDay, day);
    EXPECT_EQ(Text(form->SlvDayBox), std::to_string(day));
    ExpectPictureOfShownDate();
}

TEST_F(BmpThreadTest, AReleasedPressDuringARenderIsRedrawn)
{
    const int rounds = BmpThread->Rounds;
    {
        GlyphHolder hold;
        // A pressed day other than the shown one, so that its frame is a visible difference in the
        // picture.
        GridViewState.SorClickedDay = ShownDate.SlvDay == 3 ? 4 : 3;
        SameMonth = true;
        Wake();
        // The press may end only after the round has copied it. Cleared earlier, the first round
        // would see no press and there would be no stale frame to redraw.
        ASSERT_TRUE(QTest::qWaitFor([] { return BmpThread->ClickedDay != 0; }, 5000));
        // The press ends (a long press, a drag leaving the tolerance) while the page renders.
        GridViewState.SorClickedDay = 0;
        // No Wake follows: the thread is still busy, and the second round has to come from its
        // noticing this request when the first one ends. The render goes on when hold leaves the
        // block.
        SameMonth = true;
    }
    ASSERT_TRUE(WaitRounds(rounds + 2));
    EXPECT_EQ(BmpThread->ClickedDay, 0);
    ExpectPictureOfShownDate();
}

// The second date typed during the render either stays in the month, which needs only its page, or
// moves to another month, which needs the whole picture.
struct TypedCase {
    const char *name;
    bool otherMonth;
};

class BmpThreadTyped : public BmpThreadTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(BmpThreadTyped, ADateTypedDuringARenderIsDrawnByTheNextRound)
{
    const bool otherMonth = GetParam().otherMonth;
    const int rounds = BmpThread->Rounds;
    const int month = ShownDate.SlvMonth;
    {
        GlyphHolder hold;
        TypeOver(form->SlvDayBox, "7");
        // Waits until the first typed day is in the thread's own copy, so the second entry cannot
        // merge with it into one round.
        ASSERT_TRUE(QTest::qWaitFor([] { return BmpThread->Day == 7 && ThreadBusy; }, 5000));
        if (otherMonth) {
            const int next = (month + 1) % 9;
            form->SlvMonBox->setCurrentIndex(next);
            // Setting the index from code does not emit activated, which Qt sends only for a
            // choice by the user, so the test emits it to stand for that choice.
            emit form->SlvMonBox->activated(next);
        } else {
            TypeOver(form->SlvDayBox, "9");
        }
    }
    ASSERT_TRUE(WaitRounds(rounds + 2));
    EXPECT_EQ(BmpThread->Rounds, rounds + 2);
    // SameMonthCopy is what the last round took: true for a page of the same month, false for a
    // whole picture.
    EXPECT_EQ(BmpThread->SameMonthCopy, !otherMonth);
    EXPECT_EQ(ShownDate.SlvMonth, otherMonth ? (month + 1) % 9 : month);
    EXPECT_EQ(ShownDate.SlvDay, otherMonth ? 7 : 9);
    ExpectPictureOfShownDate();
}

INSTANTIATE_TEST_SUITE_P(Dates, BmpThreadTyped,
                         ::testing::Values(TypedCase{"SameMonthAsAPage", false},
                                           TypedCase{"OtherMonthWhole", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BmpThreadTest, TheEndOfALongPressOnADayRedrawsThePageWithoutItsFrame)
{
    const int rounds = BmpThread->Rounds;
    GridViewState.SorClickedDay = ShownDate.SlvDay == 3 ? 4 : 3;
    // A travel of 3 and -4 gives 9 + 16 = 25, within the tolerance of 7 x 7 = 49, so this still
    // counts as a long press on the spot.
    GridViewState.MouseTravelX = 3;
    GridViewState.MouseTravelY = -4;
    LongPressTicks = 1;
    // Set to false so that the true SameMonthCopy below proves that the tick asked for a page. The
    // test never calls Wake either; the tick does that as well.
    SameMonth = false;
    Tick(now + 0.5 * kSecond);
    EXPECT_EQ(GridViewState.SorClickedDay, 0);
    ASSERT_TRUE(WaitRounds(rounds + 1));
    EXPECT_EQ(BmpThread->Rounds, rounds + 1);
    EXPECT_TRUE(BmpThread->SameMonthCopy);
    EXPECT_EQ(BmpThread->ClickedDay, 0);
    ExpectPictureOfShownDate();
}

TEST_F(BmpThreadTest, ALongPressBeyondTheToleranceKeepsThePressedDay)
{
    const int rounds = BmpThread->Rounds;
    GridViewState.SorClickedDay = 3;
    GridViewState.MouseTravelX = 5;
    GridViewState.MouseTravelY = 5;  // 50 > 7 x 7
    LongPressTicks = 1;
    Tick(now + 0.5 * kSecond);
    EXPECT_EQ(GridViewState.SorClickedDay, 3);
    // Processes events for a while, so that a round started by mistake would have time to be
    // counted.
    QTest::qWait(100);
    EXPECT_EQ(BmpThread->Rounds, rounds);
}

TEST_F(BmpThreadTest, ADoubledWindowGetsGlyphsAndAPictureAtItsScale)
{
    ResizeTo(864, 672);
    // The window system may grant another size; the doubled widths below hold only for this one.
    ASSERT_EQ(form->height(), 672);
    const int rounds = BmpThread->Rounds;
    Tick(now + 0.5 * kSecond);
    // The glyphs and the strip are checked straight after the tick, without waiting, at twice
    // their 28 and 256 pixels. The large picture comes from the thread, so it is checked only
    // after a round.
    EXPECT_EQ(DayCellBmps[1][0].Width(), 56);
    EXPECT_EQ(StripBmp.Width(), 512);
    ASSERT_TRUE(WaitRounds(rounds + 1));
    EXPECT_EQ(BmpThread->Scale, 2.0f);
    EXPECT_EQ(SorBmp.Width(), 3 * 512 + 2 * 56);
    EXPECT_EQ(SorBmp.Height(), 4 * 340);
    // The next tick finds the thread at the window's scale and rebuilds nothing.
    const qint64 glyph = DayCellBmps[1][0].Image().cacheKey();
    Tick(now + 1.0 * kSecond);
    // The cache key names the image data, so an equal key shows that the same image was kept,
    // where a pixel comparison would also pass for an identical rebuild.
    EXPECT_EQ(DayCellBmps[1][0].Image().cacheKey(), glyph);
}

TEST_F(BmpThreadTest, ShutdownWithTheThreadIdleDoesNotWait)
{
    const auto start = Clock::now();
    DestroyForm();
    // Far below the three seconds for which shutdown waits on a running render.
    EXPECT_LT(Clock::now() - start, 500ms);
    EXPECT_EQ(BmpThread, nullptr);
    EXPECT_TRUE(SorBmp.IsEmpty());
}

TEST_F(BmpThreadTest, ShutdownWaitsForTheRenderToEnd)
{
    GlyphHolder hold;
    BmpThread->DeltaYear = 1;
    Wake();
    // The take has applied the shift: the thread now waits in its render.
    const int year = ShownDate.SlvYear + 1;
    // The take runs only inside this wait, so the year read after Wake above was still the old
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownDate.SlvYear == year && ThreadBusy; }, 5000));
    LetTheThreadReachItsRender();
    // DestroyForm blocks this thread, so the lock has to be released from another one.
    hold.ReleaseAfter(300ms);
    const auto start = Clock::now();
    DestroyForm();
    const auto waited = Clock::now() - start;
    // The lower bound leaves 50 ms for the time between starting the releaser and reading the
    // clock. The upper bound stays under three seconds, which shows that the wait ended with the
    // render and not by giving up.
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 2900ms);
    EXPECT_FALSE(ThreadBusy);
    EXPECT_TRUE(SorBmp.IsEmpty());  // the render had ended: the pictures are released
}

TEST_F(BmpThreadTest, ShutdownGivesUpOnALongRenderAfterThreeSeconds)
{
    // Held by pointer so that the lock can be released in the middle of the test, after the form
    // has gone.
    auto hold = std::make_unique<GlyphHolder>();
    BmpThread->DeltaYear = 1;
    const int year = ShownDate.SlvYear + 1;
    Wake();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownDate.SlvYear == year && ThreadBusy; }, 5000));
    LetTheThreadReachItsRender();
    const auto start = Clock::now();
    DestroyForm();
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 2900ms);
    EXPECT_LT(waited, 3800ms);
    // The render is still waiting for GlyphLock, so the flag stays set after the window is
    // destroyed.
    EXPECT_TRUE(ThreadBusy);
    // The picture and the glyphs the render uses are left to it.
    EXPECT_EQ(SorBmp.Width(), 824);
    EXPECT_FALSE(DayCellBmps[41][1].IsEmpty());
    EXPECT_TRUE(ClockBmp.IsEmpty());
    // Lets the abandoned render finish and waits for it, since it works on pictures and flags
    // shared with the tests that follow.
    hold.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return !ThreadBusy; }, 5000));
}

TEST_F(BmpThreadTest, ShutdownWhileTheThreadWaitsForTheGuiDoesNotHang)
{
    BmpThread->DeltaYear = 1;
    Wake();
    // No event is processed: the thread waits for its take on the GUI thread.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(ThreadBusy);
    const auto start = Clock::now();
    DestroyForm();
    // The thread waits for the GUI thread while the GUI thread waits for it to stop. Shutdown has
    // to break that circle, and well before the three-second limit.
    EXPECT_LT(Clock::now() - start, 1000ms);
    EXPECT_FALSE(ThreadBusy);
    // The step it gave up never runs.
    const int year = ShownDate.SlvYear;
    // Processes events, so that a take still queued would run now and move the year.
    QTest::qWait(50);
    EXPECT_EQ(ShownDate.SlvYear, year);
}

// Many requests of every kind while renders run and the paint cuts its view: the thread ends
// parked on the last date, with every shift applied.
TEST_F(BmpThreadTest, StressOfRequestsWhileRendering)
{
    // A fixed seed gives the same sequence of requests in every run; only the timing against the
    // thread varies.
    std::mt19937 random(20261226);
    int years = 0, offsetX = GridViewState.SorOffsetX;
    for (int i = 0; i < 300; ++i) {
        switch (random() % 5) {
        case 0: {
            const int d = random() % 2 == 0 ? 1 : -1;
            // Posts are added, never assigned, because an earlier shift may still be waiting in
            // the fields. The same step is added to the expected offset, so a lost or doubled
            // shift shows at the end.
            BmpThread->DeltaYear += d;
            BmpThread->DeltaX += 7 * d;
            years += d;
            offsetX += 7 * d;
            SameMonth = false;
            Wake();
            break;
        }
        case 1:
            BmpThread->DeltaMonth += random() % 2 == 0 ? 1 : -1;
            SameMonth = false;
            Wake();
            break;
        case 2:
            // Days 1 to 40 exist in the 40-day months too, so neither a typed nor a picked day has
            // to be cut.
            TypeOver(form->SlvDayBox, std::to_string(1 + random() % 40).c_str());
            break;
        case 3:
            ShownDate.SlvDay = 1 + static_cast<int>(random() % 40);
            SameMonth = true;
            SorDayPicked = true;
            Wake();
            break;
        default:
            // 0 to 40, where 0 means that no day is pressed.
            GridViewState.SorClickedDay = static_cast<int>(random() % 41);
            SameMonth = true;
            Wake();
            break;
        }
        // repaint draws at once, so the paint reads the picture while a round may be running.
        form->repaint();
        if (random() % 3 == 0)
            QTest::qWait(static_cast<int>(random() % 3));
    }
    // Parked alone is not enough: the shifts must be used up as well, or a request could still be
    // waiting.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return BmpThread->Suspended() && BmpThread->DeltaYear == 0 &&
                   BmpThread->DeltaMonth == 0;
        },
        30000));
    EXPECT_EQ(GridViewState.SorOffsetX, offsetX);
    EXPECT_FALSE(ThreadBusy);
    (void)years;
    ExpectSlavicBoxes(ShownDate.SlvDay, ShownDate.SlvMonth, ShownDate.SlvYear);
    ExpectPictureOfShownDate();
}

}  // namespace
}  // namespace zorevik
