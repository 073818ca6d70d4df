// A main window for the date-entry and clock-timer tests: six date boxes with their lists, the
// evening mark and the labels, wired to the handlers as the main window wires them. The boxes
// behave as the platform promises: the program's writes report no change, the user's edits (typed
// characters that the typed-character handler lets through, list picks, the day box's own
// stepping on Up and Down) do; the evening mark reports every change of its state.
#pragma once

#include "mainwindow/dateentry/showday.h"
#include "mainwindow/dateentry/civildateentry.h"
#include "mainwindow/clock/clocktimer.h"
#include "mainwindow/dateentry/dateentryrules.h"
#include "mainwindow/dateentry/slavicdateentry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorevik::testing {

struct FakeBox {
    std::vector<std::string> Items;
    bool Editable = true;
    std::size_t MaxLength = 0;
    std::string Text;
    int Index = -1;
    int Caret = 0;  // in bytes; the numeric boxes hold ASCII only
    int DropDowns = 0;
};

class FakeDateWindow : public ClockTimerWindow {
public:
    FakeDateWindow()
    {
        for (int d = 1; d <= 41; ++d)
            Box(DateBoxId::SlvDay).Items.push_back(std::to_string(d));
        for (int d = 1; d <= 31; ++d)
            Box(DateBoxId::ChrDay).Items.push_back(std::to_string(d));
        for (int y = 800; y <= 9900; y += 100)
            Box(DateBoxId::SlvYear).Items.push_back(std::to_string(y));
        for (int y = -4700; y <= 4400; y += 100)
            Box(DateBoxId::ChrYear).Items.push_back(std::to_string(y));
        Box(DateBoxId::SlvMon).Items = {"Рамхатъ", "Айлѣтъ",  "Бейлѣтъ", "Гэйлѣтъ", "Дайлѣтъ",
                                      "Элѣтъ",   "Вэйлѣтъ", "Хейлѣтъ", "Тайлѣтъ"};
        Box(DateBoxId::ChrMon).Items = {"Январь", "Февраль", "Март",     "Апрель",
                                      "Май",    "Июнь",    "Июль",     "Август",
                                      "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
        for (DateBoxId b : {DateBoxId::SlvMon, DateBoxId::ChrMon}) {
            Box(b).Editable = false;
            Box(b).Index = 0;
        }
        Box(DateBoxId::SlvDay).MaxLength = Box(DateBoxId::ChrDay).MaxLength = 2;
        Box(DateBoxId::SlvYear).MaxLength = Box(DateBoxId::ChrYear).MaxLength = 5;
    }

    FakeBox &Box(DateBoxId b) { return boxes[static_cast<int>(b)]; }
    const FakeBox &Box(DateBoxId b) const { return boxes[static_cast<int>(b)]; }

    // --- the program's side -------------------------------------------------------------
    void SetBoxText(DateBoxId b, const std::string &text) override
    {
        FakeBox &box = Box(b);
        box.Text = text;
        const auto it = std::find(box.Items.begin(), box.Items.end(), text);
        box.Index = it == box.Items.end() ? -1 : static_cast<int>(it - box.Items.begin());
        box.Caret = static_cast<int>(text.size());
        ++programWrites;
    }
    void SetBoxItemIndex(DateBoxId b, int index) override
    {
        FakeBox &box = Box(b);
        box.Index = index;
        if (index >= 0 && index < static_cast<int>(box.Items.size()))
            box.Text = box.Items[index];
        ++programWrites;
    }
    int BoxItemCount(DateBoxId b) const override { return static_cast<int>(Box(b).Items.size()); }
    std::string BoxText(DateBoxId b) const override { return Box(b).Text; }
    int BoxItemIndex(DateBoxId b) const override { return Box(b).Index; }
    int BoxCaret(DateBoxId b) const override { return Box(b).Caret; }
    void DropDownBox(DateBoxId b) override { ++Box(b).DropDowns; }

    bool EveningMark() const override { return eveningMark; }
    void SetEveningMark(bool checked) override
    {
        if (checked == eveningMark)
            return;
        eveningMark = checked;
        ChrDayBoxChange(*this);  // the check box reports every change of its state
    }

    void ClearSorClickedDay() override { ++clickedDayClears; }
    void ResetGridView() override { ++gridResets; }
    void RepaintMainWindow() override { ++repaints; }

    void SetChrDowCaption(const std::string &caption) override
    {
        chrDowCaption = caption;
        ++conversions;  // every showing of a day number writes the weekday
    }
    int CurrentSunImageWidth() const override { return 152; }
    bool HasFontPero() const override { return false; }
    void SetFontPero(float, bool, bool, float) override {}
    double FontPeroTextWidth(const std::string &) override { return 0.0; }
    bool BmpThreadIdle() const override { return true; }
    void ResumeBmpThread() override { ++threadResumes; }

    void SetSlvTimeLabelCaption(const std::string &c) override { slvTimeLabel = c; }
    void SetSlvTimeButtonCaption(const std::string &c) override { slvTimeButton = c; }
    void SetChrTimeLabelCaption(const std::string &c) override { chrTimeLabel = c; }
    void SetWindowCaption(const std::string &c) override { windowCaption = c; }
    void SetApplicationTitle(const std::string &t) override { applicationTitle = t; }
    void InvalidateMainWindow() override { ++mainInvalidations; }
    void InvalidateInfoWindow() override { ++infoInvalidations; }
    void ProcessPendingEvents() override { ++eventPasses; }
    bool CloseCountdownShown() const override { return false; }
    void CloseCountdownStep() override {}
    void SetTag(int t) override { tag = t; }
    void PlaySound(int sound, int repeats) override { sounds.emplace_back(sound, repeats); }
    int CurrentSunBoxWidth() const override { return 152; }
    int CurrentSunBoxHeight() const override { return 76; }
    int WindowHeight() const override { return height; }
    bool InfoWindowShown() const override { return infoShown; }
    void StartAnimationTimer() override { ++animationStarts; }
    void OpenInfoAt(int X, int Y) override { infoRequests.push_back({X, Y}); }

    // --- the user's side ----------------------------------------------------------------
    // A box's change event, wired as the main window wires it.
    void Changed(DateBoxId b)
    {
        switch (b) {
        case DateBoxId::ChrDay:
        case DateBoxId::ChrMon:
            ChrDayBoxChange(*this);
            break;
        case DateBoxId::ChrYear:
            ChrYearBoxChange(*this);
            break;
        default:
            SlvDayBoxChange(*this);
            break;
        }
    }

    // Types UTF-8 text character by character: each goes through the box's typed-character
    // handler, and one that passes edits the text and reports a change.
    void Type(DateBoxId b, const std::string &text)
    {
        for (std::size_t i = 0; i < text.size();) {
            std::size_t n = 1;
            const unsigned char lead = static_cast<unsigned char>(text[i]);
            if (lead >= 0xF0)
                n = 4;
            else if (lead >= 0xE0)
                n = 3;
            else if (lead >= 0xC0)
                n = 2;
            TypeChar(b, text.substr(i, n));
            i += n;
        }
    }

    void TypeChar(DateBoxId b, std::string key)
    {
        if (b == DateBoxId::ChrMon)
            ChrMonBoxUTF8KeyPress(*this, key);
        else if (b == DateBoxId::SlvMon)
            SlvMonBoxUTF8KeyPress(*this, key);
        else
            SlvDayBoxUTF8KeyPress(*this, b, key);
        if (key == kConsumedKey)
            return;
        FakeBox &box = Box(b);
        if (!box.Editable)
            return;
        std::string before = box.Text;
        if (key == "\b") {
            if (box.Caret == 0)
                return;
            box.Text.erase(static_cast<std::size_t>(box.Caret - 1), 1);
            --box.Caret;
        } else if (static_cast<unsigned char>(key[0]) < 32) {
            return;  // clipboard keys: nothing to paste here
        } else {
            if (box.Text.size() >= box.MaxLength)
                return;
            box.Text.insert(static_cast<std::size_t>(box.Caret), key);
            ++box.Caret;
        }
        const auto it = std::find(box.Items.begin(), box.Items.end(), box.Text);
        box.Index = it == box.Items.end() ? -1 : static_cast<int>(it - box.Items.begin());
        if (box.Text != before)
            Changed(b);
    }

    // A pick from a box's list.
    void Pick(DateBoxId b, int index)
    {
        FakeBox &box = Box(b);
        box.Index = index;
        box.Text = box.Items[index];
        box.Caret = static_cast<int>(box.Text.size());
        Changed(b);
    }

    // A key press (or an automatic repeat) and a release, through the box's key handlers; a
    // day box steps its own selection on an Up or Down that its handler left alone.
    std::uint16_t KeyDown(DateBoxId b, std::uint16_t key)
    {
        switch (b) {
        case DateBoxId::ChrDay: ChrDayBoxKeyDown(*this, key); break;
        case DateBoxId::ChrYear: ChrYearBoxKeyDown(*this, key); break;
        case DateBoxId::SlvDay: SlvDayBoxKeyDown(*this, key); break;
        case DateBoxId::SlvYear: SlvYearBoxKeyDown(*this, key); break;
        default: break;
        }
        FakeBox &box = Box(b);
        if ((key == kKeyUp || key == kKeyDown) && !box.Items.empty()) {
            const int last = static_cast<int>(box.Items.size()) - 1;
            const int next = box.Index < 0 ? 0
                                           : std::clamp(box.Index + (key == kKeyUp ? -1 : 1), 0, last);
            if (next != box.Index)
                Pick(b, next);
        }
        return key;
    }
    std::uint16_t KeyUp(DateBoxId b, std::uint16_t key)
    {
        switch (b) {
        case DateBoxId::ChrDay: ChrDayBoxKeyUp(*this, key); break;
        case DateBoxId::ChrYear: ChrYearBoxKeyUp(*this, key); break;
        case DateBoxId::SlvDay: SlvDayBoxKeyUp(*this, key); break;
        case DateBoxId::SlvYear: SlvYearBoxKeyUp(*this, key); break;
        default: break;
        }
        return key;
    }

    // The focus leaves a year box.
    void Leave(DateBoxId b)
    {
        if (b == DateBoxId::ChrYear)
            ChrDayBoxChange(*this);
        else if (b == DateBoxId::SlvYear)
            SlvDayBoxChange(*this);
    }

    // The user clicks the evening mark.
    void ClickEveningMark() { SetEveningMark(!eveningMark); }

    // Puts a row of boxes into a state without any event, as the program's own writes do.
    void SetCivil(const std::string &day, int month, const std::string &year)
    {
        SetBoxText(DateBoxId::ChrDay, day);
        SetBoxItemIndex(DateBoxId::ChrMon, month);
        SetBoxText(DateBoxId::ChrYear, year);
    }
    void SetSlavic(const std::string &day, int month, const std::string &year)
    {
        SetBoxText(DateBoxId::SlvDay, day);
        SetBoxItemIndex(DateBoxId::SlvMon, month);
        SetBoxText(DateBoxId::SlvYear, year);
    }

    std::array<FakeBox, 6> boxes;
    bool eveningMark = false;
    int programWrites = 0;
    int clickedDayClears = 0, gridResets = 0, repaints = 0;
    int conversions = 0;
    int threadResumes = 0;
    std::string chrDowCaption;
    std::string slvTimeLabel, slvTimeButton, chrTimeLabel, windowCaption, applicationTitle;
    int mainInvalidations = 0, infoInvalidations = 0, eventPasses = 0;
    int tag = -1;
    std::vector<std::pair<int, int>> sounds;
    int height = 336;
    bool infoShown = false;
    int animationStarts = 0;
    std::vector<std::pair<int, int>> infoRequests;
};

}  // namespace zorevik::testing

#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/clock/clocknow.h"
#include "mainwindow/form/settings.h"
#include "platform/clock.h"

namespace zorevik::testing {

// The module-level state of the date boxes and the clock back at a known start; TodayPending is
// cleared so that entries convert (the tests that need it set it themselves).
inline void ResetDateState()
{
    ShownDate = TShownDate();
    HeaderTexts = THeaderTexts();
    UpdatingBoxes = false;
    TodayPending = false;
    DateChosen = false;
    ArrowKeyHeld = false;
    SameMonth = false;
    Settings = TSettings();
    NowTime = 0.0;
    SlvTimeNow = 0.0;
    ResetClockForTesting();
}

}  // namespace zorevik::testing
