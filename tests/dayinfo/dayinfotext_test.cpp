/*
 * Runs DayInfoText over a table of days and checks the title, subtitle and body it leaves in the
 * shared InfoContent. The rows take the parts of a body alone and combined, then a day without an
 * entry, then days and months out of range. In a body '^' ends a line, and the description, if
 * there is one, comes last.
 */
#include "dayinfo/topictext.h"

#include "dayinfo/infocontent.h"
#include "dayinfo/infotestsupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace zorevik;

namespace {

// This line stands only between a kind or fast and a description. Day 2, a description alone, goes
// without it, and so does day 5, which has no description.
const std::string Separator(32, '-');

// Month counts from 0. A day without an entry leaves the body empty, while a day or month out of
// range gives "?"; a bad month also leaves the title with the number and a space.
struct DayCase {
    const char *What;
    int Day, Month;
    std::string Title, Subtitle, Body;
};

// WithParamInterface adds the parameter to a fixture that already has its own base.
class DayTexts : public zorevik::testing::InfoStateTest,
                 public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayTexts, LayKindFastSeparatorAndDescriptionOnTheirLines)
{
    const DayCase &C = GetParam();
    DayInfoText(C.Day, C.Month, 7521);
    EXPECT_EQ(InfoContent.InfoTitle, C.Title) << C.What;
    EXPECT_EQ(InfoContent.InfoSubtitle, C.Subtitle) << C.What;
    EXPECT_EQ(InfoContent.InfoBody, C.Body) << C.What;
}

// The test table's days of Рамхатъ: 1 "Д2" with a name and a description, 2 a description only,
// 3 "в", 4 "р" with a description, 5 "п1", 6 "Н" with a description, 7 the level 5 alone,
// 8 "В4" with a description, 9 a name only.
INSTANTIATE_TEST_SUITE_P(
    Days, DayTexts,
    ::testing::Values(
        DayCase{"kind, fast and description", 1, 0, "1 Рамхатъ", "Праздник первого дня",
                "Родительский День^пост2 ПОСТъ^" + Separator + "^Описание первого дня"},
        DayCase{"description alone", 2, 0, "2 Рамхатъ", "", "Только описание"},
        DayCase{"the letter В alone", 3, 0, "3 Рамхатъ", "", ""},
        DayCase{"Русалии", 4, 0, "4 Рамхатъ", "", "Русалии^" + Separator + "^Описание русалий"},
        DayCase{"kind and fast, no description", 5, 0, "5 Рамхатъ", "",
                "День Памяти и Почитания Предков^пост1 ПОСТъ^"},
        DayCase{"Неделя", 6, 0, "6 Рамхатъ", "",
                "Неделя Памяти Праотцев^" + Separator + "^Описание недели"},
        DayCase{"a fast alone", 7, 0, "7 Рамхатъ", "", "пост5 ПОСТъ^"},
        DayCase{"В with a fast and a description", 8, 0, "8 Рамхатъ", "",
                "пост4 ПОСТъ^" + Separator + "^Описание поста"},
        DayCase{"a name only", 9, 0, "9 Рамхатъ", "Только имя", ""},
        DayCase{"a day the table does not know", 41, 8, "41 Тайлѣтъ", "", ""},
        DayCase{"day 0", 0, 0, "0 Рамхатъ", "", "?"},
        DayCase{"day 42", 42, 3, "42 Гэйлѣтъ", "", "?"},
        DayCase{"day below 0", -2, 0, "-2 Рамхатъ", "", "?"},
        DayCase{"month 9", 5, 9, "5 ", "", "?"},
        DayCase{"month -1", 5, -1, "5 ", "", "?"}),
    [](const ::testing::TestParamInfo<DayCase> &Info) {
        // Test names may hold only ASCII letters, digits and underscores, so the index is used
        // instead of What, which has spaces and Cyrillic.
        return "Case" + std::to_string(Info.index);
    });

}  // namespace
