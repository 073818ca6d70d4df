// The main window's definition: the window and its components with their bounds, fonts,
// colours, texts, hints, text limits and tab order, and the wiring of their events.
#include "mainwindow/form/mainform.h"

#include "mainwindow/dateentry/typinglimit.h"
#include "mainwindow/form/boxstyle.h"
#include "mainwindow/form/captionwidgets.h"
#include "mainwindow/form/handlerguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>
#include <QToolButton>

namespace zorevik {

namespace {

const QColor WindowColour(0x76, 0xDA, 0xF3);  // #76DAF3
const QColor BoxColour(0xC3, 0xEB, 0xEC);     // #C3EBEC
const QColor Navy(0x00, 0x00, 0x80);
const QColor Maroon(0x80, 0x00, 0x00);

// "Serif", 13 pixels high.
QFont SerifFont(bool bold)
{
    QFont font(QStringLiteral("Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(13);
    font.setBold(bold);
    return font;
}

// A hidden rectangle that the layout places and the paint handler reads.
QWidget *ImageArea(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *area = new QWidget(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setGeometry(left, top, width, height);
    area->setVisible(false);
    return area;
}

// A date box: editable with at most `maxLength` characters, or a drop-down list (maxLength 0).
QComboBox *DateBox(QWidget *parent, const char *name, int left, int top, int width, int height,
                   int maxLength, const char *hint, QStyle *style)
{
    auto *box = new QComboBox(parent);
    box->setStyle(style);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, top, width, height);
    box->setFont(SerifFont(false));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, BoxColour);
    palette.setColor(QPalette::Button, BoxColour);
    box->setPalette(palette);
    box->setToolTip(QString::fromUtf8(hint));
    if (maxLength > 0) {
        box->setEditable(true);
        SetTypingLimit(box->lineEdit(), maxLength);
        // The box keeps its list as it is and completes nothing: a typed text is only text.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
    }
    return box;
}

QLabel *CentredLabel(QWidget *parent, const char *name, int left, int top, int width, int height,
                     const QColor &colour, bool visible)
{
    auto *label = new TCaptionLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, height);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(SerifFont(true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setVisible(visible);
    return label;
}

}  // namespace

void TMainForm::BuildMainForm()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Зоревикъ"));
    // The position is the frame's, as the settings read and write it (the window's left and
    // top); setGeometry would place the inner area there and the frame above and left of it.
    resize(432, 336);
    move(391, 171);
    setMinimumSize(432, 336);
    setMaximumSize(864, 672);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WindowColour);
    setPalette(palette);
    setAutoFillBackground(true);

    // The boxes and the evening mark drawn flat, their arrows and square grown with the window.
    // Owned by the window from the end of the definition on, so that it goes after the
    // controls that use it.
    auto *boxStyle = new TBoxStyle(13);

    SunImage = ImageArea(this, "SunImage", 4, 16, 152, 156);
    SlvDayBox = DateBox(this, "SlvDayBox", 160, 24, 56, 24, 2, "Число по Славянскому календарю", boxStyle);
    SlvMonBox = DateBox(this, "SlvMonBox", 224, 24, 108, 24, 0, "Сороковник по Славянскому календарю", boxStyle);
    SlvYearBox = DateBox(this, "SlvYearBox", 340, 24, 76, 24, 5, "Лѣто по Славянскому календарю", boxStyle);
    ChrDayBox = DateBox(this, "ChrDayBox", 160, 264, 56, 24, 2, "Число по гражд. календарю", boxStyle);
    ChrMonBox = DateBox(this, "ChrMonBox", 224, 264, 108, 24, 0, "Месяц по гражд. календарю", boxStyle);
    ChrYearBox = DateBox(this, "ChrYearBox", 340, 264, 76, 24, 5, "Год по гражд. календарю", boxStyle);
    SorokovnikImage = ImageArea(this, "SorokovnikImage", 160, 84, 256, 170);
    SlvTimeLabel = CentredLabel(this, "SlvTimeLabel", 16, 304, 128, 20, Navy, false);
    ChrDowLabel = CentredLabel(this, "ChrDowLabel", 160, 296, 112, 18, Maroon, true);

