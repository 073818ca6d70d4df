/*
 * Checks what showing one day number does to the date boxes, the header texts, the shown date and
 * the drawing thread. Tests call Show, which runs SetDateFromJD against a fake window that records
 * writes and lets a test choose list lengths, font and thread state; they then read the fake and
 * the globals ShownDate, HeaderTexts and SameMonth. Those globals outlive a test, so the fixture
 * resets them before each one. Order matters within a test too, because SameMonth depends on the
 * month shown by the call before.
 */
#include "mainwindow/dateentry/showday.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "mainwindow/dateentry/dateguards.h"
#include "calendar/daynumber.h"
#include "mainwindow/dateentry/showndate.h"
#include "texts/texttables.h"

namespace zorevik {
namespace {

// The main window as showing a day number sees it. FontPero measures 10 pixels a character.
class FakeShowDayWindow : public ShowDayWindow {
 public:
  void SetBoxText(DateBoxId box, const std::string &text) override {
    texts[box] = text;
    // Counts the writes made while the guard is up; if this total equals writes, no box was
    // written outside the guard.
    writesUnderGuard += UpdatingBoxes ? 1 : 0;
    ++writes;
  }
  void SetBoxItemIndex(DateBoxId box, int index) override {
    indices[box] = index;
    writesUnderGuard += UpdatingBoxes ? 1 : 0;
    ++writes;
  }
  int BoxItemCount(DateBoxId box) const override {
    return box == DateBoxId::ChrMon ? chrMonthEntries : slvMonthEntries;
  }
  void SetChrDowCaption(const std::string &caption) override { chrDow = caption; }
  int CurrentSunImageWidth() const override { return sunImageWidth; }
  bool HasFontPero() const override { return hasFont; }
  void SetFontPero(float pixelSize, bool hinted, bool bold, float widthFactor) override {
    fontSize = pixelSize;
    fontHinted = hinted;
    fontBold = bold;
    fontWidthFactor = widthFactor;
    ++fontSettings;
  }
  double FontPeroTextWidth(const std::string &text) override {
    int characters = 0;
    // Skips UTF-8 continuation bytes, so a two-byte Cyrillic letter counts once: Храм is 8 bytes
    // but 4 characters, 40 pixels.
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    return 10.0 * characters;
  }
  bool BmpThreadIdle() const override { return threadIdle; }
  void ResumeBmpThread() override { ++resumes; }

  std::map<DateBoxId, std::string> texts;
  std::map<DateBoxId, int> indices;
  int writes = 0, writesUnderGuard = 0;
  int chrMonthEntries = 12, slvMonthEntries = 9;
  std::string chrDow;
  int sunImageWidth = 152;
  bool hasFont = true;
  float fontSize = 0;
  // Both start true so that a later false proves SetFontPero was called with false.
  bool fontHinted = true, fontBold = true;
  float fontWidthFactor = 0;
  int fontSettings = 0;
  bool threadIdle = true;
  int resumes = 0;
};

class ShowDayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShownDate = TShownDate();
    HeaderTexts = THeaderTexts();
    UpdatingBoxes = false;
    // A pending today would keep the thread from being resumed, so the wake tests need this
    // cleared.
    TodayPending = false;
    SameMonth = false;
    for (int i = 0; i < 16; ++i) {
      tables->HallNames[i] = "Зала" + std::to_string(i);
      tables->GodKinds[i] = "Бог";
      tables->GodNames[i] = "Покровитель" + std::to_string(i);
    }
    // Indexed by the year's place in the circle, counted from 1: 7520 is 144 and 7521 is 1.
    tables->YearNames[144] = "Храм";
    tables->YearNames[1] = "Странник";
  }

  void Show(bool setSlavic, bool setCivil, bool wake, double jd, float scale = 1.0f) {
    SetDateFromJD(w, *tables, scale, setSlavic, setCivil, wake, jd);
  }

  FakeShowDayWindow w;
  // Held by pointer so that the holiday cases can swap in an empty table for each case.
  std::unique_ptr<TTextTables> tables = std::make_unique<TTextTables>();
};

