/*
 * Checks the two fixed texts of the info window, the one about the program and the evening hint,
 * as their setters leave them in the shared InfoContent. Each test first puts other values into
 * the fields, so that a setter which fails to overwrite them is noticed. The longer body is split
 * at its '^' breaks and checked line by line.
 */
#include "dayinfo/fixedcontent.h"

#include "dayinfo/infocontent.h"
#include "dayinfo/infotestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zorevik;

namespace {

// Keeps empty pieces, so a body with n breaks gives n + 1 lines: "a^^b" gives "a", "" and "b", and
// an empty body gives one empty line.
std::vector<std::string> SplitAtBreaks(const std::string &Body)
{
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    for (std::size_t P; (P = Body.find('^', Start)) != std::string::npos; Start = P + 1)
        Lines.push_back(Body.substr(Start, P - Start));
    // The rest after the last break has no '^' to end it and is added here; it is empty if the
    // body ends with a break.
    Lines.push_back(Body.substr(Start));
    return Lines;
}

using FixedContents = zorevik::testing::InfoStateTest;

TEST_F(FixedContents, AboutTextHasItsSixLines)
{
    // Nonzero values show that the setter itself returns topic and offset to 0.
    InfoContent.InfoTopic = 5;
    InfoContent.InfoOffset = 3;
    SetAboutContent();
    EXPECT_EQ(InfoContent.InfoTitle, "- Зоревикъ -");
    EXPECT_EQ(InfoContent.InfoSubtitle, "сведения о программе");
    EXPECT_EQ(InfoContent.InfoTopic, 0);
    EXPECT_EQ(InfoContent.InfoOffset, 0);

    const std::vector<std::string> Lines = SplitAtBreaks(InfoContent.InfoBody);
    // Has to stop the test on failure, since the lines are indexed up to 5 below.
    ASSERT_EQ(Lines.size(), 6u);
    EXPECT_EQ(Lines[0],
              "Программа “Зоревикъ” переводит день, месяц и год по гражданскому летоисчислению в "
              "России (Юлианский календарь до 1-го февраля 1918 года и Григорианский после) в "
              "Славянское летоисчисление (от Сотворения Мира в Звёздном Храме, или С.М.З.Х.) и "
              "обратно, а также рисует календарь на 1 Славянский сороковник, текущее время по "
              "Славянскому и гражданскому времяисчислению, позволяет прочесть описание каждого "
              "лета в Круголете, месяца, дня и часа, а также ПОСТов и праздников. ");
    EXPECT_EQ(Lines[1], "");
    for (int I : {2, 3}) {
        // Two characters are needed before size() - 2 may be used as an index. The line must end
        // in exactly one space.
        ASSERT_GT(Lines[I].size(), 1u);
        EXPECT_EQ(Lines[I].back(), ' ') << "credit line " << I;
        EXPECT_NE(Lines[I][Lines[I].size() - 2], ' ') << "credit line " << I;
    }
    EXPECT_NE(Lines[3].find("Зоревик"), std::string::npos);
    EXPECT_EQ(Lines[4], "Версия 1.0 ");
    EXPECT_EQ(Lines[5], "Писано лѣта 7521-го.");
}

TEST_F(FixedContents, EveningHintHasAnEmptySubtitle)
{
    // Old text in the subtitle proves that the setter clears it rather than leaving it alone.
    InfoContent.InfoSubtitle = "прежний";
    InfoContent.InfoTopic = 13;
    SetEveningHintContent();
    EXPECT_EQ(InfoContent.InfoTitle, "Метка Вечера");
    EXPECT_EQ(InfoContent.InfoSubtitle, "");
    EXPECT_EQ(InfoContent.InfoBody,
              "Установите флажок, если текущее время находится в диапазоне от 18:00 до 24:00.");
    EXPECT_EQ(InfoContent.InfoTopic, 0);
    EXPECT_EQ(InfoContent.InfoOffset, 0);
}

}  // namespace
