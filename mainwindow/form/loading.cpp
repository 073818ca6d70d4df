/*
 * Turns the resources compiled into the program into the pictures, fonts, open sound streams and
 * date box lists that the main window works with. FormCreate runs these steps once, before the
 * settings are applied and the drawing thread is made. The results live in module-level variables,
 * which FormResize scales from and FormDestroy empties. A failed picture or sound stream ends the
 * window's creation with its exception, while a failed font is reported in a box and start-up goes
 * on without fonts.
 */
#include "mainwindow/form/loading.h"

#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "platform/resourcestream.h"

#include <QComboBox>
#include <QMessageBox>
#include <QString>

#include <exception>
#include <string>

namespace zorevik {

// Apart from SunPartBmp these keep their decoded size, because each layout resamples from them;
// scaling an already scaled copy would lose detail with every resize.
Picture SunBmp;
Picture BgTile;
Picture ArrowRightBmp;
Picture ArrowLeftBmp;
Picture ScrollBmps[3];
Picture InfoArrowBmps[4];
Picture SoundOffBmp;
Picture SunPartBmp;

// FormResize remakes these on each layout, except BgTileScaled, which FormChangeBounds makes from
// the tile size of the last layout.
Picture BgTileScaled;
Picture SoundOffScaled;
Picture ScrollScaled[3];
Picture InfoArrowScaled[4];
Picture ArrowRightScaled;
Picture ArrowLeftScaled;

// SorBmp and ClockBmp get their size in FormCreate from the placed controls; CreateWorkBitmaps
// gives the others fixed sizes.
Picture SorBmp;
Picture ClockBmp;
Picture DayCellBmps[42][2];
Picture MonthNameBmps[9];
Picture DayMarkBmps[4];
Picture YearDigitBmps[10];
Picture StripBmp;

std::shared_ptr<class FontCollection> FontCollection;
std::unique_ptr<FreeTypeFont> FontOld;
std::unique_ptr<FreeTypeFont> FontPero;
std::unique_ptr<FreeTypeFont> FontClock;
std::unique_ptr<FreeTypeFont> FontOld2;

namespace {

// The entries of the civil month boxes.
const char *const CivilMonthEntries[12] = {"Январь", "Февраль", "Март",     "Апрель",
                                           "Май",    "Июнь",    "Июль",     "Август",
                                           "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// Opens a picture resource and decodes it; the stream is released also when decoding fails.
Picture LoadPicture(const std::string &name)
{
    const std::unique_ptr<ResourceStream> stream = OpenResource(name, ResourceKind::RawData);
    return Picture::DecodePng(*stream);
}

// Also clears up after a partly finished load, when some font objects exist and others are still
// null.
void ReleaseFonts()
{
    FontOld.reset();
    FontPero.reset();
    FontClock.reset();
    FontOld2.reset();
    // A name before :: is looked up among types only, so this reaches the class although the
    // variable has the same name.
    FontCollection::SetDefault(nullptr);
    FontCollection.reset();
}

// The starting settings of a font object: hinting off, subpixel rendering, high quality, the
// line spacing with the larger line gap, then its size, style and width factor.
void SetUpFont(FreeTypeFont &font, float pixels, bool bold, const float *widthFactor)
{
    font.SetHinted(false);
    font.SetClearType(true);
    font.SetQuality(FontQuality::Fine);
    font.SetLineFullHeight(true);
    font.SetSizeInPixels(pixels);
    font.SetBold(bold);
    if (widthFactor != nullptr)
        font.SetWidthFactor(*widthFactor);
}

}  // namespace

void LoadPictures()
{
    SunBmp = LoadPicture("BM1");
    SunPartBmp = Picture(1, 1);
    BgTile = LoadPicture("BM2");
    ArrowRightBmp = LoadPicture("BM3");
    ArrowLeftBmp = LoadPicture("BM4");
    for (int i = 0; i < 3; ++i)
        ScrollBmps[i] = LoadPicture("bm" + std::to_string(5 + i));
    for (int i = 0; i < 4; ++i)
        InfoArrowBmps[i] = LoadPicture("bm" + std::to_string(8 + i));
    SoundOffBmp = LoadPicture("BM12");

    // Slot 0 is left alone: the streams are numbered from 1, as in FormDestroy.
    for (int n = 1; n <= 5; ++n)
        PlayerState.SoundStreams[n] = OpenResource("au" + std::to_string(n), ResourceKind::RawData);
}

void LoadFonts()
{
    try {
        FontCollection = std::make_shared<class FontCollection>();
        std::unique_ptr<FreeTypeFont> *const objects[4] = {&FontOld, &FontPero, &FontClock, &FontOld2};
        const char *const resources[4] = {"FN1", "FN2", "FN3", "FN1"};
        for (int i = 0; i < 4; ++i) {
            // FN1 is opened twice because each stream is moved into the collection and cannot be
            // added again.
            std::unique_ptr<ResourceStream> stream = OpenResource(resources[i], ResourceKind::Font);
            *objects[i] = std::make_unique<FreeTypeFont>();
            FontCollection->AddStream(std::move(stream));
        }
        FontCollection::SetDefault(FontCollection);
        FontOld->SetName("CyrillicOld");
        FontPero->SetName("Pero");
        FontClock->SetName("Lock Clock");
        FontOld2->SetName("CyrillicOld");
    } catch (const std::exception &failure) {
        // Released before the box opens, since its event loop may run other handlers, which then
        // find null fonts and no half-built ones.
        ReleaseFonts();
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Font error"),
                        QString::fromUtf8(failure.what()), QMessageBox::Ok);
        box.exec();
    }

