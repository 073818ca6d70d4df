// The main window's life: construction, the creation handler, the close request, the end of
// the session and the destruction handler.
#include "mainwindow/form/mainform.h"

#include "calendar/mathutil.h"
#include "dayinfo/infolayout.h"
#include "dayinfo/infoshape.h"
#include "mainwindow/form/handlerguard.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/sound/player.h"
#include "mainwindow/sound/soundend.h"
#include "mainwindow/monthgrid/bmpthread.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/monthgrid/sorrender.h"
#include "texts/texttables.h"
#include "platform/resourcestream.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <thread>

namespace zorevik {

TMainForm::TMainForm(QWidget *owner) : QWidget(owner)
{
    BuildMainForm();
    WireEvents();
    HookApplicationEvents();
    FormCreate();
    // The clock timer, on from the window definition, ticks from here on. Started earlier, it
    // would tick inside the creation handler whenever the "Font error" box runs its own event
    // loop there, before the boxes have their lists, the text table is read and the settings
    // applied, and its first tick would use up the return to today.
    Timer_2Hz->start();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::HookApplicationEvents()
{
    // The application's deactivation closes the info window.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            RunHandler([this] { AppDeactivate(); });
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        RunHandler([&] {
            bool cancel = false;
            AppQueryEndSession(cancel);
            if (cancel)
                manager.cancel();
        });
    });
    // Only the session manager's requests end the session; the end of the event loop after
    // the main window closed is no session end (its close request has saved the settings).
    connect(qApp, &QGuiApplication::saveStateRequest, this,
            [this](QSessionManager &) { RunHandler([this] { AppEndSession(); }); });
}

void TMainForm::FormCreate()
{
    // 1. The starting values.
    SetStartingValues();
    Tag = 0;

    // 2. The info window's largest height.
    InfoMaxHeight = static_cast<std::int32_t>(
        Round(static_cast<float>(ScreenSize().height()) * 0.75f));

    // 3. The month grid's geometry from the grid area of the definition.
    const int W = SorokovnikImage->width();
    const int H = SorokovnikImage->height();
    GridViewState.SorMaxOffsetX = W / 9 + 2 * W;
    GridViewState.SorMaxOffsetY = H / 2 + 2 * H;
    GridViewState.SorWidth = W;
    GridViewState.SorHeight = H;

    // 4. The design geometry and the date boxes' font size.
    const std::int32_t design[DesignGeometryCount] = {
        SorokovnikImage->x(), SorokovnikImage->y(), SorokovnikImage->width(), SorokovnikImage->height(),
        SlvDayBox->x(),       SlvDayBox->y(),       SlvDayBox->height(),      SlvDayBox->width(),
        SlvMonBox->x(),       SlvMonBox->width(),   SlvYearBox->x(),          SlvYearBox->width(),
        ChrDayBox->y(),
        SunImage->x(),        SunImage->y(),        SunImage->width(),        SunImage->height(),
        SunBox->x(),          SunBox->y(),          SunBox->width(),          SunBox->height(),
        ClockImage->y(),      ClockImage->height(), WImage1->y(),             WImage1->height(),
        ChrDowLabel->y(),     ChrDowLabel->width(), ChrDowLabel->height(),
        SlvTimeLabel->y(),    SlvTimeLabel->height(),
        ChrTimeLabel->x(),    ChrTimeLabel->width(), VecherMark->width(),
    };
    std::copy(std::begin(design), std::end(design), std::begin(DesignGeometry));
    DesignFontSize = SlvDayBox->font().pixelSize();

    // 5. The month-grid picture and the clock face, transparent.
    SorBmp = Picture(3 * W + 2 * (W / 9), 4 * H);
    ClockBmp = Picture(ClockImage->width(), ClockImage->height());

    // 6. The design size.
    DesignWidth = width();
    DesignHeight = height();
    LastWidth = DesignWidth;
    LastHeight = DesignHeight;

    // 7.
    FontOld.reset();
    FontPero.reset();

    // 8. The pictures and the sound streams.
    LoadPictures();

    // 9. The scaled arrow strips, empty until the layout makes them.
    ArrowRightScaled = Picture();
    ArrowLeftScaled = Picture();

    // 10. The fonts (the "Font error" box on failure).
    LoadFonts();

    // 11. The entries of the six date boxes.
    FillDateBoxLists();

    // 12. The keyed text table.
    LoadTextTables();

    // 13.
    GridViewState.SorOffsetX = GridViewState.SorOffsetY = 0;
    GridViewState.SorDragX = GridViewState.SorDragY = 0;
    GridViewState.SorDragDX = GridViewState.SorDragDY = 0;

    // 14. The glyph pictures and the weekday strip.
    CreateWorkBitmaps();

    // 15. The month-grid glyphs at scale 1.0.
    SorFontSize = 18;
    PrepareSorGlyphs(Settings.Scale.load());

    // 16. The info text's line list, empty.
    InfoLines.clear();

    // 17. The month-grid drawing thread, parked until the first date change wakes it.
    {
        TBmpThread *const thread = new TBmpThread(true, *this);
        if (const std::exception_ptr failure = thread->FatalException()) {
            delete thread;
            std::rethrow_exception(failure);
        }
        BmpThread = thread;
    }

    // 18. The settings file, applied to the window at once.
    XMLConfig1->LoadSettings(Settings, *this);

    // 19. The old-clock flag, in a guard of its own.
    XMLConfig1->LoadOldClock(Settings);

    // 20. The sound output when sound is on; without it the program runs on silently. The end of
    // a sound reaches the window whenever the output is opened, now or by the sound switch.
    WatchSoundEnd(*this);
    if (Settings.SoundEnabled)
        OpenAudio();

    // 21. The ornament tile's size.
    BgBitmapW = BgTile.Width();
    BgBitmapH = BgTile.Height();

    // 22. The month-grid glyphs at the scale read from the settings.
    PrepareSorGlyphs(Settings.Scale.load());

    // 23. The whole month-grid picture, drawn here on the GUI thread.
    RenderSorokovnik(W, H, false);

    // 24. The layout for the present size.
    FormResize();

    // 25. The ornament tile for the layout's tile size.
    BgTileScaled = BgTile.Resample(static_cast<int>(Round(BgTileW + 0.5f)),
                                   static_cast<int>(Round(BgTileH + 0.5f)));

    // 26. The sound-off sign at half the scale.
    const float scale = Settings.Scale;
    SoundOffScaled = SoundOffBmp.Resample(
        static_cast<int>(Round(static_cast<float>(SoundOffBmp.Width()) * scale / 2.0f)),
        static_cast<int>(Round(static_cast<float>(SoundOffBmp.Height()) * scale / 2.0f)));
}

