/*
 * Checks XmlConfig against real files in a temporary folder: binding, reading with defaults,
 * noticing changes and saving. The usual path is to bind a store to a file, set values, call
 * Flush, then compare the file's bytes or bind a second store that can know only what reached the
 * disk. Two outcomes of a failed Bind are kept apart. Content that was read but not accepted
 * leaves an empty, bound store that may later replace the file, while a path that could not be
 * read leaves the store unbound, so that Set calls and Flush throw.
 */
#include "platform/xmlconfig.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zorevik;

namespace {

// GoogleTest builds a new fixture object for each test, so the tests share no folder or file, and
// dir_ removes its folder when the object goes.
class XmlConfigTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path(const QString &name = QStringLiteral("zorevik.xml")) const { return dir_.filePath(name); }

    // Opening with WriteOnly empties an existing file first, so the file holds just these bytes.
    // It is closed when the function returns, which puts them on disk before a following Bind. The
    // function must stay void because the ASSERT macros return from it without a value.
    void Write(const QByteArray &bytes, const QString &name = QStringLiteral("zorevik.xml")) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The marker "<missing>" tells a file that cannot be opened from one that is there but holds
    // no bytes.
    QByteArray Read(const QString &name = QStringLiteral("zorevik.xml")) const
    {
        QFile file(Path(name));
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll();
    }

