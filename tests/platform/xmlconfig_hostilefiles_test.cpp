// Settings files made to break the store: deep nesting, endless or blocking files, huge files.
// Each is tried in a child process with a time, file-size and memory limit, so that a fault
// fails the test instead of hanging, crashing or exhausting the test program.
#include "platform/xmlconfig.h"

#include "support/childprocess.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

using namespace zorevik;
using zorevik::testsupport::RunInChild;

namespace {

// A document `depth` element levels deep (the root is level 1): unknown elements "n" down to
// an element "leaf" with the attribute v="deep". `root` names the root element.
QByteArray Nested(int depth, const QByteArray &root = "CONFIG", bool closed = true)
{
    QByteArray bytes = "<" + root + ">";
    bytes += QByteArray("<n>").repeated(depth - 2);
    bytes += "<leaf v=\"deep\"/>";
    if (closed) {
        bytes += QByteArray("</n>").repeated(depth - 2);
        bytes += "</" + root + ">\n";
    }
    return bytes;
}

// The path of the deepest value of Nested(depth).
QString DeepPath(int depth) { return QString("n/").repeated(depth - 2) + "leaf/v"; }

class XmlConfigHostileFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path() const { return dir_.filePath("zorevik.xml"); }

    void Write(const QByteArray &bytes) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray Read() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
};

TEST_F(XmlConfigHostileFileTest, NestingUpToTheLimitIsKeptAndWrittenInProportion)
{
    Write(Nested(XmlConfig::MaxDepth));
    XmlConfig store;
    ASSERT_NO_THROW(store.Bind(Path()));
    EXPECT_EQ(store.GetString(DeepPath(XmlConfig::MaxDepth), ""), "deep");
    store.SetInt("Window/Pos_X", 5);
    store.Flush();
    XmlConfig again;
    ASSERT_NO_THROW(again.Bind(Path()));
    EXPECT_EQ(again.GetString(DeepPath(XmlConfig::MaxDepth), ""), "deep");
    EXPECT_EQ(again.GetInt("Window/Pos_X", -1), 5);

    // Twice the depth makes about twice the file, not four times: the indentation does not
    // grow with the depth for ever.
    auto writtenSize = [this](int depth) {
        Write(Nested(depth));
        XmlConfig deep;
        deep.Bind(Path());
        return static_cast<double>(deep.Serialize().size());
    };
    const double ratio = writtenSize(XmlConfig::MaxDepth) / writtenSize(XmlConfig::MaxDepth / 2);
    EXPECT_LT(ratio, 2.5);

    // One level more is not well-formed here: nothing of it is read.
    Write(Nested(XmlConfig::MaxDepth + 1));
    XmlConfig deeper;
    EXPECT_THROW(deeper.Bind(Path()), XmlConfigError);
    EXPECT_TRUE(deeper.IsBound());
    EXPECT_EQ(deeper.GetString(DeepPath(XmlConfig::MaxDepth + 1), "none"), "none");
}

TEST_F(XmlConfigHostileFileTest, DeepNestingNeitherCrashesNorHangsNorFloodsTheDisk)
{
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"unknown elements 10^4 levels deep", Nested(10'000)},
        {"unknown elements 10^5 levels deep", Nested(100'000)},
        {"3 x 10^5 levels never closed", Nested(300'000, "CONFIG", false)},
        {"a foreign root 10^5 levels deep", Nested(100'000, "OTHER")},
        // Larger than any settings file: not read at all, and never replaced.
        {"a foreign root 3 x 10^5 levels deep", Nested(300'000, "OTHER")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.bytes);
        const QString path = Path();
        const qsizetype inputSize = c.bytes.size();
        const std::string outcome = RunInChild([&] {
            XmlConfig store;
            try {
                store.Bind(path);
            } catch (const XmlConfigError &) {
                // Not well-formed here: the store starts empty; or not read at all.
                if (!store.IsBound()) {
                    QFile file(path);
                    return file.open(QIODevice::ReadOnly) && file.readAll() == c.bytes ? 0 : 1;
                }
            }
            store.SetInt("Window/Pos_X", 5);
            store.Flush();
            if (QFileInfo(path).size() > 2 * inputSize)
                return 3;
            XmlConfig again;
            again.Bind(path);
            return again.GetInt("Window/Pos_X", -1) == 5 ? 0 : 4;
        });
        EXPECT_EQ(outcome, "ok");
    }
}

TEST_F(XmlConfigHostileFileTest, OnlyRegularFilesUpToTheLimitAreRead)
{
    const QByteArray head = "<CONFIG><Window Pos_X=\"7\"/><!--";
    const QByteArray tail = "--></CONFIG>\n";
    auto fileOfSize = [&](std::size_t size) {
        return head + QByteArray(static_cast<qsizetype>(size) - head.size() - tail.size(), 'x') + tail;
    };

    // Exactly the limit is read.
    Write(fileOfSize(XmlConfig::MaxFileSize));
    XmlConfig store;
    ASSERT_NO_THROW(store.Bind(Path()));
    EXPECT_EQ(store.GetInt("Window/Pos_X", -1), 7);

    // Anything else counts as unreadable, is never waited for, and is never replaced.
    struct Case {
        const char *what;
        std::function<void()> make;
        std::function<bool()> unchanged;
    };
    const QString path = Path();
    const QByteArray tooLarge = fileOfSize(XmlConfig::MaxFileSize + 1);
    const Case cases[] = {
        {"a link to /dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
         [&] { return QFileInfo(path).symLinkTarget() == "/dev/zero"; }},
        {"a named pipe without a writer",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); },
         [&] {
             struct stat status {};
             return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
         }},
        {"a file one byte over the limit", [&] { Write(tooLarge); }, [&] { return Read() == tooLarge; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        c.make();
        const std::string outcome = RunInChild([&] {
            XmlConfig hostile;
            try {
                hostile.Bind(path);
                return 1;
            } catch (const XmlConfigError &) {
            }
            if (hostile.IsBound())
                return 2;
            try {
                hostile.Flush();
                return 3;
            } catch (const XmlConfigError &) {
            }
            return 0;
        });
        EXPECT_EQ(outcome, "ok");
        EXPECT_TRUE(c.unchanged());
    }
}

}  // namespace
