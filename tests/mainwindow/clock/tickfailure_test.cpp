// A failure inside the clock timer's tick stays in the window's handler: Qt's event loop, which
// calls the handler, never sees it, and the next tick runs as usual.
#include "mainwindow/fixtures/tickingformfixture.h"

#include <QLabel>

#include <stdexcept>

namespace zorevik {
namespace {

class TickFailure : public TickingFormFixture {};

TEST_F(TickFailure, AFailingTickDoesNotLeaveTheTimersHandler)
{
    StartOn15March2024();
    const QString caption = form->SlvTimeLabel->text();

    SetClockForTesting([]() -> double { throw std::runtime_error("the clock cannot be read"); });
    EXPECT_NO_THROW(form->Timer_2HzTimer());

    // The clock works again: the next tick writes the caption with the other separator.
    SetClockForTesting([this] { return now; });
    Tick(now + 0.5 * kSecond);
    EXPECT_NE(form->SlvTimeLabel->text(), caption);
    EXPECT_EQ(form->SlvTimeLabel->text().left(2), caption.left(2));
}

}  // namespace
}  // namespace zorevik
