/*
 * Feeds small hand-written tables to ParseTextTables and checks which slot of TTextTables each
 * line lands in, if any. Parse returns a new table on each call, so the cases share no state, and
 * SameTables compares whole tables where nothing may be filed or two parses must agree. Further
 * cases cover Utf8UpperCase directly, and the last one feeds random bytes to the parser.
 */
#include "texts/texttables.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using namespace zorevik;

namespace {

// The parser cuts three bytes off the first line without looking at them, so without this prefix
// the first key would be ruined.
const std::string Bom = "\xEF\xBB\xBF";

std::unique_ptr<TTextTables> Parse(const std::string &Bytes)
{
    auto Tables = std::make_unique<TTextTables>();
    ParseTextTables(Bytes, *Tables);
    return Tables;
}

bool SameDay(const TDayStructure &A, const TDayStructure &B)
{
    return A.Level == B.Level && A.Major == B.Major && A.Letter == B.Letter && A.Name == B.Name &&
           A.Text == B.Text;
}

bool SameTables(const TTextTables &A, const TTextTables &B)
{
    // Day 0, and slot 0 of the fasts and years below, are compared too although no key reaches
    // them, so a stray write there shows up.
    for (int D = 0; D < 42; ++D)
        for (int M = 0; M < 9; ++M)
            if (!SameDay(A.DayTable[D][M], B.DayTable[D][M]))
                return false;
    auto Eq = [](const std::string *X, const std::string *Y, int N) {
        for (int I = 0; I < N; ++I)
            if (X[I] != Y[I])
                return false;
        return true;
    };
    for (int I = 0; I < 14; ++I)
        if (A.EpochOffsets[I] != B.EpochOffsets[I])
            return false;
    // Fasts and years are stored under their own number, hence 6 and 145 slots for 5 and 144
    // entries; the other lists use the number minus one. The arrays are passed as pointers, so
    // each length must match its array.
    return Eq(A.MonthTitles, B.MonthTitles, 9) && Eq(A.WeekdayTitles, B.WeekdayTitles, 9) &&
           Eq(A.FastNames, B.FastNames, 6) && Eq(A.HourNames, B.HourNames, 16) &&
           Eq(A.HourTitles, B.HourTitles, 16) && Eq(A.EpochNames, B.EpochNames, 14) &&
           Eq(A.HallNames, B.HallNames, 16) && Eq(A.HallGods, B.HallGods, 16) &&
           Eq(A.HallTexts, B.HallTexts, 16) && Eq(A.GodNames, B.GodNames, 16) &&
           Eq(A.GodKinds, B.GodKinds, 16) && Eq(A.GodTrees, B.GodTrees, 16) &&
           Eq(A.GodTexts, B.GodTexts, 16) && Eq(A.YearNames, B.YearNames, 145) &&
           Eq(A.YearTexts, B.YearTexts, 145);
}

}  // namespace

TEST(TextTableLines, FirstLineKeepsItsKeyAfterTheByteOrderMark)
{
    // Key 1101 is family 1, month digit 1, day 01, which is DayTable[1][0]: the day keeps its
    // number, the month is one less.
    auto T = Parse(Bom + "1101Рамхатъ, начало лѣта\r\n1102второй\r\n");
    EXPECT_EQ(T->DayTable[1][0].Name, "Рамхатъ, начало лѣта");
    EXPECT_EQ(T->DayTable[2][0].Name, "второй");
}

TEST(TextTableLines, ThreeLeadingBytesAreDroppedWhateverTheyHold)
{
    // Without a mark the first key loses its first three characters and files nothing.
    auto T = Parse("1101first\n1102second");
    // What is left is "1first", whose day field "ir" is no number.
    EXPECT_EQ(T->DayTable[1][0].Name, "");
    EXPECT_EQ(T->DayTable[2][0].Name, "second");
    // A first line shorter than three bytes becomes empty and is dropped.
    auto Short = Parse("ab\n6001Чертогъ");
    EXPECT_EQ(Short->HallNames[0], "Чертогъ");
}

TEST(TextTableLines, EveryKindOfLineEndSplitsLines)
{
    auto T = Parse(Bom + "4101a\r\n4102b\n4103c\r4104d\r\n\r\n4105e");
    EXPECT_EQ(T->MonthTitles[0], "a");
    EXPECT_EQ(T->MonthTitles[1], "b");
    EXPECT_EQ(T->MonthTitles[2], "c");
    EXPECT_EQ(T->MonthTitles[3], "d");
    EXPECT_EQ(T->MonthTitles[4], "e");
}

