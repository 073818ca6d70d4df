// The date boxes of the real main window, driven with QTest key and mouse events: a box reports
// only the user's own edits, the key handlers see the keys before the box does and the typed
// characters are filtered before the box sees them, a held key repeats without converting, the
// text limits, the month letters, the evening mark and the exit of the year box.
#include "mainwindow/fixtures/tickingformfixture.h"

#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/dateboxes.h"
#include "mainwindow/form/mainstate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

using namespace zorevik;

namespace {

using RealDateBoxes = TickingFormFixture;

double Civil(int day, int month, int year) { return CivilDateToJD(day, month - 1, year, false); }

TEST_F(RealDateBoxes, TypingIntoTheDayAndYearBoxesConvertsEachCharacterAtOnce)
{
    StartOn15March2024();

    TypeOver(form->ChrDayBox, "3");
    EXPECT_EQ(ShownDate.CurrentJD, Civil(3, 3, 2024));
    Type(form->ChrDayBox, "1");
    EXPECT_EQ(Text(form->ChrDayBox), "31");
    EXPECT_EQ(ShownDate.CurrentJD, Civil(31, 3, 2024));
    EXPECT_TRUE(DateChosen);

    TypeOver(form->ChrYearBox, "19");
    EXPECT_EQ(ShownDate.CurrentJD, Civil(31, 3, 19));
    Type(form->ChrYearBox, "99");
    EXPECT_EQ(ShownDate.CurrentJD, Civil(31, 3, 1999));
    // The Slavic row shows the converted day, 28 Дайлѣтъ 7507 (4556 days before 1 Рамхатъ
    // 7520); the civil row stays as typed.
    EXPECT_EQ(Text(form->SlvDayBox), "28");
    EXPECT_EQ(Text(form->SlvMonBox), "Дайлѣтъ");
    EXPECT_EQ(Text(form->SlvYearBox), "7507");
    EXPECT_EQ(Text(form->ChrDayBox), "31");
    EXPECT_EQ(Text(form->ChrYearBox), "1999");

    // The Slavic year box converts the same way and rewrites the civil row.
    TypeOver(form->SlvYearBox, "7500");
    const double slavic = SlavicDateToJD(28, 4, 7500, false);
    EXPECT_EQ(ShownDate.CurrentJD, slavic);
    const TCivilDate c = CivilDateOfJD(slavic);
    EXPECT_EQ(Text(form->ChrDayBox), std::to_string(c.Day));
    EXPECT_EQ(form->ChrMonBox->currentIndex(), c.Month);
    EXPECT_EQ(Text(form->ChrYearBox), std::to_string(c.Year));
}

TEST_F(RealDateBoxes, TheProgramsOwnWritesNeverRunAHandler)
{
    StartOn15March2024();
    DateChosen = false;
    GridViewState.SorClickedDay = 5;  // the civil change handler clears it even when it does not convert

    form->SetBoxText(DateBoxId::ChrDay, "5");
    form->SetBoxItemIndex(DateBoxId::ChrMon, 7);
    form->SetBoxText(DateBoxId::ChrYear, "2000");
    form->SetBoxText(DateBoxId::SlvDay, "3");
    form->SetBoxItemIndex(DateBoxId::SlvMon, 4);
    form->SetBoxText(DateBoxId::SlvYear, "7000");

    EXPECT_EQ(ShownDate.CurrentJD, Civil(15, 3, 2024));
    EXPECT_FALSE(DateChosen);
    EXPECT_EQ(GridViewState.SorClickedDay, 5);
    // A written text selects the list entry with that text, or none.
    EXPECT_EQ(form->ChrDayBox->currentIndex(), 4);
    EXPECT_EQ(Text(form->ChrMonBox), "Август");
    EXPECT_EQ(form->ChrYearBox->currentIndex(), (2000 + 4700) / 100);
    EXPECT_EQ(Text(form->ChrYearBox), "2000");
    form->SetBoxText(DateBoxId::ChrYear, "1999");
    EXPECT_EQ(form->ChrYearBox->currentIndex(), -1);
    EXPECT_EQ(Text(form->ChrYearBox), "1999");
    EXPECT_EQ(Text(form->SlvYearBox), "7000");
    EXPECT_EQ(ShownDate.CurrentJD, Civil(15, 3, 2024));

    // The evening mark reports the program's write: it converts the civil boxes.
    form->SetEveningMark(true);
    EXPECT_EQ(ShownDate.CurrentJD, Civil(5, 8, 1999) + 0.8);
    EXPECT_TRUE(DateChosen);
}

TEST_F(RealDateBoxes, UpAndDownInAClosedBoxStepAndConvertOnRelease)
{
    StartOn15March2024();
    // Today, 15 March 2024, is day 15 of Дайлѣтъ 7532 (Гэйлѣтъ before it has 40 days, the
    // year 7531 365).
    const double today = 2460385.0;
    ASSERT_EQ(Civil(15, 3, 2024), today);

    struct Case {
        const char *name;
        QComboBox *TMainForm::*box;
        Qt::Key key;
        std::string text;  // the box's text afterwards
        double jd;         // the day shown afterwards
    } const cases[] = {
        {"civil day down", &TMainForm::ChrDayBox, Qt::Key_Down, "16", today + 1},
        {"civil day up", &TMainForm::ChrDayBox, Qt::Key_Up, "14", today - 1},
        {"civil month down", &TMainForm::ChrMonBox, Qt::Key_Down, "Апрель", today + 31},
        {"civil year down", &TMainForm::ChrYearBox, Qt::Key_Down, "2025", today + 365},
        {"civil year up", &TMainForm::ChrYearBox, Qt::Key_Up, "2023", today - 366},
        {"Slavic day down", &TMainForm::SlvDayBox, Qt::Key_Down, "16", today + 1},
        {"Slavic month up", &TMainForm::SlvMonBox, Qt::Key_Up, "Гэйлѣтъ", today - 40},
        {"Slavic year up", &TMainForm::SlvYearBox, Qt::Key_Up, "7531", today - 365},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BackToToday();
        ASSERT_EQ(ShownDate.CurrentJD, today);
        QComboBox *box = form->*c.box;
        Click(box, c.key);
        EXPECT_EQ(Text(box), c.text);
        EXPECT_EQ(ShownDate.CurrentJD, c.jd);
    }

    // A typed day selects its entry, so the step goes on from what the box shows.
    BackToToday();
    TypeOver(form->ChrDayBox, "20");
    Click(form->ChrDayBox, Qt::Key_Down);
    EXPECT_EQ(Text(form->ChrDayBox), "21");
    EXPECT_EQ(ShownDate.CurrentJD, Civil(21, 3, 2024));
    TypeOver(form->ChrDayBox, "45");  // clamped to 31, which is the last entry
    Click(form->ChrDayBox, Qt::Key_Up);
    EXPECT_EQ(Text(form->ChrDayBox), "30");
}

TEST_F(RealDateBoxes, AHeldDownKeyStepsWithEveryRepeatAndConvertsOnceOnRelease)
{
    StartOn15March2024();
    const double before = ShownDate.CurrentJD;

    // The window system repeats a held key as releases and presses marked as repeats.
    Press(form->ChrDayBox, Qt::Key_Down);
    for (int repeat = 0; repeat < 3; ++repeat) {
        Release(form->ChrDayBox, Qt::Key_Down, true);
        Press(form->ChrDayBox, Qt::Key_Down, true);
    }
    EXPECT_EQ(Text(form->ChrDayBox), "19");
    EXPECT_TRUE(ArrowKeyHeld);
    EXPECT_EQ(ShownDate.CurrentJD, before);
    Release(form->ChrDayBox, Qt::Key_Down);
    EXPECT_FALSE(ArrowKeyHeld);
    EXPECT_EQ(ShownDate.CurrentJD, Civil(19, 3, 2024));

    // The year box steps by its own writes; the release clamps 29 February to the new year.
    form->SetBoxText(DateBoxId::ChrDay, "29");
    form->SetBoxItemIndex(DateBoxId::ChrMon, 1);
    form->SetBoxText(DateBoxId::ChrYear, "2012");
    const double held = ShownDate.CurrentJD;
    Press(form->ChrYearBox, Qt::Key_Down);
    Release(form->ChrYearBox, Qt::Key_Down, true);
    Press(form->ChrYearBox, Qt::Key_Down, true);
    EXPECT_EQ(Text(form->ChrYearBox), "2014");
    EXPECT_EQ(ShownDate.CurrentJD, held);
    Release(form->ChrYearBox, Qt::Key_Down);
    EXPECT_EQ(Text(form->ChrDayBox), "28");
    EXPECT_EQ(ShownDate.CurrentJD, Civil(28, 2, 2014));
}

TEST_F(RealDateBoxes, TheTextLimitsAreTwoAndFiveCharacters)
{
    StartOn15March2024();
    struct Case {
        QComboBox *TMainForm::*box;
        const char *typed;
        std::string text;
    } const cases[] = {
        {&TMainForm::ChrDayBox, "123", "12"},
        {&TMainForm::SlvDayBox, "123", "12"},
        {&TMainForm::ChrYearBox, "123456", "12345"},
        {&TMainForm::SlvYearBox, "-123456", "-1234"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QComboBox *box = form->*c.box;
        TypeOver(box, c.typed);
        EXPECT_EQ(Text(box), c.text);
    }
}

TEST_F(RealDateBoxes, TheLimitsBoundTypingButTheProgramsOwnWritesAreShownWhole)
{
    StartOn15March2024();
    // Civil 15 March 99999, converted as typed, is a Slavic year of six digits.
    TypeOver(form->ChrYearBox, "99999");
    const TSlavicDate slavic = SlavicDateOfJD(Civil(15, 3, 99999));
    const std::string shown = std::to_string(slavic.Year);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(Text(form->SlvYearBox), shown);

    // The next change in the Slavic row converts the year the box shows.
    TypeOver(form->SlvDayBox, "1");
    const double first = SlavicDateToJD(1, slavic.Month, slavic.Year, false);
    EXPECT_EQ(ShownDate.CurrentJD, first);
    EXPECT_EQ(Text(form->ChrYearBox), std::to_string(CivilDateOfJD(first).Year));

    // Typing is still bounded: nothing more goes into the long text, and once it is shortened
    // to the limit, nothing beyond the limit.
    QLineEdit *year = form->SlvYearBox->lineEdit();
    year->setCursorPosition(6);
    Type(form->SlvYearBox, "1");
    EXPECT_EQ(Text(form->SlvYearBox), shown);
    Click(form->SlvYearBox, Qt::Key_Backspace);
    const std::string cut = shown.substr(0, 5);
    EXPECT_EQ(Text(form->SlvYearBox), cut);
    Type(form->SlvYearBox, "1");
    EXPECT_EQ(Text(form->SlvYearBox), cut);
    EXPECT_EQ(ShownDate.CurrentJD, SlavicDateToJD(1, slavic.Month, std::stoi(cut), false));
    TypeOver(form->SlvYearBox, "123456");
    EXPECT_EQ(Text(form->SlvYearBox), "12345");
}

TEST_F(RealDateBoxes, TheNumericBoxesTakeOnlyWhatTheFilterLetsThrough)
{
    StartOn15March2024();
    QComboBox *day = form->ChrDayBox;
    TypeOver(day, "-");
    Type(day, "-x4 .");
    EXPECT_EQ(Text(day), "-4");
    // Delete edits without typing a character; Backspace is a character that passes.
    day->lineEdit()->setCursorPosition(0);
    Click(day, Qt::Key_Delete);
    EXPECT_EQ(Text(day), "4");
    day->lineEdit()->setCursorPosition(1);
    Click(day, Qt::Key_Backspace);
    EXPECT_EQ(Text(day), "");
    // Copy and paste through Ctrl+C and Ctrl+V.
    TypeOver(form->ChrYearBox, "2019");
    form->ChrYearBox->lineEdit()->selectAll();
    QTest::keyClick(form->ChrYearBox, Qt::Key_C, Qt::ControlModifier);
    TypeOver(form->ChrYearBox, "1");
    QTest::keyClick(form->ChrYearBox, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(form->ChrYearBox), "12019");
}

TEST_F(RealDateBoxes, ATypedMonthCharacterSelectsItsMonthAndIsNeverSeenByTheBox)
{
    StartOn15March2024();
    // Today, 15 March 2024, is day 15 of Дайлѣтъ 7532 (month 4).
    const double today = 2460385.0;
    ASSERT_EQ(Civil(15, 3, 2024), today);
    struct Case {
        QComboBox *TMainForm::*box;
        const char *typed;
        int entry;  // the month selected afterwards
        double jd;  // the day shown afterwards
    } const cases[] = {
        // A list box left to itself would search its entries: "а" would find Август.
        {&TMainForm::ChrMonBox, "а", 3, today + 31},  {&TMainForm::ChrMonBox, "ф", 1, today - 29},
        {&TMainForm::ChrMonBox, "A", 1, today - 29},  {&TMainForm::ChrMonBox, "м", 2, today},
        {&TMainForm::ChrMonBox, "]", 11, today + 275}, {&TMainForm::ChrMonBox, "x", 2, today},
        {&TMainForm::ChrMonBox, " ", 2, today},       {&TMainForm::SlvMonBox, "б", 2, today - 81},
        {&TMainForm::SlvMonBox, "<", 2, today - 81},  {&TMainForm::SlvMonBox, "х", 7, today + 122},
        {&TMainForm::SlvMonBox, "0", 4, today},       {&TMainForm::SlvMonBox, "x", 4, today},
        {&TMainForm::SlvMonBox, "д", 4, today},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        BackToToday();
        ASSERT_EQ(ShownDate.CurrentJD, today);
        QComboBox *box = form->*c.box;
        Type(box, c.typed);
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_EQ(box->currentIndex(), c.entry);
        EXPECT_EQ(box->currentText(), box->itemText(c.entry));
        EXPECT_EQ(ShownDate.CurrentJD, c.jd);
    }
}

TEST_F(RealDateBoxes, EnterSetsTheBoxWithinItsLimitsAndSpaceOpensTheList)
{
    StartOn15March2024();

    TypeOver(form->ChrDayBox, "4");
    Click(form->ChrDayBox, Qt::Key_Backspace);
    ASSERT_EQ(Text(form->ChrDayBox), "");
    Click(form->ChrDayBox, Qt::Key_Return);
    EXPECT_EQ(Text(form->ChrDayBox), "1");
    EXPECT_EQ(form->ChrDayBox->currentIndex(), 0);
    EXPECT_EQ(ShownDate.CurrentJD, Civil(1, 3, 2024));

    TypeOver(form->ChrYearBox, "99999");
    Click(form->ChrYearBox, Qt::Key_Enter);
    EXPECT_EQ(Text(form->ChrYearBox), "4490");
    EXPECT_EQ(ShownDate.CurrentJD, Civil(1, 3, 4490));

    const int slavicDay = std::stoi(Text(form->SlvDayBox));
    const int slavicMonth = form->SlvMonBox->currentIndex();
    TypeOver(form->SlvYearBox, "12345");
    Click(form->SlvYearBox, Qt::Key_Return);
    EXPECT_EQ(Text(form->SlvYearBox), "9999");
    const int clamped = slavicMonth % 2 == 1 && slavicDay == 41 ? 40 : slavicDay;  // 9999 is not long
    EXPECT_EQ(Text(form->SlvDayBox), std::to_string(clamped));
    EXPECT_EQ(ShownDate.CurrentJD, SlavicDateToJD(clamped, slavicMonth, 9999, false));

    for (QComboBox *box : {form->ChrDayBox, form->ChrYearBox, form->SlvDayBox, form->SlvYearBox}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QString text = box->currentText();
        Click(box, Qt::Key_Space);
        EXPECT_TRUE(box->view()->isVisible());
        box->hidePopup();
        EXPECT_EQ(box->currentText(), text);  // the blank never reaches the text
    }
}

TEST_F(RealDateBoxes, TheEveningMarkOn1March2012ShowsTheNextSlavicDay)
{
    StartOn15March2024();
    form->SetBoxText(DateBoxId::ChrDay, "1");
    form->SetBoxItemIndex(DateBoxId::ChrMon, 2);
    form->SetBoxText(DateBoxId::ChrYear, "2012");
    // 1 March 2012 is 163 days after 1 Рамхатъ 7520 (day number 2455825), a year of 41-day
    // months: day 41 of Гэйлѣтъ; the evening mark shows 1 Дайлѣтъ.
    const double day = Civil(1, 3, 2012);
    ASSERT_EQ(day, 2455825.0 + 163);

    QTest::mouseClick(form->VecherMark, Qt::LeftButton);
    ASSERT_TRUE(form->VecherMark->isChecked());
    EXPECT_EQ(ShownDate.CurrentJD, day + 0.8);
    EXPECT_EQ(Text(form->ChrDayBox), "1");
    EXPECT_EQ(Text(form->ChrMonBox), "Март");
    EXPECT_EQ(Text(form->ChrYearBox), "2012");
    EXPECT_EQ(Text(form->SlvDayBox), "1");
    EXPECT_EQ(Text(form->SlvMonBox), "Дайлѣтъ");
    EXPECT_EQ(Text(form->SlvYearBox), "7520");

    QTest::mouseClick(form->VecherMark, Qt::LeftButton);
    EXPECT_FALSE(form->VecherMark->isChecked());
    EXPECT_EQ(ShownDate.CurrentJD, day);
    EXPECT_EQ(Text(form->SlvDayBox), "41");
    EXPECT_EQ(Text(form->SlvMonBox), "Гэйлѣтъ");
}

TEST_F(RealDateBoxes, TabOutOfTheYearBoxClampsTheDayToTheTypedYear)
{
    StartOn15March2024();
    form->SetBoxText(DateBoxId::ChrDay, "29");
    form->SetBoxItemIndex(DateBoxId::ChrMon, 1);
    form->SetBoxText(DateBoxId::ChrYear, "2012");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->ChrYearBox->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->ChrYearBox);

    // Keys go to the focused box (its text field hands the focus on to it).
    TypeOver(form->ChrYearBox, "2013");
    EXPECT_EQ(Text(form->ChrDayBox), "29");  // the year's change does not clamp
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->VecherMark);
    EXPECT_EQ(Text(form->ChrDayBox), "28");
    EXPECT_EQ(ShownDate.CurrentJD, Civil(28, 2, 2013));
}

