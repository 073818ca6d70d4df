// The end of a sound, handed from the output's callback thread to the GUI thread without a lock,
// an allocation or a wait: the callback writes to an event counter that a socket notifier of the
// GUI thread watches; the GUI side then enables the 10 ms timer that stops the stream.
#pragma once

namespace zorevik {

class TMainForm;

// GUI thread: watches the sound end for this window (once; the watch ends with the window).
void WatchSoundEnd(TMainForm &Form);

// Callback thread: reports the end of the last pass of a sound; nothing while no window watches.
void SignalSoundEnd() noexcept;

}  // namespace zorevik
