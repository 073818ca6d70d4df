// Scaling and layout of the real main window: the controls at the design size and at twice
// it, the aspect ratio in both modes, the ornament tiling, the scaled pictures, the grid
// geometry, the start from the settings file and the suspended layout of a mode change.
#include "mainwindow/fixtures/mainformfixture.h"

#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

using namespace zorevik;

namespace {

using Layout = MainFormFixture;

// The expected bounds of one control at both ends of the scale range, as x, y, width and height.
// control is the Qt object name that BoundsOf looks up.
struct Placement {
    const char *control;
    QRect design;   // at scale 1.0: the window definition's bounds
    QRect doubled;  // at scale 2.0
};

// At 2.0 every value doubles except where a fixed pixel term stands: WImage1 keeps its width,
// VecherMark's top is 4 above the label, SlvTimeLabel is 2 narrower than SunBox, and
// SlvTimeButton is placed by +32, -2, -65 and +2 from the label.
const Placement Placements[] = {
    {"SorokovnikImage", {160, 84, 256, 170}, {320, 168, 512, 340}},
    {"SlvDayBox", {160, 24, 56, 24}, {320, 48, 112, 48}},
    {"SlvMonBox", {224, 24, 108, 24}, {448, 48, 216, 48}},
    {"SlvYearBox", {340, 24, 76, 24}, {680, 48, 152, 48}},
    {"ChrDayBox", {160, 264, 56, 24}, {320, 528, 112, 48}},
    {"ChrMonBox", {224, 264, 108, 24}, {448, 528, 216, 48}},
    {"ChrYearBox", {340, 264, 76, 24}, {680, 528, 152, 48}},
    {"SunImage", {4, 16, 152, 156}, {8, 32, 304, 312}},
    {"SunBox", {16, 40, 130, 128}, {32, 80, 260, 256}},
    {"ClockImage", {4, 182, 152, 110}, {8, 364, 304, 220}},
    {"WImage1", {160, 60, 24, 20}, {320, 120, 24, 40}},
    {"ChrDowLabel", {160, 296, 112, 18}, {320, 592, 224, 36}},
    {"ChrTimeLabel", {279, 296, 57, 18}, {558, 592, 114, 36}},
    {"VecherMark", {346, 292, 70, 24}, {692, 588, 140, 48}},
    {"SlvTimeLabel", {16, 304, 128, 20}, {32, 608, 258, 40}},
    {"SlvTimeButton", {48, 302, 63, 22}, {64, 606, 193, 42}},
};

QRect BoundsOf(const char *name)
{
    // A name that no child carries gives a null rectangle. Since the expected rectangles all have
    // a size, a renamed or missing control fails its comparison under its own name instead of
    // crashing the test.
    const auto *control = MainForm->findChild<QWidget *>(QString::fromLatin1(name));
    return control != nullptr ? control->geometry() : QRect();
}

void ExpectFontSize(int pixels)
{
    // The casts bring the different control classes to one pointer type, which a braced list in a
    // range-for needs.
    for (QWidget *control : {static_cast<QWidget *>(MainForm->SlvDayBox), static_cast<QWidget *>(MainForm->SlvMonBox),
                             static_cast<QWidget *>(MainForm->SlvYearBox), static_cast<QWidget *>(MainForm->ChrDayBox),
                             static_cast<QWidget *>(MainForm->ChrMonBox), static_cast<QWidget *>(MainForm->ChrYearBox),
                             static_cast<QWidget *>(MainForm->ChrDowLabel), static_cast<QWidget *>(MainForm->ChrTimeLabel),
                             static_cast<QWidget *>(MainForm->VecherMark), static_cast<QWidget *>(MainForm->SlvTimeLabel),
                             static_cast<QWidget *>(MainForm->SlvTimeButton)})
        EXPECT_EQ(control->font().pixelSize(), pixels) << control->objectName().toStdString();
}

TEST_F(Layout, TheDesignGeometryIsCapturedFromTheDefinition)
{
    CreateAndShow();
    // The order is that of the DesignGeometry entries: 160, 84, 256, 170 are SorokovnikImage's
    // bounds, and 304, 20 are SlvTimeLabel's top and height. More values here than
    // DesignGeometryCount would not compile.
    const std::int32_t expected[DesignGeometryCount] = {160, 84, 256, 170, 160, 24, 24, 56, 224, 108, 340,
                                                        76,  264, 4,  16,  152, 156, 16, 40, 130, 128, 182,
                                                        110, 60, 20, 296, 112, 18, 304, 20, 279, 57, 70};
    for (int i = 0; i < DesignGeometryCount; ++i)
        EXPECT_EQ(DesignGeometry[i], expected[i]) << "entry " << i;
    EXPECT_EQ(DesignFontSize, 13);
}

TEST_F(Layout, AtTwiceTheDesignSizeEveryScaledValueDoublesAndTheFixedTermsStay)
{
    // The file has to exist before the form is created, because the starting scale is read during
    // creation.
    WriteSettings(R"(<Window Scale="2.000"/>)");
    TMainForm &form = CreateAndShow();
    ASSERT_EQ(form.size(), QSize(864, 672));
    EXPECT_EQ(Settings.Scale.load(), 2.0f);
    // The fixed terms at 2.0, worked through for SlvTimeButton from the label's 32, 608, 258, 40:
    // 32 + 32 = 64, 608 - 2 = 606, 258 - 65 = 193 and 40 + 2 = 42.
    for (const Placement &p : Placements)
        EXPECT_EQ(BoundsOf(p.control), p.doubled) << p.control;
    ExpectFontSize(26);
    EXPECT_EQ(GridViewState.SorWidth, 512);
    EXPECT_EQ(GridViewState.SorHeight, 340);
    // The division is an integer one: 512 / 9 is 56, so the limit is 1024 + 56 = 1080. The
    // vertical limit is 680 + 170 = 850.
    EXPECT_EQ(GridViewState.SorMaxOffsetX, 2 * 512 + 512 / 9);
    EXPECT_EQ(GridViewState.SorMaxOffsetY, 2 * 340 + 340 / 2);

    // Back at the design size every control is where the definition put it.
    ResizeTo(432, 336);
    ASSERT_EQ(form.size(), QSize(432, 336));
    EXPECT_EQ(Settings.Scale.load(), 1.0f);
    // The round trip must end on the exact design values. A layout that scaled the current bounds
    // instead of the stored design ones could carry rounding errors or fixed terms over and would
    // fail here.
    for (const Placement &p : Placements)
        EXPECT_EQ(BoundsOf(p.control), p.design) << p.control;
    ExpectFontSize(13);
    EXPECT_EQ(GridViewState.SorWidth, 256);
    EXPECT_EQ(GridViewState.SorHeight, 170);
    // The same formulas as above at the design size: 2 * 256 + 28 = 540 and 2 * 170 + 85 = 425.
    EXPECT_EQ(GridViewState.SorMaxOffsetX, 540);
    EXPECT_EQ(GridViewState.SorMaxOffsetY, 425);
}

// The source pictures are drawn for scale 2.0, so a 720 x 120 scroll is used at 360 x 60 at scale
// 1.0 and at full size at 2.0.
TEST_F(Layout, TheScaledPicturesFollowHalfTheScale)
{
    struct Case {
        const char *settings;
        int scrollHeight;
        QSize scroll[3];
        QSize infoArrow[4];
        QSize strip;
        QSize soundOff;
    };
    // A half pixel is dropped, so the 105 high scroll becomes 52 at half size. ScrollHeight equals
    // the sum of the three scaled heights: 60 + 55 + 52 = 167 and 120 + 110 + 105 = 335.
    const Case cases[] = {
        {"", 167, {{360, 60}, {360, 55}, {360, 52}}, {{48, 16}, {48, 16}, {16, 48}, {16, 48}}, {12, 336}, {24, 24}},
        {R"(<Window Scale="2.000"/>)", 335, {{720, 120}, {720, 110}, {720, 105}},
         {{96, 32}, {96, 32}, {32, 96}, {32, 96}}, {24, 672}, {48, 48}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        // An empty settings text writes no file at all, which is a different start from an empty
        // file.
        if (*c.settings != '\0')
            WriteSettings(c.settings);
        CreateAndShow();
        EXPECT_EQ(ScrollHeight, c.scrollHeight);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(QSize(ScrollScaled[i].Width(), ScrollScaled[i].Height()), c.scroll[i]) << i;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(QSize(InfoArrowScaled[i].Width(), InfoArrowScaled[i].Height()), c.infoArrow[i]) << i;
        // Both side strips are as high as the window: half of 24 x 672 is 12 x 336.
        EXPECT_EQ(QSize(ArrowRightScaled.Width(), ArrowRightScaled.Height()), c.strip);
        EXPECT_EQ(QSize(ArrowLeftScaled.Width(), ArrowLeftScaled.Height()), c.strip);
        EXPECT_EQ(QSize(SoundOffScaled.Width(), SoundOffScaled.Height()), c.soundOff);
        DestroyForm();
    }
}

TEST_F(Layout, TheOrnamentTilesSpanTheWindowInBothModes)
{
    struct Case {
        const char *settings;
        QSize window;
        int tilesX, tilesY;
        float tileW, tileH;
        QSize scaledTile;
    };
    // The tile count is the window size divided by the 48 pixel tile, rounded up, and the tiles
    // then shrink to fill the window exactly. A width of 160 gives 3.33, so 4 tiles of 40; 648
    // gives 13.5, so 14 tiles of about 46.29.
    const Case cases[] = {
        {"", {432, 336}, 9, 7, 48.0f, 48.0f, {48, 48}},
        {R"(<Window Compact="True"/>)", {160, 336}, 4, 7, 40.0f, 48.0f, {40, 48}},
        {R"(<Window Scale="1.500"/>)", {648, 504}, 14, 11, 648.0f / 14, 504.0f / 11, {47, 46}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        if (*c.settings != '\0')
            WriteSettings(c.settings);
        TMainForm &form = CreateAndShow();
        ASSERT_EQ(form.size(), c.window);
        EXPECT_EQ(BgTilesX, c.tilesX);
        EXPECT_EQ(BgTilesY, c.tilesY);
        EXPECT_EQ(BgTileW, c.tileW);
        EXPECT_EQ(BgTileH, c.tileH);
        // The bitmap needs whole pixels, so the fractional tile size is rounded up: 46.29 x 45.82
        // becomes 47 x 46.
        EXPECT_EQ(QSize(BgTileScaled.Width(), BgTileScaled.Height()), c.scaledTile);
        DestroyForm();
    }
}

TEST_F(Layout, TheSettingsFileGivesTheStartingSize)
{
    struct Case {
        const char *settings;
        QSize window;
        bool compact;
    };
    // The compact width is 160 times the scale, while the height is 336 times the scale in both
    // modes. Both spellings of true are accepted. A scale of 2.5 is above the limit of 2.0 and
    // gives the design size, not the largest one.
    const Case cases[] = {
        {"", {432, 336}, false},
        {R"(<Window Scale="1.5"/>)", {648, 504}, false},
        {R"(<Window Compact="true" Scale="2.000"/>)", {320, 672}, true},
        {R"(<Window Compact="True" Scale="1.500"/>)", {240, 504}, true},
        {R"(<Window Scale="2.5"/>)", {432, 336}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        if (*c.settings != '\0')
            WriteSettings(c.settings);
        TMainForm &form = CreateAndShow();
        EXPECT_EQ(form.size(), c.window);
        EXPECT_EQ(Settings.Compact, c.compact);
        // The limits are the mode's own design size and twice that size. Only the width differs
        // between the modes.
        EXPECT_EQ(form.minimumWidth(), c.compact ? 160 : 432);
        EXPECT_EQ(form.maximumWidth(), c.compact ? 320 : 864);
        EXPECT_EQ(form.minimumHeight(), 336);
        EXPECT_EQ(form.maximumHeight(), 672);
        // In compact mode the date boxes and the evening mark are off and the label stands for
        // the button.
        for (QWidget *control : {static_cast<QWidget *>(form.SlvDayBox), static_cast<QWidget *>(form.SlvMonBox),
                                 static_cast<QWidget *>(form.SlvYearBox), static_cast<QWidget *>(form.ChrDayBox),
                                 static_cast<QWidget *>(form.ChrMonBox), static_cast<QWidget *>(form.ChrYearBox),
                                 static_cast<QWidget *>(form.VecherMark)})
            EXPECT_EQ(control->isEnabled(), !c.compact) << control->objectName().toStdString();
        EXPECT_EQ(form.SlvTimeLabel->isVisible(), c.compact);
        EXPECT_EQ(form.SlvTimeButton->isVisible(), !c.compact);
        EXPECT_EQ(Settings.Scale.load(), static_cast<float>(c.window.height()) / 336.0f);
        DestroyForm();
        QFile::remove(SettingsFileName());
    }
}

TEST_F(Layout, AResizeKeepsTheAspectRatioOfTheMode)
{
    struct Case {
        const char *settings;
        QSize resizeTo;
        QSize result;
    };
    // The side that moved further from the last size leads. From 432 x 336 to 450 x 500 the width
    // grows by 18 and the height by 164, so the height is kept and the width recomputed.
    const Case cases[] = {
        // The width changed more: the height follows, Round(514 x 336 / 432) = 400.
        {"", {514, 336}, {514, 400}},
        // Compact: Round(190 x 336 / 160) = 399.
        {R"(<Window Compact="True"/>)", {190, 336}, {190, 399}},
        // The height changed more: the width follows, Round(500 x 432 / 336) = 643.
        {"", {450, 500}, {643, 500}},
        // Only the height changed: the width follows too.
        {"", {432, 400}, {514, 400}},
        {R"(<Window Compact="True"/>)", {160, 500}, {238, 500}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.settings << " " << c.resizeTo.width() << "x" << c.resizeTo.height());
        if (*c.settings != '\0')
            WriteSettings(c.settings);
        TMainForm &form = CreateAndShow();
        ResizeTo(c.resizeTo.width(), c.resizeTo.height());
        EXPECT_EQ(form.size(), c.result);
        // The last size must be the corrected one, not the requested one, because the next resize
        // is measured against it.
        EXPECT_EQ(LastWidth, c.result.width());
        EXPECT_EQ(LastHeight, c.result.height());
        // The layout followed the final size.
        EXPECT_EQ(Settings.Scale.load(), static_cast<float>(static_cast<double>(c.result.height()) / 336));
        DestroyForm();
        // The compact file of one case would otherwise be read by a later case that writes none.
        QFile::remove(SettingsFileName());
    }
}

TEST_F(Layout, TheTileIsRemadeOnAMove)
{
    TMainForm &form = CreateAndShow();
    // Emptying the tile first makes its remaking visible, since a remade tile has the same size as
    // the old one.
    BgTileScaled = Picture();
    ASSERT_TRUE(MoveTo(200, 100));
    // The move event may arrive through the event loop after MoveTo returns, so the test waits up
    // to two seconds for the tile.
    EXPECT_TRUE(QTest::qWaitFor([] { return !BgTileScaled.IsEmpty(); }, 2000));
    EXPECT_EQ(QSize(BgTileScaled.Width(), BgTileScaled.Height()), QSize(48, 48));
    EXPECT_EQ(form.size(), QSize(432, 336));
}

TEST_F(Layout, ALayoutSetsItsFlagsAndIsSuspendedWhileTheModeChangeAnimates)
{
    TMainForm &form = CreateAndShow();
    // The three values start opposite to what a layout leaves. FormResize is then called directly,
    // which shows that it sets them even when the size has not changed.
    SameMonth = true;
    SunUpdateTicks = 50;
    LayoutDone = false;
    form.FormResize();
    EXPECT_FALSE(SameMonth.load());
    EXPECT_EQ(SunUpdateTicks, 0);
    EXPECT_TRUE(LayoutDone);

    // While the mode change animates, neither the layout nor the aspect rule acts.
    LayoutAnimating = BoundsAnimating = true;
    LayoutDone = false;
    ResizeTo(600, 336);
    // With the aspect rule active, a width of 600 would have pulled the height to Round(600 x 336
    // / 432) = 467.
    EXPECT_EQ(form.size(), QSize(600, 336));
    EXPECT_EQ(Settings.Scale.load(), 1.0f);
    EXPECT_EQ(BoundsOf("SorokovnikImage"), QRect(160, 84, 256, 170));
    EXPECT_FALSE(LayoutDone);
    // A layout at width 600 would have counted 13 tiles, 12.5 rounded up.
    EXPECT_EQ(BgTilesX, 9);
    LayoutAnimating = BoundsAnimating = false;
}

}  // namespace
