// The stream callback on buffers, called as PortAudio's thread calls it, with sounds made up so
// that every frame is different: the passes back to back from the first sample, the last frames
// followed by silence, a stream that gives out early, a new sound that cuts the old one, and the
// end handed to the GUI thread once per sound. No output device exists here, so PlaySound
// prepares the sound and nothing else runs the callback.
#include "mainwindow/fixtures/mainformfixture.h"
#include "mainwindow/sound/audiocallback.h"
#include "mainwindow/sound/soundtestsupport.h"

#include <QCoreApplication>
#include <QTimer>

#include <vector>

using namespace zorevik;
using namespace zorevik::soundtest;

namespace {

constexpr int kBuffer = 512;

// Runs the callback once for `frames` frames; the buffer it filled, as bytes.
QByteArray Callback(int frames)
{
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames), 0x5555);
    EXPECT_EQ(AudioCallback(nullptr, out.data(), static_cast<unsigned long>(frames), nullptr, 0, nullptr),
              paContinue);
    return QByteArray(reinterpret_cast<const char *>(out.data()), frames * kFrameBytes);
}

class AudioCallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlayerState.AudioStream = nullptr;
        PlayerState.SoundIndex = 1;
        PlayerState.SoundSize = 0;
        PlayerState.SoundPos = 0;
        PlayerState.SoundRepeats = 0;
    }
    void TearDown() override
    {
        CloseAudio();
        for (auto &stream : PlayerState.SoundStreams)
            stream.reset();
    }

    // Sound n: `frames` distinct frames, its header saying `claimed` bytes of data (all of them
    // by default), followed by `stray` bytes of an incomplete frame.
    static QByteArray Install(int n, int frames, int base, int claimed = -1, int stray = 0)
    {
        const QByteArray data = DistinctFrames(frames, base);
        const int size = claimed >= 0 ? claimed : static_cast<int>(data.size());
        PlayerState.SoundStreams[n] = SoundStreamOf(n, WavHeader(22050, size) + data + QByteArray(stray, '\x7f'));
        return data;
    }

    AlsaConfig noDevice_{AlsaConfig::NoDevice()};
};

