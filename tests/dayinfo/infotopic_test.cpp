// The topic of a point of the main window at scale 1.0, with points on the edges of the bands.
#include "dayinfo/infowindowfixture.h"

#include "dayinfo/fixedcontent.h"

#include <QComboBox>

namespace zorevik::testing {
namespace {

// Checks what a click on the main window selects: a numbered topic, the about text or the evening
// hint. Tables of points go through ShowInfoAt, and the answer is read back from the InfoContent
// and InfoViewState globals, with the shown date fixed beforehand because topics are built from
// it. Later tests go further than the topic number, to the day under a point of the month grid,
// also when the grid is slid, and to the place where the window opens.
enum class Answer { About, EveningHint, Topic };

// The topic is compared only for Answer::Topic; the other two answers both leave topic 0 and are
// told apart by their titles, so their rows just write 0.
struct HitCase {
    int X, Y;
    Answer answer;
    int topic;  // for Answer::Topic
    const char *where;
};

class InfoTopicTest : public InfoWindowFixture {
protected:
    void SetUp() override
    {
        InfoWindowFixture::SetUp();
        // A shown date well inside the range, so that no topic pulls its page back.
        ShownDate.SlvYear = 7530;
        ShownDate.SlvMonth = 3;
        ShownDate.SlvDay = 20;
        ShownDate.SlvWeekday = 4;
        ShownDate.HallIndex = 5;
        ShownDate.CurrentJD = 2460000.0;
    }

