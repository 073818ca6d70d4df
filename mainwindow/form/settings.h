// The settings file: the observer's place and coordinates, the time zone, sound, stay-on-top,
// compact mode, the window's position and scale, and the old-clock flag, kept in one small XML
// file in the working directory. LoadSettings reads it once at start-up and applies it to the
// main window at once; SaveSettings writes the values back on a close request and at the end of
// the session.
#pragma once

#include "platform/xmlconfig.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <string>

namespace zorevik {

// The system's offset from UTC in whole hours (truncated toward zero: +3 h 30 min gives 3).
float SystemTimeZone();

// The values kept in the settings file. A new object holds the starting values.
struct TSettings {
    std::string Place = "Москва";  // the observer's place, UTF-8
    float Latitude = 55.75f;       // degrees, north positive
    float Longitude = 37.62f;      // degrees, east positive
    float TimeZone = SystemTimeZone();  // hours east of UTC
    bool SoundEnabled = true;
    bool OnTop = false;            // the main window stays on top of other windows
    bool Compact = false;          // the main window is in compact mode
    // The window's size relative to its design size, 1.0 to 2.0. Also read by the month-grid
    // drawing thread, hence atomic.
    std::atomic<float> Scale{1.0f};
    bool OldClock = false;         // the clock face's old layout; read, never written

    TSettings() = default;
    TSettings(const TSettings &other);
    TSettings &operator=(const TSettings &other);
};

// The program's settings.
extern TSettings Settings;

// What the settings need of the main window: its size and position, its stay-on-top style, the
// compact start and the screen. The main window implements it.
struct SettingsWindow {
    virtual ~SettingsWindow() = default;

    // The window's size as the window definition creates it (DesignWidth x DesignHeight,
    // 432 x 336), before the settings change it.
    virtual QSize DesignSize() const = 0;

    // The position is the window frame's top-left corner on the screen, everywhere: in the
    // window definition, in the file and when a window manager draws the frame.
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetLeft(int left) = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;

    // Whether the window's style is stay-on-top, and making it so.
    virtual bool StaysOnTop() const = 0;
    virtual void SetStayOnTop() = 0;

    // Puts the window into the compact state for a compact start: EnableDateBoxes(False),
    // SlvTimeLabel shown, SlvTimeButton hidden, the width limits 160 to 320 (the height limits
    // stay). The width itself is set by the caller afterwards.
    virtual void StartCompact() = 0;

    // The size of the screen the window is placed on.
    virtual QSize ScreenSize() const = 0;
};

// The name of the settings file: the executable's file name without its directory (its
// extension kept) followed by ".xml", relative to the working directory.
QString SettingsFileName(const QString &executablePath);
// The same for the running program (needs the application object).
QString SettingsFileName();

// Reads a number as the settings file holds it: an optional sign, digits with "." as the
// decimal point, an optional exponent; no spaces. Returns false for any other text (a decimal
// comma, for example) and for a number beyond double range. A number beyond single range gives
// an infinity, which no range accepts.
bool ParseSettingsNumber(const QString &text, float *value);

// The settings file bound to its store. It lives as long as the main window; every save writes
// the file the load bound.
class SettingsFile {
public:
    // `systemZone`: the system's offset from UTC in whole hours, the time zone when the file
    // gives none or no number.
    explicit SettingsFile(QString fileName = SettingsFileName(), float systemZone = SystemTimeZone());

    // Binds the file and reads place, coordinates, time zone, sound, stay-on-top, scale, compact
    // mode and window position into `settings`, applying stay-on-top, the scaled size, the
    // compact start and the position to `window` at once. Any failure ends the reading at once
    // and is swallowed: what was read before it stays, the rest keeps its value.
    void LoadSettings(TSettings &settings, SettingsWindow &window);

    // Reads the old-clock flag from the bound file, in a guard of its own: a failure leaves it
    // False.
    void LoadOldClock(TSettings &settings);

    // Takes OnTop from the window's style, writes every value but OldClock, and writes the file
    // when a value changed. Any failure is swallowed.
    void SaveSettings(TSettings &settings, SettingsWindow &window);

    XmlConfig &Store() { return store_; }
    const QString &FileName() const { return fileName_; }

private:
    QString fileName_;
    float systemZone_;
    XmlConfig store_;
};

}  // namespace zorevik
