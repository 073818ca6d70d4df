// The real main window on the offscreen platform (not shown, so no clock tick runs), with the
// info window's state back at its start around each test.
#pragma once

#include "mainwindow/fixtures/mainformfixture.h"

#include "dayinfo/infocontent.h"
#include "dayinfo/infolayout.h"
#include "dayinfo/inform.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"

#include <QTimer>

namespace zorevik::testing {

class InfoWindowFixture : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        form = &CreateOnly();
        InfoContent = TInfoContent();
    }

    void TearDown() override
    {
        MainFormFixture::TearDown();  // the info window goes with its owner
        EXPECT_EQ(InForm, nullptr);
        ReleaseInfoPictures();
        InfoContent = TInfoContent();
        ShownDate = TShownDate();
    }

    // An info window opened at the screen point P for the given texts.
    void OpenWith(const std::string &Title, const std::string &Body, std::int32_t Topic, QPoint P = {100, 100})
    {
        InfoContent.InfoTitle = Title;
        InfoContent.InfoSubtitle = "подзаголовок";
        InfoContent.InfoBody = Body;
        InfoContent.InfoTopic = Topic;
        form->OpenInfoWindow(P);
    }

    // A body of `lines` lines that each fit the text area.
    static std::string Lines(int lines)
    {
        std::string body;
        for (int i = 0; i < lines; ++i)
            body += "строка " + std::to_string(i) + "^";
        return body;
    }

    // One tick of the animation timer.
    void Tick() { form->Timer_10HzTimer(); }

    TMainForm *form = nullptr;
};

}  // namespace zorevik::testing