void TMainForm::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;

    // 1. The clock and animation timers stop; the sound timer is left alone.
    Timer_2Hz->stop();
    Timer_10Hz->stop();

    // 2. The drawing thread's stop request; the thread releases itself. Then wait while it
    // renders, at most 300 sleeps of 10 ms.
    if (BmpThread != nullptr) {
        BmpThread->Terminate();
        BmpThread = nullptr;
    }
    for (int sleeps = 0; ThreadBusy.load() && sleeps < 300; ++sleeps)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool threadStillBusy = ThreadBusy.load();

    // 3. The sound library, and with it the open output stream, only when it was opened.
    CloseAudio();

    // 4. The fonts and their collection.
    FontOld.reset();
    FontPero.reset();
    FontClock.reset();
    FontOld2.reset();
    FontCollection::SetDefault(nullptr);
    FontCollection.reset();

    // 5. The pictures; the month-grid picture and its glyphs stay while a render may still be
    // using them.
    InfoShapeBmp = QImage();
    ReleaseInfoPictures();
    if (!threadStillBusy) {
        StripBmp = Picture();
        SorBmp = Picture();
        for (auto &cells : DayCellBmps)
            for (Picture &cell : cells)
                cell = Picture();
        for (Picture &name : MonthNameBmps)
            name = Picture();
        for (Picture &digit : YearDigitBmps)
            digit = Picture();
        for (Picture &mark : DayMarkBmps)
            mark = Picture();
    }
    SunBmp = Picture();
    SunPartBmp = Picture();
    BgTileScaled = Picture();
    BgTile = Picture();
    ArrowRightBmp = Picture();
    ArrowLeftBmp = Picture();
    ClockBmp = Picture();
    for (Picture &arrow : InfoArrowBmps)
        arrow = Picture();
    for (Picture &arrow : InfoArrowScaled)
        arrow = Picture();
    for (Picture &piece : ScrollBmps)
        piece = Picture();
    for (Picture &piece : ScrollScaled)
        piece = Picture();
    SoundOffBmp = Picture();
    SoundOffScaled = Picture();
    ArrowRightScaled = Picture();
    ArrowLeftScaled = Picture();

    // 6. The info text's lines and the five sound streams.
    InfoLines = std::vector<std::string>();
    for (int n = 1; n <= 5; ++n)
        PlayerState.SoundStreams[n].reset();
}

void TMainForm::FormClose()
{
    // Nothing to change: closing the main window ends the event loop.
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    RunHandler([&] {
        bool canClose = true;
        FormCloseQuery(canClose);
        if (!canClose) {
            event->ignore();
            return;
        }
        FormClose();
        event->accept();
    });
}

void TMainForm::AppQueryEndSession(bool &Cancel)
{
    (void)Cancel;  // never refused
    if (Tag == 0)
        XMLConfig1->SaveSettings(Settings, *this);
}

void TMainForm::AppEndSession()
{
    if (Tag == 0)
        XMLConfig1->SaveSettings(Settings, *this);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The window first: its key commands and pointer handlers (pointer.cpp). A date box's keys
    // and focus arrive at the box itself (its text field hands the focus on to it), so its
    // events are taken there.
    RunHandler([&] { PreviewControlEvent(watched, event); });
    DateBoxId box;
    bool consumed = false;
    if (DateBoxIdOf(watched, box))
        RunHandler([&] { consumed = FilterDateBoxEvent(box, event); });
    return consumed || QWidget::eventFilter(watched, event);
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    RunHandler([this] {
        FormResize();
        FormChangeBounds();
    });
}

void TMainForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    RunHandler([this] { FormChangeBounds(); });
}

QSize TMainForm::DesignSize() const { return QSize(DesignWidth, DesignHeight); }
int TMainForm::Left() const { return x(); }
int TMainForm::Top() const { return y(); }
int TMainForm::Width() const { return width(); }
int TMainForm::Height() const { return height(); }
void TMainForm::SetLeft(int left) { move(left, y()); }
void TMainForm::SetTop(int top) { move(x(), top); }
void TMainForm::SetWidth(int width) { resize(width, height()); }
void TMainForm::SetHeight(int height) { resize(width(), height); }

bool TMainForm::StaysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TMainForm::SetStayOnTop()
{
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown)
        show();  // changing the flags hides a shown window
}

QSize TMainForm::ScreenSize() const
{
    const QScreen *shownOn = screen();
    if (shownOn == nullptr)
        shownOn = QGuiApplication::primaryScreen();
    return shownOn != nullptr ? shownOn->geometry().size() : QSize();
}

}  // namespace zorevik