TEST_F(AudioCallbackTest, PassesFollowBackToBackThenSilence)
{
    // A sound shorter than a buffer with two repeats; a longer one played once; one that ends
    // exactly on a buffer's end and repeats once.
    struct Case {
        int frames;
        int repeats;
    } const cases[] = {{300, 2}, {700, 0}, {kBuffer, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, " << c.repeats << " repeats");
        const QByteArray data = Install(2, c.frames, 1000);
        EXPECT_NE(PlaySound(2, c.repeats), 0);  // no device: prepared, but nothing started
        EXPECT_EQ(PlayerState.SoundSize, data.size());
        EXPECT_EQ(PlayerState.SoundPos, 0);

        QByteArray expected;
        for (int pass = 0; pass <= c.repeats; ++pass)
            expected += data;
        const int buffers = static_cast<int>(expected.size()) / (kBuffer * kFrameBytes) + 2;
        expected += QByteArray(buffers * kBuffer * kFrameBytes - expected.size(), '\0');

        QByteArray played;
        for (int b = 0; b < buffers; ++b)
            played += Callback(kBuffer);
        EXPECT_TRUE(played == expected);
        // The first differing frame, for the failure's message.
        EXPECT_EQ(CommonPrefix(played, 0, expected) / kFrameBytes, expected.size() / kFrameBytes);
        EXPECT_EQ(PlayerState.SoundRepeats, 0);
        EXPECT_EQ(PlayerState.SoundPos, PlayerState.SoundSize);
    }
}

TEST_F(AudioCallbackTest, AStreamThatGivesOutEarlyGivesSilence)
{
    // The header promises 400 frames; the stream holds 250 and half a frame.
    const QByteArray data = Install(3, 250, 2000, 400 * kFrameBytes, 2);
    EXPECT_NE(PlaySound(3, 1), 0);

    const QByteArray first = Callback(kBuffer);
    EXPECT_TRUE(first.left(data.size()) == data);
    EXPECT_TRUE(Silent(first, data.size(), first.size()));
    // The next buffer tries again and still finds nothing.
    const QByteArray second = Callback(kBuffer);
    EXPECT_TRUE(Silent(second, 0, second.size()));
    // The sound never reached its end: no repeat was begun.
    EXPECT_EQ(PlayerState.SoundPos, 250 * kFrameBytes);
    EXPECT_EQ(PlayerState.SoundRepeats, 1);
}

TEST_F(AudioCallbackTest, ASoundWithoutDataPlaysNothing)
{
    Install(4, 100, 3000, 0);
    EXPECT_EQ(PlaySound(4, 0), paNotInitialized);
    EXPECT_EQ(PlayerState.SoundSize, 0);
    const QByteArray played = Callback(kBuffer);
    EXPECT_TRUE(Silent(played, 0, played.size()));
}

TEST_F(AudioCallbackTest, ANewSoundCutsTheOldOneAtOnce)
{
    Install(2, 300, 1000);
    const QByteArray fresh = Install(4, 200, 5000);
    PlaySound(2, 5);
    Callback(100);  // a third of sound 2's first pass

    PlaySound(4, 0);
    EXPECT_EQ(PlayerState.SoundRepeats, 0);
    const QByteArray played = Callback(kBuffer);
    EXPECT_TRUE(played.left(fresh.size()) == fresh);
    EXPECT_TRUE(Silent(played, fresh.size(), played.size()));
}

// The hand-over needs the window whose timer it enables (its clock timer stopped).
class SoundEndTest : public MainFormFixture {
protected:
    AlsaConfig noDevice_{AlsaConfig::NoDevice()};
};

TEST_F(SoundEndTest, TheEndIsHandedToTheGuiOncePerSound)
{
    TMainForm &form = WithoutClockTimer(CreateOnly());
    ASSERT_EQ(PlayerState.AudioStream, nullptr);
    PlaySound(5, 0);
    ASSERT_GT(PlayerState.SoundSize, 0);

    int buffers = 0;
    while (PlayerState.SoundPos < PlayerState.SoundSize && buffers < 1000) {
        Callback(kBuffer);
        ++buffers;
    }
    EXPECT_EQ(buffers, (PlayerState.SoundSize + kBuffer * kFrameBytes - 1) / (kBuffer * kFrameBytes));
    // Queued, not called: the timer is enabled only when the GUI's event loop runs.
    EXPECT_FALSE(form.Timer_100Hz->isActive());
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.Timer_100Hz->isActive());
    EXPECT_EQ(form.Timer_100Hz->interval(), 10);

    // The timer's tick finds the sound over: the position goes back, the timer switches off.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.Timer_100Hz->isActive(); }, 2000));
    EXPECT_EQ(PlayerState.SoundPos, 0);

    // Silence after the end hands nothing over again.
    Callback(kBuffer);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.Timer_100Hz->isActive());
}

TEST_F(SoundEndTest, TheTimerLeavesASoundStartedAfterTheEnd)
{
    TMainForm &form = WithoutClockTimer(CreateOnly());
    PlaySound(5, 0);
    while (PlayerState.SoundPos < PlayerState.SoundSize)
        Callback(kBuffer);
    // A new sound before the GUI has seen the end.
    PlaySound(1, 0);
    Callback(kBuffer);
    const std::int32_t pos = PlayerState.SoundPos;
    ASSERT_GT(pos, 0);

    QCoreApplication::processEvents();
    ASSERT_TRUE(form.Timer_100Hz->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.Timer_100Hz->isActive(); }, 2000));
    EXPECT_EQ(PlayerState.SoundPos, pos);
    EXPECT_EQ(PlayerState.SoundIndex, 1);
}

}  // namespace