    VecherMark = new QCheckBox(QStringLiteral("вечер"), this);
    VecherMark->setObjectName(QStringLiteral("VecherMark"));
    VecherMark->setGeometry(346, 292, 70, 24);
    VecherMark->setStyle(boxStyle);
    VecherMark->setFont(SerifFont(true));
    VecherMark->setToolTip(QStringLiteral("Метка вечера"));

    WImage1 = ImageArea(this, "WImage1", 160, 60, 24, 20);
    ChrTimeLabel = CentredLabel(this, "ChrTimeLabel", 279, 296, 57, 18, Maroon, true);

    // A flat speed button: it takes no keyboard focus.
    SlvTimeButton = new TCaptionButton(this);
    SlvTimeButton->setObjectName(QStringLiteral("SlvTimeButton"));
    SlvTimeButton->setGeometry(48, 302, 63, 22);
    SlvTimeButton->setAutoRaise(true);
    SlvTimeButton->setFocusPolicy(Qt::NoFocus);
    SlvTimeButton->setFont(SerifFont(true));
    QPalette buttonPalette = SlvTimeButton->palette();
    buttonPalette.setColor(QPalette::ButtonText, Navy);
    SlvTimeButton->setPalette(buttonPalette);
    SlvTimeButton->setToolTip(QStringLiteral("Нынче <Ctrl+Ы>"));

    SunBox = ImageArea(this, "SunBox", 16, 40, 130, 128);
    ClockImage = ImageArea(this, "ClockImage", 4, 182, 152, 110);

    Timer_2Hz = new QTimer(this);
    Timer_2Hz->setObjectName(QStringLiteral("Timer_2Hz"));
    Timer_2Hz->setInterval(500);
    Timer_10Hz = new QTimer(this);
    Timer_10Hz->setObjectName(QStringLiteral("Timer_10Hz"));
    Timer_10Hz->setInterval(50);
    Timer_100Hz = new QTimer(this);
    Timer_100Hz->setObjectName(QStringLiteral("Timer_100Hz"));
    Timer_100Hz->setInterval(10);

    boxStyle->setParent(this);

    // The settings store, with the root element "CONFIG"; LoadSettings binds and reads it.
    XMLConfig1 = std::make_unique<SettingsFile>();

    // The keyboard focus goes round the date boxes, then the evening mark.
    setTabOrder(SlvDayBox, SlvMonBox);
    setTabOrder(SlvMonBox, SlvYearBox);
    setTabOrder(SlvYearBox, ChrDayBox);
    setTabOrder(ChrDayBox, ChrMonBox);
    setTabOrder(ChrMonBox, ChrYearBox);
    setTabOrder(ChrYearBox, VecherMark);

