// The 10 ms one-shot timer that stops the output after the end of a sound.
#include "mainwindow/form/mainform.h"

#include "mainwindow/form/mainstate.h"

#include <QTimer>

#include <portaudio.h>

namespace zorevik {

void TMainForm::Timer_100HzTimer()
{
    // A sound started since the end keeps SoundPos below SoundSize and plays on.
    if (PlayerState.SoundPos >= PlayerState.SoundSize) {
        if (PlayerState.AudioStream != nullptr)
            Pa_StopStream(PlayerState.AudioStream);
        PlayerState.SoundPos = 0;
    }
    Timer_100Hz->stop();
}

}  // namespace zorevik
