// A small keyed text table whose every entry names its own place, so a test sees which entry a
// text came from, and a fixture that resets the info state around each test.
#pragma once

#include "mainwindow/dateentry/showndate.h"
#include "dayinfo/infocontent.h"
#include "mainwindow/clock/clocknow.h"
#include "texts/texttables.h"

#include <gtest/gtest.h>

#include <string>

namespace zorevik::testing {

// The key of entry Entry (1 to 99) of the two-digit table Table ("41", "52", ...).
inline std::string Key(int Table, int Entry)
{
    return std::to_string(Table) + (Entry < 10 ? "0" : "") + std::to_string(Entry);
}

// Era offsets of the test table: the first era counts from the Slavic year itself.
inline constexpr int TestEpochOffsets[14] = {0,     -5500, -1234, 40000, 7,   -7000, 12,
                                             -1,    100,   -797,  1,     365, -9999, 5508};

inline std::string TestTableBytes()
{
    std::string T = "\xEF\xBB\xBF";
    auto Line = [&T](const std::string &K, const std::string &Payload) { T += K + Payload + "\r\n"; };
    for (int I = 1; I <= 9; ++I) {
        Line(Key(41, I), "месяц " + std::to_string(I));
        Line(Key(42, I), "неделя " + std::to_string(I));
    }
    for (int I = 1; I <= 5; ++I)
        Line(Key(43, I), "пост" + std::to_string(I));
    for (int I = 1; I <= 16; ++I) {
        const std::string N = std::to_string(I);
        Line(Key(50, I), "час" + N);
        Line(Key(51, I), "о часе " + N);
        Line(Key(60, I), "чертог" + N);
        Line(Key(62, I), "о чертоге " + N);
        Line(Key(70, I), "бог" + N);
        Line(Key(71, I), "вид" + N);
        Line(Key(73, I), "о боге " + N);
    }
    for (int I = 1; I <= 14; ++I) {
        Line(Key(52, I), std::to_string(TestEpochOffsets[I - 1]));
        Line(Key(53, I), "эра" + std::to_string(I));
    }
    for (int I = 1; I <= 144; ++I) {
        const std::string N = std::to_string(I);
        const std::string Year = std::string(3 - N.size(), '0') + N;
        Line("8" + Year, "имя лета " + N);
        Line("9" + Year, "о лете " + N);
    }
    // Days of Рамхатъ (month key 1) with every body layout.
    Line("1101", "Праздник первого дня");
    Line("2101", "Д2");
    Line("3101", "Описание первого дня");
    Line("3102", "Только описание");
    Line("2103", "в");
    Line("2104", "р");
    Line("3104", "Описание русалий");
    Line("2105", "п1");
    Line("2106", "Н");
    Line("3106", "Описание недели");
    Line("2107", "5");
    Line("2108", "В4");
    Line("3108", "Описание поста");
    Line("1109", "Только имя");
    return T;
}

// Loads the test table into TextTables and starts every test from empty info state.
class InfoStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ParseTextTables(TestTableBytes(), TextTables);
        ShownDate = TShownDate{};
        InfoContent = TInfoContent{};
        NowTime = 0.0;
        SlvTimeNow = 0.0;
    }

    void TearDown() override
    {
        ParseTextTables("", TextTables);
        ShownDate = TShownDate{};
        InfoContent = TInfoContent{};
    }
};

}  // namespace zorevik::testing
