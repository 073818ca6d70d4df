// The keyed text table: the calendar's names and texts, parsed once at start-up from the
// embedded resource TX1 and only read afterwards (by the GUI thread and the month-grid thread,
// without a lock).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorevik {

// One day of the Slavic year in the day table.
struct TDayStructure {
    std::uint8_t Level = 0;  // fast level 0..5, 0 = no fast; an index into FastNames
    bool Major = false;      // the kind code is written in upper case
    std::string Letter;      // the kind letter in upper case, or empty
    std::string Name;        // the holiday or memorable day, or empty
    std::string Text;        // the description of the day, or empty
};

struct TTextTables {
    TDayStructure DayTable[42][9];  // [day 1..41][month 0..8]; day 0 is unused
    std::string MonthTitles[9];     // Slavic month 0..8
    std::string WeekdayTitles[9];   // Slavic weekday 0..8
    std::string FastNames[6];       // fast level 1..5; 0 is unused
    std::string HourNames[16];      // Slavic hour minus 1
    std::string HourTitles[16];
    std::int32_t EpochOffsets[14] = {};
    std::string EpochNames[14];
    std::string HallNames[16];      // hall index 0..15
    std::string HallGods[16];
    std::string HallTexts[16];
    std::string GodNames[16];       // the patron of hall 0..15
    std::string GodKinds[16];
    std::string GodTrees[16];
    std::string GodTexts[16];
    std::string YearNames[145];     // place in the 144-year circle, 1..144; 0 is unused
    std::string YearTexts[145];
};

// The program's tables, filled by LoadTextTables.
extern TTextTables TextTables;

// Fills Tables from the bytes of a keyed text table. Every entry is reset first; lines that do not
// fit the format are dropped, and nothing is ever filed outside the tables.
void ParseTextTables(std::string_view Bytes, TTextTables &Tables);

// Reads the embedded resource TX1 into TextTables. A missing resource throws.
void LoadTextTables();

// The upper case of UTF-8 text; bytes that are not valid UTF-8 are kept as they are.
std::string Utf8UpperCase(std::string_view Text);

}  // namespace zorevik