TEST_F(RealDateBoxes, TabbingIntoABoxLeavesItsTextUnselected)
{
    StartOn15March2024();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->SlvMonBox->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->SlvMonBox);

    // Tab and Backtab from the month box reach the year and day boxes; a digit typed there
    // adds to the number instead of replacing a selection.
    struct Case {
        Qt::Key key;
        QComboBox *expected;
    };
    for (const Case &c : {Case{Qt::Key_Tab, form->SlvYearBox}, Case{Qt::Key_Backtab, form->SlvDayBox}}) {
        form->SlvMonBox->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        ASSERT_EQ(QApplication::focusWidget(), c.expected);
        QApplication::processEvents();
        const QLineEdit *edit = c.expected->lineEdit();
        EXPECT_FALSE(edit->hasSelectedText()) << edit->selectedText().toStdString();
        EXPECT_EQ(edit->cursorPosition(), edit->text().size());
    }
}

TEST_F(RealDateBoxes, ThePlaceReportReadsTheCivilBoxes)
{
    StartOn15March2024();
    const CivilBoxTexts &boxes = *form;
    EXPECT_EQ(boxes.DayText(), "15");
    EXPECT_EQ(boxes.MonthText(), "Март");
    EXPECT_EQ(boxes.YearText(), "2024");
    form->SetBoxItemIndex(DateBoxId::ChrMon, -1);
    EXPECT_EQ(boxes.MonthText(), "");
}

}  // namespace
