// The sound player: one output stream over the default output device, opened while sound is on,
// and the five sounds AU1 .. AU5 played through it. GUI thread only; the stream's callback is in
// audiocallback.h. The results are PortAudio error codes (0 = success), which the callers ignore.
#pragma once

namespace zorevik {

// (Re)opens the output stream, initialising the library when no stream was open; leaves it
// stopped. On a failure the library is terminated and no stream is open.
int OpenAudio();
// Plays sound 1..5 once and then Repeats more times, cutting off what plays; opens the output
// first when none is open. -10000 when the sound has no sample data.
int PlaySound(int Sound, int Repeats);
// The sound switch: On false closes the output and terminates the library, On true opens it.
void SwitchSound(bool On);
// At shutdown: terminates the library, and with it the open stream, when an output is open.
void CloseAudio();

}  // namespace zorevik
