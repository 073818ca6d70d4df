// Checks of the keyed text table the program carries: every family of entries is complete, the
// era offsets are the calendar's, the day kinds are well formed and the month names are spelt as
// the month table spells them.
#include "calendar/calendarnames.h"
#include "texts/texttables.h"
#include "platform/resourcestream.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace zorevik;

namespace {

class RealTextTable : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResourceStream Stream("tx1", ResourceKind::RawData);
        Bytes = new std::string(Stream.Bytes().constData(), std::size_t(Stream.Bytes().size()));
        Tables = new TTextTables();
        ParseTextTables(*Bytes, *Tables);
    }
    static void TearDownTestSuite()
    {
        delete Tables;
        delete Bytes;
    }

    // The lines of the table without the byte-order mark, split at CR LF.
    static std::vector<std::string> Lines()
    {
        std::vector<std::string> Result;
        std::string Text = Bytes->substr(3);
        std::size_t Start = 0;
        while (Start < Text.size()) {
            std::size_t End = Text.find("\r\n", Start);
            if (End == std::string::npos)
                End = Text.size();
            Result.push_back(Text.substr(Start, End - Start));
            Start = End + 2;
        }
        return Result;
    }

    // Every text a user reads in the info window.
    static std::vector<const std::string *> AllTexts()
    {
        std::vector<const std::string *> Texts;
        const TTextTables &T = *Tables;
        for (int D = 1; D <= 41; ++D)
            for (int M = 0; M < 9; ++M) {
                Texts.push_back(&T.DayTable[D][M].Name);
                Texts.push_back(&T.DayTable[D][M].Text);
            }
        for (const auto &S : T.MonthTitles) Texts.push_back(&S);
        for (const auto &S : T.WeekdayTitles) Texts.push_back(&S);
        for (const auto &S : T.HourTitles) Texts.push_back(&S);
        for (const auto &S : T.EpochNames) Texts.push_back(&S);
        for (const auto &S : T.HallTexts) Texts.push_back(&S);
        for (const auto &S : T.GodTexts) Texts.push_back(&S);
        for (const auto &S : T.YearTexts) Texts.push_back(&S);
        return Texts;
    }

    static inline std::string *Bytes = nullptr;
    static inline TTextTables *Tables = nullptr;
};

int Filled(const std::string *Entries, int First, int Last)
{
    int N = 0;
    for (int I = First; I <= Last; ++I)
        N += !Entries[I].empty();
    return N;
}

}  // namespace

TEST_F(RealTextTable, EveryFamilyOfEntriesIsComplete)
{
    const TTextTables &T = *Tables;
    int Names = 0, Kinds = 0, DayTexts = 0;
    for (int D = 1; D <= 41; ++D)
        for (int M = 0; M < 9; ++M) {
            const TDayStructure &Day = T.DayTable[D][M];
            Names += !Day.Name.empty();
            Kinds += !Day.Letter.empty() || Day.Level != 0;
            DayTexts += !Day.Text.empty();
        }
    EXPECT_EQ(Names, 131);
    EXPECT_EQ(Kinds, 151);
    EXPECT_EQ(DayTexts, 131);

    const struct {
        const char *Family;
        const std::string *Entries;
        int First, Last;
    } Families[] = {
        {"month texts", T.MonthTitles, 0, 8},   {"weekday texts", T.WeekdayTitles, 0, 8},
        {"fast names", T.FastNames, 1, 5},      {"hour names", T.HourNames, 0, 15},
        {"hour texts", T.HourTitles, 0, 15},    {"era names", T.EpochNames, 0, 13},
        {"hall names", T.HallNames, 0, 15},     {"hall patrons", T.HallGods, 0, 15},
        {"hall texts", T.HallTexts, 0, 15},     {"patron names", T.GodNames, 0, 15},
        {"patron kinds", T.GodKinds, 0, 15},    {"patron trees", T.GodTrees, 0, 15},
        {"patron texts", T.GodTexts, 0, 15},    {"year names", T.YearNames, 1, 144},
        {"year texts", T.YearTexts, 1, 144},
    };
    for (const auto &F : Families)
        EXPECT_EQ(Filled(F.Entries, F.First, F.Last), F.Last - F.First + 1) << F.Family;
}

TEST_F(RealTextTable, EveryNamedDayHasADescriptionAndNoOtherDayHasOne)
{
    // A named day without a text opens an info window with an empty body.
    for (int D = 1; D <= 41; ++D)
        for (int M = 0; M < 9; ++M) {
            const TDayStructure &Day = Tables->DayTable[D][M];
            EXPECT_EQ(Day.Name.empty(), Day.Text.empty())
                << D << " " << SlvMonthNames[M] << " " << Day.Name;
        }
}

TEST_F(RealTextTable, DayTextsSpellTheAncestorsAndThePrepositionAlike)
{
    // The Предки are written with a capital letter in every day name and text, and "о" takes its
    // euphonic form "об" before "их".
    auto WordAt = [](const std::string &Text, std::size_t P) {
        return P == 0 || Text[P - 1] == ' ' || Text[P - 1] == '^' || Text[P - 1] == '(';
    };
    for (int D = 1; D <= 41; ++D)
        for (int M = 0; M < 9; ++M)
            for (const std::string *Text :
                 {&Tables->DayTable[D][M].Name, &Tables->DayTable[D][M].Text}) {
                for (std::size_t P = Text->find("предк"); P != std::string::npos;
                     P = Text->find("предк", P + 1)) {
                    EXPECT_FALSE(WordAt(*Text, P)) << Text->substr(P, 40);
                }
                for (std::size_t P = Text->find("о их "); P != std::string::npos;
                     P = Text->find("о их ", P + 1)) {
                    EXPECT_FALSE(WordAt(*Text, P)) << Text->substr(P, 40);
                }
            }
}

