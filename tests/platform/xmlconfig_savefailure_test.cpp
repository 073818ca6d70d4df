// Saves that cannot go the usual way: a full disk, and a folder that takes no new file while the
// file itself is writable.
#include "platform/xmlconfig.h"

#include "support/otheruser.h"
#include "support/tmpfsmount.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zorevik;
using zorevik::testsupport::AsOtherUser;
using zorevik::testsupport::FillUp;
using zorevik::testsupport::TmpfsMount;

namespace {

// The file a first save of the program writes: 256 bytes.
QByteArray ProgramFile(const QString &place = QStringLiteral("Москва"))
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<CONFIG>\n"
           "  <Location Place=\"" + place.toUtf8() + "\" Latitude=\"55.75\" Longitude=\"37.62\"/>\n"
           "  <Time_Zone GMT=\"3.0\"/>\n"
           "  <Sound Enabled=\"True\"/>\n"
           "  <Window OnTop=\"False\" Compact=\"False\" Pos_X=\"391\" Pos_Y=\"171\" Scale=\"1.000\"/>\n"
           "</CONFIG>\n";
}

class XmlConfigSaveFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Open to others, so that a stretch run as another user reaches what lies inside.
        ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFileDevice::WriteOwner | kEveryoneEnters));
    }

    // A folder that everyone may read and enter but nobody write.
    static void Lock(const QString &folder) { ASSERT_TRUE(QFile::setPermissions(folder, kEveryoneEnters)); }

    static void WriteFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
    }

    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static QStringList Entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The group's bits as the others': the other user keeps the superuser's group.
    static constexpr QFileDevice::Permissions kEveryoneReads =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    static constexpr QFileDevice::Permissions kEveryoneWrites =
        kEveryoneReads | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    static constexpr QFileDevice::Permissions kEveryoneEnters =
        kEveryoneReads | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

    QTemporaryDir dir_;
};

TEST_F(XmlConfigSaveFailureTest, AFullDiskLeavesTheOldFileWhole)
{
    struct Case {
        const char *what;
        int oldPlace;     // letters Ж in the old file's place, 0 for "Москва"
        int newPlace;     // letters Ж in the new place, 0 for the old place
        bool inPlace;     // the folder takes no new file, so the file is written in place
        bool fits;        // the new file fits into what the old one occupies
    };
    const Case cases[] = {
        {"a 256-byte file", 0, 0, false, false},
        {"an 8 KB file", 4000, 0, false, false},
        {"a 256-byte file written in place, growing by a page", 0, 3000, true, false},
        {"a 256-byte file written in place within its page", 0, 0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString disk = dir_.filePath("disk");
        ASSERT_TRUE(QDir().mkpath(disk));
        TmpfsMount mount(disk, 64);
        if (!mount.Mounted())
            GTEST_SKIP() << "mounting a small tmpfs needs the superuser";
        const QString folder = c.inPlace ? disk + "/locked" : disk;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/zorevik.xml";
        const QString place = c.oldPlace > 0 ? QString(c.oldPlace, u'Ж') : QStringLiteral("Москва");
        const QByteArray old = ProgramFile(place);
        WriteFile(path, old, kEveryoneWrites);
        if (c.inPlace)
            Lock(folder);
        ASSERT_TRUE(FillUp(disk + "/filler"));

        XmlConfig store;
        {
            AsOtherUser user(c.inPlace);
            if (c.inPlace && !user.Bound())
                GTEST_SKIP() << "cannot run as another user, so the folder takes new files";
            store.Bind(path);
            store.SetInt("Window/Pos_X", 100);
            if (c.newPlace > 0)
                store.SetString("Location/Place", QString(c.newPlace, u'Ж'));
            if (c.fits) {
                EXPECT_NO_THROW(store.Flush());
            } else {
                EXPECT_THROW(store.Flush(), XmlConfigError);
            }
        }
        if (c.fits) {
            EXPECT_EQ(Read(path), ProgramFile().replace("Pos_X=\"391\"", "Pos_X=\"100\""));
        } else {
            EXPECT_EQ(Read(path), old) << "the old file is as it was";
            EXPECT_TRUE(store.Modified()) << "the changes stay pending";
        }
        const QStringList expected = c.inPlace ? QStringList{"zorevik.xml"} : QStringList{"filler", "zorevik.xml"};
        EXPECT_EQ(Entries(folder), expected) << "no temporary file is left";

        // With room again the pending changes are written.
        ASSERT_TRUE(QFile::remove(disk + "/filler"));
        {
            AsOtherUser user(c.inPlace);
            store.SetInt("Window/Pos_Y", 50);
            EXPECT_NO_THROW(store.Flush());
        }
        XmlConfig again;
        again.Bind(path);
        EXPECT_EQ(again.GetInt("Window/Pos_X", -1), 100);
        EXPECT_EQ(again.GetInt("Window/Pos_Y", -1), 50);
        EXPECT_EQ(again.GetString("Location/Place", "").size(), c.newPlace > 0 ? c.newPlace : place.size());
        EXPECT_EQ(Entries(folder), QStringList{"zorevik.xml"});
    }
}

TEST_F(XmlConfigSaveFailureTest, AFolderThatTakesNoNewFileIsWrittenInPlace)
{
    const QString folder = dir_.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/zorevik.xml";
    const QString readOnly = folder + "/readonly.xml";
    const QString missing = folder + "/missing.xml";
    WriteFile(path, ProgramFile(), kEveryoneWrites);
    WriteFile(readOnly, ProgramFile(), kEveryoneReads);
    Lock(folder);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

    AsOtherUser user;
    if (!user.Bound())
        GTEST_SKIP() << "cannot run as another user, so the folder takes new files";

    // Growing, then shrinking: the file holds exactly the new document each time.
    XmlConfig store;
    store.Bind(path);
    store.SetString("Location/Place", "Санкт-Петербург");
    store.SetInt("Window/Pos_X", 12);
    ASSERT_NO_THROW(store.Flush());
    EXPECT_EQ(Read(path), store.Serialize());
    store.SetString("Location/Place", "Тула");
    ASSERT_NO_THROW(store.Flush());
    EXPECT_EQ(Read(path), store.Serialize());
    XmlConfig again;
    again.Bind(path);
    EXPECT_EQ(again.GetString("Location/Place", ""), "Тула");
    EXPECT_EQ(again.GetInt("Window/Pos_X", -1), 12);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";

    // A read-only file and a missing one cannot be written there: nothing changes.
    for (const QString &name : {readOnly, missing}) {
        SCOPED_TRACE(name.toStdString());
        XmlConfig other;
        other.Bind(name);
        other.SetInt("Window/Pos_X", 12);
        EXPECT_THROW(other.Flush(), XmlConfigError);
        EXPECT_TRUE(other.Modified());
    }
    EXPECT_EQ(Read(readOnly), ProgramFile());
    EXPECT_EQ(Entries(folder), (QStringList{"readonly.xml", "zorevik.xml"}));
}

}  // namespace