TEST(TextTableLines, PayloadIsStoredByteForByte)
{
    auto T = Parse(Bom + "6201  Первый абзац.^Второй \t абзац;  \"кавычки\" ^ \r\n");
    EXPECT_EQ(T->HallTexts[0], "  Первый абзац.^Второй \t абзац;  \"кавычки\" ^ ");
}

TEST(TextTableLines, LaterLineWithTheSameKeyWins)
{
    // 2912 is day 12 with month digit 9, hence [12][8]. The first line makes it a major П without
    // a level; the second must replace all three fields.
    auto T = Parse(Bom + "2912П\r\n7001Рамхатъ\r\n2912р5\r\n7001Родъ\r\n");
    EXPECT_EQ(T->DayTable[12][8].Letter, "Р");
    EXPECT_FALSE(T->DayTable[12][8].Major);
    EXPECT_EQ(T->DayTable[12][8].Level, 5);
    EXPECT_EQ(T->GodNames[0], "Родъ");
}

TEST(TextTableKeys, EachFamilyFilesIntoItsTable)
{
    // All but the last key use the highest number of their family, so a range or index that is off
    // by one would show. 5214596866 is key 5214 with payload 596866.
    auto T = Parse(Bom +
                   "1141name\r\n3941text\r\n4109month\r\n4209weekday\r\n4305fast\r\n"
                   "5016hourname\r\n5116hourtext\r\n5214596866\r\n5314era\r\n"
                   "6016hall\r\n6116GOD\r\n6216halltext\r\n"
                   "7016patron\r\n7116kind\r\n7216tree\r\n7316patrontext\r\n"
                   "8144yearname\r\n9001yeartext\r\n");
    EXPECT_EQ(T->DayTable[41][0].Name, "name");
    EXPECT_EQ(T->DayTable[41][8].Text, "text");
    EXPECT_EQ(T->MonthTitles[8], "month");
    EXPECT_EQ(T->WeekdayTitles[8], "weekday");
    EXPECT_EQ(T->FastNames[5], "fast");
    EXPECT_EQ(T->HourNames[15], "hourname");
    EXPECT_EQ(T->HourTitles[15], "hourtext");
    EXPECT_EQ(T->EpochOffsets[13], 596866);
    EXPECT_EQ(T->EpochNames[13], "era");
    EXPECT_EQ(T->HallNames[15], "hall");
    EXPECT_EQ(T->HallGods[15], "GOD");
    EXPECT_EQ(T->HallTexts[15], "halltext");
    EXPECT_EQ(T->GodNames[15], "patron");
    EXPECT_EQ(T->GodKinds[15], "kind");
    EXPECT_EQ(T->GodTrees[15], "tree");
    EXPECT_EQ(T->GodTexts[15], "patrontext");
    EXPECT_EQ(T->YearNames[144], "yearname");
    EXPECT_EQ(T->YearTexts[1], "yeartext");
}

TEST(TextTableKeys, KeysOutsideTheirRangesFileNothing)
{
    // Some reasons for refusal: 99923 asks for number 999 of 144, 4110x for entry 10 of 9, 4001x
    // names no list, and 12 is shorter than a key.
    const char *Lines[] = {
        "9990Москва", "9991 55°45'00\"", "99923", "1000x", "1042x", "4001x", "4306x",
        "5217x",      "5415x",           "6017x", "7400x", "8000x", "8145x", "0101x",
        "2000Д",      "3042x",           "4110x", "4210x", "4406x", "5017x", "5215x",
        "6300x",      "7417x",           "10x1x", "8x01x", "1001x", // month digit 0
        "12",         "",                "41",    "-101x", "5+01x",
    };
    std::string Bytes = Bom;
    for (const char *Line : Lines)
        Bytes += std::string(Line) + "\r\n";
    auto T = Parse(Bytes);
    EXPECT_TRUE(SameTables(*T, TTextTables())) << "one of the lines filed something";
}

TEST(TextTableKeys, NonDigitMonthCharacterCountsAsTheFirstMonth)
{
    // A non-digit month gives index 0, while the digit 0 would give -1 and be refused.
    auto T = Parse(Bom + "1x05пятое\r\n");
    EXPECT_EQ(T->DayTable[5][0].Name, "пятое");
}

TEST(TextTableKeys, EraOffsetThatIsNotANumberFilesZero)
{
    // After the four-byte key, 12x fails on its trailing letter and -7 is a valid number.
    // 99999999999 parses in 64 bits but does not fit the 32-bit slot, so it becomes 0.
    auto T = Parse(Bom + "52015500\r\n5202abc\r\n520312x\r\n5204-7\r\n520599999999999\r\n");
    EXPECT_EQ(T->EpochOffsets[0], 5500);
    EXPECT_EQ(T->EpochOffsets[1], 0);
    EXPECT_EQ(T->EpochOffsets[2], 0);
    EXPECT_EQ(T->EpochOffsets[3], -7);
    EXPECT_EQ(T->EpochOffsets[4], 0);
}

