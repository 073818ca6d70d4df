// Placing a new info window by the screen's quarter, and opening it on the real main window.
#include "dayinfo/infowindowfixture.h"

#include "dayinfo/infoopen.h"
#include "dayinfo/infoshape.h"

#include <QRegion>

namespace zorevik::testing {
namespace {

// Checks where a new info window goes and how it behaves once it is open. The first test hands
// points and sizes straight to PlaceInfoWindow, with no window involved. The others open a window
// through the fixture's OpenWith and then read InForm, InfoShapeBmp and InfoViewState, the globals
// that hold the result, while Tick moves the growth on by a step.
TEST(InfoPlacement, QuartersOfA1920By1080Screen)
{
    const QSize screen(1920, 1080);
    // The shift of 5 pixels times the scale applies on both axes in the lower-right and upper-left
    // quarters, and on neither axis in the other two. For (1500, 900) the 360 x 167 window lands
    // at (1135, 728); for (1500, 200) it lands at (1140, 200), with its right edge on the point.
    struct Case {
        QPoint P;
        float scale;
        int left, top;
        bool upward;
        const char *where;
    } cases[] = {
        {{1500, 900}, 1.0f, 1500 - 360 - 5, 900 - 167 - 5, true, "lower right: away along the diagonal"},
        {{300, 900}, 1.0f, 300, 900 - 167, true, "lower left"},
        {{1500, 200}, 1.0f, 1140, 200, false, "upper right"},
        {{300, 200}, 1.0f, 305, 205, false, "upper left: away along the diagonal"},
        {{960, 540}, 1.0f, 965, 545, false, "the middle counts as the upper left"},
        {{961, 541}, 1.0f, 961 - 360 - 5, 541 - 167 - 5, true, "just past the middle"},
        {{300, 200}, 2.0f, 310, 210, false, "the shift grows with the scale"},
        {{1900, 1070}, 1.0f, 1900 - 360 - 5, 1070 - 167 - 5, true, "near the corner: not kept on the screen"},
        {{5, 5}, 1.0f, 10, 10, false, "near the other corner"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        const InfoPlacement placed = PlaceInfoWindow(c.P, screen, 360, 167, c.scale);
        EXPECT_EQ(placed.Left, c.left);
        EXPECT_EQ(placed.Top, c.top);
        EXPECT_EQ(placed.OpensUpward, c.upward);
    }
}

using InfoOpenTest = InfoWindowFixture;

TEST_F(InfoOpenTest, OpensAtItsSmallestHeightShapedAndGrowing)
{
    const QSize screen = form->ScreenSize();
    ASSERT_EQ(InfoMaxHeight, static_cast<int>(screen.height() * 3 / 4));
    // A point in the lower-right quarter: the window grows upward from 4 pixels above it.
    const QPoint P(screen.width() - 100, screen.height() - 100);
    OpenWith("Заглавие", Lines(3), 1, P);
    ASSERT_NE(InForm, nullptr);
    EXPECT_TRUE(InForm->isVisible());
    EXPECT_EQ(InForm->parentWidget(), form);
    EXPECT_EQ(InForm->height(), ScrollHeight);
    EXPECT_EQ(InForm->width(), 360);
    // The bottom edge lies 4 pixels from the point, not the 5 of the placement table, while the
    // right edge keeps the full 5.
    EXPECT_EQ(InForm->y() + InForm->height(), P.y() - 4);
    EXPECT_EQ(InForm->x() + InForm->width(), P.x() - 5);
    EXPECT_TRUE(InForm->GrowsUpward());
    EXPECT_TRUE(InfoViewState.InfoPending);
    EXPECT_EQ(InfoViewState.InfoAnimState, 0);
    EXPECT_TRUE(form->Timer_10Hz->isActive());

    // The outline of the largest height, once; the window cut to its smallest one.
    EXPECT_EQ(InfoShapeBmp.size(), QSize(360, InfoMaxHeight));
    EXPECT_FALSE(InfoMaskSet(InfoShapeBmp, 0, 0));
    EXPECT_TRUE(InfoMaskSet(InfoShapeBmp, 180, InfoMaxHeight / 2));
    const QRegion shape = InForm->mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(359, 166)));
    EXPECT_TRUE(shape.contains(QPoint(180, 83)));

    // The growth keeps the bottom edge.
    const int bottom = InForm->y() + InForm->height();
    // Three lines ask for 3 x 18 + 12 + 60 + 52 = 178 rows at scale 1.0, so a full step from 167
    // to 177 still stays below the target.
    Tick();
    EXPECT_EQ(InForm->height(), ScrollHeight + 10);
    EXPECT_EQ(InForm->y() + InForm->height(), bottom);
    EXPECT_FALSE(InForm->mask().contains(QPoint(359, ScrollHeight + 9)));
    // Row 172 lies beyond the old height of 167, so this fails if the mask is not cut again for
    // the new height.
    EXPECT_TRUE(InForm->mask().contains(QPoint(180, ScrollHeight + 5)));
}

TEST_F(InfoOpenTest, SameHeightOnlyShows)
{
    OpenWith("Заглавие", Lines(3), 1);
    InForm->hide();
    const QRegion before = InForm->mask();
    InfoShapeBmp = NewInfoMask(360, InfoMaxHeight);  // an outline that would cut everything
    // The window already has this height. A call that cut the mask again would take it from the
    // replaced outline, and the comparison with the earlier mask would fail.
    form->SetInfoFormHeight(ScrollHeight);
    EXPECT_TRUE(InForm->isVisible());
    EXPECT_EQ(InForm->mask(), before);
}

TEST_F(InfoOpenTest, ANewRequestReplacesAnOpenWindow)
{
    // Twenty lines ask for 20 x 18 + 12 + 60 + 52 = 484 rows, which lets the first window get well
    // past its smallest height, so a height left over from it would show.
    OpenWith("Первое", Lines(20), 1);
    for (int i = 0; i < 5; ++i)
        Tick();
    ASSERT_GT(InForm->height(), ScrollHeight);
    OpenWith("Второе", Lines(2), 1);
    EXPECT_NE(InForm, nullptr);
    EXPECT_EQ(InForm->height(), ScrollHeight);
    EXPECT_EQ(InfoViewState.InfoAnimState, 0);
    // Counted by object name among the form's direct children, so an old window that was merely
    // hidden, or still waits for deletion, would make this 2.
    EXPECT_EQ(form->findChildren<QWidget *>(QStringLiteral("InForm"), Qt::FindDirectChildrenOnly).size(), 1);
}

}  // namespace
}  // namespace zorevik::testing