    // After a failure all four pointers are null, so the checks below skip everything.
    const float narrow = 0.9f;
    if (FontOld)
        SetUpFont(*FontOld, 20, false, &narrow);
    if (FontPero)
        SetUpFont(*FontPero, 26, false, nullptr);
    if (FontClock)
        SetUpFont(*FontClock, 22, true, &narrow);
    if (FontOld2)
        SetUpFont(*FontOld2, 20, false, &narrow);
}

void CreateWorkBitmaps()
{
    // Cells are indexed by the day itself, so row 0 stays an empty picture.
    for (int day = 1; day <= 41; ++day)
        for (Picture &cell : DayCellBmps[day])
            cell = Picture(56, 56);
    for (Picture &name : MonthNameBmps)
        name = Picture(460, 96);
    for (Picture &mark : DayMarkBmps)
        mark = Picture(28, 28);
    for (Picture &digit : YearDigitBmps)
        digit = Picture(256, 96);
    StripBmp = Picture(256, 20);
}

void TMainForm::FillDateBoxLists()
{
    for (int day = 1; day <= 41; ++day)
        SlvDayBox->addItem(QString::number(day));
    for (const char *name : SlvMonthNames)
        SlvMonBox->addItem(QString::fromUtf8(name));
    SlvMonBox->setCurrentIndex(0);
    // Both year lists have 92 entries in step: index 67 is 800 + 6700 = 7500 here and -4700 + 6700
    // = 2000 in ChrYearBox.
    for (int year = 800; year <= 9900; year += 100)
        SlvYearBox->addItem(QString::number(year));
    for (int day = 1; day <= 31; ++day)
        ChrDayBox->addItem(QString::number(day));
    for (const char *name : CivilMonthEntries)
        ChrMonBox->addItem(QString::fromUtf8(name));
    ChrMonBox->setCurrentIndex(0);
    for (int year = -4700; year <= 4400; year += 100)
        ChrYearBox->addItem(QString::number(year));
    // The editable boxes show no date until the first clock tick writes today.
    for (QComboBox *box : {SlvDayBox, SlvYearBox, ChrDayBox, ChrYearBox})
        box->setCurrentIndex(-1);
}

}  // namespace zorevik
