// The text the info window shows: a title, a subtitle and a body, with the topic it belongs to and
// the page offset within that topic. Module-level state of the GUI thread.
#pragma once

#include <cstdint>
#include <string>

namespace zorevik {

struct TInfoContent {
    std::string InfoTitle;
    std::string InfoSubtitle;       // empty for several topics
    std::string InfoBody;           // "^" breaks a line, "^^" gives an empty line
    std::int32_t InfoTopic = 0;     // 0 for a fixed content, else 1 to 8, 12 or 13
    std::int32_t InfoOffset = 0;    // items the shown item lies after (negative: before) the first
    std::int32_t InfoDay = 0;       // topic 8: the clicked cell's day, from day 1 of the shown month
};

extern TInfoContent InfoContent;

}  // namespace zorevik
