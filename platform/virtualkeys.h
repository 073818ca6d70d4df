// Virtual key codes, as the class library's key events carry them: a code names the key, not the
// character the keyboard layout gives it, so a letter key has the same code on the Latin and on
// the Cyrillic layout (Ctrl+S and Ctrl+Ы are the same command).
#pragma once

#include <cstdint>

namespace zorevik {

inline constexpr std::uint16_t kVkLeft = 37;
inline constexpr std::uint16_t kVkRight = 39;

// The virtual key code of a Qt key: digits 48..57, letters 65..90 (a Cyrillic letter of the
// ЙЦУКЕН layout gives the code of the Latin letter on its key), F1.. 112.., the editing and
// arrow keys their usual codes; 0 for a key without one here.
std::uint16_t VirtualKeyOf(int QtKey);

}  // namespace zorevik
