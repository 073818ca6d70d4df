/*
 * Opens, starts and stops the PortAudio output and prepares PlayerState for the callback.
 * PlaySound first stops a running stream, then sets the sound's variables, and only then starts
 * the stream, opening the output if needed. A non-null AudioStream means that the library is
 * initialised, so failures go through a terminate that also clears the pointer.
 */
#include "mainwindow/sound/player.h"

#include "mainwindow/form/mainstate.h"
#include "mainwindow/sound/audiocallback.h"
#include "platform/resourcestream.h"

#include <portaudio.h>

#include <cstdint>

namespace zorevik {
namespace {

// The WAV layout of the five sounds: the plain 44-byte header.
constexpr std::int64_t kSampleRateOffset = 24;
// The size takes bytes 40 to 43, right before the samples.
constexpr std::int64_t kDataSizeOffset = 40;
constexpr std::int64_t kFirstSample = 44;
constexpr std::int32_t kDefaultSampleRate = 22050;
// About 23 ms of sound at 22050 frames a second.
constexpr unsigned long kFramesPerBuffer = 512;
// How long PlaySound waits for a stopped stream to become inactive: 100 sleeps of 10 ms.
constexpr int kStopSleeps = 100;
constexpr long kStopSleepMs = 10;

ResourceStream *SoundStream(int Index)
{
    // Sounds count from 1. Any other number gives null, which the callers test; the stream stays
    // owned by PlayerState.
    if (Index < 1 || Index > 5)
        return nullptr;
    return PlayerState.SoundStreams[Index].get();
}

// The little-endian 32-bit number at `offset` of the stream, when all four bytes are there.
bool ReadLittleEndian32(ResourceStream &stream, std::int64_t offset, std::int32_t &value)
{
    unsigned char bytes[4];
    // This moves the position the callback reads from, so a caller must set it back to the samples
    // before playing.
    stream.SetPosition(offset);
    if (stream.Read(bytes, sizeof bytes) != sizeof bytes)
        return false;
    // Unsigned shifts keep a high top byte from overflowing. The bytes 0x22 0x56 0 0 give 0x5622,
    // or 22050.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) |
                                      static_cast<std::uint32_t>(bytes[1]) << 8 |
                                      static_cast<std::uint32_t>(bytes[2]) << 16 |
                                      static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

// Ends the library and forgets the stream (the library closes it).
void TerminateAudio()
{
    Pa_Terminate();
    PlayerState.AudioStream = nullptr;
}

}  // namespace

int OpenAudio()
{
    // PortAudio counts initialisations, so a library still running from the earlier stream is not
    // initialised a second time.
    bool initialised = false;
    if (PlayerState.AudioStream != nullptr) {
        initialised = true;
        const PaError closed = Pa_CloseStream(PlayerState.AudioStream);
        PlayerState.AudioStream = nullptr;
        // After a failed close the library is ended and started afresh below.
        if (closed != paNoError) {
            Pa_Terminate();
            initialised = false;
        }
    }
    if (!initialised) {
        const PaError started = Pa_Initialize();
        if (started != paNoError)
            return started;
    }

    PaStreamParameters output{};
    output.device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo *device = output.device != paNoDevice ? Pa_GetDeviceInfo(output.device) : nullptr;
    if (device == nullptr) {
        Pa_Terminate();
        return paDeviceUnavailable;
    }
    // Channels and format must match the callback, which writes two 16-bit samples per frame.
    output.channelCount = 2;
    output.sampleFormat = paInt16;
    output.suggestedLatency = device->defaultHighOutputLatency * 1.0;
    output.hostApiSpecificStreamInfo = nullptr;

    // The rate of AU1 stands for all five sounds.
    PlayerState.SampleRate = kDefaultSampleRate;
    std::int32_t rate = 0;
    // If the header cannot be read, the default rate stays.
    if (ResourceStream *first = SoundStream(1); first != nullptr && ReadLittleEndian32(*first, kSampleRateOffset, rate))
        PlayerState.SampleRate = rate;

    // The null parameters mean no input: the stream is output only.
    PaError result = Pa_OpenStream(&PlayerState.AudioStream, nullptr, &output, PlayerState.SampleRate,
                                   kFramesPerBuffer, paClipOff, AudioCallback, nullptr);
    if (result == paNoError) {
        result = Pa_SetStreamFinishedCallback(PlayerState.AudioStream, StreamFinished);
        if (result != paNoError)
            TerminateAudio();
    } else {
        TerminateAudio();
    }
    return result;
}

int PlaySound(int Sound, int Repeats)
{
    // The callback must have stopped before the sound's variables change.
    if (PlayerState.AudioStream != nullptr && Pa_IsStreamActive(PlayerState.AudioStream) == 1) {
        if (Pa_StopStream(PlayerState.AudioStream) == paNoError) {
            int sleeps = 0;
            while (Pa_IsStreamActive(PlayerState.AudioStream) == 1 && sleeps < kStopSleeps) {
                Pa_Sleep(kStopSleepMs);
                ++sleeps;
            }
            // After about a second of waiting the stream is given up, and the missing stream makes
            // the code below open a new one.
            if (sleeps == kStopSleeps)
                TerminateAudio();
        } else {
            TerminateAudio();
        }
    }

    PlayerState.SoundIndex = Sound;
    PlayerState.SoundRepeats = Repeats;
    // Size and position start at 0, so a sound whose header cannot be read has nothing to play.
    PlayerState.SoundSize = 0;
    PlayerState.SoundPos = 0;

    ResourceStream *stream = SoundStream(Sound);
    std::int32_t size = 0;
    if (stream != nullptr && ReadLittleEndian32(*stream, kDataSizeOffset, size))
        PlayerState.SoundSize = size;
    // A null stream leaves the size at 0 and returns here too, so the pointer can be used below.
    if (PlayerState.SoundSize < 1)
        return paNotInitialized;
    stream->SetPosition(kFirstSample);

    PaError result = paNoError;
    if (PlayerState.AudioStream != nullptr && Pa_IsStreamActive(PlayerState.AudioStream) != 1)
        result = Pa_StartStream(PlayerState.AudioStream);
    if (PlayerState.AudioStream == nullptr || (result != paNoError && result != paStreamIsNotStopped)) {
        const PaError opened = OpenAudio();
        // OpenAudio reads AU1's header: the sound starts again from its first sample.
        stream->SetPosition(kFirstSample);
        // The pointer, not the returned code, tells whether there is a stream to start.
        if (PlayerState.AudioStream != nullptr)
            result = Pa_StartStream(PlayerState.AudioStream);
        else
            result = opened != paNoError ? opened : paBadStreamPtr;
    }
    // With the library ended and the pointer cleared, the next PlaySound opens the output from the
    // beginning.
    if (result != paNoError)
        TerminateAudio();
    return result;
}

void SwitchSound(bool On)
{
    if (On) {
        // The result is dropped; if opening failed, PlaySound tries again when a sound is played.
        OpenAudio();
        return;
    }
    if (PlayerState.AudioStream != nullptr) {
        Pa_CloseStream(PlayerState.AudioStream);
        PlayerState.AudioStream = nullptr;
    }
    // Runs even without an open stream, where PortAudio just returns an error if it is not
    // initialised.
    Pa_Terminate();
}

void CloseAudio()
{
    if (PlayerState.AudioStream != nullptr)
        TerminateAudio();
}

}  // namespace zorevik
