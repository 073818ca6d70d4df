// The info topic texts: the content of the info window for one topic and one page step.
#pragma once

#include <cstdint>

namespace zorevik {

// Topic numbers of the info window (9, 10 and 11 have no rule).
inline constexpr std::int32_t TopicSlavicWeekday = 1;
inline constexpr std::int32_t TopicCircleYear = 2;
inline constexpr std::int32_t TopicHall = 3;
inline constexpr std::int32_t TopicSlavicHour = 4;
inline constexpr std::int32_t TopicShownDay = 5;
inline constexpr std::int32_t TopicSlavicMonth = 6;
inline constexpr std::int32_t TopicEras = 7;
inline constexpr std::int32_t TopicGridDay = 8;
inline constexpr std::int32_t TopicCivilWeekday = 12;
inline constexpr std::int32_t TopicCivilTime = 13;

// Fills the title, subtitle and body of InfoContent for Topic (0 or below keeps InfoTopic) one
// page Step away (-1 the previous item, +1 the next, anything else the current one) from the
// item InfoOffset points at, and stores the step in InfoOffset. A current topic below 1 or one
// without a rule leaves the texts as they are.
void InfoTopicText(std::int32_t Topic, std::int32_t Step);

// Fills the three texts of InfoContent for the Slavic day Day (1 to 41) of month Month (0 to 8);
// the texts of a day are the same in every year. Outside those ranges: an empty subtitle and the
// body "?".
void DayInfoText(std::int32_t Day, std::int32_t Month, std::int32_t Year);

}  // namespace zorevik
