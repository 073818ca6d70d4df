/*
 * Checks how SettingsFile carries settings between an XML file, a TSettings object and a window,
 * using temporary files and a fake window that just stores its geometry. The usual path is to
 * write bytes, load them into settings and window, change something, save, and then look at the
 * file on disk. A save here comes after a load through the same SettingsFile, because what was
 * read decides what is kept and whether anything is written. The last tests take the number
 * parser, the file name rule and the system time zone on their own.
 */
#include "mainwindow/form/settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <stdexcept>
#include <string>

using namespace zorevik;

namespace {

// A main window as the settings see it: 432 x 336 at (391, 171) on a 1920 x 1080 screen.
struct FakeWindow : SettingsWindow {
    // The size at scale 1, which loading multiplies by Scale: at 1.5 it gives 648 x 504.
    QSize DesignSize() const override { return {432, 336}; }
    int Left() const override { return left; }
    int Top() const override { return top; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    void SetLeft(int value) override { left = value; }
    void SetTop(int value) override { top = value; }
    void SetWidth(int value) override { width = value; }
    void SetHeight(int value) override { height = value; }
    bool StaysOnTop() const override { return onTop; }
    void SetStayOnTop() override
    {
        // Thrown before the flag changes, so a refused call leaves the fake window not on top.
        if (failOnStayOnTop)
            throw std::runtime_error("the window refuses");
        onTop = true;
    }
    // Just records the call. The compact width seen in the tests therefore comes from SetWidth,
    // not from here.
    void StartCompact() override { compactStarted = true; }
    // Limits the saved positions that are accepted: a full window at scale 1 fits up to left 1920
    // - 432 = 1488 and top 1080 - 336 = 744.
    QSize ScreenSize() const override { return {1920, 1080}; }

    int left = 391, top = 171, width = 432, height = 336;
    bool onTop = false;
    bool compactStarted = false;
    bool failOnStayOnTop = false;
};

// A fixed zone handed to SettingsFile, so that the results do not depend on the zone of the
// machine running the tests.
constexpr float kSystemZone = 5.0f;

// Gives a test its own directory, settings file, settings and window. Tests that loop over cases
// mostly build fresh objects instead, so that one case does not leak into the next.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // A new TSettings takes its zone from the machine, so it is overwritten with the fixed
        // one.
        settings_.TimeZone = kSystemZone;
    }

    QString Path() const { return dir_.filePath("zorevik.xml"); }

    // Replaces the whole file. A failed ASSERT returns from this helper only, so the calling test
    // records the failure but goes on.
    void Write(const QByteArray &bytes) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A settings file with the given groups as the root's content.
    void WriteGroups(const QByteArray &groups) const { Write("<CONFIG>" + groups + "</CONFIG>"); }

    QByteArray Read() const
    {
        QFile file(Path());
        // The marker tells a file that is absent or cannot be opened from one that is empty.
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll();
    }

    // The text of an attribute of the saved file, "<missing>" when it has none.
    QString Saved(const QString &path) const
    {
        // A store bound anew to the path reads what is on disk, not what SettingsFile holds in
        // memory. The last part of the path is the attribute and the parts before it are elements,
        // as in "Extra/Inner/x".
        XmlConfig store;
        store.Bind(Path());
        return store.GetString(path, "<missing>");
    }

    // Two calls on purpose: the old-clock flag is still read when LoadSettings has ended early
    // because of a failure.
    void Load()
    {
        file_.LoadSettings(settings_, window_);
        file_.LoadOldClock(settings_);
    }

    void Save() { file_.SaveSettings(settings_, window_); }

    // Must stay declared before file_, whose initializer calls Path() and so needs the directory
    // to exist already. Its destructor removes the directory with what the test left in it.
    QTemporaryDir dir_;
    SettingsFile file_{Path(), kSystemZone};
    TSettings settings_;
    FakeWindow window_;
};

