// The info text's word wrap on arbitrary bytes (invalid UTF-8 included) and widths, measured by a
// per-byte width table so that no font is needed. Every line must fit the width unless it is one
// character wider than the width on its own, and the lines must give back the whole body, in
// order, less the "^" that broke them.
#include "dayinfo/infolayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The number of characters as the layout counts them: a lead byte and the continuation bytes it
// announces make one; every other byte, a stray continuation byte too, is one on its own.
std::size_t Characters(std::string_view text)
{
    std::size_t count = 0;
    std::size_t owed = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xC0 && owed > 0) {
            --owed;
            continue;
        }
        ++count;
        owed = byte >= 0xF8 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first bytes choose the width, the short-line mark and the byte widths; the rest is the
    // body.
    if (size < 4)
        return 0;
    const int width = static_cast<std::int8_t>(data[0]) * 4;  // -512 .. 508
    const int shortLine = data[1] < 128 ? (2 * width) / 3 : static_cast<std::int8_t>(data[1]) * 4;
    const unsigned mix = data[2] | (data[3] << 8);
    const std::string_view body(reinterpret_cast<const char *>(data + 4), size - 4);
    float widths[256];
    for (unsigned b = 0; b < 256; ++b)
        widths[b] = static_cast<float>(((b * 2654435761u) ^ mix) % 23) * 0.5f;  // 0 .. 11 pixels
    const zorevik::TextMeasure measure = [&widths](std::string_view text) {
        float sum = 0.0f;
        for (const char c : text)
            sum += widths[static_cast<unsigned char>(c)];
        return sum;
    };

    const std::vector<std::string> lines = zorevik::WrapInfoBody(body, width, shortLine, measure);

    std::string joined;
    for (const std::string &line : lines) {
        Check(line.find('^') == std::string::npos, "a line holds no break");
        Check(measure(line) <= static_cast<float>(width) || Characters(line) <= 1,
              "a line fits the width unless it is a single character (or empty, by a break)");
        joined += line;
    }
    std::string expected;
    for (const char c : body)
        if (c != '^')
            expected += c;
    Check(joined == expected, "the lines give back the body, in order, less its breaks");
    // Each line but those a break ends takes at least one character, so there are at most as
    // many lines as characters and breaks.
    Check(lines.size() <= Characters(body), "no line is made of nothing");
    return 0;
}
