// Random key and text events on both rows of date boxes of a real main window (offscreen): after
// each event, whenever no guard of the boxes is set and all six boxes name a date, the civil row,
// the Slavic row and the shown day number must name the same day.
#include "calendar/daynumber.h"
#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/createform.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/monthgrid/bmpthread.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using namespace zorevik;

QApplication *App = nullptr;
QTemporaryDir *Dir = nullptr;

std::optional<int> Number(const QComboBox *box)
{
    bool ok = false;
    const int value = box->currentText().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Lets queued calls, the drawing thread's rounds and their hand-backs run. False when a round is
// still running after two seconds (a machine under load).
bool Settle()
{
    QCoreApplication::processEvents();
    for (int i = 0; i < 2000 && BmpThread != nullptr && !BmpThread->Suspended(); ++i) {
        QTest::qWait(1);
    }
    QCoreApplication::processEvents();
    return BmpThread == nullptr || BmpThread->Suspended();
}

void CheckRowsAgree(TMainForm &form)
{
    if (UpdatingBoxes || TodayPending || ArrowKeyHeld)
        return;
    const auto cd = Number(form.ChrDayBox), cy = Number(form.ChrYearBox);
    const auto sd = Number(form.SlvDayBox), sy = Number(form.SlvYearBox);
    const int cm = form.ChrMonBox->currentIndex(), sm = form.SlvMonBox->currentIndex();
    if (!cd || !cy || !sd || !sy || cm < 0 || sm < 0)
        return;  // a row that does not name a date yet
    const double jd = ShownDate.CurrentJD;
    const TCivilDate c = CivilDateOfJD(jd);
    const TSlavicDate s = SlavicDateOfJD(jd);
    if (c.Day != *cd || c.Month != cm || c.Year != *cy || s.Day != *sd || s.Month != sm ||
        s.Year != *sy) {
        std::fprintf(stderr,
                     "rows disagree: civil boxes %d.%d.%d, Slavic boxes %d.%d.%d, day number %.2f "
                     "(civil %d.%d.%d, Slavic %d.%d.%d)\n",
                     *cd, cm, *cy, *sd, sm, *sy, jd, c.Day, c.Month, c.Year, s.Day, s.Month, s.Year);
        std::abort();
    }
}

// Keys go where the window system sends them: through the main window to the control with the
// focus (an editable box itself, whose text field hands the focus on to it and gets the keys from
// it), or to a box's open list. A key sent straight to a box's text field would pass by the box's
// key handlers, which no key from the keyboard does.
void Press(Qt::Key key, const QString &text)
{
    QTest::sendKeyEvent(QTest::Press, static_cast<QWidget *>(nullptr), key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, static_cast<QWidget *>(nullptr), key, text, Qt::NoModifier);
}

void Click(Qt::Key key) { QTest::keyClick(static_cast<QWidget *>(nullptr), key); }

// A typed character as the keyboard gives it: the key code of its upper case (as X11 reports a
// Cyrillic letter) with the character as the event's text.
void Type(const QString &text)
{
    const int key = text.isEmpty() ? 0 : static_cast<int>(text.at(0).toUpper().unicode());
    Press(static_cast<Qt::Key>(key), text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App = new QApplication(*argc, *argv);
    Dir = new QTemporaryDir();
    QDir::setCurrent(Dir->path());
    CreateForm(MainForm);
    MainForm->show();
    MainForm->activateWindow();  // the keys go to the window with the focus
    MainForm->Timer_2Hz->stop();
    MainForm->Timer_2HzTimer();  // the boxes show today
    Settle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TMainForm &form = *MainForm;
    QComboBox *boxes[6] = {form.SlvDayBox, form.SlvMonBox, form.SlvYearBox,
                           form.ChrDayBox, form.ChrMonBox, form.ChrYearBox};
    // A list left open by the last input takes no more keys.
    if (QWidget *popup = QApplication::activePopupWidget(); popup != nullptr)
        popup->close();
    // Every input starts from today, as after the return to now and the next clock tick, so a
    // finding replays on its own.
    form.SlvTimeButtonClick(form.SlvTimeButton);
    form.Timer_2HzTimer();
    Settle();
    static const char *const kLetters[] = {"р", "а", "б", "г", "д", "э", "в", "х", "т", "я", "ф",
                                           "м", "и", "с", "о", "н", "h", "f", ",", "d"};
    for (std::size_t i = 0; i + 1 < size && i < 64; i += 2) {
        QComboBox *box = boxes[data[i] % 6];
        const int arg = data[i + 1];
        // Going to another box closes an open list, as the click on that box would.
        if (QWidget *popup = QApplication::activePopupWidget();
            popup != nullptr && popup != box->view()->window())
            popup->close();
        box->setFocus();
        switch ((data[i] / 6) % 10) {
        case 0:
            Type(QString(QChar('0' + arg % 10)));
            break;
        case 1:
            Type(QString::fromUtf8(kLetters[arg % 20]));
            break;
        case 2:
            Click(arg % 2 ? Qt::Key_Up : Qt::Key_Down);
            break;
        case 3:
            Click(arg % 2 ? Qt::Key_Return : Qt::Key_Space);
            break;
        case 4:
            Click(Qt::Key_Backspace);
            break;
        case 5:
            if (box->lineEdit() != nullptr) {
                box->lineEdit()->selectAll();
                Click(Qt::Key_Delete);
            }
            break;
        case 6:
            if (box->count() > 0) {
                const int index = arg % box->count();
                box->setCurrentIndex(index);
                emit box->activated(index);  // a pick from the list
            }
            break;
        case 7:
            form.VecherMark->click();
            break;
        case 8:
            Click(Qt::Key_Tab);
            break;
        default:
            if (box->lineEdit() != nullptr)
                Click(arg % 2 ? Qt::Key_Home : Qt::Key_End);
            break;
        }
        // While a round runs, its hand-back is still to come: it rewrites the boxes with the date
        // they stand for (a day below 1, a text that is not a number, a year beyond the grid's),
        // so until then a row may differ from the day number on purpose.
        if (Settle())
            CheckRowsAgree(form);
    }
    return 0;
}