// 7520 closes both year counts, at 16 and 144. Only the Slavic row is asked for, so the civil
// boxes must keep what they had, yet the weekday caption is still written.
TEST_F(ShowDayTest, TheFirstDayOf7520InTheSlavicRow) {
  w.texts[DateBoxId::ChrDay] = "untouched";
  Show(true, false, true, 2455825);
  EXPECT_EQ(w.texts[DateBoxId::SlvDay], "1");
  EXPECT_EQ(w.indices[DateBoxId::SlvMon], 0);
  EXPECT_EQ(w.texts[DateBoxId::SlvYear], "7520");
  EXPECT_EQ(w.texts[DateBoxId::ChrDay], "untouched");
  // Uses count because operator[] would insert the missing key and hide whether the box was
  // written.
  EXPECT_EQ(w.indices.count(DateBoxId::ChrMon), 0u);
  EXPECT_EQ(w.texts.count(DateBoxId::ChrYear), 0u);
  EXPECT_EQ(w.chrDow, "Вторник");
  EXPECT_EQ(HeaderTexts.SlvDateText, "1 Рамхатъ, 7520");
  EXPECT_EQ(HeaderTexts.YearTitle, "Лѣто 16 (144):");
  EXPECT_EQ(HeaderTexts.YearName, "Храм");
  EXPECT_EQ(HeaderTexts.YearLine1, "Лѣто 16 (144):");
  EXPECT_EQ(HeaderTexts.YearLine2, "Храм");
  EXPECT_EQ(ShownDate.SlvWeekday, 0);
  EXPECT_EQ(ShownDate.SlvYear, 7520);
  EXPECT_EQ(ShownDate.SlvMonth, 0);
  EXPECT_EQ(ShownDate.SlvDay, 1);
  EXPECT_EQ(ShownDate.HallIndex, 15);
  EXPECT_EQ(ShownDate.YearInCircle, 144);
  EXPECT_EQ(HeaderTexts.HallTitle, "Чертогъ Зала15");
  EXPECT_EQ(HeaderTexts.HallGodText, "(Бог Покровитель15)");
  EXPECT_FALSE(UpdatingBoxes);
  EXPECT_EQ(w.writesUnderGuard, w.writes);
}

TEST_F(ShowDayTest, TheFirstDayOf7521) {
  Show(true, false, true, 2456194);
  EXPECT_EQ(HeaderTexts.YearTitle, "Лѣто 1 (1):");
  EXPECT_EQ(HeaderTexts.YearLine2, "Странник");
  EXPECT_EQ(HeaderTexts.SlvDateText, "1 Рамхатъ, 7521");
}

// The fraction .8 moves the Slavic date on to day 2 while the civil row still shows 20 September
// 2011.
TEST_F(ShowDayTest, TheEveningShowsTheNextSlavicDay) {
  Show(false, true, true, 2455825.8);
  EXPECT_EQ(w.texts[DateBoxId::ChrDay], "20");
  EXPECT_EQ(w.indices[DateBoxId::ChrMon], 8);
  EXPECT_EQ(w.texts[DateBoxId::ChrYear], "2011");
  EXPECT_EQ(HeaderTexts.SlvDateText, "2 Рамхатъ, 7520");
  EXPECT_EQ(w.texts.count(DateBoxId::SlvDay), 0u);
}

TEST_F(ShowDayTest, WithoutTheCivilRowOnlyTheWeekdayChanges) {
  Show(false, true, false, 2455825);
  const std::map<DateBoxId, std::string> civil = w.texts;
  Show(true, false, false, 2455827);  // a Thursday
  EXPECT_EQ(w.texts[DateBoxId::ChrDay], civil.at(DateBoxId::ChrDay));
  EXPECT_EQ(w.texts[DateBoxId::ChrYear], civil.at(DateBoxId::ChrYear));
  EXPECT_EQ(w.chrDow, "Четверг");
}

TEST_F(ShowDayTest, NegativeCivilYearsAndTheMonthEntryLimits) {
  // Day number 0 is 1 January -4712, a leap year of 366 days, so 366 opens the next year.
  Show(false, true, false, 366);  // 1 January -4711
  EXPECT_EQ(w.texts[DateBoxId::ChrYear], "-4711");
  EXPECT_EQ(w.indices[DateBoxId::ChrMon], 0);

  // The index is clamped for the box alone: month 8 in a list of 5 selects entry 4, while
  // ShownDate keeps the real month.
  w.slvMonthEntries = 5;  // a list shorter than the month: its last entry
  Show(true, false, false, SlavicDateToJD(3, 8, 7522, false));
  EXPECT_EQ(w.indices[DateBoxId::SlvMon], 4);
  EXPECT_EQ(ShownDate.SlvMonth, 8);
}

