// Choosing the info topic: what part of the main window a point names.
#include "mainwindow/form/mainform.h"

#include "calendar/mathutil.h"
#include "dayinfo/fixedcontent.h"
#include "dayinfo/infocontent.h"
#include "dayinfo/topictext.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace zorevik {

namespace {

// A control's live bounds, with Right and Bottom just past its last column and row.
struct Bounds {
    int Left, Top, Right, Bottom;
};

Bounds BoundsOf(const QWidget *control)
{
    const QRect r = control->geometry();
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

}  // namespace

void TMainForm::ShowInfoAt(int X, int Y)
{
    const float k = Settings.Scale.load();
    auto R = [k](int design) { return static_cast<int>(Round(static_cast<float>(design) * k)); };

    // 1. Any other point gets the text about the program, on its first page.
    SetAboutContent();
    InfoContent.InfoOffset = 0;
    InfoContent.InfoTopic = 0;
    InfoViewState.InfoPageDir = 0;

    const Bounds sun = BoundsOf(SunImage);
    std::int32_t topic = 0;
    if (X < sun.Right) {
        // 2. The header column, by its lines.
        if (Y < sun.Top + R(WeekdayTextY))
            topic = TopicShownDay;
        else if (Y < sun.Top + R(WeekdayTextY + 24))
            topic = TopicSlavicWeekday;
        else if (Y < sun.Top + R(HallTitleY))
            topic = TopicCircleYear;
        else if (Y < sun.Bottom)
            topic = TopicHall;
        else
            topic = TopicSlavicHour;
    } else {
        // 3. The right part, band by band.
        const Bounds grid = BoundsOf(SorokovnikImage);
        const Bounds day = BoundsOf(SlvDayBox);
        if (X > grid.Left && Y > day.Top - R(8)) {
            const Bounds month = BoundsOf(SlvMonBox);
            const Bounds year = BoundsOf(SlvYearBox);
            const Bounds civil = BoundsOf(ChrDayBox);
            const Bounds evening = BoundsOf(VecherMark);
            const Bounds weekday = BoundsOf(ChrDowLabel);
            const Bounds time = BoundsOf(ChrTimeLabel);
            if (Y < BoundsOf(WImage1).Top) {
                if (X < day.Right)
                    topic = TopicShownDay;
                else if (month.Left < X && X < month.Right)
                    topic = TopicSlavicMonth;
                else if (year.Left < X && X < year.Right)
                    topic = TopicEras;
            } else if (grid.Top < Y && Y < grid.Bottom) {
                // 4. The cell under the point, counted from the shown month's first row.
                const TGridViewState &g = GridViewState;
                const int row = ((Y - grid.Top - g.SorOffsetY) * 6) / g.SorHeight;
                const int col = ((X - grid.Left - g.SorOffsetX) * 9) / g.SorWidth;
                const int first = (ShownDate.SlvWeekday + 100 - ShownDate.SlvDay) % 9;
                InfoContent.InfoDay = row * 9 + col + 1 - first;
                topic = TopicGridDay;
            } else if (civil.Top < Y && Y < civil.Bottom) {
                // The row of civil date boxes: the about text.
            } else if (evening.Top < Y && Y < evening.Bottom) {
                if (X < weekday.Right)
                    topic = TopicCivilWeekday;
                else if (time.Left < X && X < time.Right)
                    topic = TopicCivilTime;
                else
                    SetEveningHintContent();
            }
        }
    }
    if (topic != 0)
        InfoTopicText(topic, 0);

    // 5. The window opens at the point's place on the screen.
    OpenInfoWindow(mapToGlobal(QPoint(X, Y)));
}

}  // namespace zorevik
