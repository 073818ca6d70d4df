// The main window's start: the starting values of the creation handler, the pictures, sounds,
// fonts and lists it loads, the font error, the close request, the session's end and the
// destruction handler.
#include "mainwindow/fixtures/mainformfixture.h"

#include "calendar/mathutil.h"
#include "mainwindow/dateentry/showndate.h"
#include "platform/clock.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "texts/texttables.h"
#include "platform/resourcestream.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <thread>

using namespace zorevik;

namespace {

using MainFormStart = MainFormFixture;

// Returns the texts of a box in list order, so that one comparison covers the count, the order and
// the wording of the entries.
QStringList Entries(const QComboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// Builds the expected number entries with both ends included. The step must be positive or the
// loop does not end. Numbers(800, 9900, 100) gives 9100 / 100 + 1 = 92 entries.
QStringList Numbers(int first, int last, int step)
{
    QStringList numbers;
    for (int n = first; n <= last; n += step)
        numbers << QString::number(n);
    return numbers;
}

// The globals outlive a window, so the test first gives them values unlike their starting ones. A
// value that the creation handler forgets to reset then fails its check instead of passing by
// luck.
TEST_F(MainFormStart, TheCreationHandlerSetsEveryStartingValue)
{
    // What an earlier window or a run before may have left behind.
    TodayPending = false;
    DateChosen = UpdatingBoxes = ArrowKeyHeld = true;
    LayoutAnimating = BoundsAnimating = SwipePending = true;
    GridViewState.SorDragging = GridViewState.SorSnapX = GridViewState.SorSnapY = true;
    GridViewState.SorVelocityX = GridViewState.FlingStepsY = GridViewState.SorClickedDay = 9;
    GridViewState.SorOffsetX = GridViewState.SorDragDY = 5;
    SameMonth = SorDayPicked = true;
    (void)SorBmpLock.test_and_set();
    InfoViewState.InfoDragging = InfoViewState.InfoPending = true;
    InfoViewState.InfoHoverTicks = InfoViewState.InfoIdleTicks = 4;
    HeaderTexts.SlvDateText = "x";
    HeaderTexts.HolidayIsTomorrow = true;
    DaysFromToday = "+1 день";
    ShownDate.SlvWeekday = 3;
    HoverTicks = LastChimeHour = LongPressTicks = TodayJD = CloseCountdown = 7;
    SunHeight = 0.5f;
    WeekdayTextY = YearLine1Y = YearLine2Y = HallTitleY = HallGodTextY = InfoLineStep = 1;
    PlayerState.SoundIndex = 4;
    Settings.Place = "Киев";
    Settings.Latitude = Settings.Longitude = 1.0f;
    Settings.SoundEnabled = false;
    Settings.OnTop = Settings.Compact = Settings.OldClock = true;
    Settings.Scale = 1.7f;
    Settings.TimeZone = 11.0f;

    TMainForm &form = CreateAndShow();

    EXPECT_EQ(PlayerState.AudioStream, nullptr);
    EXPECT_FALSE(Settings.Compact);
    EXPECT_FALSE(Settings.OnTop);
    EXPECT_FALSE(Settings.OldClock);
    EXPECT_TRUE(Settings.SoundEnabled);
    EXPECT_EQ(Settings.Scale.load(), 1.0f);
    EXPECT_EQ(Settings.Latitude, 55.75f);
    EXPECT_EQ(Settings.Longitude, 37.62f);
    // The starting zone comes from the system clock's offset, 10800 seconds giving 3, so the
    // expected value is computed and the test passes in other time zones too.
    EXPECT_EQ(Settings.TimeZone, static_cast<float>(SystemUtcOffsetSeconds() / 3600));
    EXPECT_EQ(Settings.Place, "Москва");
    EXPECT_TRUE(TodayPending);
    EXPECT_FALSE(DateChosen || UpdatingBoxes || ArrowKeyHeld);
    EXPECT_FALSE(LayoutAnimating || BoundsAnimating || SwipePending);
    EXPECT_FALSE(GridViewState.SorDragging || GridViewState.SorSnapX || GridViewState.SorSnapY);
    EXPECT_FALSE(SameMonth.load() || SorDayPicked.load());
    // The flag was left set above. test only reads it, so this check does not take the lock
    // itself.
    EXPECT_FALSE(SorBmpLock.test());
    EXPECT_FALSE(InfoViewState.InfoDragging || InfoViewState.InfoPending);
    EXPECT_FALSE(HeaderTexts.HolidayIsTomorrow);
    EXPECT_EQ(HeaderTexts.SlvDateText, "");
    EXPECT_EQ(DaysFromToday, "");
    EXPECT_EQ(ShownDate.SlvWeekday, -1);
    EXPECT_EQ(ShownDate.CurrentJD, 0.0);
    EXPECT_EQ(HoverTicks, -1);
    EXPECT_EQ(InfoViewState.InfoHoverTicks, -1);
    // -1 matches no hour of the day, whereas 0 would mean midnight.
    EXPECT_EQ(LastChimeHour, -1);
    EXPECT_EQ(LongPressTicks, 0);
    EXPECT_EQ(InfoViewState.InfoIdleTicks, 0);
    EXPECT_EQ(TodayJD, 0);
    EXPECT_EQ(CloseCountdown, 0);
    // 5 at step 1; the layout at the end of the creation handler asks for the sun at once.
    EXPECT_EQ(SunUpdateTicks, 0);
    EXPECT_EQ(SunHeight, 0.0f);
    EXPECT_EQ(GridViewState.SorVelocityX, 0);
    EXPECT_EQ(GridViewState.FlingStepsY, 0);
    EXPECT_EQ(GridViewState.SorClickedDay, 0);
    EXPECT_EQ(GridViewState.SorOffsetX, 0);
    EXPECT_EQ(GridViewState.SorDragDY, 0);
    // The text rows are checked at scale 1.0. The second year line and the hall's second line each
    // lie one InfoLineStep below their first: 74 + 18 = 92 and 112 + 18 = 130.
    EXPECT_EQ(WeekdayTextY, 20);
    EXPECT_EQ(YearLine1Y, 74);
    EXPECT_EQ(YearLine2Y, 92);
    EXPECT_EQ(HallTitleY, 112);
    EXPECT_EQ(HallGodTextY, 130);
    EXPECT_EQ(InfoLineStep, 18);
    EXPECT_EQ(PlayerState.SoundIndex, 1);
    EXPECT_EQ(form.Tag, 0);

    const int screenHeight = form.screen()->geometry().height();
    // The limit is three quarters of the height of the screen the window is on, for example 810 on
    // a screen 1080 high. It is computed here because the screen depends on the machine.
    EXPECT_EQ(InfoMaxHeight, static_cast<int>(Round(static_cast<float>(screenHeight) * 0.75f)));
    EXPECT_EQ(DesignWidth, 432);
    EXPECT_EQ(DesignHeight, 336);
    EXPECT_EQ(SorFontSize, 18);
    EXPECT_EQ(BgBitmapW, 48);
    EXPECT_EQ(BgBitmapH, 48);
    EXPECT_TRUE(LayoutDone);  // the layout at the end of the creation handler

    // A second window starts from a cleared layout flag, not from the first one's layout.
    SetStartingValues();
    EXPECT_FALSE(LayoutDone);
}

TEST_F(MainFormStart, TheWindowComesAsItsDefinitionSays)
{
    TMainForm &form = CreateAndShow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Зоревикъ"));
    // With no settings file the position comes from the window definition. A saved position
    // replaces it, as the close request test shows.
    EXPECT_EQ(form.pos(), QPoint(391, 171));
    EXPECT_EQ(form.size(), QSize(432, 336));
    // The size limits are the design size and twice it, which matches the scale range of 1.0 to
    // 2.0.
    EXPECT_EQ(form.minimumSize(), QSize(432, 336));
    EXPECT_EQ(form.maximumSize(), QSize(864, 672));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0x76, 0xDA, 0xF3));
    // Only this timer runs from the start; the other two stay stopped after creation. The
    // intervals are in milliseconds, so 500, 50 and 10 give 2, 20 and 100 ticks a second.
    EXPECT_TRUE(form.Timer_2Hz->isActive());
    EXPECT_EQ(form.Timer_2Hz->interval(), 500);
    EXPECT_FALSE(form.Timer_10Hz->isActive());
    EXPECT_EQ(form.Timer_10Hz->interval(), 50);
    EXPECT_FALSE(form.Timer_100Hz->isActive());
    EXPECT_EQ(form.Timer_100Hz->interval(), 10);

