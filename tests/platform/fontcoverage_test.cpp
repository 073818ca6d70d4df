// Every character the program draws with its own fonts is in the font's character map:
// "CyrillicOld" and "Pero" cover the keyed text table and the program's strings, "Lock Clock"
// the clock labels and digits.
#include "platform/resourcestream.h"
#include "platform/utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace zorevik {
namespace {

// The program's own strings (window texts, names of months and weekdays, hints, labels, the
// pieces of the info texts), as the program writes them.
const char *const ProgramStrings[] = {
    " ^Часовой пояс: ",
    " ПОСТъ^",
    " г.",
    " д",
    " сек.",
    " суток",
    " час",
    ", Лѣта ",
    "- Зоревикъ -",
    "-го",
    "-е ",
    "5 сек.",
    "^ Возраст Луны: ",
    "^$      Сумерки: ",
    "^%  Месяц-Луна: ",
    "^Широта: ",
    "°^Долгота: ",
    "°^Сегодня: ",
    "А",
    "Август",
    "Айлѣтъ",
    "Апрель",
    "Б",
    "Бейлѣтъ",
    "В",
    "ВI^",
    "Версия 1.0 ",
    "Версия 1.0 ^Писано лѣта 7521-го.",
    "Воскресенье",
    "Вт",
    "Вторник",
    "Вторникъ",
    "Выход:",
    "Выходной день",
    "Вэйлѣтъ",
    "Г",
    "Год по гражд. календарю",
    "Гэйлѣтъ",
    "Д",
    "Д'^",
    "Д3",
    "Дайлѣтъ",
    "Декабрь",
    "День Памяти и Почитания Предков^",
    "Зоревикъ",
    "И",
    "И'^",
    "Июль",
    "Июнь",
    "Й",
    "Л",
    "Лѣто ",
    "Лѣто по Славянскому календарю",
    "М",
    "Май",
    "Март",
    "Местность: ",
    "Месяц по гражд. календарю",
    "Метка Вечера",
    "Метка вечера",
    "Москва",
    "Н",
    "Нд",
    "Неделя Памяти Праотцев^",
    "Недѣля",
    "Ноябрь",
    "Нынче <Ctrl+Ы>",
    "О",
    "Октябрь",
    "Ос",
    "Осьмица",
    "Отмена",
    "П",
    "Писано лѣта 7521-го.",
    "Пн",
    "Понедельник",
    "Понедѣльникъ",
    "Программа “Зоревикъ” переводит день, месяц и год по гражданскому летоисчислению в России (Юлианский календарь до 1-го февраля 1918 года и Григорианский после) в Славянское летоисчисление (от Сотворения Мира в Звёздном Храме, или С.М.З.Х.) и обратно, а также рисует календарь на 1 Славянский сороковник, текущее время по Славянскому и гражданскому времяисчислению, позволяет прочесть описание каждого лета в Круголете, месяца, дня и часа, а также ПОСТов и праздников. ",
    "Пт",
    "Пятница",
    "Р",
    "Рабочий день",
    "Рамхатъ",
    "Родительский День^",
    "Русалии^",
    "С",
    "Седьмица",
    "Сейчас ",
    "Сентябрь",
    "См",
    "Сороковник по Славянскому календарю",
    "Среда",
    "Суббота",
    "Т",
    "Тайлѣтъ",
    "Тр",
    "Тритейникъ",
    "Установите флажок, если текущее время находится в диапазоне от 18:00 до 24:00.",
    "Ф",
    "Февраль",
    "Х",
    "Хейлѣтъ",
    "Чертогъ ",
    "Четверг",
    "Четвѣрикъ",
    "Число по Славянскому календарю",
    "Число по гражд. календарю",
    "Чт",
    "Шестица",
    "Шс",
    "Э",
    "Элѣтъ",
    "Я",
    "Январь",
    "а",
    "б",
    "в",
    "вечер",
    "восход - закат ",
    "восход - закат ^# Ярило-Солнце: ",
    "всегда видима",
    "всегда видимо",
    "всегда невидима",
    "всегда невидимо",
    "всегда светло",
    "всегда темно",
    "г",
    "д",
    "ень",
    "завтра:",
    "и",
    "й",
    "л",
    "м",
    "н",
    "ней",
    "нет",
    "ня",
    "о",
    "ов",
    "п",
    "по гражданскому времени",
    "р",
    "р5",
    "с",
    "сведения о программе",
    "сек",
    "т",
    "ф",
    "х",
    "э",
    "я",
};

// Keeps the font's bytes, the FreeType library and the open face together for one font resource,
// because the face reads from those bytes for as long as it is open.
class FontCmap {
public:
    explicit FontCmap(const char *resource) : data_(ResourceStream(resource, ResourceKind::Font).Bytes())
    {
        // The library has to be set up before a face can be opened in it.
        FT_Init_FreeType(&library_);
        // FreeType does not copy a memory font, so data_ must stay unchanged until the face is
        // closed. Index 0 takes the first face in the data. If opening fails, face_ stays null and
        // Loaded() reports it.
        FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte *>(data_.constData()),
                           static_cast<FT_Long>(data_.size()), 0, &face_);
    }
    ~FontCmap()
    {
        // The face goes before its library: FT_Done_FreeType also frees the faces still open in
        // it, so the other order would free this one twice. data_ is destroyed after this body, so
        // the bytes outlast the face.
        if (face_ != nullptr)
            FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // A copy would hold the same two handles and release them a second time.
    FontCmap(const FontCmap &) = delete;
    FontCmap &operator=(const FontCmap &) = delete;

    // The tests assert this before they call Missing, so a font that did not open fails as such
    // and not as a long list of characters.
    bool Loaded() const { return face_ != nullptr; }
    // The characters of `chars` the font has no glyph for, as "U+XXXX c" entries.
    std::string Missing(const std::set<char32_t> &chars) const
    {
        // An empty result means full coverage. The set is ordered, so the entries come in rising
        // code order.
        std::string missing;
        for (const char32_t c : chars) {
            // Index 0 is the font's missing glyph, which FreeType returns for a character that is
            // not in the character map.
            if (FT_Get_Char_Index(face_, c) != 0)
                continue;
            // Room enough: the longest code point gives "U+10FFFF ", nine characters and the
            // closing zero. Shorter codes are padded to four digits, so 0x5E is written "U+005E ".
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
            missing += code;
        }
        return missing;
    }

private:
    QByteArray data_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Adds to what the set already holds, so several texts can be gathered by repeated calls; repeats
// fall away. Marks such as '^' are above 0x20 and stay in, so the font must map them too.
void AddChars(std::set<char32_t> &chars, std::string_view text)
{
    for (const char32_t c : DecodeUtf8(text))
        if (c >= 0x20 && c != 0xFEFF)  // line ends, tabs and the byte-order mark are not drawn
            chars.insert(c);
}

std::set<char32_t> TextChars()
{
    std::set<char32_t> chars;
    const QByteArray table = ResourceStream("TX1", ResourceKind::RawData).Bytes();
    // The length is given explicitly because the resource's bytes are not a zero-terminated
    // string.
    AddChars(chars, std::string_view(table.constData(), static_cast<std::size_t>(table.size())));
    for (const char *s : ProgramStrings)
        AddChars(chars, s);
    return chars;
}

// The parameter is the font's resource name, so each font passes or fails as a test of its own.
class TextFontCoverage : public ::testing::TestWithParam<const char *> {};

TEST_P(TextFontCoverage, CoversTheTextTableAndTheProgramStrings)
{
    const FontCmap font(GetParam());
    ASSERT_TRUE(font.Loaded());
    const std::set<char32_t> chars = TextChars();
    // 33 letters in two cases make 66. The check matters because an empty set would let the next
    // expectation pass with nothing looked up.
    ASSERT_GT(chars.size(), 66u) << "at least the Cyrillic alphabet in both cases";
    EXPECT_EQ(font.Missing(chars), "") << GetParam() << " lacks these characters";
}

INSTANTIATE_TEST_SUITE_P(CyrillicOldAndPero, TextFontCoverage, ::testing::Values("FN1", "FN2"));

// This font is held only to the clock's own characters, not to the text table.
TEST(ClockFontCoverage, CoversTheClockLabelsAndDigits)
{
    const FontCmap font("FN3");
    ASSERT_TRUE(font.Loaded());
    std::set<char32_t> chars;
    // The labels can run together since only distinct characters count: '^' stands here four times
    // and is looked up once.
    AddChars(chars, "SI^Д'^И'^ВI^0123456789");
    EXPECT_EQ(font.Missing(chars), "");
}

} // namespace
} // namespace zorevik