    // Hidden entries count too, so a temporary file left behind under a dot name would show up in
    // the comparison.
    QStringList Entries() const
    {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

TEST_F(XmlConfigTest, MissingFileGivesAnEmptyDocumentAndIsCreatedOnlyByAChange)
{
    XmlConfig store;
    store.Bind(Path());
    EXPECT_TRUE(store.IsBound());
    EXPECT_EQ(store.GetString("Location/Place", "none"), "none");
    EXPECT_EQ(store.GetInt("Window/Pos_X", 17), 17);
    EXPECT_TRUE(store.GetBool("Sound/Enabled", true));
    // The defaults handed to the getters above are returned but not stored. If a read added its
    // default, the store would count as modified and the next Flush would create the file.
    EXPECT_FALSE(store.Modified());

    store.Flush();
    EXPECT_FALSE(QFile::exists(Path()));

    store.SetInt("Window/Pos_X", 5);
    store.Flush();
    EXPECT_EQ(Read(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<CONFIG>\n"
                      "  <Window Pos_X=\"5\"/>\n"
                      "</CONFIG>\n");
}

TEST_F(XmlConfigTest, NewFileHasElementsAndAttributesInTheOrderWritten)
{
    XmlConfig store;
    store.Bind(Path());
    // Names are relative to the open key, so "Place" ends up as Location/Place. After CloseKey the
    // full path is needed again, as in "Sound/Enabled" below.
    store.OpenKey("Location");
    store.SetString("Place", "Москва");
    store.SetString("Latitude", "55.75");
    store.SetString("Longitude", "37.62");
    store.CloseKey();
    store.OpenKey("Time_Zone");
    store.SetString("GMT", "3.0");
    store.CloseKey();
    store.SetBool("Sound/Enabled", true);
    store.OpenKey("Window");
    store.SetBool("OnTop", false);
    store.SetBool("Compact", false);
    store.SetInt("Pos_X", 391);
    store.SetInt("Pos_Y", 171);
    store.SetString("Scale", "1.000");
    store.CloseKey();
    store.Flush();

    EXPECT_EQ(Read(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<CONFIG>\n"
              "  <Location Place=\"Москва\" Latitude=\"55.75\" Longitude=\"37.62\"/>\n"
              "  <Time_Zone GMT=\"3.0\"/>\n"
              "  <Sound Enabled=\"True\"/>\n"
              "  <Window OnTop=\"False\" Compact=\"False\" Pos_X=\"391\" Pos_Y=\"171\" Scale=\"1.000\"/>\n"
              "</CONFIG>\n");
}

TEST_F(XmlConfigTest, UnknownElementsAttributesCommentsAndCDataSurviveASaveInTheirOrder)
{
    // The input mixes what the store knows nothing about with one group it will change. Its
    // declaration names no encoding, while the saved one does.
    Write("<?xml version=\"1.0\"?>\n"
          "<!-- kept before the root -->\n"
          "<CONFIG Version=\"7\">\n"
          "  <Extra b=\"2\" a=\"1\"><Deep z=\"&amp;&lt;\">some text<![CDATA[<raw> & ]]></Deep><?tool run?></Extra>\n"
          "  <Window Zeta=\"z\" OnTop=\"False\" Alpha=\"a\"/>\n"
          "  <!-- a note -->\n"
          "  <OldClock Enabled=\"TRUE\"/>\n"
          "</CONFIG>\n");
    XmlConfig store;
    store.Bind(Path());
    // Three kinds of change: OnTop exists and keeps its place between Zeta and Alpha, Pos_X is new
    // and goes after the last attribute, and Location is new and goes after the last child of the
    // root.
    store.SetBool("Window/OnTop", true);
    store.SetInt("Window/Pos_X", 12);
    store.SetString("Location/Place", "Тверь");
    store.Flush();

    // Extra holds only an element and a processing instruction, so its children get lines of their
    // own. Deep holds text, where added white space would change the content, so it stays on one
    // line.
    EXPECT_EQ(Read(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- kept before the root -->\n"
              "<CONFIG Version=\"7\">\n"
              "  <Extra b=\"2\" a=\"1\">\n"
              "    <Deep z=\"&amp;&lt;\">some text<![CDATA[<raw> & ]]></Deep>\n"
              "    <?tool run?>\n"
              "  </Extra>\n"
              "  <Window Zeta=\"z\" OnTop=\"True\" Alpha=\"a\" Pos_X=\"12\"/>\n"
              "  <!-- a note -->\n"
              "  <OldClock Enabled=\"TRUE\"/>\n"
              "  <Location Place=\"Тверь\"/>\n"
              "</CONFIG>\n");

    XmlConfig again;
    again.Bind(Path());
    EXPECT_EQ(again.GetString("Extra/Deep/z", ""), "&<");
    EXPECT_TRUE(again.GetBool("OldClock/Enabled", false));
    EXPECT_EQ(again.GetString("Location/Place", ""), "Тверь");
}

TEST_F(XmlConfigTest, TextsThatNeedEscapingComeBackUnchanged)
{
    // An XML reader turns a bare line feed or tab inside an attribute value into a space, so these
    // must be written as character references to come back. The edge spaces show that values are
    // not trimmed.
    const QString texts[] = {"a<b>&c\"d'e", "line\nnext\ttab", "Санкт-Петербург", " edge spaces ", ""};
    XmlConfig store;
    store.Bind(Path());
    int i = 0;
    for (const QString &text : texts)
        store.SetString("Values/v" + QString::number(i++), text);
    store.Flush();

    XmlConfig again;
    again.Bind(Path());
    // Counting starts again so that each text is compared with the value saved under the same
    // number, v0 to v4.
    i = 0;
    for (const QString &text : texts)
        EXPECT_EQ(again.GetString("Values/v" + QString::number(i++), "<missing>"), text) << i;
}

TEST_F(XmlConfigTest, ACarriageReturnSurvivesEverySave)
{
    // A text or a value holding a carriage return (written "&#13;") must not turn into a line
    // feed by the end-of-line rule of the next read.
    Write("<CONFIG><Note>a&#13;b</Note><Window Pos_X=\"1\"/></CONFIG>");
    XmlConfig store;
    store.Bind(Path());
    store.SetString("Location/Place", "x\ry");
    store.Flush();
    // The second round reads a file saved by a store that had itself read a saved file, so a loss
    // that shows only after a repeated read and save is caught as well.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        XmlConfig again;
        again.Bind(Path());
        EXPECT_EQ(again.GetString("Location/Place", ""), "x\ry");
        EXPECT_TRUE(Read().contains("<Note>a&#13;b</Note>")) << Read().toStdString();
        // The value must differ from the one on file, or Flush would write nothing: 1 becomes 2 in
        // the first round and 2 becomes 3 in the second.
        again.SetInt("Window/Pos_X", 2 + save);
        again.Flush();
    }
}

TEST_F(XmlConfigTest, BooleansAreReadWithoutRegardToCase)
{
    // Each text is read with both defaults. Equal results mean the text was recognised, and
    // differing results mean the default came back. "0" gives true with the default true, so it is
    // not taken for False.
    struct Case {
        const char *text;
        bool withTrueDefault;
        bool withFalseDefault;
    };
    const Case cases[] = {
        {"True", true, true},    {"TRUE", true, true},   {"true", true, true},   {"tRuE", true, true},
        {"False", false, false}, {"FALSE", false, false}, {"false", false, false},
        {"yes", true, false},    {"1", true, false},     {"0", true, false},     {"", true, false},
        {" True", true, false},  {"Tru", true, false},
    };
    for (const Case &c : cases) {
        Write(QByteArray("<CONFIG><G v=\"") + c.text + "\"/></CONFIG>");
        XmlConfig store;
        store.Bind(Path());
        EXPECT_EQ(store.GetBool("G/v", true), c.withTrueDefault) << c.text;
        EXPECT_EQ(store.GetBool("G/v", false), c.withFalseDefault) << c.text;
    }
}

TEST_F(XmlConfigTest, IntegersAreDecimalOrTheDefault)
{
    struct Case {
        const char *text;
        int expected;
    };
    // The default -1 marks a refused text, so no case uses "-1" as a valid one. 2147483648 is one
    // more than a 32-bit int holds and is refused rather than wrapped or clipped. The lowest int
    // is spelt as a subtraction because 2147483648 itself is no int literal.
    const Case cases[] = {
        {"42", 42},       {"-5", -5},        {"+7", 7},        {"0", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", -1}, {"abc", -1},     {"1.5", -1},      {" 5", -1},
        {"5 ", -1},       {"", -1},          {"-", -1},        {"0x10", -1},
    };
    for (const Case &c : cases) {
        Write(QByteArray("<CONFIG><G v=\"") + c.text + "\"/></CONFIG>");
        XmlConfig store;
        store.Bind(Path());
        EXPECT_EQ(store.GetInt("G/v", -1), c.expected) << c.text;
    }
}

TEST_F(XmlConfigTest, OnlyAnAddedValueOrADifferentTextIsAChange)
{
    Write("<CONFIG><Window OnTop=\"true\" Pos_X=\"10\"/></CONFIG>");
    XmlConfig store;
    store.Bind(Path());
    store.OpenKey("Window");

    store.SetInt("Pos_X", 10);
    EXPECT_FALSE(store.Modified()) << "the same text";
    // The comparison is on the text, not on its meaning: the value was true before and after, yet
    // the file would now read differently.
    store.SetBool("OnTop", true);
    EXPECT_TRUE(store.Modified()) << "\"true\" becomes \"True\"";
    store.Flush();
    EXPECT_FALSE(store.Modified());

    store.SetInt("Pos_X", 11);
    EXPECT_TRUE(store.Modified());
    // Clears the pending change, so that the added Scale alone accounts for the next Modified.
    store.Flush();
    store.SetString("Scale", "1.000");
    EXPECT_TRUE(store.Modified()) << "an added attribute";
}

TEST_F(XmlConfigTest, FlushWritesOnlyWhenAValueChanged)
{
    XmlConfig store;
    store.Bind(Path());
    store.SetInt("Window/Pos_X", 1);
    store.Flush();
    // Serves as a marker: the store does not look at the file again, so the text survives exactly
    // as long as Flush writes nothing.
    Write("written by someone else");

    store.SetInt("Window/Pos_X", 1);
    store.Flush();
    EXPECT_EQ(Read(), "written by someone else");

    // A real change writes the whole document from memory, and the foreign text is gone.
    store.SetInt("Window/Pos_X", 2);
    store.Flush();
    EXPECT_TRUE(Read().contains("Pos_X=\"2\""));
}

TEST_F(XmlConfigTest, GroupsNestAndCloseInTurn)
{
    XmlConfig store;
    store.Bind(Path());
    store.OpenKey("A");
    // One call opens two levels, and the single CloseKey below leaves both and returns to A.
    // Closing goes by OpenKey call, not by element, so "w" lands in A and not in A/B.
    store.OpenKey("B/C");
    store.SetString("v", "1");
    store.CloseKey();
    store.SetString("w", "2");
    EXPECT_EQ(store.GetString("B/C/v", ""), "1");
    store.CloseKey();
    EXPECT_EQ(store.GetString("A/B/C/v", ""), "1");
    EXPECT_EQ(store.GetString("A/w", ""), "2");
    // With every key closed the name is looked up from the root, where no "w" was set.
    EXPECT_EQ(store.GetString("w", "none"), "none");
}

TEST_F(XmlConfigTest, NamesThatWouldBreakTheFileAreRefused)
{
    XmlConfig store;
    store.Bind(Path());
    EXPECT_THROW(store.SetString("Window/Pos X", "1"), XmlConfigError);
    EXPECT_THROW(store.SetString("1st/v", "1"), XmlConfigError);
    EXPECT_THROW(store.SetString("", "1"), XmlConfigError);
    EXPECT_THROW(store.OpenKey("a<b"), XmlConfigError);
    // Reading with an impossible name is no error: nothing can be stored under it, so the default
    // comes back.
    EXPECT_EQ(store.GetString("Window/Pos X", "def"), "def");
    // The refused calls count as no change, even where the first part of the path, Window, is a
    // valid name.
    EXPECT_FALSE(store.Modified());
}

TEST_F(XmlConfigTest, AFileThatDoesNotBindIsLeftUntilASaveReplacesIt)
{
    // The last three are well-formed but have the wrong root: another name, another case, and a
    // CONFIG with a namespace prefix.
    const QByteArray bad[] = {
        "this is not XML",
        "",
        "<CONFIG><Window Pos_X=\"1\">",
        "<CONFIG><Window Pos_X=\"1\"/></CONFIG><CONFIG/>",
        "<OTHER><Window Pos_X=\"1\"/></OTHER>",
        "<config><Window Pos_X=\"1\"/></config>",
        "<x:CONFIG xmlns:x=\"urn:x\"><Window Pos_X=\"1\"/></x:CONFIG>",
    };
    for (const QByteArray &bytes : bad) {
        Write(bytes);
        XmlConfig store;
        EXPECT_THROW(store.Bind(Path()), XmlConfigError) << bytes.constData();
        // Bind has thrown, yet the store is usable: it is empty and tied to the path. A caller may
        // catch the error and go on with defaults.
        EXPECT_TRUE(store.IsBound());
        EXPECT_EQ(store.GetInt("Window/Pos_X", -1), -1) << bytes.constData();
        store.Flush();
        EXPECT_EQ(Read(), bytes) << "nothing changed, so nothing is written";

        // The first real change gives up the old content: the file is replaced by a document that
        // can be bound again, as the second store shows.
        store.SetInt("Window/Pos_X", 2);
        store.Flush();
        XmlConfig again;
        again.Bind(Path());
        EXPECT_EQ(again.GetInt("Window/Pos_X", -1), 2) << bytes.constData();
    }
}

TEST_F(XmlConfigTest, ADirectoryInPlaceOfTheFileFailsWithoutHarm)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("zorevik.xml"));
    XmlConfig store;
    EXPECT_THROW(store.Bind(Path()), XmlConfigError);
    // Unlike with malformed content, nothing was read here, so the store stays unbound and the
    // calls below throw instead of trying to replace the directory.
    EXPECT_FALSE(store.IsBound());
    EXPECT_THROW(store.SetInt("Window/Pos_X", 2), XmlConfigError);
    EXPECT_THROW(store.Flush(), XmlConfigError);
    EXPECT_TRUE(QFileInfo(Path()).isDir());
    EXPECT_EQ(Entries(), QStringList{"zorevik.xml"});
}

TEST_F(XmlConfigTest, AFileThatCannotBeReadIsNeverReplaced)
{
    // Reading /proc/self/mem at its start fails with an I/O error even for the superuser, so a
    // link to it stands for a settings file that exists but cannot be read.
    ASSERT_TRUE(QFile::link("/proc/self/mem", Path()));
    XmlConfig store;
    EXPECT_THROW(store.Bind(Path()), XmlConfigError);
    // Were the store bound and empty here, the next save would replace settings that nobody had
    // been able to read.
    EXPECT_FALSE(store.IsBound());
    EXPECT_THROW(store.SetInt("Window/Pos_X", 2), XmlConfigError);
    EXPECT_THROW(store.Flush(), XmlConfigError);
    EXPECT_EQ(QFileInfo(Path()).symLinkTarget(), "/proc/self/mem") << "the link was replaced";
    EXPECT_EQ(Entries(), QStringList{"zorevik.xml"});
}

TEST_F(XmlConfigTest, AFileThatCannotBeWrittenThrowsAndKeepsTheChangesPending)
{
    Write("not a directory");
    XmlConfig store;
    store.Bind(dir_.filePath("plain/zorevik.xml"));  // a regular file where the directory should be
    store.SetInt("Window/Pos_X", 2);
    EXPECT_THROW(store.Flush(), XmlConfigError);
    // Modified is cleared only by a save that succeeded, so a later Flush can try again without
    // the values being set anew.
    EXPECT_TRUE(store.Modified());
    EXPECT_EQ(Entries(), QStringList{"zorevik.xml"});
}

TEST_F(XmlConfigTest, ASaveInterruptedBeforeTheReplaceLeavesTheOldFileWhole)
{
    const QByteArray old = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<CONFIG>\n  <Window Pos_X=\"1\" Pos_Y=\"2\"/>\n</CONFIG>\n";
    Write(old);
    XmlConfig store;
    store.Bind(Path());
    store.SetInt("Window/Pos_X", 300);
    store.SetString("Location/Place", QString(5000, u'Ж'));  // a new file much longer than the old

    QByteArray duringSave;
    // The hook runs inside Flush, when the new document is written but has not yet taken the old
    // one's place. It notes what the file holds at that moment, then throws to break off the save.
    store.SetBeforeReplaceHook([&] {
        duringSave = Read();
        throw std::runtime_error("interrupted");
    });
    EXPECT_THROW(store.Flush(), std::runtime_error);
    EXPECT_EQ(duringSave, old) << "the new document is written beside the file, not into it";
    EXPECT_EQ(Read(), old);
    EXPECT_EQ(Entries(), QStringList{"zorevik.xml"}) << "the temporary file is gone";
    EXPECT_TRUE(store.Modified());

    // Without the hook the same store saves normally. No value is set again, so what arrives in
    // the file are the changes kept from the broken save.
    store.SetBeforeReplaceHook(nullptr);
    store.Flush();
    XmlConfig again;
    again.Bind(Path());
    EXPECT_EQ(again.GetInt("Window/Pos_X", -1), 300);
    EXPECT_EQ(again.GetInt("Window/Pos_Y", -1), 2);
    // The size counts UTF-16 units, one for each Ж, so it is 5000 although the letters take 10,000
    // bytes in the file.
    EXPECT_EQ(again.GetString("Location/Place", "").size(), 5000);
}

TEST_F(XmlConfigTest, ASaveKeepsTheLinkAndThePermissionsOfTheFile)
{
    // The settings file is a link to a file elsewhere, readable by its owner alone.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("elsewhere"));
    const QString target = dir_.filePath("elsewhere/settings.xml");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<CONFIG><Window Pos_X=\"1\"/></CONFIG>");
    }
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(target, ownerOnly));
    ASSERT_TRUE(QFile::link(target, Path()));

