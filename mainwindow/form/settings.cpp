/*
 * Carries the settings between memory, the XML store and the main window. LoadSettings binds the
 * store and reads it group by group, handing each window value to the window as soon as it is
 * known, since later steps measure the window again. LoadOldClock and SaveSettings use the store
 * that LoadSettings bound, so the load has to come first. Numbers kept as text enter through
 * ParseSettingsNumber and a range check and leave through Fixed, so neither direction depends on
 * the locale.
 */
#include "mainwindow/form/settings.h"

#include "calendar/mathutil.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace zorevik {

TSettings Settings;

// The division drops the fraction before the cast to float: -12600 seconds gives -3, not -3.5 or
// -4.
float SystemTimeZone() { return static_cast<float>(SystemUtcOffsetSeconds() / 3600); }

// Written out because std::atomic cannot be copied, which would delete the implicit copy. A new
// field must be added here and in operator=: forgotten here it silently takes its starting value,
// forgotten there it keeps its old one.
TSettings::TSettings(const TSettings &other)
    : Place(other.Place),
      Latitude(other.Latitude),
      Longitude(other.Longitude),
      TimeZone(other.TimeZone),
      SoundEnabled(other.SoundEnabled),
      OnTop(other.OnTop),
      Compact(other.Compact),
      Scale(other.Scale.load()),
      OldClock(other.OldClock)
{
}

TSettings &TSettings::operator=(const TSettings &other)
{
    Place = other.Place;
    Latitude = other.Latitude;
    Longitude = other.Longitude;
    TimeZone = other.TimeZone;
    SoundEnabled = other.SoundEnabled;
    OnTop = other.OnTop;
    Compact = other.Compact;
    // A separate load and store: a thread reading Scale meanwhile sees the old or the new value,
    // but the assignment as a whole is not atomic.
    Scale.store(other.Scale.load());
    OldClock = other.OldClock;
    return *this;
}

QString SettingsFileName(const QString &executablePath)
{
    return QFileInfo(executablePath).fileName() + QStringLiteral(".xml");
}

QString SettingsFileName() { return SettingsFileName(QCoreApplication::applicationFilePath()); }

// Works in two passes: a scan by hand checks the form, then from_chars converts. `*value` is
// written only on success.
bool ParseSettingsNumber(const QString &text, float *value)
{
    // Checked here, so that from_chars (which also takes "inf", "nan" and the like) only sees
    // the accepted form.
    const std::string s = text.toStdString();
    std::size_t i = 0;
    // The sign is kept aside and applied at the end, because from_chars does not take a leading
    // "+".
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t numberStart = i;
    std::size_t digits = 0;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." alone fails.
    auto skipDigits = [&] {
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    };
    skipDigits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        skipDigits();
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == exponentStart)
            return false;
    }
    // Anything left over rejects the text: "55,75" stops at the comma with i = 2 of 5.
    if (i != s.size())
        return false;

    double number = 0;
    const char *first = s.data() + numberStart;
    const char *last = s.data() + s.size();
    // Fails for a well-formed number outside double range, too large ("1e400") or too small
    // ("1e-400").
    const auto [end, error] = std::from_chars(first, last, number, std::chars_format::general);
    if (error != std::errc() || end != last)
        return false;
    if (negative)
        number = -number;
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Compared as double first, since converting a double beyond float range is undefined
    // behaviour. "1e39" becomes infinity here.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        *value = number < 0 ? -infinity : infinity;
    else
        *value = static_cast<float>(number);
    return true;
}

