/*
 * Feeds 16-bit stereo frames to PortAudio from the stream that PlayerState selects. SoundPos
 * counts the sample bytes played in the current pass; on reaching SoundSize it either wraps for a
 * repeat or stays there, which gives silence from then on.
 */
#include "mainwindow/sound/audiocallback.h"

#include "mainwindow/form/mainstate.h"
#include "mainwindow/sound/soundend.h"
#include "platform/resourcestream.h"

#include <cstdint>

namespace zorevik {
namespace {

// SoundPos leaves the header out: position 0 is byte 44 of the stream.
constexpr std::int64_t kFirstSample = 44;
// Two channels of two bytes each.
constexpr std::int32_t kFrameBytes = 4;

}  // namespace

int AudioCallback(const void *, void *output, unsigned long frameCount, const PaStreamCallbackTimeInfo *,
                  PaStreamCallbackFlags, void *)
{
    auto *out = static_cast<std::int16_t *>(output);
    unsigned long frame = 0;
    try {
        // The GUI thread changes the sound only while no callback runs, so the index, size and
        // stream stay put during this call.
        const std::int32_t index = PlayerState.SoundIndex;
        ResourceStream *stream =
            index >= 1 && index <= 5 ? PlayerState.SoundStreams[index].get() : nullptr;
        const std::int32_t size = PlayerState.SoundSize.load(std::memory_order_relaxed);
        std::int32_t pos = PlayerState.SoundPos.load(std::memory_order_relaxed);
        for (; frame < frameCount; ++frame) {
            unsigned char bytes[kFrameBytes];
            // The position is tested first, so nothing is read past the samples. A short read
            // gives a silent frame and does not advance SoundPos.
            if (pos < size && stream != nullptr && stream->Read(bytes, kFrameBytes) == kFrameBytes) {
                out[2 * frame] = static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
                out[2 * frame + 1] = static_cast<std::int16_t>(bytes[2] | bytes[3] << 8);
                pos += kFrameBytes;
                bool ended = false;
                // With size 8 and one repeat, the second frame brings pos to 8, which wraps to 0;
                // the fourth brings it to 8 again and ends the sound.
                if (pos >= size) {
                    const std::int32_t repeats = PlayerState.SoundRepeats.load(std::memory_order_relaxed);
                    if (repeats > 0) {
                        pos = 0;
                        stream->SetPosition(kFirstSample);
                        PlayerState.SoundRepeats.store(repeats - 1, std::memory_order_relaxed);
                    } else {
                        ended = true;
                    }
                }
                // Stored before the signal, because the timer stops the stream only if SoundPos
                // has reached SoundSize.
                PlayerState.SoundPos.store(pos, std::memory_order_relaxed);
                if (ended)
                    SignalSoundEnd();
            } else {
                out[2 * frame] = 0;
                out[2 * frame + 1] = 0;
            }
        }
    } catch (...) {
        // A failed read: the rest of this buffer is silence, the next one tries again.
        for (; frame < frameCount; ++frame) {
            out[2 * frame] = 0;
            out[2 * frame + 1] = 0;
        }
    }
    return paContinue;
}

void StreamFinished(void *) {}

}  // namespace zorevik
