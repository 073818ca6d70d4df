// A save of the settings killed at a random moment: a child process binds the store, changes a
// value and flushes, and is killed with SIGKILL after a random delay around the length of a whole
// save. Whatever the moment, the file afterwards is the old file or the new one, byte for byte.
#include "platform/xmlconfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <random>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace zorevik {
namespace {

constexpr int kTrials = 500;

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The program's settings, as a save of the store writes them.
QByteArray Settings(const QString &path, int posX)
{
    QFile::remove(path);
    XmlConfig store;
    store.Bind(path);
    store.SetString("Location/Place", "Москва");
    store.SetString("Location/Latitude", "55.75");
    store.SetString("Location/Longitude", "37.62");
    store.SetString("Time_Zone/GMT", "3");
    store.SetBool("Sound/Enabled", true);
    store.OpenKey("Window");
    store.SetBool("OnTop", false);
    store.SetBool("Compact", false);
    store.SetInt("Pos_X", posX);
    store.SetInt("Pos_Y", 80);
    store.SetString("Scale", "1.25");
    store.CloseKey();
    store.SetBool("OldClock/Enabled", false);
    store.Flush();
    return ReadAll(path);
}

// The child's save: the window moved, as a close request saves it. Exits 0 when it is done.
[[noreturn]] void SaveMoved(const QString &path, int posX)
{
    int code = 0;
    try {
        XmlConfig store;
        store.Bind(path);
        store.SetInt("Window/Pos_X", posX);
        store.Flush();
    } catch (...) {
        code = 3;
    }
    ::_exit(code);
}

TEST(StoreKill, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("zorevik.xml");
    const QByteArray newer = Settings(path, 340);
    const QByteArray older = Settings(path, 100);
    ASSERT_NE(older, newer);

    // The length of a whole save in a child, so that the delays fall before, within and after it.
    std::vector<double> lengths;
    for (int i = 0; i < 5; ++i) {
        WriteAll(path, older);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveMoved(path, 340);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        lengths.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ASSERT_EQ(ReadAll(path), newer) << "an un-killed save writes the new file";
    }
    std::sort(lengths.begin(), lengths.end());
    const double length = lengths[lengths.size() / 2];

    std::mt19937 random(20261226);
    std::uniform_real_distribution<double> delay(0.0, 1.5 * length);
    int keptOld = 0, gotNew = 0, killedLate = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        WriteAll(path, older);
        const auto wait = std::chrono::microseconds(static_cast<long>(delay(random)));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveMoved(path, 340);
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status))
            ++killedLate;

        const QByteArray after = ReadAll(path);
        if (after == older)
            ++keptOld;
        else if (after == newer)
            ++gotNew;
        else
            FAIL() << "trial " << trial << " after " << wait.count() << " us left:\n" << after.toStdString();
        // A killed save may leave its temporary file beside the settings: removed between trials.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            if (name != "zorevik.xml")
                QFile::remove(dir.filePath(name));
    }
    std::printf("%d trials around a save of %.0f us: old file %d, new file %d (%d saves had ended)\n", kTrials,
                length, keptOld, gotNew, killedLate);
    EXPECT_EQ(keptOld + gotNew, kTrials);
    // The delays must have reached both sides of the replacement, or the trials tested nothing.
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(gotNew, 0);
}

}  // namespace
}  // namespace zorevik
