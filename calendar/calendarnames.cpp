/*
 * Holds the names in the order of the zero-based Month and Weekday numbers of the date structs;
 * the include is needed because its extern declarations give these const arrays external linkage.
 */
#include "calendar/calendarnames.h"

namespace zorevik {

const char *const SlvMonthNames[9] = {"Рамхатъ", "Айлѣтъ", "Бейлѣтъ", "Гэйлѣтъ", "Дайлѣтъ",
                                      "Элѣтъ",   "Вэйлѣтъ", "Хейлѣтъ", "Тайлѣтъ"};

const char *const CivilWeekdayNames[7] = {"Понедельник", "Вторник", "Среда",      "Четверг",
                                          "Пятница",     "Суббота", "Воскресенье"};

const char *const SlvWeekdayNames[9] = {"Понедѣльникъ", "Вторникъ", "Тритейникъ",
                                        "Четвѣрикъ",    "Пятница",  "Шестица",
                                        "Седьмица",     "Осьмица",  "Недѣля"};

}  // namespace zorevik