TEST_F(SettingsTest, WithoutAFileEverythingKeepsItsStartingValue)
{
    Load();
    EXPECT_EQ(settings_.Place, "Москва");
    EXPECT_EQ(settings_.Latitude, 55.75f);
    EXPECT_EQ(settings_.Longitude, 37.62f);
    EXPECT_EQ(settings_.TimeZone, kSystemZone);
    EXPECT_TRUE(settings_.SoundEnabled);
    EXPECT_FALSE(settings_.OnTop);
    EXPECT_FALSE(settings_.Compact);
    EXPECT_EQ(settings_.Scale, 1.0f);
    EXPECT_FALSE(settings_.OldClock);
    EXPECT_EQ(QRect(window_.left, window_.top, window_.width, window_.height), QRect(391, 171, 432, 336));
    EXPECT_FALSE(window_.onTop);
    EXPECT_FALSE(window_.compactStarted);
    // Loading must not create the file; that is left to a save.
    EXPECT_FALSE(QFile::exists(Path()));
}

// Latitude and longitude: accepted in -360..360, then wrapped into -180..180; a missing
// attribute keeps the value (here 10, set before reading), a text that is no number gives the
// default.
TEST_F(SettingsTest, CoordinatesWrapAndOutOfRangeValuesAreIgnored)
{
    struct Case {
        const char *attribute;
        const char *text;  // nullptr: no attribute
        float latitude;
        float longitude;
    };
    // Wrapping adds or subtracts 360: 200 becomes -160 and -190 becomes 170, while 180 and -180
    // both stay as they are. 400 and -360.5 are numbers outside the accepted range, so the 10 set
    // beforehand remains, whereas "3,5" and the empty text are no numbers and give 55.75. "1e39"
    // does parse, but to a float infinity, and is then refused by the range.
    const Case cases[] = {
        {"Latitude", "200", -160.0f, 10.0f},   {"Latitude", "-200", 160.0f, 10.0f},
        {"Latitude", "180", 180.0f, 10.0f},    {"Latitude", "-180", -180.0f, 10.0f},
        {"Latitude", "360", 0.0f, 10.0f},      {"Latitude", "-360", 0.0f, 10.0f},
        {"Latitude", "400", 10.0f, 10.0f},     {"Latitude", "-360.5", 10.0f, 10.0f},
        {"Latitude", "100", 100.0f, 10.0f},    {"Latitude", "3,5", 55.75f, 10.0f},
        {"Latitude", "", 55.75f, 10.0f},       {"Latitude", "north", 55.75f, 10.0f},
        {"Latitude", "-33.87", -33.87f, 10.0f}, {"Latitude", nullptr, 10.0f, 10.0f},
        {"Longitude", "-190", 10.0f, 170.0f},  {"Longitude", "abc", 10.0f, 37.62f},
        {"Longitude", "131.9", 10.0f, 131.9f}, {"Longitude", "1e39", 10.0f, 10.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " " + (c.text ? c.text : "(missing)"));
        if (c.text)
            WriteGroups(QByteArray("<Location ") + c.attribute + "=\"" + c.text + "\"/>");
        else
            WriteGroups("<Location/>");
        // Set again for each case because settings_ is shared by the loop. The value 10 differs
        // from both defaults, so a kept value can be told from a defaulted one.
        settings_.Latitude = 10.0f;
        settings_.Longitude = 10.0f;
        SettingsFile file(Path(), kSystemZone);
        file.LoadSettings(settings_, window_);
        EXPECT_EQ(settings_.Latitude, c.latitude);
        EXPECT_EQ(settings_.Longitude, c.longitude);
    }
}