    // The image areas are layout rectangles only; the labels and the button as defined.
    for (QWidget *area : {form.SunImage, form.SorokovnikImage, form.WImage1, form.SunBox, form.ClockImage})
        EXPECT_FALSE(area->isVisible()) << area->objectName().toStdString();
    EXPECT_FALSE(form.SlvTimeLabel->isVisible());
    EXPECT_TRUE(form.SlvTimeButton->isVisible());
    EXPECT_TRUE(form.ChrDowLabel->isVisible());
    EXPECT_TRUE(form.ChrTimeLabel->isVisible());
    EXPECT_EQ(form.VecherMark->text(), QStringLiteral("вечер"));
    EXPECT_EQ(form.VecherMark->toolTip(), QStringLiteral("Метка вечера"));
    EXPECT_EQ(form.SlvTimeButton->toolTip(), QStringLiteral("Нынче <Ctrl+Ы>"));
    EXPECT_TRUE(form.SlvTimeButton->autoRaise());
    EXPECT_EQ(form.SlvTimeLabel->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(form.ChrDowLabel->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    EXPECT_EQ(form.ChrTimeLabel->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    for (QLabel *label : {form.SlvTimeLabel, form.ChrDowLabel, form.ChrTimeLabel})
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);

    // What the definition fixes for one date box. maxLength also tells the kind of box: above 0
    // the user can type into it, at 0 it only drops down its list.
    struct Box {
        QComboBox *box;
        int maxLength;  // 0: a drop-down list
        const char *hint;
    };
    const Box boxes[] = {
        {form.SlvDayBox, 2, "Число по Славянскому календарю"},
        {form.SlvMonBox, 0, "Сороковник по Славянскому календарю"},
        {form.SlvYearBox, 5, "Лѣто по Славянскому календарю"},
        {form.ChrDayBox, 2, "Число по гражд. календарю"},
        {form.ChrMonBox, 0, "Месяц по гражд. календарю"},
        {form.ChrYearBox, 5, "Год по гражд. календарю"},
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        EXPECT_EQ(b.box->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.box->isEditable(), b.maxLength > 0);
        // A box that is not editable has no line edit, so lineEdit() returns null and must not be
        // used for the two month lists.
        if (b.maxLength > 0) {
            // Two characters hold the largest day, 41. Five hold a year with its sign, such as
            // -4700.
            EXPECT_EQ(b.box->lineEdit()->maxLength(), b.maxLength);
            // NoInsert keeps Enter from adding the typed number to the list. Without a completer,
            // Qt does not extend a partly typed number to one of the list entries.
            EXPECT_EQ(b.box->insertPolicy(), QComboBox::NoInsert);
            EXPECT_EQ(b.box->completer(), nullptr);
        }
        EXPECT_EQ(b.box->palette().color(QPalette::Base), QColor(0xC3, 0xEB, 0xEC));
        EXPECT_EQ(b.box->font().family(), QStringLiteral("Serif"));
        EXPECT_EQ(b.box->font().pixelSize(), 13);
        EXPECT_FALSE(b.box->font().bold());
    }
    for (QWidget *control : {static_cast<QWidget *>(form.SlvTimeLabel), static_cast<QWidget *>(form.ChrDowLabel),
                             static_cast<QWidget *>(form.ChrTimeLabel), static_cast<QWidget *>(form.VecherMark),
                             static_cast<QWidget *>(form.SlvTimeButton)}) {
        // The labels, the mark and the button share the size of 13 pixels with the date boxes but
        // are bold, while the boxes are not.
        EXPECT_EQ(control->font().pixelSize(), 13) << control->objectName().toStdString();
        EXPECT_TRUE(control->font().bold()) << control->objectName().toStdString();
    }
}

// Walks Qt's focus chain once round from SlvDayBox and collects the expected controls in the order
// met, which is the order the Tab key follows.
TEST_F(MainFormStart, TheFocusGoesRoundTheDateBoxesThenTheEveningMark)
{
    TMainForm &form = CreateAndShow();
    const QList<QWidget *> expected = {form.SlvDayBox, form.SlvMonBox, form.SlvYearBox, form.ChrDayBox,
                                       form.ChrMonBox,  form.ChrYearBox, form.VecherMark};
    // The focus chain, an editable box's line edit standing for its box.
    QList<QWidget *> order;
    QWidget *w = form.SlvDayBox;
    // The chain is a ring, so the walk normally ends on coming back to SlvDayBox. The limit of 100
    // steps stops it if the chain never returns there.
    for (int i = 0; i < 100; ++i) {
        QWidget *control = w;
        // The parent test matters: a line edit placed directly on the form would be a control of
        // its own, while one inside a box stands for that box.
        if (qobject_cast<QLineEdit *>(w) != nullptr && w->parentWidget() != &form)
            control = w->parentWidget();
        // A box and its line edit can both be in the chain, so a control already noted is skipped
        // and keeps its first position. Controls that refuse the focus do not count.
        if (expected.contains(control) && !order.contains(control) && control->focusPolicy() != Qt::NoFocus)
            order << control;
        w = w->nextInFocusChain();
        if (w == form.SlvDayBox)
            break;
    }
    EXPECT_EQ(order, expected);
    // Clicking the button must not take the focus away from a date box, and Tab passes over it.
    EXPECT_EQ(form.SlvTimeButton->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainFormStart, TheSixDateBoxesGetTheirEntries)
{
    TMainForm &form = CreateAndShow();

    EXPECT_EQ(Entries(form.SlvDayBox), Numbers(1, 41, 1));
    EXPECT_EQ(Entries(form.SlvMonBox),
              QStringList({"Рамхатъ", "Айлѣтъ", "Бейлѣтъ", "Гэйлѣтъ", "Дайлѣтъ", "Элѣтъ", "Вэйлѣтъ",
                           "Хейлѣтъ", "Тайлѣтъ"}));
    // The two year lists run in parallel: both have 92 entries, and entries with the same index
    // lie 5500 years apart, from 800 and -4700 up to 9900 and 4400.
    EXPECT_EQ(Entries(form.SlvYearBox), Numbers(800, 9900, 100));
    EXPECT_EQ(form.SlvYearBox->count(), 92);
    EXPECT_EQ(Entries(form.ChrDayBox), Numbers(1, 31, 1));
    EXPECT_EQ(Entries(form.ChrMonBox),
              QStringList({"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
                           "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"}));
    EXPECT_EQ(Entries(form.ChrYearBox), Numbers(-4700, 4400, 100));
    EXPECT_EQ(form.ChrYearBox->count(), 92);
    EXPECT_EQ(form.ChrYearBox->itemText(0), QStringLiteral("-4700"));
    // Entry 47 is -4700 + 47 * 100 = 0, so the list passes through zero without a gap.
    EXPECT_EQ(form.ChrYearBox->itemText(47), QStringLiteral("0"));

    // The month lists select their first entry; the typed boxes show no date until the first tick.
    EXPECT_EQ(form.SlvMonBox->currentIndex(), 0);
    EXPECT_EQ(form.SlvMonBox->currentText(), QStringLiteral("Рамхатъ"));
    EXPECT_EQ(form.ChrMonBox->currentIndex(), 0);
    EXPECT_EQ(form.ChrMonBox->currentText(), QStringLiteral("Январь"));
    // Qt selects the first entry when an empty box is filled, so an index of -1 means that the
    // selection was cleared after filling. Otherwise these boxes would show 1, 800, 1 and -4700 as
    // if they were a date.
    for (QComboBox *box : {form.SlvDayBox, form.SlvYearBox, form.ChrDayBox, form.ChrYearBox}) {
        EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
        EXPECT_EQ(box->currentText(), QString()) << box->objectName().toStdString();
    }
}

TEST_F(MainFormStart, PicturesSoundsTablesAndWorkPicturesAreLoaded)
{
    CreateAndShow();
    // Holds a reference to the global picture and not a copy, so the loop below measures the
    // loaded picture itself.
    struct Size {
        const Picture &picture;
        int width, height;
        const char *name;
    };
    // The stored strips and scrolls have their size for scale 2.0, such as 24 x 672. The work
    // pictures are made for the design size: ClockBmp matches ClockImage's 152 x 110, and StripBmp
    // is as wide as SorokovnikImage, 256.
    const Size sizes[] = {
        {SunBmp, 256, 256, "SunBmp"},           {BgTile, 48, 48, "BgTile"},
        {ArrowRightBmp, 24, 672, "ArrowRight"}, {ArrowLeftBmp, 24, 672, "ArrowLeft"},
        {ScrollBmps[0], 720, 120, "Scroll 0"},  {ScrollBmps[1], 720, 110, "Scroll 1"},
        {ScrollBmps[2], 720, 105, "Scroll 2"},  {InfoArrowBmps[0], 96, 32, "InfoArrow 0"},
        {InfoArrowBmps[1], 96, 32, "InfoArrow 1"}, {InfoArrowBmps[2], 32, 96, "InfoArrow 2"},
        {InfoArrowBmps[3], 32, 96, "InfoArrow 3"}, {SoundOffBmp, 48, 48, "SoundOff"},
        {SunPartBmp, 1, 1, "SunPart"},          {SorBmp, 824, 680, "SorBmp"},
        {ClockBmp, 152, 110, "ClockBmp"},
        // The month-grid glyphs as built for the design size.
        {DayCellBmps[1][0], 28, 28, "DayCell 1/0"},
        {DayCellBmps[41][1], 28, 28, "DayCell 41/1"}, {MonthNameBmps[8], 224, 56, "MonthName 8"},
        {DayMarkBmps[3], 14, 14, "DayMark 3"},  {YearDigitBmps[9], 56, 56, "YearDigit 9"},
        {StripBmp, 256, 20, "Strip"},
    };
    for (const Size &s : sizes) {
        EXPECT_EQ(s.picture.Width(), s.width) << s.name;
        EXPECT_EQ(s.picture.Height(), s.height) << s.name;
    }
    // The sun's start picture is transparent; the ornament tile is opaque.
    EXPECT_EQ(SunPartBmp.Pixel(0, 0).a, 0);
    EXPECT_EQ(BgTile.Pixel(24, 24).a, 255);
    // The left arrows are BM4's, the right ones BM3's.
    EXPECT_EQ(ArrowLeftBmp.Image(), Picture::DecodePng(*OpenResource("BM4", ResourceKind::RawData)).Image());
    EXPECT_EQ(ArrowRightBmp.Image(), Picture::DecodePng(*OpenResource("BM3", ResourceKind::RawData)).Image());
    // The two resources have to differ, or the comparisons above would also pass with left and
    // right exchanged.
    EXPECT_NE(ArrowLeftBmp.Image(), ArrowRightBmp.Image());

    // The streams are numbered from 1 to match the resource names AU1 to AU5, and entry 0 stays
    // null. The assertion stops the test before a missing stream is dereferenced.
    for (int n = 1; n <= 5; ++n) {
        ASSERT_NE(PlayerState.SoundStreams[n], nullptr) << n;
        EXPECT_EQ(PlayerState.SoundStreams[n]->Name(), "AU" + std::to_string(n));
    }
    EXPECT_EQ(PlayerState.SoundStreams[0], nullptr);

    EXPECT_FALSE(TextTables.MonthTitles[0].empty());
    EXPECT_FALSE(TextTables.YearNames[144].empty());
}

TEST_F(MainFormStart, TheFourFontObjectsStartAsTheirTableSays)
{
    // The paint and the first tick set the fonts for their own lines; the start values are
    // what the creation handler leaves.
    CreateOnly();
    // FontCollection is both a type and a global variable here. Before :: the name means the type,
    // elsewhere the variable. The check after this one shows that the collection has also become
    // the default.
    ASSERT_NE(FontCollection, nullptr);
    EXPECT_EQ(FontCollection::Default(), FontCollection);
    // FontOld and FontOld2 both use this family, so the faces are counted and not merely searched
    // for.
    int oldFaces = 0;
    for (const FontFace &face : FontCollection->Faces())
        oldFaces += face.family == "CyrillicOld" ? 1 : 0;
    EXPECT_EQ(oldFaces, 2);  // FN1 added twice

    struct Expected {
        FreeTypeFont *font;
        const char *family;
        float pixels;
        bool bold;
        float widthFactor;
    };
    const Expected fonts[] = {
        {FontOld.get(), "CyrillicOld", 20, false, 0.9f},
        {FontPero.get(), "Pero", 26, false, 1.0f},
        {FontClock.get(), "Lock Clock", 22, true, 0.9f},
        // FontOld2 as the month-grid glyphs leave it: the day marks' 11 pixels, bold.
        {FontOld2.get(), "CyrillicOld", 11, true, 0.9f},
    };
    for (const Expected &e : fonts) {
        SCOPED_TRACE(e.family);
        // Null here means that the fonts failed to load. The assertion ends the test before the
        // pointer is used.
        ASSERT_NE(e.font, nullptr);
        EXPECT_TRUE(e.font->IsBound());
        EXPECT_EQ(e.font->Name(), e.family);
        EXPECT_EQ(e.font->SizeInPixels(), e.pixels);
        EXPECT_EQ(e.font->Bold(), e.bold);
        EXPECT_EQ(e.font->WidthFactor(), e.widthFactor);
        EXPECT_FALSE(e.font->Hinted());
        EXPECT_TRUE(e.font->ClearType());
        EXPECT_EQ(e.font->Quality(), FontQuality::Fine);
        EXPECT_TRUE(e.font->LineFullHeight());
    }
}

// The two fonts share a family but must not share state, because the drawing code sets size,
// weight and width on each of them separately.
TEST_F(MainFormStart, FontOldAndFontOld2KeepSeparateSettings)
{
    CreateOnly();
    ASSERT_NE(FontOld, nullptr);
    ASSERT_NE(FontOld2, nullptr);
    const std::string text = "Рамхатъ";
    // FontOld2 gets the values that FontOld starts with, 20 pixels, not bold and factor 0.9, so
    // both must measure the text alike before either is changed.
    FontOld2->SetSizeInPixels(20);
    FontOld2->SetBold(false);
    FontOld2->SetWidthFactor(0.9f);
    const float before = FontOld2->TextWidth(text);
    EXPECT_EQ(FontOld->TextWidth(text), before);

    // All three settings of FontOld change at once, so that any one of them leaking into FontOld2
    // shows up below.
    FontOld->SetSizeInPixels(40);
    FontOld->SetBold(true);
    FontOld->SetWidthFactor(1.0f);

    EXPECT_EQ(FontOld2->SizeInPixels(), 20);
    EXPECT_FALSE(FontOld2->Bold());
    EXPECT_EQ(FontOld2->WidthFactor(), 0.9f);
    // The stored settings could be right while a shared face still measured with the new size, so
    // the width is measured again.
    EXPECT_EQ(FontOld2->TextWidth(text), before);
    // Doubling the size and going from 0.9 to 1.0 makes the text about 2 / 0.9 = 2.2 times as
    // wide, even before bold adds anything.
    EXPECT_GT(FontOld->TextWidth(text), 2 * before);
}

// Clicks the OK button of the first modal message box that shows and notes what it showed.
struct MessageBoxWatcher {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    int seen = 0;
    QTimer timer;

    MessageBoxWatcher()
    {
        // The message box runs its own event loop inside the form's creation, so the test gets no
        // control back until the box closes. A timer still fires in that loop and can press the
        // button; without it the test would hang.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // There may be no modal widget yet, or one of another kind, and both give null. The
            // timer keeps running and looks again 10 ms later.
            if (box == nullptr || !box->isVisible())
                return;
            // The click below closes the box, so each box is counted once, and a second font error
            // would raise the count to 2.
            ++seen;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = static_cast<int>(box->buttons().size());
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
        });
        timer.start();
    }
};

TEST_F(MainFormStart, AFontThatFailsToLoadShowsTheFontErrorAndTheStartGoesOn)
{
    // Hiding the resource makes its loading fail as if it were absent. This has to be done before
    // the form is created, since that is when the fonts are loaded.
    SetResourceHiddenForTesting("FN2", ResourceKind::Font, true);
    MessageBoxWatcher watcher;
    TMainForm &form = CreateAndShow();
    // The hiding is global, so it is undone right after creation. Otherwise the tests that follow
    // would start without fonts.
    SetResourceHiddenForTesting("FN2", ResourceKind::Font, false);

    EXPECT_EQ(watcher.seen, 1);
    EXPECT_EQ(watcher.title, QStringLiteral("Font error"));
    EXPECT_EQ(watcher.text, QStringLiteral("resource \"FN2\" (font) not found"));
    EXPECT_EQ(watcher.icon, QMessageBox::Critical);
    EXPECT_EQ(watcher.buttons, 1);

    // One missing font gives up all four objects and the collection, not just the font that
    // failed. Code that runs afterwards must therefore cope with null font pointers, as the rest
    // of this start does.
    EXPECT_EQ(FontOld, nullptr);
    EXPECT_EQ(FontPero, nullptr);
    EXPECT_EQ(FontClock, nullptr);
    EXPECT_EQ(FontOld2, nullptr);
    EXPECT_EQ(FontCollection, nullptr);
    EXPECT_EQ(FontCollection::Default(), nullptr);

    // Everything after the fonts still comes.
    EXPECT_EQ(form.SlvDayBox->count(), 41);
    EXPECT_EQ(form.ChrYearBox->count(), 92);
    EXPECT_FALSE(TextTables.MonthTitles[0].empty());
    // The strip still gets its picture at the full width, although there is no font to draw text
    // with.
    EXPECT_EQ(StripBmp.Width(), 256);
    EXPECT_EQ(SunBmp.Width(), 256);
    EXPECT_EQ(ScrollHeight, 167);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainFormStart, ACloseRequestSavesTheSettingsWithTheWindowsPosition)
{
    TMainForm &form = CreateAndShow();
    ASSERT_TRUE(MoveTo(120, 80));
    // Moving the window does not write the file; the close request does.
    EXPECT_FALSE(SettingsFileExists());
    EXPECT_TRUE(form.close());
    // Tag 1 records that the close request has saved, which keeps the session events from saving
    // again.
    EXPECT_EQ(form.Tag, 1);
    ASSERT_TRUE(SettingsFileExists());
    // The first form has to be gone before the next one is made, so that the position can only
    // come from the file.
    DestroyForm();

    // The next window comes up where the last one was.
    TMainForm &again = CreateAndShow();
    EXPECT_EQ(again.pos(), QPoint(120, 80));
}

TEST_F(MainFormStart, TheSessionsEndSavesOnlyWhileNoCloseRequestHasSaved)
{
    TMainForm &form = CreateAndShow();
    bool cancel = false;

    // Tag is set by hand to get the state after a close request without closing the window.
    // Neither session event may write in that state.
    form.Tag = 1;  // a close request has just saved
    form.AppQueryEndSession(cancel);
    form.AppEndSession();
    EXPECT_FALSE(SettingsFileExists());

    // Back to the state in which no close request has come, so the first session event has to
    // save.
    form.Tag = 0;
    form.AppQueryEndSession(cancel);
    // The handler may write to cancel through the parameter; left false, it lets the session end.
    EXPECT_FALSE(cancel);
    ASSERT_TRUE(SettingsFileExists());

    // The second of the two session events finds nothing changed and writes nothing.
    QFile::remove(SettingsFileName());
    // The file was removed first because an unneeded write of the same values could not be told
    // from no write at all.
    form.AppEndSession();
    EXPECT_FALSE(SettingsFileExists());

    // A changed value is written.
    ASSERT_TRUE(MoveTo(150, 90));
    form.AppEndSession();
    ASSERT_TRUE(SettingsFileExists());
    QFile file(SettingsFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The numbers are looked for as attributes in the raw text, so the check does not depend on
    // the program's own reading of the file.
    EXPECT_TRUE(content.contains("Pos_X=\"150\"")) << content.toStdString();
    EXPECT_TRUE(content.contains("Pos_Y=\"90\"")) << content.toStdString();
}

TEST_F(MainFormStart, TheDestructionHandlerReleasesFontsPicturesAndStreams)
{
    CreateAndShow();
    DestroyForm();
    // Unlike the pictures, which stay as empty objects, the fonts and the collection become null.
    // The default collection must be cleared too, or it would point to a destroyed one.
    EXPECT_EQ(FontOld, nullptr);
    EXPECT_EQ(FontOld2, nullptr);
    EXPECT_EQ(FontCollection, nullptr);
    EXPECT_EQ(FontCollection::Default(), nullptr);
    // A sample from each group: loaded sources, scaled copies, work pictures and month-grid
    // glyphs.
    for (const Picture *picture : {&SunBmp, &BgTile, &BgTileScaled, &SorBmp, &ClockBmp, &StripBmp,
                                   &DayCellBmps[1][0], &ScrollScaled[0], &ArrowLeftScaled, &SoundOffScaled})
        EXPECT_TRUE(picture->IsEmpty());
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(PlayerState.SoundStreams[n], nullptr) << n;
}

TEST_F(MainFormStart, ABusyDrawingThreadKeepsTheGridPicturesAndIsWaitedForAtMostThreeSeconds)
{
    CreateAndShow();
    // The flag alone plays the busy thread. No thread runs, so nothing clears it and the wait has
    // to run to its limit.
    ThreadBusy = true;
    const auto start = std::chrono::steady_clock::now();
    DestroyForm();
    const auto waited = std::chrono::steady_clock::now() - start;
    // Cleared before the checks, so that no later destruction waits three seconds for a thread
    // that does not exist.
    ThreadBusy = false;

    // The lower bound leaves 100 ms for timer inaccuracy. The upper one allows for the rest of the
    // destruction and a slow machine, but not for a second wait of three seconds.
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_LT(waited, std::chrono::milliseconds(4500));
    // The grid pictures stay allocated because a thread still marked busy may be drawing into
    // them, and releasing them would take the memory from under it.
    EXPECT_EQ(SorBmp.Width(), 824);
    EXPECT_EQ(DayCellBmps[41][1].Width(), 28);
    EXPECT_EQ(StripBmp.Width(), 256);
    // The pictures outside the month grid are released even when the wait has timed out.
    EXPECT_TRUE(SunBmp.IsEmpty());
    EXPECT_TRUE(ClockBmp.IsEmpty());
}

TEST_F(MainFormStart, TheWaitEndsAsSoonAsTheDrawingThreadIsDone)
{
    CreateAndShow();
    ThreadBusy = true;
    // Clears the flag after 100 ms from another thread, while DestroyForm is waiting on this one.
    std::thread renderer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ThreadBusy = false;
    });
    const auto start = std::chrono::steady_clock::now();
    DestroyForm();
    const auto waited = std::chrono::steady_clock::now() - start;
    // The thread must be joined before its object goes out of scope, or the program terminates.
    // Joining after the measurement keeps it out of the measured time.
    renderer.join();
    // Two seconds lie well above the 100 ms of work and well below the limit of three, so passing
    // means the wait ended on the flag and not on the timeout.
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    // Once the thread is done the grid pictures are released as well, unlike after a timed-out
    // wait.
    EXPECT_TRUE(SorBmp.IsEmpty());
}

}  // namespace
