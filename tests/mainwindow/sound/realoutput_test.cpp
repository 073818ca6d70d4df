// The real output: PortAudio's ALSA host plays into a default device that writes every frame it
// is given into a pipe, which the test reads at a multiple of the sounds' rate; what arrives is
// compared with the samples of the sounds built into the program.
#include "mainwindow/fixtures/mainformfixture.h"
#include "mainwindow/sound/soundtestsupport.h"

#include <QSignalSpy>
#include <QTimer>

#include <portaudio.h>

using namespace zorevik;
using namespace zorevik::soundtest;

namespace {

class RealOutputTest : public MainFormFixture {
protected:
    // The capture device at `speed` times the rate of a sound card, then the window, which
    // opens the output as sound is on.
    TMainForm &Start(int speed)
    {
        capture_ = std::make_unique<CaptureDevice>(speed);
        EXPECT_TRUE(capture_->Ready());
        return WithoutClockTimer(CreateOnly());
    }

    void TearDown() override
    {
        MainFormFixture::TearDown();  // the window terminates the library first
        capture_.reset();
        noDevice_.reset();
    }

    static bool Playing()
    {
        return PlayerState.AudioStream != nullptr && Pa_IsStreamActive(PlayerState.AudioStream) == 1;
    }
    // Waits until the 10 ms timer has stopped the stream after the end of the sound.
    static bool StoppedAfterTheEnd()
    {
        return QTest::qWaitFor(
            [] { return PlayerState.AudioStream != nullptr && !Playing() && PlayerState.SoundPos == 0; },
            30000);
    }
    // Waits, without running the GUI's event loop, until the callback has passed `bytes` bytes
    // of the current pass.
    static bool PlayedUpTo(std::int32_t bytes)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (PlayerState.SoundPos < bytes && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return PlayerState.SoundPos >= bytes;
    }

    // A configuration set before the capture device, undone after it.
    std::unique_ptr<AlsaConfig> noDevice_;
    std::unique_ptr<CaptureDevice> capture_;
};

TEST_F(RealOutputTest, TheWindowOpensTheOutputStoppedAtTheRateOfAU1)
{
    Start(50);
    ASSERT_NE(PlayerState.AudioStream, nullptr);
    EXPECT_EQ(Pa_IsStreamActive(PlayerState.AudioStream), 0);
    EXPECT_EQ(PlayerState.SampleRate, 22050);
    EXPECT_EQ(Pa_GetStreamInfo(PlayerState.AudioStream)->sampleRate, 22050.0);
}

TEST_F(RealOutputTest, SixteenPassesOfAU2WithoutAGap)
{
    Start(50);
    const QByteArray au2 = SoundSamples(2);
    ASSERT_EQ(PlaySound(2, 15), 0);
    ASSERT_TRUE(StoppedAfterTheEnd());

    const QByteArray played = capture_->PlayedWhenQuiet();
    const qsizetype at = FindFrames(played, au2);
    ASSERT_GE(at, 0) << played.size() << " bytes played";
    EXPECT_TRUE(Silent(played, 0, at));
    for (int pass = 0; pass < 16; ++pass)
        EXPECT_TRUE(played.mid(at + pass * au2.size(), au2.size()) == au2) << "pass " << pass + 1;
    // Then silence until the stream was stopped, and no seventeenth pass.
    EXPECT_TRUE(Silent(played, at + 16 * au2.size(), played.size()));
}

TEST_F(RealOutputTest, ANewSoundCutsThePlayingOneOff)
{
    Start(4);
    const QByteArray au2 = SoundSamples(2);
    const QByteArray au3 = SoundSamples(3);
    ASSERT_EQ(PlaySound(2, 0), 0);
    ASSERT_TRUE(PlayedUpTo(40000));
    ASSERT_EQ(PlaySound(3, 0), 0);
    ASSERT_TRUE(StoppedAfterTheEnd());

    const QByteArray played = capture_->PlayedWhenQuiet();
    const qsizetype at = FindFrames(played, au2.left(4096));
    ASSERT_GE(at, 0);
    const qsizetype heard = CommonPrefix(played, at, au2);
    EXPECT_GE(heard, 40000);
    EXPECT_LT(heard, au2.size() / 2);
    // Sound 3 whole, from its first sample, after nothing but silence.
    const qsizetype next = FindFrames(played, au3, at + heard);
    ASSERT_GE(next, 0);
    EXPECT_TRUE(Silent(played, at + heard, next));
    EXPECT_TRUE(Silent(played, next + au3.size(), played.size()));
}

TEST_F(RealOutputTest, TheTimerAfterANewSoundLeavesItPlaying)
{
    TMainForm &form = Start(4);
    const QByteArray au4 = SoundSamples(4);
    const QByteArray au5 = SoundSamples(5);
    ASSERT_EQ(PlaySound(5, 0), 0);
    // Sound 5 ends; its end waits in the GUI's queue while sound 4 starts.
    ASSERT_TRUE(PlayedUpTo(PlayerState.SoundSize));
    ASSERT_EQ(PlaySound(4, 0), 0);

    QSignalSpy ticks(form.Timer_100Hz, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 1; }, 5000));
    EXPECT_FALSE(form.Timer_100Hz->isActive());
    EXPECT_TRUE(Playing());
    EXPECT_LT(PlayerState.SoundPos, PlayerState.SoundSize);
    EXPECT_EQ(PlayerState.SoundIndex, 4);

    ASSERT_TRUE(StoppedAfterTheEnd());
    const QByteArray played = capture_->PlayedWhenQuiet();
    const qsizetype first = FindFrames(played, au5);
    ASSERT_GE(first, 0);
    EXPECT_GE(FindFrames(played, au4, first + au5.size()), 0);
}