TEST_F(RealTextTable, TheTableStartsWithTheNewYearAndKeepsItsDoubledKey)
{
    const std::vector<std::string> L = Lines();
    ASSERT_FALSE(L.empty());
    EXPECT_EQ(L.front().substr(0, 4), "1101");
    EXPECT_EQ(Tables->DayTable[1][0].Name, L.front().substr(4));
    int Doubled = 0;
    std::string Payload;
    for (const std::string &Line : L)
        if (Line.compare(0, 4, "2912") == 0) {
            if (Doubled++ == 1) {
                EXPECT_EQ(Line.substr(4), Payload);
            }
            Payload = Line.substr(4);
        }
    EXPECT_EQ(Doubled, 2);
    // The place lines are in the table and file nothing.
    int PlaceLines = 0;
    for (const std::string &Line : L)
        PlaceLines += Line.compare(0, 3, "999") == 0;
    EXPECT_EQ(PlaceLines, 4);
}

TEST_F(RealTextTable, EraOffsetsAreTheCalendarsOwn)
{
    const int Expected[14] = {0,      5500,   32496,  37036,  99270,  104298, 135482,
                              145858, 157522, 178258, 204178, 266386, 453010, 596866};
    for (int I = 0; I < 14; ++I)
        EXPECT_EQ(Tables->EpochOffsets[I], Expected[I]) << "era " << I + 1;
}

TEST_F(RealTextTable, EveryKindCodeIsALetterAndOrAFastLevel)
{
    // An optional letter of В, Д, Н, П, Р in either case, then an optional level 1..5.
    const std::string KindLetters[] = {"В", "Д", "Н", "П", "Р", "в", "д", "н", "п", "р"};
    for (const std::string &Line : Lines())
        if (Line[0] == '2') {
            std::string Payload = Line.substr(4);
            EXPECT_FALSE(Payload.empty()) << Line;
            for (const std::string &Letter : KindLetters)
                if (Payload.compare(0, Letter.size(), Letter) == 0) {
                    Payload.erase(0, Letter.size());
                    break;
                }
            const bool Level = Payload.size() == 1 && Payload[0] >= '1' && Payload[0] <= '5';
            EXPECT_TRUE(Payload.empty() || Level) << Line;
        }
    const std::string Letters[] = {"", "В", "Д", "Н", "П", "Р"};
    for (int D = 1; D <= 41; ++D)
        for (int M = 0; M < 9; ++M) {
            const TDayStructure &Day = Tables->DayTable[D][M];
            EXPECT_NE(std::find(std::begin(Letters), std::end(Letters), Day.Letter),
                      std::end(Letters))
                << D << " " << M;
            EXPECT_LE(Day.Level, 5);
            if (Day.Level != 0) {
                EXPECT_FALSE(Tables->FastNames[Day.Level].empty());
            }
        }
}

TEST_F(RealTextTable, MonthNamesInTextsAreThoseOfTheMonthTable)
{
    // Each month name without its final hard sign is a stem that must only ever appear as the
    // whole month name; the same stems spelt with "е" for "ѣ" must not appear at all. Рамхатъ is
    // also the name of a patron, which the texts decline, so only its spelling is checked.
    for (const char *Name : SlvMonthNames) {
        const std::string Month = Name;
        const std::string Stem = Month.substr(0, Month.size() - std::string("ъ").size());
        std::string Modern = Stem;
        for (std::size_t P; (P = Modern.find("ѣ")) != std::string::npos;)
            Modern.replace(P, std::string("ѣ").size(), "е");
        const bool Declinable = Month == SlvMonthNames[0];
        for (const std::string *Text : AllTexts()) {
            for (std::size_t P = Text->find(Stem); !Declinable && P != std::string::npos;
                 P = Text->find(Stem, P + 1)) {
                EXPECT_EQ(Text->compare(P, Month.size(), Month), 0)
                    << Month << " in: " << Text->substr(P, 60);
            }
            if (Modern != Stem) {
                EXPECT_EQ(Text->find(Modern), std::string::npos) << Modern;
            }
        }
    }
    // Spellings that mix up the vowels of the month names.
    for (const char *Wrong : {"Гейлѣт", "Вейлѣт", "Хэйлѣт", "Бэйлѣт", "Тейлѣт", "Дейлѣт", "Айлет",
                              "Элет", "Рамхад"}) {
        for (const std::string *Text : AllTexts()) {
            EXPECT_EQ(Text->find(Wrong), std::string::npos) << Wrong;
        }
    }
}

TEST_F(RealTextTable, YearNamesDoNotRepeatTheWordOfTheYearTitle)
{
    // The header and the year topic write "Лѣто N (M):" in front of the name already.
    for (int K = 1; K <= 144; ++K) {
        EXPECT_NE(Tables->YearNames[K].rfind("Лѣто", 0), 0u) << K << ": " << Tables->YearNames[K];
    }
}
