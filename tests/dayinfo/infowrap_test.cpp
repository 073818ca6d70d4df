// The three-rule word wrap, measured with a font of ten pixels a character (the "^" included):
// at scale 1.0 in a window 360 wide the line is W = 294 wide (29 characters fit) and short below
// T = 196 (fewer than 20 characters).
#include "dayinfo/infolayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorevik {
namespace {

float TenPerCharacter(std::string_view text)
{
    int characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80 ? 1 : 0;
    return 10.0f * static_cast<float>(characters);
}

std::string Repeat(const char *piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct WrapCase {
    const char *name;
    std::string body;
    std::vector<std::string> lines;
    int width = 294;
    int shortLine = 196;
};

TEST(InfoWrap, Cases)
{
    const std::string a20 = Repeat("a", 20), b15 = Repeat("b", 15), c17 = Repeat("c", 17);
    const WrapCase cases[] = {
        {"an empty body gives no lines", "", {}},
        {"a word, two breaks and a word: three lines", "word^^second", {"word", "", "second"}},
        {"a break right after a line's last word", "aa bb ^cc", {"aa bb ", "cc"}},
        {"a break as the last character", "aa^", {"aa"}},
        {"a whole rest that fits", "aa bb cc", {"aa bb cc"}},
        {"a line at T or more moves the next word whole",
         a20 + " " + Repeat("d", 20),
         {a20 + " ", Repeat("d", 20)}},
        {"a short line takes the next word up to its hyphen",
         "aaaaa " + b15 + "-" + c17,
         {"aaaaa " + b15 + "-", c17}},
        {"a line still short after the hyphen is filled character by character",
         "aaaaa " + Repeat("b", 5) + "-" + Repeat("c", 30),
         {"aaaaa " + Repeat("b", 5) + "-" + Repeat("c", 17), Repeat("c", 13)}},
        {"a hyphen part that does not fit: characters",
         "aaaaa " + Repeat("b", 30) + "-c",
         {"aaaaa " + Repeat("b", 23), Repeat("b", 7) + "-c"}},
        {"a first word wider than W is filled up to W", Repeat("a", 40), {Repeat("a", 29), Repeat("a", 11)}},
        {"the text after a break on a candidate counts toward its width",
         a20 + " bbbb^" + Repeat("c", 21) + " dd",
         {a20 + " ", "bbbb", Repeat("c", 21) + " dd"}},
        {"characters, not bytes", Repeat("я", 40), {Repeat("я", 29), Repeat("я", 11)}},
        {"at scale 2.0 (W 588, T 392)",
         Repeat("a", 40) + " " + Repeat("b", 30),
         {Repeat("a", 40) + " ", Repeat("b", 30)},
         588,
         392},
        {"at scale 2.0 a short line is filled",
         Repeat("a", 30) + " " + Repeat("b", 40),
         {Repeat("a", 30) + " " + Repeat("b", 27), Repeat("b", 13)},
         588,
         392},
        {"a character wider than the line still takes a line", "abc", {"a", "b", "c"}, 5, 3},
    };
    for (const WrapCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapInfoBody(c.body, c.width, c.shortLine, TenPerCharacter), c.lines);
    }
}

// Broken UTF-8 (a text from a damaged table) loses no byte: a stray continuation byte at the head
// of the body or after an ASCII character is a character of its own, and only the "^" byte of a
// break is dropped.
TEST(InfoWrap, BrokenUtf8KeepsEveryByte)
{
    const WrapCase cases[] = {
        {"stray continuation bytes at the head", "\x80\x80" "abc", {"\x80\x80" "abc"}},
        {"a stray byte after a break stays with the next line", "ab^\xa6" "cd", {"ab", "\xa6" "cd"}},
        {"a stray byte after a blank", "ab \xa6", {"ab \xa6"}},
        {"a stray byte is measured as a character", "\x80\x81\x82", {"\x80\x81", "\x82"}, 20, 10},
        {"a cut-off character at the end", "ab\xd0", {"ab\xd0"}},
    };
    const auto perByte = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
    for (const WrapCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapInfoBody(c.body, c.width, c.shortLine, perByte), c.lines);
    }
}

}  // namespace
}  // namespace zorevik