// An entry for today wins over tomorrow's. Finding tomorrow needs the month's true length: after
// day 40 of month 1 comes day 1 of month 2 in 7521, but day 41 of month 1 in the long year 7520.
// The decoy sits where a wrong step would land.
TEST_F(ShowDayTest, HolidayOfTodayOrTomorrow) {
  struct Case {
    const char *what;
    int day, month, year;
    int todayEntryDay, todayEntryMonth;  // 0: none
    int tomorrowDay, tomorrowMonth;      // the entry that must be read as tomorrow's
    int decoyDay, decoyMonth;            // an entry that must not be read
    const char *name;
    bool tomorrow;
  } const cases[] = {
      {"last day of the year", 41, 8, 7521, 0, 0, 1, 0, 42 - 1, 7, "Завтра", true},
      {"day 40 of an odd month", 40, 1, 7521, 0, 0, 1, 2, 41, 1, "Завтра", true},
      {"day 40 of an odd month, long year", 40, 1, 7520, 0, 0, 41, 1, 1, 2, "Завтра", true},
      {"an ordinary next day", 10, 4, 7522, 0, 0, 11, 4, 12, 4, "Завтра", true},
      {"today has one", 10, 4, 7522, 10, 4, 11, 4, 0, 0, "Сегодня", false},
      {"neither", 10, 4, 7522, 0, 0, 0, 0, 12, 4, "", false},
  };
  for (const Case &c : cases) {
    tables = std::make_unique<TTextTables>();
    // The day is the marker for no entry, because month 0 is a real month.
    if (c.todayEntryDay) tables->DayTable[c.todayEntryDay][c.todayEntryMonth].Name = "Сегодня";
    if (c.tomorrowDay) tables->DayTable[c.tomorrowDay][c.tomorrowMonth].Name = "Завтра";
    if (c.decoyDay) tables->DayTable[c.decoyDay][c.decoyMonth].Name = "Мимо";
    Show(true, false, false, SlavicDateToJD(c.day, c.month, c.year, false));
    ASSERT_EQ(ShownDate.SlvDay, c.day) << c.what;
    EXPECT_EQ(HeaderTexts.HolidayName, c.name) << c.what;
    EXPECT_EQ(HeaderTexts.HolidayIsTomorrow, c.tomorrow) << c.what;
  }
}

// Огненная Вѣверица is 17 characters, 170 pixels against 152, so its first word joins the title
// line. A name without a space cannot be split and stays whole however wide, and YearName keeps
// the full name in each case.
TEST_F(ShowDayTest, ATooWideYearNameMovesItsFirstWordUp) {
  struct Case {
    const char *name;
    const char *line1;
    const char *line2;
  } const cases[] = {
      // 10 pixels a character against 152 pixels.
      {"Короткое имя", "Лѣто 16 (144):", "Короткое имя"},
      {"Безпробельноеимялѣта", "Лѣто 16 (144):", "Безпробельноеимялѣта"},
      {"Огненная Вѣверица", "Лѣто 16 (144): Огненная", "Вѣверица"},
      {"Свѣтлый Храмъ Мудрый", "Лѣто 16 (144): Свѣтлый", "Храмъ Мудрый"},
  };
  for (const Case &c : cases) {
    tables->YearNames[144] = c.name;
    Show(true, false, false, 2455825);
    EXPECT_EQ(HeaderTexts.YearName, c.name);
    EXPECT_EQ(HeaderTexts.YearLine1, c.line1) << c.name;
    EXPECT_EQ(HeaderTexts.YearLine2, c.line2) << c.name;
  }
}

TEST_F(ShowDayTest, TheSplitFollowsTheWidthOfTheSunImage) {
  tables->YearNames[144] = "Огненная Вѣверица";  // 170 pixels
  // 152 times 1.5; the fake's text width does not grow with the font, so 170 pixels now fit.
  w.sunImageWidth = 228;                           // the sun image at scale 1.5
  Show(true, false, false, 2455825, 1.5f);
  EXPECT_EQ(HeaderTexts.YearLine2, "Огненная Вѣверица");
  EXPECT_EQ(w.fontSize, 36.0f);
}

TEST_F(ShowDayTest, FontPeroIsSetPlainUnhintedAtTheScaledSize) {
  // The base size is 24, and 24 times 1.1875 is 28.5, which rounds to the even 28 rather than up
  // to 29.
  Show(true, false, false, 2455825, 1.1875f);  // 28.5 pixels: half to even
  EXPECT_EQ(w.fontSize, 28.0f);
  EXPECT_FALSE(w.fontHinted);
  EXPECT_FALSE(w.fontBold);
  EXPECT_EQ(w.fontWidthFactor, 1.0f);
  Show(true, false, false, 2455825, 1.0f);
  EXPECT_EQ(w.fontSize, 24.0f);
}

