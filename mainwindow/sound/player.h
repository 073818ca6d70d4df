// The sound player: the output stream over the sound card and the five sounds.
#pragma once

namespace zorevik {

// (Re)opens the output stream; a PortAudio error code, 0 on success.
int OpenAudio();
// Plays sound 1..5 once and then Repeats more times, cutting off what plays.
void PlaySound(int Sound, int Repeats);
// The sound switch: closes the output and ends the library (On false) or opens it again.
void SwitchSound(bool On);

}  // namespace zorevik
