// The exit countdown window's definition.
#include "mainwindow/form/closeform.h"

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

    // The handlers of the countdown (Button1Click, FormKeyDown with key preview, FormClose)
    // are wired here by the exit countdown.
}

}  // namespace zorevik
