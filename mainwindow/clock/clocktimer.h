// The main window's 500 ms clock timer: on every tick it reads the clock once, derives the Slavic
// time of day, writes the time captions, the window caption and the application title, decides
// the evening mark, builds the days-from-today line, rings the hourly chime and watches for clock
// jumps; on condition it returns the date boxes to today, recomputes the sun and moon events and
// rebuilds the sun picture.
#pragma once

#include "mainwindow/dateentry/dateboxes.h"
#include "platform/picture.h"

#include <cstdint>
#include <string>

namespace zorevik {

// What the tick keeps between ticks and nobody else reads (besides NowTime and SlvTimeNow,
// clocknow.h). The tick's counters and results that other concerns read or set (TodayJD,
// DaysFromToday, LastChimeHour, SunUpdateTicks, SunHeight, HoverTicks, LongPressTicks in
// mainstate.h; InfoHoverTicks and InfoIdleTicks in InfoViewState; SunPartBmp in loading.h) are
// module-level variables of their own. A new object holds the starting values.
struct TClockTimerState {
    double PrevNow = 0.0;        // NowTime of the previous tick (clock-jump test)
    bool BlinkPhase = false;     // flips every tick: the Slavic time separator
    bool ColonPhase = false;     // flips every second tick: the civil colon shown or hidden
    bool EveningNow = false;     // the evening rule holds at this tick
    bool EveningShown = false;   // EveningNow as last applied to VecherMark
    float SunRise = 0.0f;        // hours of the local clock; -1 none, -2 below all day
    float SunSet = 0.0f;
};

// The program's clock timer state.
extern TClockTimerState ClockTimerState;

// What the tick needs of the main window besides the date boxes. The main window implements it.
class ClockTimerWindow : public DateEntryWindow {
public:
    virtual void SetSlvTimeLabelCaption(const std::string &Caption) = 0;
    virtual void SetSlvTimeButtonCaption(const std::string &Caption) = 0;
    virtual void SetChrTimeLabelCaption(const std::string &Caption) = 0;
    // The main window's caption and the application's title.
    virtual void SetWindowCaption(const std::string &Caption) = 0;
    virtual void SetApplicationTitle(const std::string &Title) = 0;

    virtual void InvalidateMainWindow() = 0;
    // The main window's repaint after a new clock face: the window invalidated as far as its
    // picture can differ from the one last painted (all of it unless only the face changed).
    virtual void InvalidateClockFace() { InvalidateMainWindow(); }
    virtual void InvalidateInfoWindow() = 0;
    // Lets the application process its pending events (paint, input, other timers).
    virtual void ProcessPendingEvents() = 0;

    // Whether the exit countdown window is shown, the countdown's step while it is (the window
    // placed over the main window, the count and the fading, the close at the end), and the main
    // window's Tag.
    virtual bool CloseCountdownShown() const = 0;
    virtual void CloseCountdownStep() = 0;
    virtual void SetTag(int Tag) = 0;

    // Plays a sound of the sound resources Repeats more times after the first.
    virtual void PlaySound(int Sound, int Repeats) = 0;

    // The current size of SunBox in pixels.
    virtual int CurrentSunBoxWidth() const = 0;
    virtual int CurrentSunBoxHeight() const = 0;

    // The main window's current height (its design height is DesignHeight, layout.h).
    virtual int WindowHeight() const = 0;

    // The info window: whether it is shown, the animation timer that closes it, and the info
    // window for a point of the main window (window coordinates).
    virtual bool InfoWindowShown() const = 0;
    virtual void StartAnimationTimer() = 0;
    virtual void OpenInfoAt(int X, int Y) = 0;
};

// One tick of Timer_2Hz: the body of TMainForm.Timer_2HzTimer. Reads the present moment once,
// through NowLocalDateTime; draws the clock face into ClockBmp and the sun into SunPartBmp (from
// SunBmp, loading.h).
void Timer_2HzTimer(ClockTimerWindow &Window, TClockTimerState &State);

// The caption of the Slavic time: the hour 1..16, the separator (U+0060 or U+00B4) and the parts
// as three digits ("15`042").
std::string SlavicTimeCaption(int HourIndex, int Parts, bool BlinkPhase);

// The civil time of a local date-time: the hour without a leading zero, ":" or a blank, the
// minutes with two digits ("9:05", "9 05").
std::string CivilTimeCaption(double DateTime, bool ColonPhase);

// The days-from-today line for D days after today: empty for 0, else "+3 дня", "-21 день".
std::string DaysFromTodayText(std::int64_t D);

// How high the sun stands (0..1) at the time of day TimeOfDay (hours) between SunRise and SunSet
// (hours; -1 for no such event, -2 in both for a sun below the horizon all day).
float SunHeightAt(float SunRise, float SunSet, float TimeOfDay);

// The visible part of the sun picture for a sun Height (0..1) high in a SunBox of Width x Height
// pixels: the picture stretched sideways for a low sun, cut at its height, blurred.
Picture SunPartPicture(const Picture &Sun, int Width, int Height, float SunHeight);

}  // namespace zorevik
