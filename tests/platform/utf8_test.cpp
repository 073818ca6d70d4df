// UTF-8 texts turned into code points, malformed bytes included.
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace zorevik {
namespace {

struct Utf8Case {
    const char *text;
    std::u32string expected;
};

class DecodeUtf8Cases : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8Cases, CodePoints)
{
    EXPECT_EQ(DecodeUtf8(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeUtf8Cases,
    ::testing::Values(Utf8Case{"", U""}, Utf8Case{"SI^", U"SI^"}, Utf8Case{"Лѣто", U"Лѣто"},
                      Utf8Case{"“Зоревикъ”°", U"“Зоревикъ”°"}, Utf8Case{"\xF0\x9F\x8C\x9E", U"\U0001F31E"},
                      Utf8Case{"a\xFF" "b", U"a\uFFFD" "b"},          // not a lead byte
                      Utf8Case{"\xD0" "A", U"\uFFFD" "A"},            // continuation missing
                      Utf8Case{"x\xE2\x80", U"x\uFFFD\uFFFD"},        // cut off at the end
                      Utf8Case{"\x80\xD1\xA3", U"\uFFFDѣ"}));         // stray continuation

} // namespace
} // namespace zorevik
