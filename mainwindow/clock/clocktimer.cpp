#include "mainwindow/clock/clocktimer.h"

#include "mainwindow/dateentry/dateguards.h"
#include "calendar/mathutil.h"
#include "mainwindow/dateentry/showndate.h"
#include "calendar/slavictime.h"
#include "calendar/sunmoon.h"
#include "mainwindow/dateentry/civildateentry.h"
#include "mainwindow/clock/clockface.h"
#include "mainwindow/clock/clocknow.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "mainwindow/monthgrid/bmpthread.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/monthgrid/sorrender.h"
#include "mainwindow/dateentry/slavicdateentry.h"
#include "platform/clock.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace zorevik {

TClockTimerState ClockTimerState;

namespace {

// Whole days of a local date-time plus this give the day number.
constexpr double kDateTimeToJD = 2415019.0;
// A change of the clock reading by more than this (8.64 s) between two ticks is a clock jump.
constexpr double kClockJump = 0.0001;
constexpr int kSunPeriod = 100;  // the sun picture is rebuilt every 101 ticks
constexpr int kChimeSound = 2;
constexpr int kInfoIdleLimit = 75;  // the info window starts closing on the 76th idle tick
// How far a long press may travel (ClickTolerance).
constexpr std::int64_t kClickToleranceX = 7, kClickToleranceY = 7;

const char *const kBlinkOn = "`";       // U+0060
const char *const kBlinkOff = "\u00B4";  // U+00B4

struct LocalDate {
    int Year;
    int Month;  // 1 to 12
    int Day;
};

// The date of a local date-time in the proleptic Gregorian calendar of the system clock.
LocalDate LocalDateOf(double DateTime)
{
    // Days from 1 January 1970; day 0 of the date-time is 30 December 1899.
    std::int64_t z = Trunc(DateTime) - 25569 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// The year with at least four digits ("yyyy").
std::string FourDigitYear(int Year)
{
    std::string digits = std::to_string(std::abs(Year));
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return Year < 0 ? "-" + digits : digits;
}

// The sun and moon events of the shown day at the time of day of the tick; the tick keeps the
// sunrise and the sunset.
void UpdateSunMoon(TClockTimerState &State)
{
    const double timeOfDay = NowTime - std::trunc(NowTime);
    const double x =
        static_cast<double>(Trunc(ShownDate.CurrentJD - kDateTimeToJD)) + kDateTimeToJD + timeOfDay;
    const double shift = TimeZoneShift(x, Settings.TimeZone, Settings.Longitude);
    const SunMoonTimes times =
        SunMoonEvents(Settings.Latitude, Settings.Longitude,
                      static_cast<double>(Trunc(ShownDate.CurrentJD)), shift, timeOfDay);
    State.SunRise = times.SunRise;
    State.SunSet = times.SunSet;
}

// The boxes of the civil row set to the date of the tick, converted and shown in both rows.
void ResetBoxesToToday(ClockTimerWindow &Window, TClockTimerState &State)
{
    const LocalDate today = LocalDateOf(NowTime);
    {
        const UpdatingBoxesScope writingBoxes;
        Window.SetEveningMark(State.EveningNow);  // its change handler returns at once
        Window.SetBoxText(DateBoxId::ChrYear, FourDigitYear(today.Year));
        Window.SetBoxItemIndex(DateBoxId::ChrMon, today.Month - 1);
    }
    TodayPending = false;
    Window.SetBoxText(DateBoxId::ChrDay, std::to_string(today.Day));
    ChrDayBoxChange(Window);
    TodayJD = static_cast<std::int32_t>(Trunc(ShownDate.CurrentJD));
}

}  // namespace

std::string SlavicTimeCaption(int HourIndex, int Parts, bool BlinkPhase)
{
    const std::string parts = "00" + std::to_string(Parts);
    return std::to_string(HourIndex + 1) + (BlinkPhase ? kBlinkOn : kBlinkOff) +
           parts.substr(parts.size() - 3);
}

std::string CivilTimeCaption(double DateTime, bool ColonPhase)
{
    std::int64_t ms = Round(std::fabs(DateTime - std::trunc(DateTime)) * 86400000.0);
    if (ms > 86399999)
        ms = 86399999;
    const std::int64_t hour = ms / 3600000;
    const std::int64_t minute = ms / 60000 % 60;
    std::string caption = std::to_string(hour);
    caption += ColonPhase ? ':' : ' ';
    if (minute < 10)
        caption += '0';
    caption += std::to_string(minute);
    return caption;
}

std::string DaysFromTodayText(std::int64_t D)
{
    if (D == 0)
        return {};
    const std::int64_t a = D < 0 ? -D : D;
    const char *ending = "ней";
    if ((a % 100) / 10 != 1) {
        const std::int64_t k = a % 10;
        if (k == 1)
            ending = "ень";
        else if (k >= 2 && k <= 4)
            ending = "ня";
    }
    std::string text = D > 0 ? "+" : "";
    text += std::to_string(D);
    text += " д";
    text += ending;
    return text;
}

float SunHeightAt(float SunRise, float SunSet, float TimeOfDay)
{
    const float rise = SunRise >= 0.0f ? SunRise : -6.0f;
    float set = SunSet >= 0.0f ? SunSet : 30.0f;
    float h = 0.0f;
    if (!(SunRise < -1.0f && SunSet < -1.0f)) {
        if (set < rise)
            set += 24.0f;
        h = (set - rise) * 2.0f / 24.0f;
        if (h > 1.0f)
            h = 1.0f;
        if (TimeOfDay > set || TimeOfDay < rise)
            h = 0.0f;
        else
            h = h * std::sin(std::numbers::pi_v<float> * (TimeOfDay - rise) / (set - rise));
    }
    return h < 0.0f ? 0.0f : h;
}

Picture SunPartPicture(const Picture &Sun, int Width, int Height, float SunHeight)
{
    float f = 0.5f - SunHeight;
    if (f < 0.0f)
        f = 0.0f;
    const int dx = static_cast<int>(Round(static_cast<float>(Width) * f / 2.0f));
    // The stretch changes only when its size does (a pixel every quarter of an hour or so), and
    // the fine resampling of the sun costs milliseconds: the last one is kept (GUI thread only).
    static struct {
        qint64 source = 0;
        int width = 0, height = 0;
        Picture picture;
    } last;
    const int width = Width + 2 * dx;
    if (last.picture.IsEmpty() || last.source != Sun.Image().cacheKey() || last.width != width ||
        last.height != Height) {
        last.picture = Sun.Resample(width, Height, ResampleMode::Fine);
        last.source = Sun.Image().cacheKey();
        last.width = width;
        last.height = Height;
    }
    const Picture &stretched = last.picture;
    const int rows = static_cast<int>(Round(static_cast<float>(Height) * SunHeight)) + 1;
    return stretched.GetPart(dx, 0, Width + dx, rows).RadialBlurFast(3);
}

void Timer_2HzTimer(ClockTimerWindow &Window, TClockTimerState &State)
{
    // 1. Hover decorations run 3, 2, 1, 0 (repaint without them), -1 (idle).
    if (HoverTicks >= 0 && --HoverTicks == 0)
        Window.InvalidateMainWindow();
    if (InfoViewState.InfoHoverTicks >= 0 && --InfoViewState.InfoHoverTicks == 0)
        Window.InvalidateInfoWindow();

    // 2, 3. One reading of the clock; the Slavic time of day on the shown date, so that the
    // time-zone history of that date applies.
    NowTime = NowLocalDateTime();
    const double timeOfDay = NowTime - std::trunc(NowTime);
    SlvTimeNow = CivilToSlavicTime(
        static_cast<double>(Trunc(ShownDate.CurrentJD - kDateTimeToJD)) + timeOfDay,
        Settings.TimeZone, Settings.Longitude, SystemUtcOffsetSeconds());

    // 4. The separator alternates every tick, the colon every second tick.
    State.BlinkPhase = !State.BlinkPhase;
    if (State.BlinkPhase)
        State.ColonPhase = !State.ColonPhase;

    // 5, 6. The Slavic time caption.
    const int hourIndex = static_cast<int>((Trunc(SlvTimeNow) + 15) % 16);
    const int parts = static_cast<int>(Trunc(Frac(std::fabs(SlvTimeNow)) * 1000.0 + 0.01));
    const std::string slavicTime = SlavicTimeCaption(hourIndex, parts, State.BlinkPhase);
    Window.SetSlvTimeLabelCaption(slavicTime);
    Window.SetSlvTimeButtonCaption(slavicTime);

    // 7. The shown date with the present time.
    const int month = ShownDate.SlvMonth;
    const std::string monthName = month >= 0 && month <= 8 ? SlvMonthNames[month] : "";
    const std::string caption = std::to_string(ShownDate.SlvDay) + "-e " + monthName + " " +
                                std::to_string(ShownDate.SlvYear) + ", " + slavicTime;
    // (the application's title first: the window's caption, shown with it, then goes to the
    // window system once)
    Window.SetApplicationTitle(caption);
    Window.SetWindowCaption(caption);

    // 8. The civil time.
    Window.SetChrTimeLabelCaption(CivilTimeCaption(NowTime, State.ColonPhase));

    // 9. Evening: the civil afternoon in Slavic hours 16 and 1 to 7.
    State.EveningNow = timeOfDay >= 0.5 && Trunc(SlvTimeNow) % 16 < 8;

    // 10. Days from today.
    DaysFromToday = DaysFromTodayText(Trunc(ShownDate.CurrentJD) - TodayJD);

    // 11. The clock face, then the window repaints and queued input is handled within the tick.
    DrawSlavicClock(static_cast<float>(SlvTimeNow), FontClock.get(), DaysFromToday);
    Window.InvalidateClockFace();
    Window.ProcessPendingEvents();

    // 12. The exit countdown while its window is shown; otherwise the end of a close request's
    // Tag.
    if (Window.CloseCountdownShown())
        Window.CloseCountdownStep();
    else
        Window.SetTag(0);

    // 13. The hourly chime, on the first tick of each hour's first part.
    if (parts == 0) {
        if (LastChimeHour != hourIndex && Settings.SoundEnabled)
            Window.PlaySound(kChimeSound, hourIndex);
        LastChimeHour = hourIndex;
    } else {
        LastChimeHour = -1;
    }

    // 14. An info window left untouched starts closing on the 76th tick.
    if (Window.InfoWindowShown()) {
        TInfoViewState &info = InfoViewState;
        if (++info.InfoIdleTicks > kInfoIdleLimit) {
            info.InfoIdleTicks = 0;
            info.InfoPending = true;
            Window.StartAnimationTimer();
        }
    }

    // 15. A clock jump (and the first tick) returns to today in this same tick.
    if (std::fabs(State.PrevNow - NowTime) > kClockJump)
        SlvTimeButtonClick(Window);

    // 16. Evening flip or return to today.
    if (State.EveningNow != State.EveningShown || TodayPending) {
        State.EveningShown = State.EveningNow;
        if (!TodayPending && DateChosen) {
            // The mark's change event converts the entered date with the new mark.
            Window.SetEveningMark(State.EveningNow);
        } else {
            ResetBoxesToToday(Window, State);
        }
        DateChosen = false;
        UpdateSunMoon(State);
        // The whole month-grid picture, synchronously on the GUI thread.
        RenderSorokovnik(GridViewState.SorWidth, GridViewState.SorHeight, false);
    }

    // 17.
    TodayPending = false;
    State.PrevNow = NowTime;

    // 18. A date chosen since the last tick.
    if (DateChosen)
        UpdateSunMoon(State);
    DateChosen = false;

    // 19. The sun picture, on the 6th tick and then every 101st.
    if (--SunUpdateTicks < 0) {
        SunUpdateTicks = kSunPeriod;
        const float hours = static_cast<float>(timeOfDay) * 24.0f;
        SunHeight = SunHeightAt(State.SunRise, State.SunSet, hours);
        SunPartBmp = SunPartPicture(SunBmp, Window.CurrentSunBoxWidth(),
                                    Window.CurrentSunBoxHeight(), SunHeight);
        Window.InvalidateMainWindow();
    }

    // 20. Long press: a left press held still for four ticks opens the info window for the
    // pressed place; a pressed day of the month grid loses its frame first.
    if (LongPressTicks >= 0 && --LongPressTicks == 0) {
        TGridViewState &grid = GridViewState;
        const std::int64_t tx = grid.MouseTravelX, ty = grid.MouseTravelY;
        if (tx * tx + ty * ty <= kClickToleranceX * kClickToleranceY) {
            if (grid.SorClickedDay > 0) {
                SameMonth = true;
                grid.SorClickedDay = 0;
                if (Window.BmpThreadIdle())
                    Window.ResumeBmpThread();
            }
            Window.ProcessPendingEvents();
            Window.OpenInfoAt(grid.MouseDownX, grid.MouseDownY);
        }
    }

    // 21. The scale; a layout finished while the mode change animates the bounds is dropped, any
    // other is acted on once.
    if (DesignHeight > 0) {
        Settings.Scale.store(static_cast<float>(static_cast<double>(Window.WindowHeight()) /
                                                static_cast<double>(DesignHeight)));
    }
    LayoutDone = LayoutDone && !BoundsAnimating;
    const bool threadScaleDiffers = BmpThread != nullptr && BmpThread->Scale != Settings.Scale.load();
    if (threadScaleDiffers || LayoutDone) {
        LayoutDone = false;
        PrepareSorGlyphs(Settings.Scale.load());
        if (Window.BmpThreadIdle())
            Window.ResumeBmpThread();
    }
}

}  // namespace zorevik
