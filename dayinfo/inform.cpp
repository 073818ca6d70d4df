// The info window's definition.
#include "dayinfo/inform.h"

#include <QPalette>

namespace zorevik {

TInForm *InForm = nullptr;

TInForm::TInForm(QWidget *owner) : QWidget(owner)
{
    BuildInForm();
}

void TInForm::BuildInForm()
{
    setObjectName(QStringLiteral("InForm"));
    setWindowTitle(QStringLiteral("InForm"));
    // No border, on top, out of the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(360, 268);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xDE, 0xBF, 0x82));  // #DEBF82
    setPalette(palette);
    setAutoFillBackground(true);
    // The window has no controls, so its own key handler sees every key. Its handlers
    // (FormShow, FormKeyDown, the pointer, FormDeactivate, FormPaint) are wired here by the
    // info window's opening, interaction and painting.
}

}  // namespace zorevik
