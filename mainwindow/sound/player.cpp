#include "mainwindow/sound/player.h"

namespace zorevik {

int OpenAudio() { return -1; }
void PlaySound(int, int) {}
void SwitchSound(bool) {}

}  // namespace zorevik
