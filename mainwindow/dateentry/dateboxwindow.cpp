// The main window's date boxes as the date-entry handlers and showing a day number see them: the
// program's writes of their texts and entries, what they show, the evening mark, the civil boxes
// for the place report, the date-box share of the window's event filter and the window's handlers
// of the date boxes, each the body of the same name in civildateentry.h or slavicdateentry.h.
#include "mainwindow/form/mainform.h"

#include "mainwindow/dateentry/civildateentry.h"
#include "mainwindow/dateentry/dateentryrules.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/dateentry/slavicdateentry.h"
#include "mainwindow/dateentry/typinglimit.h"
#include "platform/virtualkeys.h"
#include "mainwindow/monthgrid/bmpthread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

namespace zorevik {

namespace {

constexpr DateBoxId AllDateBoxes[] = {DateBoxId::SlvDay, DateBoxId::SlvMon, DateBoxId::SlvYear,
                                      DateBoxId::ChrDay, DateBoxId::ChrMon, DateBoxId::ChrYear};

// The character a key press types, in UTF-8, or none for a key that types nothing (the arrows,
// Tab, which moves the focus, and Delete, which edits without typing). Both Enter keys type a
// carriage return; with Ctrl a letter types its control character (Ctrl+C is 3, Ctrl+V 22),
// whatever text the window system gave them.
bool TypedCharacterOf(const QKeyEvent &event, std::string &typed)
{
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        typed = std::string(1, '\r');
        return true;
    }
    if (event.modifiers().testFlag(Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        typed = std::string(1, static_cast<char>(key - Qt::Key_A + 1));
        return true;
    }
    const QString text = event.text();
    if (text.isEmpty() || text == QStringLiteral("\x7f"))
        return false;
    typed = text.toStdString();
    return true;
}

}  // namespace

QComboBox *TMainForm::BoxWidget(DateBoxId Box) const
{
    switch (Box) {
    case DateBoxId::SlvDay: return SlvDayBox;
    case DateBoxId::SlvMon: return SlvMonBox;
    case DateBoxId::SlvYear: return SlvYearBox;
    case DateBoxId::ChrDay: return ChrDayBox;
    case DateBoxId::ChrMon: return ChrMonBox;
    case DateBoxId::ChrYear: return ChrYearBox;
    }
    return nullptr;
}

bool TMainForm::DateBoxIdOf(const QObject *control, DateBoxId &Box) const
{
    for (DateBoxId id : AllDateBoxes) {
        if (control != nullptr && BoxWidget(id) == control) {
            Box = id;
            return true;
        }
    }
    return false;
}

// --- ShowDayWindow ------------------------------------------------------------------------

void TMainForm::SetBoxText(DateBoxId Box, const std::string &Text)
{
    QComboBox *box = BoxWidget(Box);
    const QString text = QString::fromStdString(Text);
    // Selecting no entry empties an editable box's text, so the text is written after it,
    // whole: the box's limit bounds only what the user types.
    box->setCurrentIndex(box->findText(text));
    if (box->isEditable())
        WriteWholeText(box->lineEdit(), text);
}

void TMainForm::SetBoxItemIndex(DateBoxId Box, int Index)
{
    BoxWidget(Box)->setCurrentIndex(Index);
}

int TMainForm::BoxItemCount(DateBoxId Box) const
{
    return BoxWidget(Box)->count();
}

void TMainForm::SetChrDowCaption(const std::string &Caption)
{
    ChrDowLabel->setText(QString::fromStdString(Caption));
}

int TMainForm::CurrentSunImageWidth() const
{
    return SunImage->width();
}

bool TMainForm::HasFontPero() const
{
    return FontPero != nullptr;
}

void TMainForm::SetFontPero(float PixelSize, bool Hinted, bool Bold, float WidthFactor)
{
    FontPero->SetSizeInPixels(PixelSize);
    FontPero->SetHinted(Hinted);
    FontPero->SetBold(Bold);
    FontPero->SetWidthFactor(WidthFactor);
}

double TMainForm::FontPeroTextWidth(const std::string &Text)
{
    return FontPero->TextWidth(Text);
}

bool TMainForm::BmpThreadIdle() const
{
    // Before the drawing thread is created and after its stop there is nothing to wake.
    return BmpThread == nullptr || BmpThread->Suspended();
}

void TMainForm::ResumeBmpThread()
{
    if (BmpThread != nullptr)
        BmpThread->Resume();
}

// --- DateEntryWindow ----------------------------------------------------------------------

std::string TMainForm::BoxText(DateBoxId Box) const
{
    return BoxWidget(Box)->currentText().toStdString();
}

int TMainForm::BoxItemIndex(DateBoxId Box) const
{
    return BoxWidget(Box)->currentIndex();
}

int TMainForm::BoxCaret(DateBoxId Box) const
{
    const QLineEdit *edit = BoxWidget(Box)->lineEdit();
    if (edit == nullptr)
        return 0;
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TMainForm::DropDownBox(DateBoxId Box)
{
    BoxWidget(Box)->showPopup();
}

bool TMainForm::EveningMark() const
{
    return VecherMark->isChecked();
}

void TMainForm::SetEveningMark(bool Checked)
{
    // A new state reports its change, which runs ChrDayBoxChange (the wiring).
    VecherMark->setChecked(Checked);
}

void TMainForm::ClearSorClickedDay()
{
    GridViewState.SorClickedDay = 0;
}

void TMainForm::ResetGridView()
{
    GridViewState.SorOffsetX = GridViewState.SorOffsetY = 0;
    GridViewState.SorDragDX = GridViewState.SorDragDY = 0;
    GridViewState.SorVelocityX = GridViewState.SorVelocityY = 0;
    GridViewState.SorClickedDay = 0;
}

void TMainForm::RepaintMainWindow()
{
    repaint();
}

// --- CivilBoxTexts ------------------------------------------------------------------------

std::string TMainForm::DayText() const
{
    return ChrDayBox->currentText().toStdString();
}

std::string TMainForm::MonthText() const
{
    return ChrMonBox->currentIndex() >= 0 ? ChrMonBox->currentText().toStdString() : std::string();
}

std::string TMainForm::YearText() const
{
    return ChrYearBox->currentText().toStdString();
}

// --- The boxes' events --------------------------------------------------------------------

void TMainForm::SelectEntryOfEditedText(QComboBox *Box)
{
    QLineEdit *edit = Box->lineEdit();
    const QString text = edit->text();
    const int index = Box->findText(text);
    if (index == Box->currentIndex())
        return;
    if (index >= 0) {
        Box->setCurrentIndex(index);  // the entry's text is the text shown: text and caret stay
        return;
    }
    // Selecting no entry empties the text; it comes back with its caret.
    const int caret = edit->cursorPosition();
    Box->setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(caret);
}

bool TMainForm::FilterDateBoxEvent(DateBoxId Box, QEvent *event)
{
    const DateBoxEvents &handlers = dateBoxEvents_[static_cast<int>(Box)];
    QComboBox *box = BoxWidget(Box);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The window's own key handler (FormKeyDown, the window commands) has seen the key.
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        // The key-down handler first: a key it consumes types nothing.
        std::uint16_t key = VirtualKeyOf(keyEvent->key());
        const std::uint16_t pressed = key;
        if (handlers.KeyDown != nullptr)
            (this->*handlers.KeyDown)(box, key, keyEvent->modifiers());
        if (pressed != 0 && key == 0)
            return true;
        // Then the typed character, which the box never sees when the handler consumes it.
        std::string typed;
        if (handlers.TypedCharacter != nullptr && TypedCharacterOf(*keyEvent, typed)) {
            (this->*handlers.TypedCharacter)(box, typed);
            if (typed == kConsumedKey)
                return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        // A held key repeats as presses; the releases in between are not the key's release.
        if (keyEvent->isAutoRepeat() || handlers.KeyUp == nullptr)
            return false;
        std::uint16_t key = VirtualKeyOf(keyEvent->key());
        const std::uint16_t released = key;
        (this->*handlers.KeyUp)(box, key, keyEvent->modifiers());
        return released != 0 && key == 0;
    }
    case QEvent::FocusIn: {
        // Qt selects an editable box's whole text when the focus comes by Tab, Backtab or a
        // shortcut, so that a typed digit would replace the number instead of adding to it. The
        // box does that after this filter has seen the event, so the selection is undone by a
        // queued call, leaving the caret at the end of the text.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        QLineEdit *edit = box->lineEdit();
        if (edit != nullptr && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                reason == Qt::ShortcutFocusReason)) {
            QPointer<QLineEdit> guarded(edit);
            QMetaObject::invokeMethod(
                edit,
                [guarded] {
                    if (guarded && guarded->hasSelectedText()) {
                        guarded->deselect();
                        guarded->setCursorPosition(static_cast<int>(guarded->text().size()));
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    case QEvent::FocusOut: {
        // The focus leaves the box for another control; opening the box's own list and the
        // window losing the activation keep it where it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (handlers.Exit != nullptr && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason)
            (this->*handlers.Exit)(box);
        return false;
    }
    default:
        return false;
    }
}

// --- The handlers -------------------------------------------------------------------------

void TMainForm::ChrDayBoxChange(QObject *Sender)
{
    (void)Sender;
    zorevik::ChrDayBoxChange(*this);
}

void TMainForm::ChrYearBoxChange(QObject *Sender)
{
    (void)Sender;
    zorevik::ChrYearBoxChange(*this);
}

void TMainForm::ChrDayBoxKeyDown(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    (void)Sender, (void)Shift;
    zorevik::ChrDayBoxKeyDown(*this, Key);
}

void TMainForm::ChrDayBoxKeyUp(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    (void)Sender, (void)Shift;
    zorevik::ChrDayBoxKeyUp(*this, Key);
}

void TMainForm::ChrYearBoxKeyDown(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    (void)Sender, (void)Shift;
    zorevik::ChrYearBoxKeyDown(*this, Key);
}

void TMainForm::ChrYearBoxKeyUp(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    (void)Sender, (void)Shift;
    zorevik::ChrYearBoxKeyUp(*this, Key);
}

void TMainForm::ChrMonBoxUTF8KeyPress(QObject *Sender, std::string &UTF8Key)
{
    (void)Sender;
    zorevik::ChrMonBoxUTF8KeyPress(*this, UTF8Key);
}

void TMainForm::SlvDayBoxUTF8KeyPress(QObject *Sender, std::string &UTF8Key)
{
    DateBoxId box;
    if (DateBoxIdOf(Sender, box))
        zorevik::SlvDayBoxUTF8KeyPress(*this, box, UTF8Key);
}

void TMainForm::SlvDayBoxChange(QObject *Sender)
{
    (void)Sender;
    zorevik::SlvDayBoxChange(*this);
}

void TMainForm::SlvDayBoxKeyDown(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    (void)Sender, (void)Shift;
    zorevik::SlvDayBoxKeyDown(*this, Key);
}

void TMainForm::SlvDayBoxKeyUp(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    (void)Sender, (void)Shift;
    zorevik::SlvDayBoxKeyUp(*this, Key);
}

void TMainForm::SlvYearBoxKeyDown(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    (void)Sender, (void)Shift;
    zorevik::SlvYearBoxKeyDown(*this, Key);
}

void TMainForm::SlvYearBoxKeyUp(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    (void)Sender, (void)Shift;
    zorevik::SlvYearBoxKeyUp(*this, Key);
}

void TMainForm::SlvMonBoxUTF8KeyPress(QObject *Sender, std::string &UTF8Key)
{
    (void)Sender;
    zorevik::SlvMonBoxUTF8KeyPress(*this, UTF8Key);
}

void TMainForm::SlvTimeButtonClick(QObject *Sender)
{
    (void)Sender;
    zorevik::SlvTimeButtonClick(*this);
}

}  // namespace zorevik
