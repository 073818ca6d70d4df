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

// Lets queued calls, the drawing thread's rounds and their hand-backs run.
void Settle()
{
    QCoreApplication::processEvents();
    for (int i = 0; i < 200 && BmpThread != nullptr && !BmpThread->Suspended(); ++i) {
        QTest::qWait(1);
    }
    QCoreApplication::processEvents();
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

// A typed character as the keyboard gives it: the key code of its upper case (as X11 reports a
// Cyrillic letter) with the character as the event's text.
void Type(QWidget *target, const QString &text)
{
    const int key = text.isEmpty() ? 0 : static_cast<int>(text.at(0).toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, target, static_cast<Qt::Key>(key), text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, static_cast<Qt::Key>(key), text, Qt::NoModifier);
}

QWidget *Target(QComboBox *box) { return box->lineEdit() != nullptr ? static_cast<QWidget *>(box->lineEdit()) : box; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App = new QApplication(*argc, *argv);
    Dir = new QTemporaryDir();
    QDir::setCurrent(Dir->path());
    CreateForm(MainForm);
    MainForm->show();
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
        box->setFocus();
        QWidget *target = Target(box);
        switch ((data[i] / 6) % 10) {
        case 0:
            Type(target, QString(QChar('0' + arg % 10)));
            break;
        case 1:
            Type(target, QString::fromUtf8(kLetters[arg % 20]));
            break;
        case 2:
            QTest::keyClick(target, arg % 2 ? Qt::Key_Up : Qt::Key_Down);
            break;
        case 3:
            QTest::keyClick(target, arg % 2 ? Qt::Key_Return : Qt::Key_Space);
            break;
        case 4:
            QTest::keyClick(target, Qt::Key_Backspace);
            break;
        case 5:
            if (box->lineEdit() != nullptr) {
                box->lineEdit()->selectAll();
                QTest::keyClick(target, Qt::Key_Delete);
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
            QTest::keyClick(target, Qt::Key_Tab);
            break;
        default:
            if (box->lineEdit() != nullptr)
                QTest::keyClick(target, arg % 2 ? Qt::Key_Home : Qt::Key_End);
            break;
        }
        Settle();
        CheckRowsAgree(form);
    }
    return 0;
}
