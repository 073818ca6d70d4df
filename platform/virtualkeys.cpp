#include "platform/virtualkeys.h"

#include <Qt>

namespace zorevik {

namespace {

// The Latin letter on the key of each Cyrillic capital А..Я (U+0410..U+042F) of the ЙЦУКЕН
// layout; 0 for the letters that lie on a key without a Latin letter (Х Ъ Ж Э Б Ю).
constexpr char kLatinOfCyrillic[32] = {
    'F', 0,   'D', 'U', 'L', 'T', 0,   'P',  // А Б В Г Д Е Ж З
    'B', 'Q', 'R', 'K', 'V', 'Y', 'J', 'G',  // И Й К Л М Н О П
    'H', 'C', 'N', 'E', 'A', 0,   'W', 'X',  // Р С Т У Ф Х Ц Ч
    'I', 'O', 0,   'S', 'M', 0,   0,   'Z',  // Ш Щ Ъ Ы Ь Э Ю Я
};

}  // namespace

std::uint16_t VirtualKeyOf(int QtKey)
{
    if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
        return static_cast<std::uint16_t>(QtKey);  // 48 .. 57
    if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z)
        return static_cast<std::uint16_t>(QtKey);  // 65 .. 90
    // Qt names a key of a non-Latin layout by its upper-case character.
    if (QtKey >= 0x410 && QtKey <= 0x42F)
        return static_cast<std::uint16_t>(kLatinOfCyrillic[QtKey - 0x410]);
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return static_cast<std::uint16_t>(112 + (QtKey - Qt::Key_F1));
    switch (QtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

}  // namespace zorevik
