// The labels and the button whose captions the clock timer writes on every tick. A caption keeps
// coming back to the same few texts (its separator and colon blink), and laying a text out costs
// a control's paint far more than drawing it: so each of these keeps the pictures of its last
// few looks and paints from them, drawing a look afresh only when it is not kept.
#pragma once

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QToolButton>

#include <array>
#include <cstddef>
#include <functional>

class QPaintEvent;
class QPainter;

namespace zorevik {

// What a control's look is drawn from: its text and state (enabled, hovered, pressed...), and
// its size, font, palette and the screen's pixel ratio.
struct LookKey {
    QString text;
    int state = 0;
    QSize size;
    QFont font;
    qint64 palette = 0;
    qreal ratio = 1.0;

    LookKey() = default;
    LookKey(const QWidget &control, const QString &text, int state);
    bool operator==(const LookKey &other) const = default;
};

// The pictures of a control's last few looks, each with what it was drawn from.
class LookCache {
public:
    // Paints `control` with its look for `text` and `state`: the kept picture, or one drawn now
    // by `draw` onto a transparent picture of the control's size.
    void Paint(QWidget &control, const QString &text, int state, const std::function<void(QPainter &)> &draw);

private:
    const QImage &Look(const LookKey &key, const std::function<void(QPainter &)> &draw);

    static constexpr std::size_t kLooks = 4;
    struct Kept {
        LookKey key;
        QImage picture;
    };
    std::array<Kept, kLooks> kept_;
    std::size_t next_ = 0;  // the one to draw over next
};

// A label of plain text that paints its looks from a LookCache, each drawn as the label draws
// its text.
class TCaptionLabel : public QLabel {
public:
    explicit TCaptionLabel(QWidget *parent) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LookCache looks_;
};

// A flat button that paints its looks from a LookCache (its hover and press are part of a look).
class TCaptionButton : public QToolButton {
public:
    explicit TCaptionButton(QWidget *parent) : QToolButton(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LookCache looks_;
};

}  // namespace zorevik
