#include "mainwindow/form/mainstate.h"

#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/clock/clocktimer.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/settings.h"
#include "texts/texttables.h"
#include "platform/resourcestream.h"

namespace zorevik {

TMainForm *MainForm = nullptr;

bool LayoutAnimating = false;
bool BoundsAnimating = false;
bool SwipePending = false;
std::int32_t SwipeStartX = 0, SwipeStartY = 0;

std::int32_t HoverTicks = -1;
std::int32_t LongPressTicks = 0;
std::int32_t LastChimeHour = -1;
std::int32_t SunUpdateTicks = 5;
std::int32_t TodayJD = 0;
float SunHeight = 0.0f;
std::string DaysFromToday;

std::int32_t CloseCountdown = 0;

std::int32_t WeekdayTextY = 20, YearLine1Y = 74, YearLine2Y = 92, HallTitleY = 112,
             HallGodTextY = 130;

TGridViewState GridViewState;

std::atomic<bool> SorDayPicked{false};
std::atomic<bool> ThreadBusy{false};
std::atomic_flag SorBmpLock;

std::int32_t SorFontSize = 0;

TInfoViewState InfoViewState;

std::int32_t InfoMaxHeight = 0;
std::int32_t InfoLineStep = 18;

TPlayerState::TPlayerState() = default;
TPlayerState::~TPlayerState() = default;

TPlayerState PlayerState;

void SetStartingValues()
{
    // Only the output handle and the player's counters: the sound streams are opened by the
    // loading of the pictures, which comes later.
    PlayerState.AudioStream = nullptr;
    PlayerState.SampleRate = 0;
    PlayerState.SoundIndex = 1;
    PlayerState.SoundSize = 0;
    PlayerState.SoundPos = 0;
    PlayerState.SoundRepeats = 0;

    // Compact, OnTop, OldClock False; SoundEnabled True; Scale 1.0; 55.75, 37.62; the system's
    // zone in whole hours; "Москва".
    Settings = TSettings();

    TodayPending = true;
    DateChosen = false;
    UpdatingBoxes = false;
    ArrowKeyHeld = false;

    LayoutAnimating = false;
    BoundsAnimating = false;
    LayoutDone = false;
    SwipePending = false;
    SwipeStartX = SwipeStartY = 0;

    GridViewState = TGridViewState();
    SameMonth = false;
    SorDayPicked = false;
    SorBmpLock.clear();

    InfoViewState = TInfoViewState();  // InfoHoverTicks -1, the rest 0 or False

    HeaderTexts = THeaderTexts();      // SlvDateText empty, HolidayIsTomorrow False
    DaysFromToday.clear();
    ShownDate = TShownDate();          // SlvWeekday -1, CurrentJD 0

    ClockTimerState = TClockTimerState();  // PrevNow 0, both phases and both evening flags False
    HoverTicks = -1;
    LastChimeHour = -1;
    LongPressTicks = 0;
    TodayJD = 0;
    CloseCountdown = 0;
    SunUpdateTicks = 5;
    SunHeight = 0.0f;

    WeekdayTextY = 20;
    YearLine1Y = 74;
    YearLine2Y = 92;
    HallTitleY = 112;
    HallGodTextY = 130;
    InfoLineStep = 18;
}

void ReleaseMainModuleTexts()
{
    HeaderTexts = THeaderTexts();
    Settings.Place = std::string();
    DaysFromToday = std::string();
    TextTables = TTextTables();
}

}  // namespace zorevik