    XmlConfig store;
    store.Bind(Path());
    store.SetInt("Window/Pos_X", 2);
    store.Flush();
    EXPECT_EQ(QFileInfo(Path()).symLinkTarget(), target) << "the link stays a link";
    XmlConfig again;
    // Binding the target directly shows that the new value went into the file behind the link.
    again.Bind(target);
    EXPECT_EQ(again.GetInt("Window/Pos_X", -1), 2);
    // Qt also reports what the current user may do, in bits of their own. The mask drops these,
    // leaving 0x6000, read and write for the owner, to be compared.
    const QFileDevice::Permissions modeBits = QFileDevice::Permissions::fromInt(0x7077);  // owner, group, others
    EXPECT_EQ(QFile::permissions(target) & modeBits, ownerOnly);
    // A temporary file could also be left beside the target instead of beside the link, so this
    // folder is checked too.
    EXPECT_EQ(QDir(dir_.filePath("elsewhere")).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.xml"});
}

TEST_F(XmlConfigTest, TheFileStaysBoundWhenTheWorkingDirectoryChanges)
{
    // The working directory belongs to the whole process, so it is put back below for the tests
    // that follow.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    XmlConfig store;
    // The relative name is resolved now, against dir_. If it were resolved only in Flush, the file
    // would appear in "elsewhere".
    store.Bind("zorevik.xml");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("elsewhere"));
    ASSERT_TRUE(QDir::setCurrent(dir_.filePath("elsewhere")));
    store.SetInt("Window/Pos_X", 3);
    store.Flush();
    QDir::setCurrent(before);
    EXPECT_TRUE(Read().contains("Pos_X=\"3\""));
    EXPECT_FALSE(QFile::exists(dir_.filePath("elsewhere/zorevik.xml")));
}

// No file is needed, so this does without the fixture and its folder.
TEST(XmlConfigUnbound, EveryAccessThrows)
{
    XmlConfig store;
    EXPECT_FALSE(store.IsBound());
    // A default does not help here: it stands in for a value missing from a bound store, not for a
    // missing Bind.
    EXPECT_THROW(store.GetString("Window/Pos_X", ""), XmlConfigError);
    EXPECT_THROW(store.SetInt("Window/Pos_X", 1), XmlConfigError);
    EXPECT_THROW(store.Flush(), XmlConfigError);
    EXPECT_THROW(store.Bind(""), XmlConfigError);
}

}  // namespace