struct KindCase {
    const char *Payload;
    const char *Letter;
    bool Major;
    int Level;
};

class TextTableKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(TextTableKind, PayloadGivesLetterMajorAndLevel)
{
    const KindCase &C = GetParam();
    // Key 2305 is family 2, month digit 3, day 5, hence [5][2].
    auto T = Parse(Bom + "2305" + C.Payload + "\r\n");
    const TDayStructure &D = T->DayTable[5][2];
    EXPECT_EQ(D.Letter, C.Letter);
    EXPECT_EQ(D.Major, C.Major);
    EXPECT_EQ(D.Level, C.Level);
}

// A capital letter means major, a small one does not. A lone letter ends in a byte that is no
// digit, so its level is 0; a lone digit or an empty payload leaves Letter and Major at their
// defaults.
INSTANTIATE_TEST_SUITE_P(Payloads, TextTableKind,
                         ::testing::Values(KindCase{"п", "П", false, 0},
                                           KindCase{"Д3", "Д", true, 3},
                                           KindCase{"р5", "Р", false, 5},
                                           KindCase{"3", "", false, 3},
                                           KindCase{"В", "В", true, 0},
                                           KindCase{"н1", "Н", false, 1},
                                           KindCase{"", "", false, 0},
                                           // a sixth fast does not exist
                                           KindCase{"Р7", "Р", true, 0}));

TEST(TextTableKind, DigitAloneKeepsAnEarlierLetter)
{
    // The second line is key 2305 with payload 2: one byte holds no letter, so Letter and Major
    // stay from the first line.
    auto T = Parse(Bom + "2305Н\r\n23052\r\n");
    const TDayStructure &D = T->DayTable[5][2];
    EXPECT_EQ(D.Letter, "Н");
    EXPECT_TRUE(D.Major);
    EXPECT_EQ(D.Level, 2);
}

TEST(TextTableUpperCase, CyrillicIncludingOldLettersAndBrokenBytes)
{
    EXPECT_EQ(Utf8UpperCase("лѣто і ъ ё"), "ЛѢТО І Ъ Ё");
    EXPECT_EQ(Utf8UpperCase("abc"), "ABC");
    // Half of a two-byte letter is kept as it is.
    EXPECT_EQ(Utf8UpperCase(std::string("\xD0", 1)), std::string("\xD0", 1));
    // The bad byte is copied alone and decoding resumes right after it, so the two-byte letter is
    // still raised.
    EXPECT_EQ(Utf8UpperCase(std::string("\xFF" "а", 3)), std::string("\xFF" "А", 3));
}

TEST(TextTableFuzz, RandomBytesNeverCrashAndEveryParseStartsClean)
{
    // The fixed seed repeats the same inputs on each run, so a failing round can be reproduced.
    std::mt19937 Random(20260101);
    // Mostly digits and line ends, so that many lines carry keys that reach the tables.
    const std::string Alphabet = "0123456789012345678901234567890123456789\r\n\r\n"
                                 "+-x ^\xD0\xB0\xD1\x8F\xEF\xBB\xBF\xFF\x80";
    std::uniform_int_distribution<std::size_t> Pick(0, Alphabet.size() - 1);
    std::uniform_int_distribution<int> Length(0, 600);
    std::uniform_int_distribution<int> Byte(0, 255);
    auto Fresh = std::make_unique<TTextTables>();
    auto Reused = std::make_unique<TTextTables>();
    for (int Round = 0; Round < 400; ++Round) {
        std::string Bytes;
        const int N = Length(Random);
        for (int I = 0; I < N; ++I)
            Bytes += (Round % 4 == 0) ? char(Byte(Random)) : Alphabet[Pick(Random)];
        // Reused still holds the round before, while Fresh is reset at the end of each round.
        // Equal results therefore show that the parser clears its target first.
        ParseTextTables(Bytes, *Reused);
        ParseTextTables(Bytes, *Fresh);
        for (int D = 0; D < 42; ++D)
            for (int M = 0; M < 9; ++M)
                ASSERT_LE(Reused->DayTable[D][M].Level, 5);
        ASSERT_TRUE(SameTables(*Reused, *Fresh)) << "round " << Round;
        *Fresh = TTextTables();
    }
}
