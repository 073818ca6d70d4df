// The hourly chime through the real output: at a clock that crosses into a Slavic hour, sound 2
// is heard as many times as the hour's number; with no output device at all the program starts,
// chimes silently and closes.
#include "mainwindow/fixtures/tickingformfixture.h"
#include "mainwindow/sound/soundtestsupport.h"

#include <QLabel>

#include <portaudio.h>

using namespace zorevik;
using namespace zorevik::soundtest;

namespace {

struct Crossing {
    int hour;          // the Slavic hour begun
    int civilHour;     // its first part begins at civilHour:civilMinute:00
    int civilMinute;
};

class ChimeTest : public TickingFormFixture, public ::testing::WithParamInterface<Crossing> {
protected:
    void SetUp() override
    {
        capture_ = std::make_unique<CaptureDevice>(50);
        ASSERT_TRUE(capture_->Ready());
        TickingFormFixture::SetUp();
    }
    void TearDown() override
    {
        TickingFormFixture::TearDown();
        capture_.reset();
    }
    std::unique_ptr<CaptureDevice> capture_;
};

TEST_P(ChimeTest, TheStrokesNumberTheHour)
{
    const Crossing c = GetParam();
    const double start = LocalTime(2024, 3, 15, c.civilHour, c.civilMinute, 0);
    Tick(start - 10 * kSecond);  // the last part of the hour before: silent
    EXPECT_EQ(PlayerState.SoundPos, 0);
    EXPECT_FALSE(Pa_IsStreamActive(PlayerState.AudioStream) == 1);
    Tick(start + 0.5 * kSecond);
    Tick(start + 1.0 * kSecond);  // once per hour
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return Pa_IsStreamActive(PlayerState.AudioStream) == 0 && PlayerState.SoundPos == 0; }, 30000));

    const QByteArray au2 = SoundSamples(2);
    const QByteArray played = capture_->PlayedWhenQuiet();
    const qsizetype at = FindFrames(played, au2);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(Silent(played, 0, at));
    int strokes = 0;
    while (played.mid(at + strokes * au2.size(), au2.size()) == au2)
        ++strokes;
    EXPECT_EQ(strokes, c.hour);
    EXPECT_TRUE(Silent(played, at + strokes * au2.size(), played.size()));
}

INSTANTIATE_TEST_SUITE_P(SlavicHours, ChimeTest,
                         ::testing::Values(Crossing{16, 18, 0}, Crossing{1, 19, 30}, Crossing{3, 22, 30}),
                         [](const ::testing::TestParamInfo<Crossing> &info) {
                             return "Hour" + std::to_string(info.param.hour);
                         });

class SilentChimeTest : public TickingFormFixture {
protected:
    void SetUp() override
    {
        noDevice_ = std::make_unique<AlsaConfig>(AlsaConfig::NoDevice());
        TickingFormFixture::SetUp();
    }
    void TearDown() override
    {
        TickingFormFixture::TearDown();
        noDevice_.reset();
    }
    std::unique_ptr<AlsaConfig> noDevice_;
};

TEST_F(SilentChimeTest, WithoutAnyDeviceTheProgramStartsChimesSilentlyAndCloses)
{
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(PlayerState.AudioStream, nullptr);
    Tick(LocalTime(2024, 3, 15, 17, 59, 50));
    Tick(LocalTime(2024, 3, 15, 18, 0, 0.5));
    // The chime was asked for and found no output; the library is not left initialised.
    EXPECT_EQ(LastChimeHour, 15);
    EXPECT_EQ(PlayerState.SoundIndex, 2);
    EXPECT_EQ(PlayerState.SoundRepeats, 15);
    EXPECT_EQ(PlayerState.AudioStream, nullptr);
    EXPECT_EQ(Pa_GetDeviceCount(), paNotInitialized);
    // The clock goes on.
    Tick(LocalTime(2024, 3, 15, 18, 0, 1.0));
    EXPECT_EQ(form->SlvTimeLabel->text().left(2), QStringLiteral("16"));

    DestroyForm();
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(Pa_GetDeviceCount(), paNotInitialized);
}

}  // namespace
