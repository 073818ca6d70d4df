// The look of the date boxes and the evening mark: the boxes drawn flat in their colour with a
// thin outline, and the boxes' drop-down arrows and the check box's square grown with the
// window, as their texts are. The scale of a control is its font's pixel size over the design
// size of 13 pixels, which the layout sets for every control.
#pragma once

#include <QProxyStyle>

namespace zorevik {

class TBoxStyle : public QProxyStyle {
public:
    // `designFontPixels`: the controls' font size at the design size of the window.
    explicit TBoxStyle(int designFontPixels);

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // The scale of a control: its font's pixel size over the design size (1 without a widget).
    double ScaleOf(const QWidget *widget) const;

private:
    int designFontPixels_;
};

}  // namespace zorevik