TEST_F(RealOutputTest, AfterTheTimerStoppedItTheNextSoundStartsTheSameStream)
{
    Start(50);
    ASSERT_EQ(PlaySound(3, 0), 0);
    ASSERT_TRUE(StoppedAfterTheEnd());
    PaStream *const stream = PlayerState.AudioStream;

    ASSERT_EQ(PlaySound(4, 0), 0);
    EXPECT_EQ(PlayerState.AudioStream, stream);
    ASSERT_TRUE(StoppedAfterTheEnd());

    const QByteArray played = capture_->PlayedWhenQuiet();
    const qsizetype first = FindFrames(played, SoundSamples(3));
    ASSERT_GE(first, 0);
    EXPECT_GE(FindFrames(played, SoundSamples(4), first), 0);
}

TEST_F(RealOutputTest, TheSoundSwitchClosesTheOutputAndOpensItAgain)
{
    Start(4);
    const QByteArray au2 = SoundSamples(2);
    ASSERT_EQ(PlaySound(2, 3), 0);
    ASSERT_TRUE(PlayedUpTo(20000));

    // Off: the stream is closed at once and the library terminated.
    SwitchSound(false);
    EXPECT_EQ(PlayerState.AudioStream, nullptr);
    EXPECT_EQ(Pa_GetDeviceCount(), paNotInitialized);
    const QByteArray before = capture_->PlayedWhenQuiet();
    const qsizetype at = FindFrames(before, au2.left(4096));
    ASSERT_GE(at, 0);
    EXPECT_LT(CommonPrefix(before, at, au2), au2.size() / 2);
    EXPECT_TRUE(Silent(before, at + CommonPrefix(before, at, au2), before.size()));

    // On: a fresh output, stopped, that plays the next sound.
    SwitchSound(true);
    ASSERT_NE(PlayerState.AudioStream, nullptr);
    EXPECT_EQ(Pa_IsStreamActive(PlayerState.AudioStream), 0);
    EXPECT_EQ(Pa_GetDeviceCount(), 1);
    ASSERT_EQ(PlaySound(1, 0), 0);
    ASSERT_TRUE(StoppedAfterTheEnd());
    EXPECT_GE(FindFrames(capture_->PlayedWhenQuiet(), SoundSamples(1), before.size()), 0);
}

TEST_F(RealOutputTest, APlaySoundWithTheOutputClosedOpensItAndStartsAtTheFirstSample)
{
    // No device when the window opens; one appears later.
    noDevice_ = std::make_unique<AlsaConfig>(AlsaConfig::NoDevice());
    WithoutClockTimer(CreateOnly());
    ASSERT_EQ(PlayerState.AudioStream, nullptr);
    capture_ = std::make_unique<CaptureDevice>(50);

    // Sound 1 is the one whose header the opening reads: none of it may be played.
    ASSERT_EQ(PlaySound(1, 0), 0);
    EXPECT_NE(PlayerState.AudioStream, nullptr);
    ASSERT_TRUE(StoppedAfterTheEnd());
    const QByteArray played = capture_->PlayedWhenQuiet();
    const qsizetype at = FindFrames(played, SoundSamples(1));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(Silent(played, 0, at));
}

TEST_F(RealOutputTest, TheRateComesFromAU1Alone)
{
    struct Case {
        int sound;
        std::int32_t rate;
        std::int32_t expected;
    } const cases[] = {{1, 11025, 11025}, {2, 44100, 22050}};
    Start(50);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "AU" << c.sound << " at " << c.rate);
        const QByteArray samples = SoundSamples(c.sound);
        auto real = std::move(PlayerState.SoundStreams[c.sound]);
        PlayerState.SoundStreams[c.sound] =
            SoundStreamOf(c.sound, WavHeader(c.rate, static_cast<std::int32_t>(samples.size())) + samples);
        SwitchSound(false);
        SwitchSound(true);
        ASSERT_NE(PlayerState.AudioStream, nullptr);
        EXPECT_EQ(PlayerState.SampleRate, c.expected);
        EXPECT_EQ(Pa_GetStreamInfo(PlayerState.AudioStream)->sampleRate, c.expected);
        PlayerState.SoundStreams[c.sound] = std::move(real);
    }
}

}  // namespace
