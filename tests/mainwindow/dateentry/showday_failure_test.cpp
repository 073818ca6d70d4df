// A failure while a day number is being shown must not leave the date boxes' guard set: the
// box handlers would ignore every later edit.
#include "mainwindow/dateentry/dateguards.h"
#include "mainwindow/dateentry/showday.h"
#include "mainwindow/dateentry/showndate.h"
#include "texts/texttables.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace zorevik;

namespace {

// A window whose boxes fail when written, as when memory runs out.
class FailingBoxesWindow : public ShowDayWindow {
public:
    void SetBoxText(DateBoxId, const std::string &) override { throw std::runtime_error("boxes"); }
    void SetBoxItemIndex(DateBoxId, int) override {}
    int BoxItemCount(DateBoxId) const override { return 12; }
    void SetChrDowCaption(const std::string &) override {}
    int CurrentSunImageWidth() const override { return 152; }
    bool HasFontPero() const override { return false; }
    void SetFontPero(float, bool, bool, float) override {}
    double FontPeroTextWidth(const std::string &) override { return 0.0; }
    bool BmpThreadIdle() const override { return true; }
    void ResumeBmpThread() override { ++Resumed; }
    int Resumed = 0;
};

}  // namespace

TEST(ShowDayFailure, AFailedWriteOfTheBoxesClearsTheirGuard)
{
    const auto Tables = std::make_unique<TTextTables>();
    const TShownDate SavedDate = ShownDate;
    const THeaderTexts SavedHeader = HeaderTexts;
    const bool SavedPending = TodayPending;
    TodayPending = false;
    UpdatingBoxes = false;

    FailingBoxesWindow Window;
    EXPECT_THROW(SetDateFromJD(Window, *Tables, 1.0f, true, false, true, 2455825.0),
                 std::runtime_error);
    EXPECT_FALSE(UpdatingBoxes);
    EXPECT_EQ(Window.Resumed, 0) << "a date that failed to show wakes no render";

    ShownDate = SavedDate;
    HeaderTexts = SavedHeader;
    TodayPending = SavedPending;
}
