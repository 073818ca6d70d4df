// The clock timer acts on a finished layout once: the tick after a layout clears LayoutDone, and
// a layout finished while the mode change animates the bounds is dropped by that tick.
#include "mainwindow/fixtures/tickingformfixture.h"

#include "mainwindow/form/layout.h"

namespace zorevik {
namespace {

class LayoutDoneTick : public TickingFormFixture {};

TEST_F(LayoutDoneTick, TheTickAfterALayoutClearsItsFlag)
{
    StartOn15March2024();
    for (const bool animating : {false, true}) {
        SCOPED_TRACE(animating ? "bounds animating" : "bounds at rest");
        form->FormResize();
        ASSERT_TRUE(LayoutDone);
        BoundsAnimating = animating;
        Tick(now + 0.5 * kSecond);
        BoundsAnimating = false;
        EXPECT_FALSE(LayoutDone);
    }
}

}  // namespace
}  // namespace zorevik
