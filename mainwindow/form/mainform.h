// The main window (module zrvmain): its components, built by BuildMainForm as the window
// definition gives them, and the handlers of its events. The window keeps no state of its own
// besides its components and its Tag; everything else lives in the module-level variables of
// mainstate.h, layout.h, loading.h and settings.h.
//
// The window is what the date-entry handlers, showing a day number and the clock timer see of it
// (ClockTimerWindow, with DateEntryWindow and ShowDayWindow) and what the place report reads of
// the civil boxes (CivilBoxTexts).
#pragma once

#include "dayinfo/locationreport.h"
#include "mainwindow/clock/clocktimer.h"
#include "mainwindow/form/settings.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QToolButton;
class QKeyEvent;
class QMouseEvent;
class QShowEvent;

namespace zorevik {

// Which pointer events a control hands on to the window's pointer handlers.
struct PointerDelivery {
    bool Down = false;
    bool Move = false;
    bool Up = false;
};

class TMainForm : public QWidget,
                  public SettingsWindow,
                  public ClockTimerWindow,
                  public CivilBoxTexts {
public:
    // Builds the window from its definition, hooks the application's events, runs the creation
    // handler FormCreate and then starts the clock timer. A failure of the creation handler
    // propagates.
    explicit TMainForm(QWidget *owner = nullptr);
    ~TMainForm() override;

    // The integer every window carries: 1 from a close request until the next clock tick
    // without the countdown window, else 0.
    int Tag = 0;

    // Components, in the order of the window definition.
    QWidget *SunImage = nullptr;          // image area: the sun
    QComboBox *SlvDayBox = nullptr;
    QComboBox *SlvMonBox = nullptr;
    QComboBox *SlvYearBox = nullptr;
    QComboBox *ChrDayBox = nullptr;
    QComboBox *ChrMonBox = nullptr;
    QComboBox *ChrYearBox = nullptr;
    QWidget *SorokovnikImage = nullptr;   // image area: the month grid
    QLabel *SlvTimeLabel = nullptr;
    QLabel *ChrDowLabel = nullptr;
    QCheckBox *VecherMark = nullptr;
    QWidget *WImage1 = nullptr;           // image area: the weekday strip
    QLabel *ChrTimeLabel = nullptr;
    QToolButton *SlvTimeButton = nullptr;
    QWidget *SunBox = nullptr;            // image area: the sun's box
    QWidget *ClockImage = nullptr;        // image area: the Slavic clock face
    QTimer *Timer_2Hz = nullptr;
    QTimer *Timer_10Hz = nullptr;
    QTimer *Timer_100Hz = nullptr;
    std::unique_ptr<SettingsFile> XMLConfig1;  // the settings file, bound by LoadSettings

    // Creation and destruction.
    void FormCreate();
    void FormDestroy();
    void FormCloseQuery(bool &CanClose);
    void FormClose();

    // The session's end: both save the settings while Tag is 0.
    void AppQueryEndSession(bool &Cancel);
    void AppEndSession();
    void AppDeactivate();

    // Scaling and layout.
    void FormResize();
    void FormChangeBounds();

    // Painting, keys and the pointer (window coordinates).
    void FormPaint();
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void FormMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void FormMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void FormMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // The date boxes. Key is a virtual key code (Enter 13, Space 32, Up 38, Down 40), set to 0
    // to consume the key; UTF8Key is one typed character, NUL when consumed.
    void FillDateBoxLists();
    void SlvDayBoxChange(QObject *Sender);
    void SlvDayBoxKeyDown(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift);
    void SlvDayBoxKeyUp(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift);
    void SlvDayBoxUTF8KeyPress(QObject *Sender, std::string &UTF8Key);
    void SlvMonBoxUTF8KeyPress(QObject *Sender, std::string &UTF8Key);
    void SlvYearBoxKeyDown(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift);
    void SlvYearBoxKeyUp(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift);
    void ChrDayBoxChange(QObject *Sender);
    void ChrDayBoxKeyDown(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift);
    void ChrDayBoxKeyUp(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift);
    void ChrMonBoxUTF8KeyPress(QObject *Sender, std::string &UTF8Key);
    void ChrYearBoxChange(QObject *Sender);
    void ChrYearBoxKeyDown(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift);
    void ChrYearBoxKeyUp(QObject *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift);
    void SlvTimeButtonClick(QObject *Sender);

    // Timers.
    void Timer_2HzTimer();
    void Timer_10HzTimer();
    void Timer_100HzTimer();

    // The month grid's pointer branches (window coordinates): a left press inside the grid
    // (true when it was inside), a move and a left release while it is dragged.
    bool GridMouseDown(int X, int Y);
    void GridMouseMove(int X, int Y);
    void GridMouseUp(int X, int Y);

    // The steps of one animation tick, in the order Timer_10HzTimer runs them.
    void StepModeChange();
    void StepGridDragSampling();
    void StepGridMotion();
    void StepInfoHeight();
    void StepInfoDragSampling();
    void StepInfoMotion();

    // Display modes: enables or disables the six date boxes and VecherMark (and, when enabling,
    // gives SlvDayBox the focus).
    void EnableDateBoxes(bool Enable);
    // Starts the change towards the other mode (the direction is Compact's), with its sound,
    // while the window is neither minimized nor maximized; the animation timer runs it.
    void StartModeChange();
    // The window is neither minimized, maximized nor full screen.
    bool WindowStateNormal() const;
    // The end of a mode change: the other mode's exact width, laid out.
    void SetFinalWidth(int Width);

    // The info window: the topic of a point of the window (window coordinates), opening it.
    // Virtual, like the window's other calls out (PlaySound), so that a test can watch them.
    virtual void ShowInfoAt(int X, int Y);
    void OpenInfoWindow(QPoint P);
    void SetInfoFormHeight(int NewHeight);

    // Which pointer events `control` hands on to the window (all false for other objects).
    PointerDelivery DeliveryOf(const QObject *control) const;

    // SettingsWindow: the window's frame position, its client size, its stay-on-top style, the
    // compact start and its screen.
    QSize DesignSize() const override;
    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void SetLeft(int left) override;
    void SetTop(int top) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    bool StaysOnTop() const override;
    void SetStayOnTop() override;
    void StartCompact() override;
    QSize ScreenSize() const override;

    // ShowDayWindow: the date boxes as the program writes them (a written text also selects the
    // list entry with that text, or none; neither write reports a change), the civil weekday,
    // SunImage's width, FontPero and the drawing thread.
    void SetBoxText(DateBoxId Box, const std::string &Text) override;
    void SetBoxItemIndex(DateBoxId Box, int Index) override;
    int BoxItemCount(DateBoxId Box) const override;
    void SetChrDowCaption(const std::string &Caption) override;
    int CurrentSunImageWidth() const override;
    bool HasFontPero() const override;
    void SetFontPero(float PixelSize, bool Hinted, bool Bold, float WidthFactor) override;
    double FontPeroTextWidth(const std::string &Text) override;
    bool BmpThreadIdle() const override;
    void ResumeBmpThread() override;

    // DateEntryWindow: what the boxes show, the caret, the lists, the evening mark (setting a
    // new state reports the change, which runs ChrDayBoxChange), the month grid's view and the
    // repaint.
    std::string BoxText(DateBoxId Box) const override;
    int BoxItemIndex(DateBoxId Box) const override;
    int BoxCaret(DateBoxId Box) const override;
    void DropDownBox(DateBoxId Box) override;
    bool EveningMark() const override;
    void SetEveningMark(bool Checked) override;
    void ClearSorClickedDay() override;
    void ResetGridView() override;
    void RepaintMainWindow() override;

    // ClockTimerWindow: the captions, the repaints, the event pass, the countdown window, Tag,
    // the chime, SunBox's size and the window's height.
    void SetSlvTimeLabelCaption(const std::string &Caption) override;
    void SetSlvTimeButtonCaption(const std::string &Caption) override;
    void SetChrTimeLabelCaption(const std::string &Caption) override;
    void SetWindowCaption(const std::string &Caption) override;
    void SetApplicationTitle(const std::string &Title) override;
    void InvalidateMainWindow() override;
    void InvalidateClockFace() override;  // mainwindow/paint/mainrepaint.cpp
    void InvalidateInfoWindow() override;
    void ProcessPendingEvents() override;
    bool CloseCountdownShown() const override;
    void CloseCountdownStep() override;
    void SetTag(int NewTag) override;
    void PlaySound(int Sound, int Repeats) override;
    int CurrentSunBoxWidth() const override;
    int CurrentSunBoxHeight() const override;
    int WindowHeight() const override;
    bool InfoWindowShown() const override;
    void StartAnimationTimer() override;
    void OpenInfoAt(int X, int Y) override;

    // CivilBoxTexts: the civil boxes' texts for the place report.
    std::string DayText() const override;
    std::string MonthText() const override;
    std::string YearText() const override;

    // The date box of a DateBoxId, and the other way round (none for another object).
    QComboBox *BoxWidget(DateBoxId Box) const;
    bool DateBoxIdOf(const QObject *control, DateBoxId &Box) const;

protected:
    // Qt reports a size change through resizeEvent and a move through moveEvent. A resize
    // first lays the window out (FormResize) and then keeps its aspect ratio and remakes the
    // ornament tile (FormChangeBounds), so that the tile follows the layout just made; a move
    // only runs FormChangeBounds.
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // A close request of the window system or of the program.
    void closeEvent(QCloseEvent *event) override;
    // The window sees every key press before its controls do (on its native window), and the
    // pointer events of the controls that deliver them, in window coordinates.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window's native window shows itself: its keys are watched from here on (key preview).
    void showEvent(QShowEvent *event) override;
    // The pointer over the window itself (no control there, or a hidden one).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Plays the part of the window definition: every component with its kind, bounds,
    // visibility, font, colours, texts, hints, text limits and tab order.
    void BuildMainForm();
    // Connects the components' events to the window's handlers; the one place where that
    // happens.
    void WireEvents();
    // The ordinary controls that lie over the painted surface: the six date boxes, the labels,
    // the evening mark and the button that returns to now.
    std::array<QWidget *, 11> OverlayControls() const;
    // Hooks the application's deactivate, end-session and query-end-session events.
    void HookApplicationEvents();
    // The window's share of its event filter: a key press of its native window goes to
    // FormKeyDown before any control sees it, a pointer event of a control that delivers it to
    // the pointer handlers, at the control's point in window coordinates.
    void PreviewControlEvent(QObject *watched, QEvent *event);
    // The exit countdown: the countdown window placed over the main window, and the main
    // window's opacity (0..255; 255 switches the translucency off).
    void PlaceCloseForm();
    void SetMainOpacity(int Opacity);
    // The date boxes' share of the event filter: a key press goes to the box's key-down
    // handler and then, as a typed character, to its typed-character handler, a key release to
    // its key-up handler, the focus leaving a year box to its exit handler. True when the event
    // is consumed.
    bool FilterDateBoxEvent(DateBoxId Box, QEvent *event);
    // A user's edit of a box's text: the list entry with that text is selected (or none),
    // keeping the text and the caret, so that Up and Down step from what the box shows.
    void SelectEntryOfEditedText(QComboBox *Box);

    bool destroyed_ = false;

    // The events of a date box that reach the window through its event filter, as the wiring
    // connects them; none where the box has no such handler.
    using SenderHandler = void (TMainForm::*)(QObject *);
    using KeyHandler = void (TMainForm::*)(QObject *, std::uint16_t &, Qt::KeyboardModifiers);
    using TypedCharacterHandler = void (TMainForm::*)(QObject *, std::string &);
    struct DateBoxEvents {
        KeyHandler KeyDown = nullptr;
        KeyHandler KeyUp = nullptr;
        TypedCharacterHandler TypedCharacter = nullptr;
        SenderHandler Exit = nullptr;  // the focus leaves the box
    };
    DateBoxEvents dateBoxEvents_[6];
};

}  // namespace zorevik