    // The clock timer is on from the start; the constructor starts it once the creation handler
    // is done.
}

PointerDelivery TMainForm::DeliveryOf(const QObject *control) const
{
    if (control == this)
        return {true, true, true};
    if (control == SlvDayBox || control == SlvMonBox || control == SlvYearBox)
        return {true, false, true};
    if (control == ChrDayBox || control == ChrMonBox || control == ChrYearBox)
        return {false, false, true};
    if (control == ChrDowLabel || control == ChrTimeLabel || control == VecherMark ||
        control == SlvTimeLabel)
        return {true, true, true};
    if (control == SlvTimeButton)
        return {false, false, true};
    return {};
}

std::array<QWidget *, 11> TMainForm::OverlayControls() const
{
    return {SlvDayBox, SlvMonBox, SlvYearBox, ChrDayBox,  ChrMonBox,    ChrYearBox,
            ChrDowLabel, ChrTimeLabel, VecherMark, SlvTimeLabel, SlvTimeButton};
}

void TMainForm::WireEvents()
{
    // The window's filter on its controls (the editable boxes' line edits included): the date
    // boxes' keys and focus, and the pointer events of the controls that deliver them. (The key
    // preview watches the native window, pointer.cpp.) A control's pointer events reach the
    // window only through the filter, never by being passed on to the window as its parent's
    // own; the controls that deliver moves, and the window, report them with no button down as
    // well (the hover strip).
    setMouseTracking(true);
    for (QWidget *control : OverlayControls()) {
        control->installEventFilter(this);
        control->setAttribute(Qt::WA_NoMousePropagation);
        control->setMouseTracking(DeliveryOf(control).Move);
        if (auto *box = qobject_cast<QComboBox *>(control); box != nullptr && box->lineEdit() != nullptr) {
            box->lineEdit()->installEventFilter(this);
            box->lineEdit()->setAttribute(Qt::WA_NoMousePropagation);
        }
    }

    // A date box reports a change only for the user's own edits: typing into its text
    // (textEdited, which the program's writes never emit) and a pick from its list or its own
    // stepping on Up and Down (activated). An edited text first selects the list entry it
    // names, so that Up and Down step from what the box shows.
    auto onChange = [this](QComboBox *box, SenderHandler handler) {
        connect(box, &QComboBox::activated, this, [this, box, handler](int) {
            RunHandler([&] { (this->*handler)(box); });
        });
        if (QLineEdit *edit = box->lineEdit(); edit != nullptr) {
            connect(edit, &QLineEdit::textEdited, this, [this, box, handler](const QString &) {
                RunHandler([&] {
                    SelectEntryOfEditedText(box);
                    (this->*handler)(box);
                });
            });
        }
    };
    // Key down, key up, typed character and exit reach the window through its event filter.
    auto onEvents = [this](DateBoxId box, DateBoxEvents events) {
        dateBoxEvents_[static_cast<int>(box)] = events;
    };

    onChange(SlvDayBox, &TMainForm::SlvDayBoxChange);
    onEvents(DateBoxId::SlvDay, {&TMainForm::SlvDayBoxKeyDown, &TMainForm::SlvDayBoxKeyUp,
                                 &TMainForm::SlvDayBoxUTF8KeyPress, nullptr});
    onChange(SlvMonBox, &TMainForm::SlvDayBoxChange);
    onEvents(DateBoxId::SlvMon, {nullptr, nullptr, &TMainForm::SlvMonBoxUTF8KeyPress, nullptr});
    onChange(SlvYearBox, &TMainForm::SlvDayBoxChange);
    onEvents(DateBoxId::SlvYear, {&TMainForm::SlvYearBoxKeyDown, &TMainForm::SlvYearBoxKeyUp,
                                  &TMainForm::SlvDayBoxUTF8KeyPress, &TMainForm::SlvDayBoxChange});
    onChange(ChrDayBox, &TMainForm::ChrDayBoxChange);
    onEvents(DateBoxId::ChrDay, {&TMainForm::ChrDayBoxKeyDown, &TMainForm::ChrDayBoxKeyUp,
                                 &TMainForm::SlvDayBoxUTF8KeyPress, nullptr});
    onChange(ChrMonBox, &TMainForm::ChrDayBoxChange);
    onEvents(DateBoxId::ChrMon, {nullptr, nullptr, &TMainForm::ChrMonBoxUTF8KeyPress, nullptr});
    onChange(ChrYearBox, &TMainForm::ChrYearBoxChange);
    onEvents(DateBoxId::ChrYear, {&TMainForm::ChrYearBoxKeyDown, &TMainForm::ChrYearBoxKeyUp,
                                  &TMainForm::SlvDayBoxUTF8KeyPress, &TMainForm::ChrDayBoxChange});

    // The check box reports every change of its state, the program's own writes included.
    connect(VecherMark, &QCheckBox::toggled, this,
            [this](bool) { RunHandler([this] { ChrDayBoxChange(VecherMark); }); });

    connect(SlvTimeButton, &QToolButton::clicked, this,
            [this] { RunHandler([this] { SlvTimeButtonClick(SlvTimeButton); }); });

    connect(Timer_2Hz, &QTimer::timeout, this, &TMainForm::Timer_2HzTimer);
    connect(Timer_10Hz, &QTimer::timeout, this, [this] { RunHandler([this] { Timer_10HzTimer(); }); });
    connect(Timer_100Hz, &QTimer::timeout, this, [this] { RunHandler([this] { Timer_100HzTimer(); }); });
}

}  // namespace zorevik