// The zone starts from the system's (5 here, 7 before reading); accepted in -24..24, then
// wrapped into -12..12.
TEST_F(SettingsTest, TheTimeZoneWrapsAndFallsBackToTheSystemZone)
{
    struct Case {
        const char *text;  // nullptr: no attribute
        float zone;
    };
    // Wrapping works with 24: 13 - 24 = -11 and -13 + 24 = 11, while both 12 and -12 stay. Unlike
    // a coordinate, a zone out of range such as 25 does not keep the earlier 7 but ends as the
    // system's 5, just like a missing attribute or a text that is no number.
    const Case cases[] = {
        {"13", -11.0f}, {"-13", 11.0f}, {"12", 12.0f},  {"-12", -12.0f}, {"24", 0.0f},
        {"-24", 0.0f},  {"25", 5.0f},   {"3,5", 5.0f},  {"-3.5", -3.5f}, {"+3", 3.0f},
        {"", 5.0f},     {nullptr, 5.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        WriteGroups(c.text ? QByteArray("<Time_Zone GMT=\"") + c.text + "\"/>" : QByteArray("<Time_Zone/>"));
        settings_.TimeZone = 7.0f;
        SettingsFile file(Path(), kSystemZone);
        file.LoadSettings(settings_, window_);
        EXPECT_EQ(settings_.TimeZone, c.zone);
    }
}

TEST_F(SettingsTest, ScaleCompactModeAndPositionShapeTheWindow)
{
    struct Case {
        const char *window;  // the attributes of the "Window" element
        QRect bounds;        // left, top, width, height after loading
        float scale;
        bool compact;
        bool onTop;
    };
    // Scales 0.5 and 2.5 are refused and leave 1, while 2 is still accepted. Compact mode replaces
    // the width by 160 times the scale and keeps the scaled height, so scale 2 gives 320 x 672.
    // Flags are recognised in any letter case, but "yes" and "1" do not count as true. A position
    // is accepted while the window still ends on the screen: 1488 + 432 = 1920 passes and 1489
    // does not.
    const Case cases[] = {
        {"Scale=\"1.5\"", {391, 171, 648, 504}, 1.5f, false, false},
        {"Scale=\"0.5\"", {391, 171, 432, 336}, 1.0f, false, false},
        {"Scale=\"2.5\"", {391, 171, 432, 336}, 1.0f, false, false},
        {"Scale=\"2\"", {391, 171, 864, 672}, 2.0f, false, false},
        {"Scale=\"1.25\"", {391, 171, 540, 420}, 1.25f, false, false},
        {"Scale=\"big\"", {391, 171, 432, 336}, 1.0f, false, false},
        {"", {391, 171, 432, 336}, 1.0f, false, false},
        {"Compact=\"true\" Scale=\"2.000\"", {391, 171, 320, 672}, 2.0f, true, false},
        {"Compact=\"TRUE\"", {391, 171, 160, 336}, 1.0f, true, false},
        {"Compact=\"True\" Scale=\"1.25\"", {391, 171, 200, 420}, 1.25f, true, false},
        {"Compact=\"yes\"", {391, 171, 432, 336}, 1.0f, false, false},
        {"OnTop=\"TRUE\"", {391, 171, 432, 336}, 1.0f, false, true},
        {"OnTop=\"1\"", {391, 171, 432, 336}, 1.0f, false, false},
        {"Pos_X=\"-5\" Pos_Y=\"-1\"", {391, 171, 432, 336}, 1.0f, false, false},
        {"Pos_X=\"abc\" Pos_Y=\"\"", {391, 171, 432, 336}, 1.0f, false, false},
        {"Pos_X=\"0\" Pos_Y=\"0\"", {0, 0, 432, 336}, 1.0f, false, false},
        {"Pos_X=\"1488\" Pos_Y=\"744\"", {1488, 744, 432, 336}, 1.0f, false, false},
        {"Pos_X=\"1489\" Pos_Y=\"745\"", {391, 171, 432, 336}, 1.0f, false, false},
        // The scaled size decides what is on the screen...
        {"Scale=\"2.000\" Pos_X=\"1100\" Pos_Y=\"400\"", {391, 400, 864, 672}, 2.0f, false, false},
        // ... and so does the compact width.
        {"Compact=\"True\" Scale=\"2.000\" Pos_X=\"1500\" Pos_Y=\"408\"", {1500, 408, 320, 672}, 2.0f, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        WriteGroups(QByteArray("<Window ") + c.window + "/>");
        // Fresh objects for each case, since a refused attribute leaves the starting value, which
        // must not be the result of the case before.
        TSettings settings;
        FakeWindow window;
        SettingsFile file(Path(), kSystemZone);
        file.LoadSettings(settings, window);
        // For the case at scale 2 with position 1100, 400, the two axes are judged separately:
        // 1100 + 864 = 1964 is too wide, so left stays 391, but 400 + 672 = 1072 fits, so top
        // becomes 400.
        EXPECT_EQ(QRect(window.left, window.top, window.width, window.height), c.bounds);
        EXPECT_EQ(settings.Scale, c.scale);
        EXPECT_EQ(settings.Compact, c.compact);
        // The setting and the call to the window must agree: StartCompact is called exactly when
        // the setting was read as true.
        EXPECT_EQ(window.compactStarted, c.compact);
        EXPECT_EQ(settings.OnTop, c.onTop);
        EXPECT_EQ(window.onTop, c.onTop);
    }
}

TEST_F(SettingsTest, PlaceAndSoundAreRead)
{
    struct Case {
        const char *groups;
        std::string place;
        bool sound;
    };
    // An empty place leaves the default city. "off" is not a known flag word, and for the sound
    // that means true, whereas an unknown word for Compact or OnTop means false.
    const Case cases[] = {
        {"<Location Place=\"Киев\"/><Sound Enabled=\"FALSE\"/>", "Киев", false},
        {"<Location Place=\"\"/><Sound Enabled=\"false\"/>", "Москва", false},
        {"<Sound Enabled=\"off\"/>", "Москва", true},
        {"<Sound Enabled=\"tRUE\"/>", "Москва", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.groups);
        WriteGroups(c.groups);
        TSettings settings;
        // Starts from the opposite of the expected value, so a match proves that loading assigned
        // the flag. In the "off" case it starts false and still ends true.
        settings.SoundEnabled = !c.sound;
        FakeWindow window;
        SettingsFile file(Path(), kSystemZone);
        file.LoadSettings(settings, window);
        EXPECT_EQ(settings.Place, c.place);
        EXPECT_EQ(settings.SoundEnabled, c.sound);
    }
}

TEST_F(SettingsTest, AFailureEndsTheReadingAndKeepsWhatWasRead)
{
    WriteGroups("<Location Place=\"Тула\" Latitude=\"54.2\"/><Time_Zone GMT=\"3\"/>"
                "<Sound Enabled=\"False\"/>"
                "<Window OnTop=\"True\" Scale=\"1.5\" Compact=\"True\" Pos_X=\"10\" Pos_Y=\"20\"/>"
                "<OldClock Enabled=\"True\"/>");
    // Makes SetStayOnTop throw in the middle of loading. LoadSettings must not let the exception
    // out, or the test would end here.
    window_.failOnStayOnTop = true;
    Load();
    EXPECT_EQ(settings_.Place, "Тула");
    EXPECT_EQ(settings_.Latitude, 54.2f);
    EXPECT_EQ(settings_.TimeZone, 3.0f);
    EXPECT_FALSE(settings_.SoundEnabled);
    // The setting is stored before the window is asked, so it is true although the window refused.
    // Scale, compact mode and position come after that point and keep their starting values.
    EXPECT_TRUE(settings_.OnTop);
    EXPECT_EQ(settings_.Scale, 1.0f);
    EXPECT_FALSE(settings_.Compact);
    EXPECT_EQ(QRect(window_.left, window_.top, window_.width, window_.height), QRect(391, 171, 432, 336));
    EXPECT_TRUE(settings_.OldClock) << "the old-clock flag is read in a guard of its own";
}

TEST_F(SettingsTest, TheOldClockFlagIsReadButNeverWritten)
{
    const struct {
        const char *text;
        bool expected;
    } cases[] = {{"true", true}, {"FALSE", false}, {"maybe", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        WriteGroups(QByteArray("<OldClock Enabled=\"") + c.text + "\"/>");
        TSettings settings;
        FakeWindow window;
        SettingsFile file(Path(), kSystemZone);
        file.LoadSettings(settings, window);
        file.LoadOldClock(settings);
        EXPECT_EQ(settings.OldClock, c.expected);

        // The flag in memory is turned round before saving. If a save wrote it, the text in the
        // file would change; instead the element stays exactly as it was, even with a text such as
        // "maybe".
        settings.OldClock = !c.expected;
        file.SaveSettings(settings, window);
        EXPECT_TRUE(Read().contains(QByteArray("<OldClock Enabled=\"") + c.text + "\"/>")) << Read().constData();
    }

    // The second half starts without a file: a true flag in memory must not make a save add the
    // element.
    QFile::remove(Path());
    TSettings settings;
    settings.OldClock = true;
    FakeWindow window;
    SettingsFile file(Path(), kSystemZone);
    file.LoadSettings(settings, window);
    file.SaveSettings(settings, window);
    EXPECT_FALSE(Read().contains("OldClock"));
}

TEST_F(SettingsTest, AFirstSaveWritesTheFourGroupsInOrder)
{
    Load();
    window_.left = 100;
    window_.top = 50;
    // Set on the window alone. A save takes the on-top state and the position from the window and
    // copies the on-top state back into the settings; the remaining values come from the settings.
    window_.onTop = true;
    Save();
    EXPECT_TRUE(settings_.OnTop) << "taken from the window's style";
    // Comparing the whole text fixes the declaration, the indentation, the order of groups and
    // attributes, and the number of decimals: two for coordinates, one for the zone, three for the
    // scale.
    EXPECT_EQ(Read(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<CONFIG>\n"
              "  <Location Place=\"Москва\" Latitude=\"55.75\" Longitude=\"37.62\"/>\n"
              "  <Time_Zone GMT=\"5.0\"/>\n"
              "  <Sound Enabled=\"True\"/>\n"
              "  <Window OnTop=\"True\" Compact=\"False\" Pos_X=\"100\" Pos_Y=\"50\" Scale=\"1.000\"/>\n"
              "</CONFIG>\n");
}

TEST_F(SettingsTest, NumbersAreWrittenInFixedPoint)
{
    struct Case {
        // A pointer to member lets one loop set a different field of TSettings in each case.
        float TSettings::*field;
        float value;
        const char *path;
        const char *text;
    };
    // Trailing zeros are kept, so 131.9 is written as 131.90. The float nearest to 55.755 lies
    // slightly above it, and two decimals give 55.76.
    const Case cases[] = {
        {&TSettings::Longitude, 37.62f, "Location/Longitude", "37.62"},
        {&TSettings::Longitude, 131.9f, "Location/Longitude", "131.90"},
        {&TSettings::Longitude, -160.0f, "Location/Longitude", "-160.00"},
        {&TSettings::Latitude, 0.0f, "Location/Latitude", "0.00"},
        {&TSettings::Latitude, 55.755f, "Location/Latitude", "55.76"},
        {&TSettings::TimeZone, -3.5f, "Time_Zone/GMT", "-3.5"},
        {&TSettings::TimeZone, 12.0f, "Time_Zone/GMT", "12.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QFile::remove(Path());
        TSettings settings;
        settings.*c.field = c.value;
        FakeWindow window;
        SettingsFile file(Path(), kSystemZone);
        file.LoadSettings(settings, window);
        // Assigned again because loading may replace it: a zone that the file does not give
        // becomes the system's. The value to be saved has to be set after the load.
        settings.*c.field = c.value;
        file.SaveSettings(settings, window);
        EXPECT_EQ(Saved(c.path), c.text);
    }

    const struct {
        float scale;
        const char *text;
    } scales[] = {{1.0f, "1.000"}, {1.5f, "1.500"}, {2.0f, "2.000"}, {1.2344f, "1.234"}, {1.19047619f, "1.190"}};
    for (const auto &c : scales) {
        SCOPED_TRACE(c.text);
        // Without the file of the previous case, loading has no old scale to read and the save has
        // to write a complete file.
        QFile::remove(Path());
        SettingsFile file(Path(), kSystemZone);
        file.LoadSettings(settings_, window_);
        settings_.Scale = c.scale;
        file.SaveSettings(settings_, window_);
        EXPECT_EQ(Saved("Window/Scale"), c.text);
    }
}

TEST_F(SettingsTest, SavingTwiceWithoutAChangeWritesOnce)
{
    Load();
    Save();
    ASSERT_TRUE(Read().startsWith("<?xml"));
    // Changes the file behind the object's back. If the second save wrote anything, this text
    // would be gone.
    Write("the file as the first save left it");

    Save();
    EXPECT_EQ(Read(), "the file as the first save left it");

    // One pixel, from 391 to 392, is enough of a change. The attribute can then be read back,
    // which shows that the marker text was replaced by a proper XML document.
    window_.left = 392;
    Save();
    EXPECT_EQ(Saved("Window/Pos_X"), "392");
}

TEST_F(SettingsTest, SavingWhatWasReadWritesNothing)
{
    // The values are spelled as a save spells them and match the fake window's starting state, but
    // the layout differs: there is no declaration and the groups share one line. Any rewriting
    // would therefore show in the byte comparison, even with equal values.
    const QByteArray file = "<CONFIG>\n<Location Place=\"Москва\" Latitude=\"55.75\" Longitude=\"37.62\"/>"
                            "<Time_Zone GMT=\"3.0\"/><Sound Enabled=\"True\"/>"
                            "<Window OnTop=\"False\" Compact=\"False\" Pos_X=\"391\" Pos_Y=\"171\" Scale=\"1.000\"/>"
                            "</CONFIG>";
    Write(file);
    Load();
    Save();
    EXPECT_EQ(Read(), file);
}

TEST_F(SettingsTest, UnknownElementsAndAttributesSurviveASave)
{
    WriteGroups("<Extra Note=\"keep me\"><Inner x=\"1\"/></Extra>"
                "<Window Theme=\"dark\" Pos_X=\"10\" Pos_Y=\"20\"/>"
                "<Location Place=\"Омск\" Accent=\"yes\"/>");
    Load();
    window_.left = 30;
    Save();
    EXPECT_EQ(Saved("Extra/Note"), "keep me");
    EXPECT_EQ(Saved("Extra/Inner/x"), "1");
    EXPECT_EQ(Saved("Window/Theme"), "dark");
    EXPECT_EQ(Saved("Location/Accent"), "yes");
    EXPECT_EQ(Saved("Location/Place"), "Омск");
    EXPECT_EQ(Saved("Window/Pos_X"), "30");
    // A changed attribute keeps its place among the others, and attributes the element did not
    // have, such as OnTop, are added after the existing ones.
    EXPECT_TRUE(Read().contains("<Window Theme=\"dark\" Pos_X=\"30\" Pos_Y=\"20\" OnTop=\"False\""))
        << Read().constData();
}

TEST_F(SettingsTest, AFileThatIsNotXmlOrHasAnotherRootIsReplacedBySave)
{
    // Three kinds of unusable file: plain text, a document with a mismatched end tag, and
    // well-formed XML under another root. In the last one the place and the old-clock flag could
    // be read, but they are ignored because the root is not CONFIG.
    const QByteArray bad[] = {
        "Place=Тула",
        "<CONFIG><Location Place=\"Тула\"></CONFIG>",
        "<SETTINGS><Location Place=\"Тула\"/><OldClock Enabled=\"True\"/></SETTINGS>",
    };
    for (const QByteArray &bytes : bad) {
        SCOPED_TRACE(bytes.constData());
        Write(bytes);
        TSettings settings;
        settings.TimeZone = kSystemZone;
        FakeWindow window;
        SettingsFile file(Path(), kSystemZone);
        file.LoadSettings(settings, window);
        file.LoadOldClock(settings);
        EXPECT_EQ(settings.Place, "Москва");
        EXPECT_FALSE(settings.OldClock);
        EXPECT_EQ(QRect(window.left, window.top, window.width, window.height), QRect(391, 171, 432, 336));
        EXPECT_EQ(Read(), bytes) << "reading leaves the file alone";

        window.left = 5;
        file.SaveSettings(settings, window);
        EXPECT_EQ(Saved("Window/Pos_X"), "5");
        EXPECT_EQ(Saved("Location/Place"), "Москва");
    }
    // An error dialog would be a top-level widget, so an empty list shows that the failure was not
    // reported on screen.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "nothing is shown";
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsSwallowed)
{
    // A regular file where the settings file's directory should be, and a directory where the
    // settings file should be: neither can be written, whoever runs the test.
    Write("not a directory");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.xml"));
    const QString names[] = {dir_.filePath("zorevik.xml/zorevik.xml"), dir_.filePath("folder.xml")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        TSettings settings;
        FakeWindow window;
        SettingsFile file(name, kSystemZone);
        file.LoadSettings(settings, window);
        window.left = 7;
        file.SaveSettings(settings, window);
        // A second attempt after a failed one must pass just as quietly.
        file.SaveSettings(settings, window);
    }
    // Hidden entries are listed too, so that a temporary file left over from a failed write would
    // be noticed. The list comes sorted by name.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"folder.xml", "zorevik.xml"}));
    EXPECT_EQ(Read(), "not a directory");
    EXPECT_TRUE(QFileInfo(dir_.filePath("folder.xml")).isDir());
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "nothing is shown";
}

TEST_F(SettingsTest, AnUnwritableDirectoryIsSwallowed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "directory permissions do not bind the superuser";
    Load();
    // Without write permission on the directory no new file can be created in it.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Save();
    // Noted while the directory is still closed to writing. The permission is given back straight
    // afterwards, so that the temporary directory can be removed at the end.
    const bool created = QFile::exists(Path());
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(created);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "nothing is shown";
}

TEST_F(SettingsTest, WhatIsSavedComesBackAtTheNextStart)
{
    Load();
    settings_.Place = "Новосибирск";
    settings_.Latitude = 55.03f;
    settings_.Longitude = 82.92f;
    settings_.TimeZone = 7.0f;
    settings_.SoundEnabled = false;
    settings_.Compact = true;
    settings_.Scale = 1.5f;
    // The on-top state goes to the window and not to settings_, since a save reads it from the
    // window.
    window_.onTop = true;
    window_.left = 200;
    window_.top = 100;
    Save();

    TSettings next;
    FakeWindow window;
    SettingsFile file(Path(), kSystemZone);
    file.LoadSettings(next, window);
    EXPECT_EQ(next.Place, "Новосибирск");
    EXPECT_EQ(next.Latitude, 55.03f);
    EXPECT_EQ(next.Longitude, 82.92f);
    EXPECT_EQ(next.TimeZone, 7.0f);
    EXPECT_FALSE(next.SoundEnabled);
    EXPECT_TRUE(next.OnTop);
    EXPECT_TRUE(next.Compact);
    EXPECT_EQ(next.Scale, 1.5f);
    // The size is not stored but worked out again from Scale and Compact: 160 x 1.5 = 240 wide and
    // 336 x 1.5 = 504 high, although the saving window was still 432 x 336.
    EXPECT_EQ(QRect(window.left, window.top, window.width, window.height), QRect(200, 100, 240, 504));
}

TEST(SettingsNumber, OnlyDecimalNumbersWithAPointAreNumbers)
{
    struct Case {
        const char *text;
        bool isNumber;
        float value;
    };
    // The whole text has to be the number, so a blank on either side is refused, and an exponent
    // needs at least one digit. A point may stand first or last but not alone. Digits of other
    // scripts and the words "inf" and "nan" are refused as well.
    const Case cases[] = {
        {"37.62", true, 37.62f}, {"-3.5", true, -3.5f}, {"+2", true, 2.0f},    {"0", true, 0.0f},
        {".5", true, 0.5f},      {"5.", true, 5.0f},    {"1e2", true, 100.0f}, {"25E-1", true, 2.5f},
        {"3,5", false, 0},       {"", false, 0},        {" 1", false, 0},      {"1 ", false, 0},
        {".", false, 0},         {"-", false, 0},       {"1e", false, 0},      {"1e+", false, 0},
        {"inf", false, 0},       {"nan", false, 0},     {"0x10", false, 0},    {"1.2.3", false, 0},
        {"--1", false, 0},       {"1e999", false, 0},   {"١٢", false, 0},
    };
    for (const Case &c : cases) {
        float value = -99.0f;
        EXPECT_EQ(ParseSettingsNumber(QString::fromUtf8(c.text), &value), c.isNumber) << c.text;
        if (c.isNumber) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // -1e39 fits a double but not a float, so it is accepted and becomes minus infinity, while
    // 1e999 above overflows even a double and is refused. Callers therefore need a range check of
    // their own after parsing.
    float huge = 0;
    ASSERT_TRUE(ParseSettingsNumber("-1e39", &huge));
    EXPECT_TRUE(std::isinf(huge) && huge < 0);
}

TEST(SettingsFileName, IsTheExecutablesFileNameWithXml)
{
    // Just the directories are dropped. The name keeps its letter case and its own extension, so
    // "zorevik.bin" becomes "zorevik.bin.xml", and a dot in a directory name has no effect.
    const struct {
        const char *executable;
        const char *file;
    } cases[] = {
        {"/usr/bin/zorevik", "zorevik.xml"},
        {"/opt/z.d/zorevik.bin", "zorevik.bin.xml"},
        {"zorevik", "zorevik.xml"},
        {"./build/app/Zorevik", "Zorevik.xml"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SettingsFileName(c.executable), c.file) << c.executable;
}

TEST(SettingsSystemZone, IsTheOffsetInWholeHoursTruncatedTowardZero)
{
    const char *saved = getenv("TZ");
    // Copied because the setenv calls below may invalidate the string that getenv returned. After
    // this, the pointer serves only to tell an unset variable from an empty one.
    const std::string before = saved ? saved : "";
    const struct {
        const char *tz;  // POSIX form: the offset is west of UTC
        float zone;
    } cases[] = {{"AAA-3", 3.0f}, {"AAA-3:30", 3.0f}, {"AAA+3:30", -3.0f}, {"AAA-5:45", 5.0f}, {"UTC0", 0.0f}};
    // The sign is reversed in this form: "AAA-3:30" lies 3.5 hours east of UTC and gives 3, and
    // "AAA+3:30" gives -3 rather than -4, as truncation goes toward zero.
    for (const auto &c : cases) {
        setenv("TZ", c.tz, 1);
        // Makes the C library take over the changed variable.
        tzset();
        EXPECT_EQ(SystemTimeZone(), c.zone) << c.tz;
        EXPECT_EQ(TSettings().TimeZone, c.zone) << c.tz;
    }
    // Puts the variable back as it was, so that later tests in the same process see the original
    // zone. One that was unset is removed again, not left empty.
    if (saved)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
