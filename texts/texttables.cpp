/*
 * Turns a text of keyed lines into the arrays of TTextTables. ParseTextTables empties the target,
 * splits the bytes into lines, drops the first three bytes and passes each line to FileLine, which
 * picks the slot from the four-byte key and stores the rest. Lines with a key out of range are
 * skipped silently. LoadTextTables does this for the program's own resource and fills the shared
 * TextTables, so it has to run before that is read.
 */
#include "texts/texttables.h"

#include "platform/resourcestream.h"

#include <QChar>

#include <charconv>
#include <limits>
#include <vector>

namespace zorevik {

TTextTables TextTables;

namespace {

// Decimal integer with an optional sign and nothing else around it; Fallback otherwise.
std::int64_t DecimalOr(std::string_view Text, std::int64_t Fallback)
{
    // std::from_chars takes a leading minus but not a plus, so the plus is removed by hand.
    if (!Text.empty() && Text.front() == '+')
        Text.remove_prefix(1);
    if (Text.empty() || Text.front() == '+')
        return Fallback;
    std::int64_t Value = 0;
    const char *End = Text.data() + Text.size();
    auto [Ptr, Err] = std::from_chars(Text.data(), End, Value);
    // 12x yields 12 but stops at the x, so the end position is checked as well as the error, which
    // covers overflow.
    if (Err != std::errc() || Ptr != End)
        return Fallback;
    return Value;
}

// Splits at CR LF, lone LF and lone CR; a line end after the last line adds no line.
std::vector<std::string_view> SplitLines(std::string_view Bytes)
{
    std::vector<std::string_view> Lines;
    std::size_t Start = 0;
    std::size_t I = 0;
    while (I < Bytes.size()) {
        const char C = Bytes[I];
        if (C == '\r' || C == '\n') {
            Lines.push_back(Bytes.substr(Start, I - Start));
            // CR LF is passed as one line end; taken singly, the two would add a blank line after
            // each line.
            I += (C == '\r' && I + 1 < Bytes.size() && Bytes[I + 1] == '\n') ? 2 : 1;
            Start = I;
        } else {
            ++I;
        }
    }
    if (Start < Bytes.size())
        Lines.push_back(Bytes.substr(Start));
    return Lines;
}

void AppendUtf8(std::string &Out, char32_t Code)
{
    // The lead byte carries the length and each later byte six bits: 0x410 gives 0xC0 | 0x10 and
    // 0x80 | 0x10, the bytes D0 90.
    if (Code < 0x80) {
        Out += char(Code);
    } else if (Code < 0x800) {
        Out += char(0xC0 | (Code >> 6));
        Out += char(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += char(0xE0 | (Code >> 12));
        Out += char(0x80 | ((Code >> 6) & 0x3F));
        Out += char(0x80 | (Code & 0x3F));
    } else {
        Out += char(0xF0 | (Code >> 18));
        Out += char(0x80 | ((Code >> 12) & 0x3F));
        Out += char(0x80 | ((Code >> 6) & 0x3F));
        Out += char(0x80 | (Code & 0x3F));
    }
}

// Decodes one UTF-8 sequence at Text[I]; returns its length, or 0 when it is not valid.
std::size_t DecodeUtf8(std::string_view Text, std::size_t I, char32_t &Code)
{
    const auto B = static_cast<unsigned char>(Text[I]);
    std::size_t Len;
    char32_t Min;
    if (B < 0x80) {
        Code = B;
        return 1;
    } else if ((B & 0xE0) == 0xC0) {
        Len = 2, Code = B & 0x1F, Min = 0x80;
    } else if ((B & 0xF0) == 0xE0) {
        Len = 3, Code = B & 0x0F, Min = 0x800;
    } else if ((B & 0xF8) == 0xF0) {
        Len = 4, Code = B & 0x07, Min = 0x10000;
    } else {
        return 0;
    }
    if (I + Len > Text.size())
        return 0;
    for (std::size_t K = 1; K < Len; ++K) {
        const auto C = static_cast<unsigned char>(Text[I + K]);
        if ((C & 0xC0) != 0x80)
            return 0;
        Code = (Code << 6) | (C & 0x3F);
    }
    // Refuses overlong forms, surrogates and codes past the Unicode range. C1 81 would give 0x41,
    // below the 0x80 that a two-byte form starts at.
    if (Code < Min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
        return 0;
    return Len;
}

// The kind code of a day: an optional letter (its case tells a major day) and/or a fast level.
void FileDayKind(std::string_view Payload, TDayStructure &Day)
{
    // More than one byte means a letter is present, as a Cyrillic letter takes two. For "р5" the
    // upper case differs, so Major is false, Letter is Р and the last byte gives level 5. A single
    // byte is read as a level and leaves Letter and Major as they were.
    if (Payload.size() > 1) {
        Day.Major = (Utf8UpperCase(Payload) == Payload);
        Day.Letter = Utf8UpperCase(Payload.substr(0, 2));
        Payload = Payload.substr(Payload.size() - 1);
    }
    const std::int64_t Level = DecimalOr(Payload, 0);
    // Only the five fasts exist; any other digit would index past FastNames.
    Day.Level = static_cast<std::uint8_t>(Level >= 0 && Level <= 5 ? Level : 0);
}

void FileLine(std::string_view Line, TTextTables &T)
{
    // A line shorter than its key files nothing.
    if (Line.size() < 4)
        return;
    const std::string Payload(Line.substr(4));
    const char C1 = Line[0];
    const char C2 = Line[1];
    const std::int64_t N2 = DecimalOr(Line.substr(2, 2), -1);
    // Digits 1 to 9 become 0 to 8, and digit 0 becomes -1, which DayKey refuses. A non-digit
    // counts as the first month.
    const int Month = (C2 >= '0' && C2 <= '9') ? C2 - '0' - 1 : 0;
    const bool DayKey = N2 >= 1 && N2 <= 41 && Month >= 0 && Month <= 8;
    const auto In = [N2](int Count) { return N2 >= 1 && N2 <= Count; };

    switch (C1) {
    case '1':
        if (DayKey)
            T.DayTable[N2][Month].Name = Payload;
        break;
    case '2':
        if (DayKey)
            FileDayKind(Payload, T.DayTable[N2][Month]);
        break;
    case '3':
        if (DayKey)
            T.DayTable[N2][Month].Text = Payload;
        break;
    case '4':
        // Fasts are filed under N2 itself, since a day's Level indexes FastNames directly; the two
        // lists beside them start at 0.
        if (C2 == '1' && In(9))
            T.MonthTitles[N2 - 1] = Payload;
        else if (C2 == '2' && In(9))
            T.WeekdayTitles[N2 - 1] = Payload;
        else if (C2 == '3' && In(5))
            T.FastNames[N2] = Payload;
        break;
    case '5':
        if (C2 == '0' && In(16))
            T.HourNames[N2 - 1] = Payload;
        else if (C2 == '1' && In(16))
            T.HourTitles[N2 - 1] = Payload;
        else if (C2 == '2' && In(14)) {
            const std::int64_t Offset = DecimalOr(Payload, 0);
            // Checked while still 64 bits wide, because narrowing first could turn a number that
            // is too large into a plausible offset.
            const bool Fits = Offset >= std::numeric_limits<std::int32_t>::min() &&
                              Offset <= std::numeric_limits<std::int32_t>::max();
            T.EpochOffsets[N2 - 1] = Fits ? static_cast<std::int32_t>(Offset) : 0;
        } else if (C2 == '3' && In(14))
            T.EpochNames[N2 - 1] = Payload;
        break;
    case '6': {
        // The order is that of the second key digit: 6116 goes to Tables[1][15], which is
        // HallGods[15].
        std::string *Tables[] = {T.HallNames, T.HallGods, T.HallTexts};
        if (C2 >= '0' && C2 <= '2' && In(16))
            Tables[C2 - '0'][N2 - 1] = Payload;
        break;
    }
    case '7': {
        std::string *Tables[] = {T.GodNames, T.GodKinds, T.GodTrees, T.GodTexts};
        if (C2 >= '0' && C2 <= '3' && In(16))
            Tables[C2 - '0'][N2 - 1] = Payload;
        break;
    }
    case '8':
    case '9': {
        // Here all three digits after the first form the number, which is also the index, so slot
        // 0 stays unused.
        const std::int64_t N3 = DecimalOr(Line.substr(1, 3), 0);
        if (N3 >= 1 && N3 <= 144)
            (C1 == '8' ? T.YearNames : T.YearTexts)[N3] = Payload;
        break;
    }
    default:
        break;
    }
}

}  // namespace

std::string Utf8UpperCase(std::string_view Text)
{
    std::string Out;
    Out.reserve(Text.size());
    std::size_t I = 0;
    while (I < Text.size()) {
        char32_t Code = 0;
        const std::size_t Len = DecodeUtf8(Text, I, Code);
        // An invalid byte is copied and passed singly, so the loop moves on and valid text after
        // it is still converted.
        if (Len == 0) {
            Out += Text[I++];
            continue;
        }
        AppendUtf8(Out, QChar::toUpper(Code));
        I += Len;
    }
    return Out;
}

void ParseTextTables(std::string_view Bytes, TTextTables &Tables)
{
    // Without this, entries of an earlier parse would survive where the new text has no line.
    // Bytes must not point into strings held by Tables, as they are replaced here.
    Tables = TTextTables();
    std::vector<std::string_view> Lines = SplitLines(Bytes);
    // The first three bytes are the byte-order mark, whatever they hold.
    if (!Lines.empty())
        Lines.front().remove_prefix(std::min<std::size_t>(3, Lines.front().size()));
    for (std::string_view Line : Lines)
        FileLine(Line, Tables);
}

void LoadTextTables()
{
    // The view passed below points into the stream's data, so Stream must live until the parse
    // ends; the tables keep their own copies.
    const std::unique_ptr<ResourceStream> Stream = OpenResource("TX1", ResourceKind::RawData);
    const QByteArray &Bytes = Stream->Bytes();
    ParseTextTables(std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())),
                    TextTables);
}

}  // namespace zorevik
