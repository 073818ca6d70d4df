// The look of the real date boxes and the evening mark, read from their pixels: the boxes flat
// in #c3ebec, and their drop-down arrows and the check box's square grown with the window.
#include "mainwindow/fixtures/mainformfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>

#include <string>

using namespace zorevik;

namespace {

using BoxLook = MainFormFixture;

const QRgb BoxColour = qRgb(0xC3, 0xEB, 0xEC);

QComboBox *TMainForm::*const Boxes[] = {&TMainForm::SlvDayBox, &TMainForm::SlvMonBox, &TMainForm::SlvYearBox,
                                        &TMainForm::ChrDayBox, &TMainForm::ChrMonBox, &TMainForm::ChrYearBox};

QImage Picture(QWidget *control) { return control->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The pixels of row y from x0 to x1 that are not the box colour.
int OffColourPixels(const QImage &image, int y, int x0, int x1)
{
    int count = 0;
    for (int x = x0; x <= x1; ++x)
        count += image.pixel(x, y) != BoxColour;
    return count;
}

// The bounding box of the pixels in `area` for which `marked` holds.
template <typename Marked>
QRect BoundsOf(const QImage &image, const QRect &area, Marked marked)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (marked(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// What the boxes and the evening mark show at one scale.
struct Look {
    QSize arrows[6];   // the dark pixels at the right end of each box
    QSize indicator;   // the drawn square of the check box
};

Look LookAt(TMainForm &form, double scale)
{
    Look look;
    for (int i = 0; i < 6; ++i) {
        QComboBox *box = form.*Boxes[i];
        SCOPED_TRACE(box->objectName().toStdString());
        const QImage image = Picture(box);
        const int w = image.width(), h = image.height();
        // Flat: the rows just inside the outline, across the whole box, are the box colour.
        EXPECT_EQ(OffColourPixels(image, 1, 1, w - 2), 0) << "top row";
        EXPECT_EQ(OffColourPixels(image, h - 2, 1, w - 2), 0) << "bottom row";
        EXPECT_EQ(OffColourPixels(image, h / 2, 1, 1), 0) << "left edge";
        // The arrow: the dark pixels within the rightmost 24 design pixels.
        const int right = static_cast<int>(24 * scale);
        look.arrows[i] = BoundsOf(image, QRect(w - right, 1, right - 1, h - 2),
                                  [](QRgb p) { return qGray(p) < 80; })
                             .size();
    }

    QCheckBox *mark = form.VecherMark;
    QStyleOptionButton option;
    option.initFrom(mark);
    const QRect square = mark->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, mark);
    const QImage image = Picture(mark);
    const QRgb background = image.pixel(image.width() - 1, 0);
    look.indicator = BoundsOf(image, square.intersected(image.rect()),
                              [background](QRgb p) { return p != background; })
                         .size();
    return look;
}

TEST_F(BoxLook, TheBoxesAreFlatAndTheirArrowsAndTheCheckBoxGrowWithTheWindow)
{
    Look looks[2];
    const double scales[] = {1.0, 2.0};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(scales[s]);
        WriteSettings(s == 0 ? "<Window Scale=\"1.000\"/>" : "<Window Scale=\"2.000\"/>");
        TMainForm &form = CreateAndShow();
        ASSERT_EQ(form.height(), static_cast<int>(336 * scales[s]));
        looks[s] = LookAt(form, scales[s]);
        DestroyForm();
    }

    auto expectDoubled = [](QSize once, QSize twice, const std::string &what) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(once.isEmpty());
        EXPECT_NEAR(twice.width(), 2 * once.width(), 1);
        EXPECT_NEAR(twice.height(), 2 * once.height(), 1);
    };
    for (int i = 0; i < 6; ++i)
        expectDoubled(looks[0].arrows[i], looks[1].arrows[i], "the arrow of box " + std::to_string(i));
    expectDoubled(looks[0].indicator, looks[1].indicator, "the check box's square");
}

}  // namespace