namespace {

constexpr float kDefaultLatitude = 55.75f;
constexpr float kDefaultLongitude = 37.62f;
constexpr float kDefaultScale = 1.0f;
constexpr int kCompactDesignWidth = 160;

// Opens a group of the store for the life of the object, so that a failure inside a group does
// not leave it open for the next reader.
class OpenGroup {
public:
    // If OpenKey throws, the destructor does not run, so CloseKey is called only for a group whose
    // opening returned.
    OpenGroup(XmlConfig &store, const QString &group) : store_(store) { store_.OpenKey(group); }
    ~OpenGroup() { store_.CloseKey(); }
    OpenGroup(const OpenGroup &) = delete;
    OpenGroup &operator=(const OpenGroup &) = delete;

private:
    XmlConfig &store_;
};

// The number in attribute `name` of the open group: nothing when the attribute is missing (the
// value stays), the default when its text is not a number.
std::optional<float> ReadNumber(const XmlConfig &store, const QString &name, float defaultValue)
{
    // "*" marks a missing attribute; it can never be mistaken for a number.
    const QString text = store.GetString(name, QStringLiteral("*"));
    if (text == QLatin1String("*"))
        return std::nullopt;
    float value = 0;
    if (!ParseSettingsNumber(text, &value))
        return defaultValue;
    return value;
}

// Latitude and longitude: accepted in -360 to 360, then brought into -180 to 180.
void ReadCoordinate(const XmlConfig &store, const QString &name, float defaultValue, float &value)
{
    const std::optional<float> read = ReadNumber(store, name, defaultValue);
    if (!read || *read < -360.0f || *read > 360.0f)
        return;
    // One shift is enough after the range check: 200 becomes -160 and -360 becomes 0. Exactly 180
    // and -180 stay as they are.
    float v = *read;
    if (v < -180.0f)
        v += 360.0f;
    if (v > 180.0f)
        v -= 360.0f;
    value = v;
}

// The time zone: accepted in -24 to 24, then brought into -12 to 12.
void ReadZone(const XmlConfig &store, const QString &name, float defaultValue, float &value)
{
    const std::optional<float> read = ReadNumber(store, name, defaultValue);
    if (!read || *read < -24.0f || *read > 24.0f)
        return;
    // Same wrap with a period of 24: 13 becomes -11, while 12 and -12 stay.
    float v = *read;
    if (v < -12.0f)
        v += 24.0f;
    if (v > 12.0f)
        v -= 24.0f;
    value = v;
}

// Fixed-point text with `decimals` decimals, "." as the decimal point, whatever the locale.
QString Fixed(float value, int decimals)
{
    // Large enough for any float: at most 39 integer digits, a sign, the point and the three
    // decimals callers ask for at most.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace

SettingsFile::SettingsFile(QString fileName, float systemZone)
    : fileName_(std::move(fileName)), systemZone_(systemZone)
{
}

void SettingsFile::LoadSettings(TSettings &settings, SettingsWindow &window)
{
    try {
        store_.Bind(fileName_);
        {
            OpenGroup group(store_, QStringLiteral("Location"));
            const QString place = store_.GetString(QStringLiteral("Place"), QString());
            if (!place.isEmpty())
                settings.Place = place.toStdString();
            ReadCoordinate(store_, QStringLiteral("Latitude"), kDefaultLatitude, settings.Latitude);
            ReadCoordinate(store_, QStringLiteral("Longitude"), kDefaultLongitude, settings.Longitude);
        }
        // Set beforehand because ReadZone leaves its target alone when the attribute is missing or
        // out of range; the system's zone then stands, not the earlier value.
        settings.TimeZone = systemZone_;
        {
            OpenGroup group(store_, QStringLiteral("Time_Zone"));
            ReadZone(store_, QStringLiteral("GMT"), systemZone_, settings.TimeZone);
        }
        {
            OpenGroup group(store_, QStringLiteral("Sound"));
            settings.SoundEnabled = store_.GetBool(QStringLiteral("Enabled"), true);
        }
        {
            OpenGroup group(store_, QStringLiteral("Window"));
            settings.OnTop = store_.GetBool(QStringLiteral("OnTop"), false);
            // Only ever switches the style on; a false flag leaves the window's style untouched.
            if (settings.OnTop)
                window.SetStayOnTop();

            const std::optional<float> scale = ReadNumber(store_, QStringLiteral("Scale"), kDefaultScale);
            // Outside this range both scale and size stay. At 1.5 the 432 x 336 design becomes 648
            // x 504.
            if (scale && *scale >= 1.0f && *scale <= 2.0f) {
                settings.Scale = *scale;
                const QSize design = window.DesignSize();
                window.SetWidth(static_cast<int>(Round(static_cast<float>(design.width()) * *scale)));
                window.SetHeight(static_cast<int>(Round(static_cast<float>(design.height()) * *scale)));
            }

            settings.Compact = store_.GetBool(QStringLiteral("Compact"), false);
            if (settings.Compact) {
                // Must precede SetWidth, as it brings in the compact width limits. The width
                // follows the height already scaled above: 504 * 160 / 336 gives 240.
                window.StartCompact();
                const double width = static_cast<double>(window.Height()) * kCompactDesignWidth /
                                     window.DesignSize().height();
                window.SetWidth(static_cast<int>(Round(width)));
            }

            // The position comes last because its bounds need the final size: a 648 wide window on
            // a 1920 wide screen accepts x from 0 to 1272. Each axis is judged alone, and a
            // rejected value leaves that coordinate where it was.
            const QSize screen = window.ScreenSize();
            const int x = store_.GetInt(QStringLiteral("Pos_X"), window.Left());
            if (x >= 0 && x <= screen.width() - window.Width())
                window.SetLeft(x);
            const int y = store_.GetInt(QStringLiteral("Pos_Y"), window.Top());
            if (y >= 0 && y <= screen.height() - window.Height())
                window.SetTop(y);
        }
    } catch (...) {
        // A settings file that cannot be read leaves the rest of the values as they are.
    }
}

void SettingsFile::LoadOldClock(TSettings &settings)
{
    try {
        OpenGroup group(store_, QStringLiteral("OldClock"));
        settings.OldClock = store_.GetBool(QStringLiteral("Enabled"), false);
    } catch (...) {
        // Assigned explicitly, since the field may hold true from before.
        settings.OldClock = false;
    }
}

void SettingsFile::SaveSettings(TSettings &settings, SettingsWindow &window)
{
    try {
        // The window's real style wins over the flag in memory, which is why `settings` is not
        // const.
        settings.OnTop = window.StaysOnTop();
        {
            OpenGroup group(store_, QStringLiteral("Location"));
            store_.SetString(QStringLiteral("Place"), QString::fromStdString(settings.Place));
            // Two decimals, so a coordinate comes back rounded to a hundredth of a degree: 55.7558
            // is stored as "55.76".
            store_.SetString(QStringLiteral("Latitude"), Fixed(settings.Latitude, 2));
            store_.SetString(QStringLiteral("Longitude"), Fixed(settings.Longitude, 2));
        }
        {
            OpenGroup group(store_, QStringLiteral("Time_Zone"));
            store_.SetString(QStringLiteral("GMT"), Fixed(settings.TimeZone, 1));
        }
        {
            OpenGroup group(store_, QStringLiteral("Sound"));
            store_.SetBool(QStringLiteral("Enabled"), settings.SoundEnabled);
        }
        {
            OpenGroup group(store_, QStringLiteral("Window"));
            store_.SetBool(QStringLiteral("OnTop"), settings.OnTop);
            store_.SetBool(QStringLiteral("Compact"), settings.Compact);
            // Width and height are not stored; the next load derives them from Scale and Compact.
            store_.SetInt(QStringLiteral("Pos_X"), window.Left());
            store_.SetInt(QStringLiteral("Pos_Y"), window.Top());
            store_.SetString(QStringLiteral("Scale"), Fixed(settings.Scale, 3));
        }
        // Reached only when every value above was set; an exception earlier skips this call.
        store_.Flush();
    } catch (...) {
        // The program goes on without its settings written.
    }
}

}  // namespace zorevik