    // Cases share one form and one set of globals, so the offset and page direction are set to
    // non-zero values before each call. Without that, the two checks for 0 would pass even if
    // ShowInfoAt never reset them.
    void Expect(const HitCase &c)
    {
        SCOPED_TRACE(::testing::Message() << c.where << " (" << c.X << ", " << c.Y << ")");
        // A page turned to earlier never carries over.
        InfoContent.InfoOffset = 5;
        InfoViewState.InfoPageDir = 1;
        form->ShowInfoAt(c.X, c.Y);
        EXPECT_EQ(InfoContent.InfoOffset, 0);
        EXPECT_EQ(InfoViewState.InfoPageDir, 0);
        switch (c.answer) {
        case Answer::About:
            EXPECT_EQ(InfoContent.InfoTopic, 0);
            EXPECT_EQ(InfoContent.InfoTitle, AboutTitle);
            EXPECT_EQ(InfoContent.InfoSubtitle, AboutSubtitle);
            break;
        case Answer::EveningHint:
            EXPECT_EQ(InfoContent.InfoTopic, 0);
            EXPECT_EQ(InfoContent.InfoTitle, EveningHintTitle);
            EXPECT_EQ(InfoContent.InfoSubtitle, "");
            break;
        // Only the topic number is pinned down here, plus the fact that the about text did not
        // take its place; the wording of the topic is not compared.
        case Answer::Topic:
            EXPECT_EQ(InfoContent.InfoTopic, c.topic);
            EXPECT_NE(InfoContent.InfoTitle, AboutTitle);
            break;
        }
    }
};

TEST_F(InfoTopicTest, HeaderColumnByHeight)
{
    // The column covers x 0 to 155. Going down, its bands start at rows 0, 36, 60, 128 and 172 and
    // give topics 5, 1, 2, 3 and 4; both sides of each border are tried, so a border moved by one
    // pixel fails.
    const HitCase cases[] = {
        {100, 30, Answer::Topic, 5, "the Slavic date line"},
        {100, 35, Answer::Topic, 5, "the date line's last row"},
        {100, 36, Answer::Topic, 1, "the weekday line's first row"},
        {100, 40, Answer::Topic, 1, "the weekday line"},
        {100, 59, Answer::Topic, 1, "the weekday line's last row"},
        {100, 60, Answer::Topic, 2, "the holiday line"},
        {100, 100, Answer::Topic, 2, "the year lines"},
        {100, 127, Answer::Topic, 2, "the year lines' last row"},
        {100, 128, Answer::Topic, 3, "the hall title"},
        {100, 150, Answer::Topic, 3, "the hall's patron"},
        {100, 171, Answer::Topic, 3, "the column's last row"},
        {100, 172, Answer::Topic, 4, "the clock face's first row"},
        {100, 250, Answer::Topic, 4, "the clock face"},
        {155, 250, Answer::Topic, 4, "the column's last column"},
        {0, 0, Answer::Topic, 5, "the window's corner"},
    };
    for (const HitCase &c : cases)
        Expect(c);
}

TEST_F(InfoTopicTest, RightPartBandsAndEdges)
{
    // The edges of the boxes belong to no box: the day box between the lines at 160 and 216
    // answers for x 161 to 215, and the grid between 84 and 254 for y 85 to 253. In the evening
    // row, points outside the weekday and time boxes give the hint, whereas elsewhere a miss gives
    // the about text.
    const HitCase cases[] = {
        {156, 30, Answer::About, 0, "right of the column, left of the grid"},
        {160, 30, Answer::About, 0, "on the grid's left edge"},
        {161, 16, Answer::About, 0, "at the line above the Slavic boxes"},
        {161, 17, Answer::Topic, 5, "the Slavic day box's first point"},
        {215, 59, Answer::Topic, 5, "the Slavic day box's last point"},
        {216, 30, Answer::About, 0, "on the day box's right edge"},
        {224, 30, Answer::About, 0, "on the month box's left edge"},
        {225, 30, Answer::Topic, 6, "the month box"},
        {331, 30, Answer::Topic, 6, "the month box's last column"},
        {332, 30, Answer::About, 0, "on the month box's right edge"},
        {340, 30, Answer::About, 0, "on the year box's left edge"},
        {341, 30, Answer::Topic, 7, "the year box"},
        {415, 30, Answer::Topic, 7, "the year box's last column"},
        {416, 30, Answer::About, 0, "on the year box's right edge"},
        {200, 60, Answer::About, 0, "the weekday strip above the grid"},
        {200, 84, Answer::About, 0, "on the grid's top edge"},
        {200, 85, Answer::Topic, 8, "the grid's first row"},
        {200, 253, Answer::Topic, 8, "the grid's last row"},
        {200, 254, Answer::About, 0, "on the grid's bottom edge"},
        {200, 264, Answer::About, 0, "on the civil boxes' top edge"},
        {300, 276, Answer::About, 0, "the civil month box"},
        {200, 292, Answer::About, 0, "on the evening row's top edge"},
        {200, 293, Answer::Topic, 12, "the civil weekday"},
        {271, 300, Answer::Topic, 12, "the civil weekday's last column"},
        {272, 300, Answer::EveningHint, 0, "on the civil weekday's right edge"},
        {279, 300, Answer::EveningHint, 0, "on the civil time's left edge"},
        {280, 300, Answer::Topic, 13, "the civil time"},
        {335, 300, Answer::Topic, 13, "the civil time's last column"},
        {336, 300, Answer::EveningHint, 0, "on the civil time's right edge"},
        {380, 305, Answer::EveningHint, 0, "the evening mark"},
        {200, 316, Answer::About, 0, "on the evening row's bottom edge"},
        {300, 330, Answer::About, 0, "below the evening row"},
    };
    for (const HitCase &c : cases)
        Expect(c);
}

TEST_F(InfoTopicTest, GridCellCountsFromTheMonthsFirstDay)
{
    // Day 10 on weekday 3: the month's first day lies in column (3 + 100 - 10) mod 9 = 3.
    ShownDate.SlvWeekday = 3;
    ShownDate.SlvDay = 10;
    // The grid is 256 x 170 pixels from (160, 84), with 9 columns and 6 rows, so the day is row x
    // 9 + column + 1 - 3. Since 256 / 9 and 170 / 6 are not whole, the + 1 steps past the
    // truncated border: x = 160 + 85 + 1 = 246 is the first pixel of column 3.
    struct Cell {
        int X, Y, day;
    } cells[] = {
        {161, 85, 1 - 3},            // row 0, column 0: an empty cell before the first day
        {160 + 3 * 256 / 9 + 1, 85, 1},  // column 3: the first day
        {161, 84 + 170 / 6 + 1, 10 - 3},  // row 1, column 0
        {416, 85, 10 - 3},           // right of the last column: column 9, the next row's first
        {415, 253, 5 * 9 + 8 + 1 - 3},  // the last cell
    };
    for (const Cell &c : cells) {
        SCOPED_TRACE(::testing::Message() << "(" << c.X << ", " << c.Y << ")");
        form->ShowInfoAt(c.X, c.Y);
        EXPECT_EQ(InfoContent.InfoTopic, 8);
        // The day is not limited to the month: the first cell gives -2 and the last one 51.
        EXPECT_EQ(InfoContent.InfoDay, c.day);
    }
}

TEST_F(InfoTopicTest, GridOffsetsShiftTheCell)
{
    ShownDate.SlvWeekday = 0;
    ShownDate.SlvDay = 1;  // the first day in column 0
    // The offsets are 29 and -29 pixels and must be taken off the point before the cell is found.
    // The click at (190, 85) then counts as (161, 114), which is column 0 of row 1, hence day 10.
    GridViewState.SorOffsetX = 256 / 9 + 1;   // slid one column and a pixel to the right
    GridViewState.SorOffsetY = -(170 / 6 + 1);  // and one row up
    form->ShowInfoAt(161 + 256 / 9 + 1, 85);
    EXPECT_EQ(InfoContent.InfoDay, 1 * 9 + 0 + 1);
}

TEST_F(InfoTopicTest, OpensTheWindowAtThePointOnTheScreen)
{
    // Puts the form at the screen's corner so that the clicked point falls in the upper-left
    // quarter; in another quarter the window would open on a different side of the point.
    form->move(0, 0);
    form->ShowInfoAt(100, 100);
    ASSERT_NE(InForm, nullptr);
    EXPECT_TRUE(InForm->isVisible());
    // ShowInfoAt takes form coordinates but the window is placed on the screen, so the expected
    // position starts from the mapped point. Mapping also allows for a form that did not land
    // exactly at (0, 0).
    const QPoint P = form->mapToGlobal(QPoint(100, 100));
    // The point lies in the upper-left quarter of the screen: 5 pixels right of and below it.
    ASSERT_LT(P.x(), form->ScreenSize().width() / 2);
    ASSERT_LT(P.y(), form->ScreenSize().height() / 2);
    EXPECT_EQ(InForm->pos(), P + QPoint(5, 5));
}

}  // namespace
}  // namespace zorevik::testing