// The name would be too wide at 170 pixels, but without the font it cannot be measured, so the
// lines stay unsplit.
TEST_F(ShowDayTest, WithoutFontPeroNothingIsSplit) {
  w.hasFont = false;
  tables->YearNames[144] = "Огненная Вѣверица";
  Show(true, false, false, 2455825);
  EXPECT_EQ(w.fontSettings, 0);
  EXPECT_EQ(HeaderTexts.YearLine1, "Лѣто 16 (144):");
  EXPECT_EQ(HeaderTexts.YearLine2, "Огненная Вѣверица");
}

TEST_F(ShowDayTest, AnIdleThreadIsResumedWithSameMonth) {
  Show(true, false, true, 2455830);
  EXPECT_EQ(w.resumes, 1);
  EXPECT_FALSE(SameMonth);  // from nothing to Рамхатъ 7520
  // Showing the same day again still wakes the thread; only the flag differs.
  Show(true, false, true, 2455830);
  EXPECT_EQ(w.resumes, 2);
  EXPECT_TRUE(SameMonth);
  Show(true, false, true, 2455831);  // another day of the month
  EXPECT_TRUE(SameMonth);
  Show(true, false, true, 2455830 + 41);  // the next month
  EXPECT_FALSE(SameMonth);
  EXPECT_EQ(w.resumes, 4);
  // From 6 Айлѣтъ 7520 to 2 Айлѣтъ 7521: the month index is equal, so the year must be compared
  // too.
  Show(true, false, true, 2455871 + 365);  // the same month a year later
  EXPECT_FALSE(SameMonth);
}

TEST_F(ShowDayTest, ABusyThreadOrAPendingTodayIsLeftAlone) {
  Show(true, false, true, 2455830);
  ASSERT_EQ(w.resumes, 1);
  // Cleared by hand so that a wrongly written true would show, since the next call repeats the
  // same day.
  SameMonth = false;
  w.threadIdle = false;
  Show(true, false, true, 2455830);
  EXPECT_EQ(w.resumes, 1);
  EXPECT_FALSE(SameMonth);
  w.threadIdle = true;
  TodayPending = true;
  Show(true, false, true, 2455830);
  EXPECT_EQ(w.resumes, 1);
  EXPECT_FALSE(SameMonth);
  TodayPending = false;
  Show(true, false, false, 2455830);
  EXPECT_EQ(w.resumes, 1);
  EXPECT_EQ(HeaderTexts.SlvDateText, "6 Рамхатъ, 7520");  // everything else was still written
}

// While the thread is busy, a waking call may clear SameMonth but does not set it. Left true after
// a move to another month, it would have a page of the new month patched into the old picture.
TEST_F(ShowDayTest, ABusyThreadIsNotLeftDrawingAPageOfTheMonthBefore) {
  Show(true, false, true, 2455830);  // 6 Рамхатъ 7520
  SameMonth = true;                  // the round woken for a page of Рамхатъ
  w.threadIdle = false;
  Show(true, false, true, 2455831);  // another day of Рамхатъ: the page still fits
  EXPECT_TRUE(SameMonth);
  // Without a wake request the flag stays as it is, even though the month changes here.
  Show(true, false, false, 2455830 + 41);  // the hand-back asks for nothing
  EXPECT_TRUE(SameMonth);
  Show(true, false, true, 2455830 + 82);  // two months on: the whole picture
  EXPECT_FALSE(SameMonth);
  EXPECT_EQ(w.resumes, 1);
}

TEST_F(ShowDayTest, ANegativeHallKeepsTheHallLines) {
  // Shown first so that there are hall lines for the negative index to leave in place.
  Show(true, false, false, 2455825);
  Show(true, true, false, 1000);
  EXPECT_EQ(ShownDate.HallIndex, -15);
  EXPECT_EQ(HeaderTexts.HallTitle, "Чертогъ Зала15");
  EXPECT_EQ(HeaderTexts.HallGodText, "(Бог Покровитель15)");
  // Index 0 is a valid hall, so the lines are rewritten again from here.
  Show(true, false, false, 1712);
  EXPECT_EQ(ShownDate.HallIndex, 0);
  EXPECT_EQ(HeaderTexts.HallTitle, "Чертогъ Зала0");
}

}  // namespace
}  // namespace zorevik
