// The keyed text table's parser on arbitrary bytes: it must never crash, hang or file an entry
// outside its tables, and what it files must keep the tables' own rules.
#include "texts/texttables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const auto tables = std::make_unique<zorevik::TTextTables>();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    zorevik::ParseTextTables(bytes, *tables);

    // Every filed text comes from the input, so none can be longer than it.
    for (int day = 0; day < 42; ++day) {
        for (int month = 0; month < 9; ++month) {
            const zorevik::TDayStructure &d = tables->DayTable[day][month];
            Check(d.Level <= 5);
            Check(d.Name.size() <= size && d.Text.size() <= size && d.Letter.size() <= size);
            if (day == 0)
                Check(d.Name.empty() && d.Text.empty() && d.Letter.empty());
        }
    }
    for (const std::string &name : tables->YearNames)
        Check(name.size() <= size);
    Check(tables->YearNames[0].empty() && tables->YearTexts[0].empty());

    // Parsing the same bytes again gives the same tables: every entry is reset first.
    static const auto again = std::make_unique<zorevik::TTextTables>();
    zorevik::ParseTextTables(bytes, *again);
    for (int day = 0; day < 42; ++day)
        for (int month = 0; month < 9; ++month)
            Check(again->DayTable[day][month].Name == tables->DayTable[day][month].Name);
    return 0;
}
