// The exit countdown window as its definition makes it.
#include "mainwindow/form/closeform.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zorevik;

namespace {

// Reads the window as constructed, without showing it or starting a countdown.
TEST(CloseFormDefinition, ASmallBorderlessWindowOnTopOfItsOwner)
{
    // The owner is declared first so that the form is destroyed before it; a parent QWidget
    // deletes the children it still has, which must not happen to one on the stack.
    QWidget owner;
    TCloseForm form(&owner);
    EXPECT_EQ(form.parentWidget(), &owner);
    // A widget with a parent is normally embedded in it; the window type in the flags makes this
    // one a window of its own.
    EXPECT_TRUE(form.isWindow());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.size(), QSize(120, 120));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.windowType(), Qt::Tool);  // not shown in the task bar
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0x7D, 0x30, 0x00));
    EXPECT_EQ(form.Tag, 0);

    struct Label {
        QLabel *label;
        QRect bounds;
        const char *text;
    };
    // The layout fills the 120 pixels with margins of 8: 8 + 104 + 8 across, and the button ends
    // at 68 + 44 = 112. The seconds here are the initial text, which a close request replaces.
    for (const Label &l : {Label{form.Label1, {8, 8, 104, 26}, "Выход:"},
                           Label{form.Label2, {8, 36, 104, 26}, "5 сек."}}) {
        SCOPED_TRACE(l.text);
        EXPECT_EQ(l.label->geometry(), l.bounds);
        EXPECT_EQ(l.label->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(l.label->alignment(), Qt::AlignCenter);
        EXPECT_EQ(l.label->font().family(), QStringLiteral("Serif"));
        // pixelSize() is -1 for a font set in points, so this also holds the size to pixels, like
        // the fixed bounds.
        EXPECT_EQ(l.label->font().pixelSize(), 21);
        EXPECT_TRUE(l.label->font().bold());
        EXPECT_EQ(l.label->palette().color(QPalette::WindowText), QColor(0x76, 0xDA, 0xF3));
    }

    EXPECT_EQ(form.Button1->geometry(), QRect(8, 68, 104, 44));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(form.Button1->font().family(), QStringLiteral("Sans"));
    EXPECT_EQ(form.Button1->font().pixelSize(), 16);
    EXPECT_TRUE(form.Button1->font().bold());
    EXPECT_EQ(form.Button1->palette().color(QPalette::Button), QColor(0xA6, 0x3F, 0x00));
    EXPECT_EQ(form.Button1->palette().color(QPalette::ButtonText), QColor(0xFF, 0xF0, 0x91));
    EXPECT_EQ(form.Button1->cursor().shape(), Qt::ForbiddenCursor);
}

}  // namespace
