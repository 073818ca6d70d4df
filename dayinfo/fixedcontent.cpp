/*
 * Copies constant texts into the shared InfoContent, from which the info window is laid out and
 * painted. A setter has to run before OpenInfoWindow, which renders the pictures from InfoContent
 * while opening.
 */
#include "dayinfo/fixedcontent.h"

#include "dayinfo/infocontent.h"

namespace zorevik {

const char *const AboutTitle = "- Зоревикъ -";
const char *const AboutSubtitle = "сведения о программе";
// Six lines: what the program does, an empty line, the two credit lines, the version and the
// year of writing.
const char *const AboutBody =
    "Программа “Зоревикъ” переводит день, месяц и год по гражданскому "
    "летоисчислению в России (Юлианский календарь до 1-го февраля 1918 "
    "года и Григорианский после) в Славянское летоисчисление (от "
    "Сотворения Мира в Звёздном Храме, или С.М.З.Х.) и обратно, а также "
    "рисует календарь на 1 Славянский сороковник, текущее время по "
    "Славянскому и гражданскому времяисчислению, позволяет прочесть "
    "описание каждого лета в Круголете, месяца, дня и часа, а также ПОСТов "
    "и праздников. ^"
    "^"
    "Календарные расчёты: перевод дат между гражданским и Славянским "
    "летоисчислением, Славянское время, восходы и закаты Солнца и Луны, "
    "возраст Луны. ^"
    "Авторы программы: разработчики “Зоревика”. ^"
    "Версия 1.0 ^"
    "Писано лѣта 7521-го.";

const char *const EveningHintTitle = "Метка Вечера";
const char *const EveningHintBody =
    "Установите флажок, если текущее время находится в диапазоне от 18:00 до 24:00.";

void SetAboutContent()
{
    // Painting measures this string again to centre the picture rendered from it, so changing it
    // alone would misplace the old title.
    InfoContent.InfoTitle = AboutTitle;
    InfoContent.InfoSubtitle = AboutSubtitle;
    // BuildInfoPictures empties InfoBody once it is wrapped, so each opening needs it filled
    // afresh.
    InfoContent.InfoBody = AboutBody;
    // InfoTopicPages(0) is false: the left and right keys and sideways drags turn no page.
    InfoContent.InfoTopic = 0;
    InfoContent.InfoOffset = 0;
}

void SetEveningHintContent()
{
    InfoContent.InfoTitle = EveningHintTitle;
    // InfoContent is shared, so a subtitle from an earlier content would otherwise stay on the
    // bottom roll.
    InfoContent.InfoSubtitle.clear();
    InfoContent.InfoBody = EveningHintBody;
    InfoContent.InfoTopic = 0;
    InfoContent.InfoOffset = 0;
}

}  // namespace zorevik
