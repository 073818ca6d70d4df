// The captions the clock timer writes on every tick paint from the pictures of their last looks:
// each look must come out as the plain control draws it (to a unit of a channel, where a glyph's
// edge is blended onto the window in one step instead of two), a new text must show at once, and
// a text that comes back must show its own look again, not the one kept last.
#include "mainwindow/form/captionwidgets.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace zorevik {
namespace {

QFont CaptionFont()
{
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// A window of one colour with the plain control on the left and ours on the right, alike.
template <class Plain, class Ours>
struct SideBySide {
    SideBySide()
    {
        window.resize(2 * kWidth, kHeight);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0x76, 0xDA, 0xF3));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        plain = new Plain(&window);
        ours = new Ours(&window);
        for (QWidget *control : {static_cast<QWidget *>(plain), static_cast<QWidget *>(ours)}) {
            control->setFont(CaptionFont());
            QPalette p = control->palette();
            p.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
            p.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
            control->setPalette(p);
        }
        plain->setGeometry(0, 0, kWidth, kHeight);
        ours->setGeometry(kWidth, 0, kWidth, kHeight);
    }
    void SetText(const QString &text)
    {
        plain->setText(text);
        ours->setText(text);
    }
    // The largest difference of a channel between the two halves, and how many pixels of the
    // plain half differ from the window's colour (so that a look drawn empty does not pass).
    void Compare(int &largest, int &drawn)
    {
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        largest = 0;
        drawn = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const QRgb a = image.pixel(x, y), b = image.pixel(x + kWidth, y);
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
                drawn += a != qRgb(0x76, 0xDA, 0xF3);
            }
    }

    static constexpr int kWidth = 64, kHeight = 22;
    QWidget window;
    Plain *plain = nullptr;
    Ours *ours = nullptr;
};

// The captions as the tick writes them: the separator and the colon blink, then a new part or
// minute, then back to a text kept before.
const char *const kTexts[] = {"12`038", "12\u00B4038", "12`038", "12\u00B4039", "6:23", "6 23", "6:23", "12`038"};

TEST(CaptionLabel, EveryLookIsTheLabelsOwnAndANewTextShowsAtOnce)
{
    SideBySide<QLabel, TCaptionLabel> pair;
    pair.plain->setAlignment(Qt::AlignCenter);
    pair.ours->setAlignment(Qt::AlignCenter);
    pair.window.show();
    for (const char *text : kTexts) {
        SCOPED_TRACE(text);
        pair.SetText(QString::fromUtf8(text));
        int largest = 0, drawn = 0;
        pair.Compare(largest, drawn);
        EXPECT_LE(largest, 1);
        EXPECT_GT(drawn, 20);
    }
}

TEST(CaptionButton, EveryLookIsTheButtonsOwnPressedOrNot)
{
    SideBySide<QToolButton, TCaptionButton> pair;
    for (QToolButton *b : {static_cast<QToolButton *>(pair.plain), static_cast<QToolButton *>(pair.ours)}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    pair.window.show();
    for (const bool down : {false, true, false})
        for (const char *text : kTexts) {
            SCOPED_TRACE(std::string(text) + (down ? ", pressed" : ""));
            pair.plain->setDown(down);
            pair.ours->setDown(down);
            pair.SetText(QString::fromUtf8(text));
            int largest = 0, drawn = 0;
            pair.Compare(largest, drawn);
            EXPECT_LE(largest, 1);
            EXPECT_GT(drawn, 20);
        }
}

}  // namespace
}  // namespace zorevik
