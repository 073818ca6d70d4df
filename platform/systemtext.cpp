/*
 * Measures and draws text with Qt; both paths build the font and convert the UTF-8 text through
 * the same helpers, so a measured box fits what is drawn.
 */
#include "platform/systemtext.h"

#include "platform/picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace zorevik {
namespace {

QFont MakeFont(const SystemFont &font)
{
    QFont f(QString::fromStdString(font.family));
    // QFont needs a pixel size above zero, so a height of 0 becomes 1.
    f.setPixelSize(std::max(font.pixelHeight, 1));
    f.setBold(font.bold);
    f.setStyleHint(QFont::Serif);
    return f;
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QSize SystemTextSize(const SystemFont &font, std::string_view text)
{
    const QFontMetrics metrics(MakeFont(font));
    return QSize(metrics.horizontalAdvance(ToQString(text)), metrics.height());
}

void DrawSystemText(Picture &target, const SystemFont &font, int x, int y, std::string_view text,
                    Rgba colour)
{
    if (target.IsEmpty() || text.empty())
        return;
    QPainter painter(&target.Image());
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont f = MakeFont(font);
    painter.setFont(f);
    painter.setPen(ToQColor(colour));
    // Qt draws from the baseline: y 10 with an ascent of 12 gives 22.
    painter.drawText(QPoint(x, y + QFontMetrics(f).ascent()), ToQString(text));
}

} // namespace zorevik
