// The output stream's callbacks, run on PortAudio's callback thread while the stream is started.
#pragma once

#include <portaudio.h>

namespace zorevik {

// Fills the output buffer with `frameCount` frames of the current sound: copies its passes back
// to back, rewinding its stream to the first sample for every repeat still to come, and silence
// after the end. The frame that ends the last pass hands the end to the GUI thread, which
// enables Timer_100Hz. Allocates nothing and takes no lock per frame; always paContinue.
int AudioCallback(const void *input, void *output, unsigned long frameCount,
                  const PaStreamCallbackTimeInfo *timeInfo, PaStreamCallbackFlags statusFlags,
                  void *userData);

// The stream-finished callback: nothing to do.
void StreamFinished(void *userData);

}  // namespace zorevik
