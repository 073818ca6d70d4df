/*
 * Paints captions from a small ring of finished pictures. A paint event packs the widget's state
 * into a number, LookCache::Paint builds a key from it and the widget, and Look finds the matching
 * picture or runs the callback to draw one.
 */
#include "mainwindow/form/captionwidgets.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QWidget>

namespace zorevik {

// The palette is kept as its cache key, a number that changes when the palette is modified.
LookKey::LookKey(const QWidget &control, const QString &text, int state)
    : text(text), state(state), size(control.size()), font(control.font()), palette(control.palette().cacheKey()),
      ratio(control.devicePixelRatioF())
{
}

const QImage &LookCache::Look(const LookKey &key, const std::function<void(QPainter &)> &draw)
{
    // Slots not yet filled hold a null picture and are passed over, so a default key cannot match.
    for (const Kept &k : kept_)
        if (!k.picture.isNull() && k.key == key)
            return k.picture;
    Kept &slot = kept_[next_];
    next_ = (next_ + 1) % kLooks;
    // The picture is in device pixels: 100 by 20 at ratio 1.5 becomes 150 by 30, while the
    // callback still draws in widget coordinates.
    QImage picture(key.size * key.ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(key.ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setFont(key.font);
        draw(painter);
    }
    slot = Kept{key, std::move(picture)};
    // The reference holds until this slot is drawn over, so Paint uses it at once.
    return slot.picture;
}

void LookCache::Paint(QWidget &control, const QString &text, int state, const std::function<void(QPainter &)> &draw)
{
    if (control.width() <= 0 || control.height() <= 0)
        return;
    const QImage &look = Look(LookKey(control, text, state), draw);
    QPainter painter(&control);
    painter.drawImage(0, 0, look);
}

void TCaptionLabel::paintEvent(QPaintEvent *)
{
    looks_.Paint(*this, text(), isEnabled() ? 1 : 0, [this](QPainter &painter) {
        // (a label of plain text without a frame, margin or indent draws its text so)
        const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) |
                          (layoutDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
        style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
    });
}

void TCaptionButton::paintEvent(QPaintEvent *)
{
    // One bit per condition keeps combinations distinct: enabled and hovered give 3, pressed as
    // well gives 7.
    const int state = (isEnabled() ? 1 : 0) | (underMouse() ? 2 : 0) | (isDown() ? 4 : 0) | (isChecked() ? 8 : 0) |
                      (hasFocus() ? 16 : 0);
    looks_.Paint(*this, text(), state, [this](QPainter &painter) {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
    });
}

}  // namespace zorevik
