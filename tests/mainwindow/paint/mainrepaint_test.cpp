// The clock tick repaints the clock face alone only while everything else the paint draws is as
// it was at the last whole paint.
#include "mainwindow/paint/mainrepaint.h"

#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

namespace zorevik {
namespace {

// Puts the globals that feed the paint into a known state, and gives them back afterwards, because
// the tests edit them directly. Each check records one snapshot with NoteWholePaint and compares a
// later one against it through OnlyTheClockFaceChanged.
class MainRepaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_ = Settings;
        texts_ = HeaderTexts;
        grid_ = GridViewState;
        hover_ = HoverTicks;
        sor_ = SorBmp;
        sun_ = SunPartBmp;
        sunHeight_ = SunHeight;
        shown_ = ShownDate;
        std::copy(std::begin(DesignGeometry), std::end(DesignGeometry), std::begin(design_));
        DesignGeometry[SunImageLeft] = 4;
        DesignGeometry[SunImageWidth] = 152;
        DesignGeometry[SunImageHeight] = 156;
        DesignGeometry[ClockTop] = 182;
        Settings = TSettings();
        Settings.Scale = 2.0f;
        HeaderTexts = THeaderTexts();
        HeaderTexts.HallTitle = "Чертогъ Вепря";
        GridViewState = TGridViewState();
        HoverTicks = -1;
        SorBmp = Picture(40, 30, RgbHex(0x102030));
        SunPartBmp = Picture(20, 10, RgbHex(0xFFD000));
        SorBmpLock.clear();
        // Leaves no recorded paint behind, which the first expectation of
        // OnlyTheFaceBeforeAnyWholePaintIsNever depends on.
        ForgetWholePaint();
    }
    void TearDown() override
    {
        ForgetWholePaint();
        std::copy(std::begin(design_), std::end(design_), std::begin(DesignGeometry));
        Settings = settings_;
        HeaderTexts = texts_;
        GridViewState = grid_;
        HoverTicks = hover_;
        SorBmp = sor_;
        SunPartBmp = sun_;
        SunHeight = sunHeight_;
        ShownDate = shown_;
        // A case may have left the flag set, and nothing else here releases it.
        SorBmpLock.clear();
    }

    // Reads the globals at the moment of the call, so calls before and after an edit can differ.
    // The area is constant and so is never the cause of a difference.
    static MainPaintInputs Now() { return CurrentMainPaintInputs(MainPaintArea{864, 672, 32}); }

    TSettings settings_;
    THeaderTexts texts_;
    TGridViewState grid_;
    int hover_ = -1;
    Picture sor_, sun_;
    float sunHeight_ = 0.0f;
    TShownDate shown_;
    std::int32_t design_[DesignGeometryCount] = {};
};

TEST_F(MainRepaint, OnlyTheFaceBeforeAnyWholePaintIsNever)
{
    EXPECT_FALSE(OnlyTheClockFaceChanged(Now()));
    NoteWholePaint(Now());
    EXPECT_TRUE(OnlyTheClockFaceChanged(Now()));
}

// The edit is stored as a function because it must run inside the test body, after SetUp and after
// the first snapshot, not when the cases are registered.
struct Change {
    const char *what;
    std::function<void()> make;
};

class MainRepaintChange : public MainRepaint, public ::testing::WithParamInterface<Change> {};

TEST_P(MainRepaintChange, PaintsTheWholeWindow)
{
    NoteWholePaint(Now());
    GetParam().make();
    EXPECT_FALSE(OnlyTheClockFaceChanged(Now())) << GetParam().what;
}

// Each case makes a single edit. The weekday step changes any value from 0 to 8, wrapping 7 to 0.
// The patched grid keeps its size and differs in one pixel, while the replaced grid has the same
// size and colour as before, so equal content alone must not pass for unchanged. Names use the
// index because the descriptions contain spaces, which GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Changes, MainRepaintChange,
    ::testing::Values(Change{"a header line", [] { HeaderTexts.HallTitle = "Чертогъ Лиса"; }},
                      Change{"the weekday", [] { ShownDate.SlvWeekday = (ShownDate.SlvWeekday + 2) % 9; }},
                      Change{"the scale", [] { Settings.Scale = 1.0f; }},
                      Change{"the grid patched in place", [] { SorBmp.Row(3)[4] = 0xFF00FF00u; }},
                      Change{"the grid replaced", [] { SorBmp = Picture(40, 30, RgbHex(0x102030)); }},
                      Change{"the grid held by the drawing thread", [] { (void)SorBmpLock.test_and_set(); }},
                      Change{"the grid scrolled", [] { GridViewState.SorDragDX = 5; }},
                      Change{"a new sun", [] { SunPartBmp = Picture(20, 11, RgbHex(0xFFD000)); }},
                      Change{"the sun risen", [] { SunHeight += 0.25f; }},
                      Change{"the arrows shown", [] { HoverTicks = 3; }},
                      Change{"the sound switched", [] { Settings.SoundEnabled = !Settings.SoundEnabled; }},
                      Change{"the compact mode", [] { Settings.Compact = !Settings.Compact; }}),
    [](const ::testing::TestParamInfo<Change> &info) { return "case" + std::to_string(info.index); });

TEST_F(MainRepaint, TheFaceLiesWhereThePaintDrawsIt)
{
    ClockBmp = Picture(304, 220);
    // At scale 2, the left edge 4 becomes 8 and the top 182 becomes 364; the size matches the
    // clock picture's own 304 by 220.
    EXPECT_EQ(ClockFaceRect(), QRect(8, 364, 304, 220));
    ClockBmp = Picture();
}

}  // namespace
}  // namespace zorevik
