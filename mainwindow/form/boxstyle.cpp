/*
 * Draws combo boxes by hand and sizes their parts, and the check box's square, by the control's
 * font; other controls go to the base style. subControlRect lays out the frame, arrow and text
 * field, and drawComplexControl asks it for the arrow's place, so layout and drawing agree. Both
 * take their factor from ScaleOf, so a control grows only if its font size is set in pixels.
 */
#include "mainwindow/form/boxstyle.h"

#include "calendar/mathutil.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace zorevik {

namespace {

// Design sizes of a box's parts, in pixels at scale 1.
constexpr double kArrowAreaWidth = 18.0;  // the drop-down arrow's area at the right edge
constexpr double kArrowWidth = 7.0;       // the arrow itself, a triangle pointing down
constexpr double kArrowHeight = 4.0;
constexpr double kTextInset = 3.0;        // between the outline and the text

int Scaled(double design, double scale) { return static_cast<int>(Round(design * scale)); }

}  // namespace

// A size of zero or less falls back to 13, which keeps the division in ScaleOf valid.
TBoxStyle::TBoxStyle(int designFontPixels) : designFontPixels_(designFontPixels > 0 ? designFontPixels : 13)
{
}

double TBoxStyle::ScaleOf(const QWidget *widget) const
{
    // Qt reports a pixel size of -1 for a font set in points; such a control stays at scale 1.
    // With a design size of 13, a 26 pixel font gives 2.
    if (widget == nullptr || widget->font().pixelSize() <= 0)
        return 1.0;
    return static_cast<double>(widget->font().pixelSize()) / designFontPixels_;
}

int TBoxStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_CheckBoxLabelSpacing:
        return Scaled(base, ScaleOf(widget));
    default:
        return base;
    }
}

QRect TBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                SubControl subControl, const QWidget *widget) const
{
    if (control != CC_ComboBox || option == nullptr)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const double scale = ScaleOf(widget);
    const QRect r = option->rect;
    const int frame = 1;
    const int arrowWidth = Scaled(kArrowAreaWidth, scale);
    const int inset = Scaled(kTextInset, scale);
    QRect part;
    switch (subControl) {
    case SC_ComboBoxFrame:
        part = r;
        break;
    case SC_ComboBoxArrow:
        // QRect::right() is left + width - 1, hence the + 1. For a box 100 wide at x 0 and scale
        // 1, the arrow covers 81 to 98 and the outline keeps 99; the text field below covers 4 to
        // 80 and ends just before it.
        part = QRect(r.right() - frame - arrowWidth + 1, r.top() + frame, arrowWidth, r.height() - 2 * frame);
        break;
    case SC_ComboBoxEditField:
        part = QRect(r.left() + frame + inset, r.top() + frame, r.width() - 2 * frame - inset - arrowWidth,
                     r.height() - 2 * frame);
        break;
    default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    // The parts are laid out left to right; this mirrors them within the box for right-to-left
    // controls.
    return visualRect(option->direction, r, part);
}

void TBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                   QPainter *painter, const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (control != CC_ComboBox || box == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const double scale = ScaleOf(widget);
    const QPalette &palette = box->palette;
    painter->save();

    // Flat in the box colour, editable or not; the outline shows the focus.
    const QColor fill = palette.color(QPalette::Base);
    painter->fillRect(box->rect, fill);
    if (box->subControls & SC_ComboBoxFrame) {
        const bool focused = box->state.testFlag(State_HasFocus);
        painter->setPen(focused ? palette.color(QPalette::Highlight) : fill.darker(150));
        painter->setBrush(Qt::NoBrush);
        // A one pixel pen draws a rectangle one pixel past its width and height, so it is shrunk
        // to stay inside the box.
        painter->drawRect(box->rect.adjusted(0, 0, -1, -1));
    }

    if (box->subControls & SC_ComboBoxArrow) {
        // Goes through proxy() so that a style wrapped around this one can still move the arrow.
        const QRectF area = proxy()->subControlRect(CC_ComboBox, box, SC_ComboBoxArrow, widget);
        const double w = Scaled(kArrowWidth, scale);
        const double h = Scaled(kArrowHeight, scale);
        const QPointF top(area.center().x() - w / 2.0, area.center().y() - h / 2.0);
        QPainterPath arrow;
        arrow.moveTo(top);
        arrow.lineTo(top.x() + w, top.y());
        arrow.lineTo(top.x() + w / 2.0, top.y() + h);
        arrow.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.color(QPalette::ButtonText));
        painter->drawPath(arrow);
    }
    painter->restore();
}

}  // namespace zorevik
