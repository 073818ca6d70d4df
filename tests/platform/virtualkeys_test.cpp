// Virtual key codes name the key, whatever the keyboard layout makes of it.
#include "platform/virtualkeys.h"

#include <Qt>

#include <gtest/gtest.h>

using namespace zorevik;

namespace {

TEST(VirtualKeys, ACyrillicLetterHasTheCodeOfTheLatinLetterOnItsKey)
{
    struct Case {
        int qtKey;
        std::uint16_t code;
    };
    for (const Case c : {Case{0x42B, 'S'},   // Ы
                         Case{0x417, 'P'},   // З
                         Case{0x41F, 'G'},   // П
                         Case{0x419, 'Q'},   // Й
                         Case{0x410, 'F'},   // А
                         Case{0x42F, 'Z'},   // Я
                         Case{0x425, 0},     // Х, on the key of [
                         Case{0x411, 0},     // Б, on the key of ,
                         Case{0x42E, 0},     // Ю, on the key of .
                         Case{0x401, 0}}) {  // Ё, on the key of `
        SCOPED_TRACE(c.qtKey);
        EXPECT_EQ(VirtualKeyOf(c.qtKey), c.code);
    }
}

TEST(VirtualKeys, LatinLettersDigitsAndTheArrowsKeepTheirCodes)
{
    EXPECT_EQ(VirtualKeyOf(Qt::Key_S), 83);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_0), 48);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Left), kVkLeft);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Right), kVkRight);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Return), 13);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Enter), 13);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_F1), 112);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Control), 17);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Launch0), 0);
}

}  // namespace
