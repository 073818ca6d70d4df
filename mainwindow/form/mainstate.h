// Module-level state of the main window's module: the guards of the date boxes, the tick
// counters, the mode flags, the month grid's view state, the info window's view state, the
// player's state and the header's design lines. GUI thread only, except what the month-grid
// drawing thread or the sound callback also touch, which is atomic.
#pragma once

#include "mainwindow/dateentry/dateguards.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

typedef void PaStream;

namespace zorevik {

class ResourceStream;
class TMainForm;

// The main window; set before its construction runs, so it names the new window while its
// creation handler runs.
extern TMainForm *MainForm;

// The guards of the date boxes (TodayPending, DateChosen, UpdatingBoxes, ArrowKeyHeld) and
// SameMonth are in calendar/dateguards.h.

// Display modes and animation.
extern bool LayoutAnimating;  // a mode change animates; the layout is suspended
extern bool BoundsAnimating;  // set with LayoutAnimating, cleared one tick after it
extern bool SwipePending;     // a left press may become a swipe
extern std::int32_t SwipeStartX, SwipeStartY;

// True when no motion of the animation timer is under way (the timer's switch-off rule).
bool AnimationAtRest();

// Counters of the 500 ms clock timer.
extern std::int32_t HoverTicks;      // the arrow strip is shown while above 0
extern std::int32_t LongPressTicks;  // ticks until a held left button counts as a long press
extern std::int32_t LastChimeHour;   // the hour already chimed, -1 otherwise
extern std::int32_t SunUpdateTicks;  // ticks left until the next sun picture
extern std::int32_t TodayJD;         // the whole day number of today
extern float SunHeight;              // how far the sun stands above the horizon, 0..1
extern std::string DaysFromToday;    // the days-from-today line of the clock face

// The exit countdown: ticks left while the countdown window is shown.
extern std::int32_t CloseCountdown;

// Design heights of the header lines.
extern std::int32_t WeekdayTextY, YearLine1Y, YearLine2Y, HallTitleY, HallGodTextY;

// The month grid: committed offsets, the drag, the fling, the snap and the clicked day.
struct TPoint32 {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

struct TGridViewState {
    std::int32_t SorOffsetX = 0, SorOffsetY = 0;  // committed offset of the view from rest
    std::int32_t SorDragX = 0, SorDragY = 0;      // the pointer position anchoring the drag
    std::int32_t SorDragDX = 0, SorDragDY = 0;    // offset not yet committed
    std::int32_t MouseDownX = 0, MouseDownY = 0;  // window coordinates of the last press
    std::int32_t MouseTravelX = 0, MouseTravelY = 0;  // press point minus pointer
    std::int32_t SorPrevX = 0, SorPrevY = 0;      // travel at the previous tick
    TPoint32 SorVelocitySamples[10];              // travel per tick of the last ten ticks
    std::int32_t SorVelocityX = 0, SorVelocityY = 0;  // pixels per 50 ms tick
    std::int32_t SorFlingTick = 0;
    std::int32_t FlingStepsX = 0, FlingStepsY = 0;  // shared with the info text's fling
    bool SorSnapX = false, SorSnapY = false;
    bool SorDragging = false;
    std::int32_t SorClickedDay = 0;
    // The placed size of the grid area and the largest drag offsets.
    std::int32_t SorWidth = 0, SorHeight = 0;
    std::int32_t SorMaxOffsetX = 0, SorMaxOffsetY = 0;
};
extern TGridViewState GridViewState;

// Shared with the month-grid drawing thread.
extern std::atomic<bool> SorDayPicked;  // a click picked a day
extern std::atomic<bool> ThreadBusy;    // the drawing thread is rendering
extern std::atomic_flag SorBmpLock;     // the busy flag of the grid picture

// The month grid's glyph size at design scale.
extern std::int32_t SorFontSize;

// The info window's view state.
struct TInfoViewState {
    bool InfoPending = false;  // a height animation (opening or closing) is under way
    std::int32_t InfoAnimState = 0;
    std::int32_t InfoScrollX = 0, InfoScrollY = 0;
    std::int32_t InfoDragDX = 0, InfoDragDY = 0;
    std::int32_t InfoDragX = 0, InfoDragY = 0;
    std::int32_t InfoPressX = 0, InfoPressY = 0;
    std::int32_t InfoTravelX = 0, InfoTravelY = 0;
    std::int32_t InfoPrevX = 0, InfoPrevY = 0;
    TPoint32 InfoVelocitySamples[10];
    std::int32_t InfoVelocityX = 0, InfoVelocityY = 0;
    std::int32_t InfoFlingTick = 0;
    bool InfoPageFlip = false;
    bool InfoScrollSnap = false;
    std::int32_t InfoPageDir = 0;
    bool InfoDragging = false;
    bool InfoMoving = false;
    bool InfoResizing = false;
    std::int32_t InfoGripX = 0, InfoGripY = 0;
    std::int32_t InfoPageWidth = 0;
    std::int32_t InfoMaxScroll = 0;
    std::int32_t InfoIdleTicks = 0;
    std::int32_t InfoHoverTicks = -1;
};
extern TInfoViewState InfoViewState;

// The largest height of the info window, three quarters of the screen.
extern std::int32_t InfoMaxHeight;
// The design line height of the info body.
extern std::int32_t InfoLineStep;

// The sound player: the five sound resources, kept open, and the output.
struct TPlayerState {
    std::unique_ptr<ResourceStream> SoundStreams[6];  // [1..5]: AU1 .. AU5
    PaStream *AudioStream = nullptr;                  // none while the output is closed
    std::int32_t SampleRate = 0;
    std::int32_t SoundIndex = 1;
    std::atomic<std::int32_t> SoundSize{0};
    std::atomic<std::int32_t> SoundPos{0};
    std::atomic<std::int32_t> SoundRepeats{0};

    TPlayerState();
    ~TPlayerState();
};
extern TPlayerState PlayerState;

// Brings the variables above, the settings, the shown date and the header texts to their
// starting values (the first step of the main window's creation handler).
void SetStartingValues();

// Releases the main module's texts and tables at the end of the program: the header texts,
// the place, the days-from-today line and the keyed text tables.
void ReleaseMainModuleTexts();

}  // namespace zorevik
