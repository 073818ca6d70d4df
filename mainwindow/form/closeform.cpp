// The exit countdown window: its definition and its handlers, the cancel by its button or any
// key and what closing it does.
#include "mainwindow/form/closeform.h"

#include "mainwindow/form/handlerguard.h"
#include "platform/virtualkeys.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace zorevik {

TCloseForm *CloseForm = nullptr;

namespace {

const QColor Background(0x7D, 0x30, 0x00);   // #7D3000
const QColor LabelColour(0x76, 0xDA, 0xF3);  // #76DAF3
const QColor ButtonColour(0xA6, 0x3F, 0x00); // #A63F00
const QColor ButtonText(0xFF, 0xF0, 0x91);   // #FFF091

QFont BoldFont(const char *family, int pixels, QFont::StyleHint hint)
{
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QLabel *CountdownLabel(QWidget *parent, const char *name, int top, const char *text)
{
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(8, top, 104, 26);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(BoldFont("Serif", 21, QFont::Serif));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, LabelColour);
    label->setPalette(palette);
    return label;
}

}  // namespace

TCloseForm::TCloseForm(QWidget *owner) : QWidget(owner)
{
    BuildCloseForm();
}

void TCloseForm::BuildCloseForm()
{
    setObjectName(QStringLiteral("CloseForm"));
    // Borderless, on top, out of the task bar; stacked over its owner.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(120, 120);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Background);
    setPalette(palette);
    setAutoFillBackground(true);

    Label1 = CountdownLabel(this, "Label1", 8, "Выход:");
    Label2 = CountdownLabel(this, "Label2", 36, "5 сек.");

    Button1 = new QPushButton(QStringLiteral("Отмена"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 68, 104, 44);
    Button1->setFont(BoldFont("Sans", 16, QFont::SansSerif));
    QPalette buttonPalette = Button1->palette();
    buttonPalette.setColor(QPalette::Button, ButtonColour);
    buttonPalette.setColor(QPalette::ButtonText, ButtonText);
    Button1->setPalette(buttonPalette);
    Button1->setCursor(Qt::ForbiddenCursor);
    Button1->setFocus();  // first in the tab order

    connect(Button1, &QPushButton::clicked, this, [this] { RunHandler([this] { Button1Click(); }); });
    Button1->installEventFilter(this);  // key preview
}

void TCloseForm::Button1Click()
{
    Tag = 0;
    close();
}

void TCloseForm::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    (void)Key, (void)Shift;
    Button1->click();
}

void TCloseForm::FormClose()
{
    QWidget *owner = parentWidget();
    if (owner == nullptr)
        return;
    if (Tag == 1) {
        // Closed some other way while counting (by the window manager, say): this window still
        // counts as shown, so the main window closes at once.
        owner->close();
    } else {
        owner->setWindowOpacity(1.0);
    }
}

void TCloseForm::closeEvent(QCloseEvent *event)
{
    RunHandler([this] { FormClose(); });
    event->accept();  // hidden, not freed
}

bool TCloseForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Button1 && event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        int key = VirtualKeyOf(keyEvent->key());
        RunHandler([&] { FormKeyDown(key, keyEvent->modifiers()); });
        return true;  // the key has clicked the button; it must not click it again
    }
    return QWidget::eventFilter(watched, event);
}

void TCloseForm::keyPressEvent(QKeyEvent *event)
{
    int key = VirtualKeyOf(event->key());
    RunHandler([&] { FormKeyDown(key, event->modifiers()); });
}

}  // namespace zorevik
