// The info window's steps of the animation timer: its height while it opens and closes, the
// sampling of a text drag, and the text's fling, page flip and scroll snap.
#include "mainwindow/form/mainform.h"

#include "calendar/mathutil.h"
#include "dayinfo/infolayout.h"
#include "dayinfo/inform.h"
#include "dayinfo/topictext.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>

namespace zorevik {

namespace {

// Below this speed (pixels per tick) a slid page or a scroll near an end snaps.
constexpr std::int32_t SnapSpeedX = 3, SnapSpeedY = 3;

int Sign(std::int64_t v)
{
    return (v > 0) - (v < 0);
}

// What is left of a fling's velocity at tick n of N: 1 - t^3 with t = n / N, at most 1.
float Decay(std::int32_t n, std::int32_t N)
{
    if (N <= 0)
        return 0.0f;
    float t = static_cast<float>(static_cast<double>(n) / static_cast<double>(N));
    if (t > 1.0f)
        t = 1.0f;
    return 1.0f - t * t * t;
}

std::int32_t Decayed(std::int32_t velocity, std::int32_t n, std::int32_t N)
{
    return static_cast<std::int32_t>(Round(static_cast<float>(velocity) * Decay(n, N)));
}

}  // namespace

void TMainForm::StepInfoHeight()
{
    TInfoViewState &s = InfoViewState;
    if (!s.InfoPending)
        return;
    if (InForm == nullptr) {
        s.InfoPending = false;
        return;
    }
    const float k = Settings.Scale.load();
    const int h = InForm->height();
    if (s.InfoAnimState == 0) {
        // Growing, 45 x k beyond the text's height.
        float target = static_cast<float>(InfoTargetHeight) + 45.0f * k;
        if (target > static_cast<float>(InfoMaxHeight))
            target = static_cast<float>(InfoMaxHeight);
        if (target > static_cast<float>(h))
            SetInfoFormHeight(std::min(h + static_cast<int>(Round(10.0f * k)), InfoMaxHeight));
        else
            s.InfoAnimState = 1;
    } else if (s.InfoAnimState == 1) {
        // Settling back to the text's height, 10 pixels a tick at every scale.
        if (h > InfoTargetHeight) {
            SetInfoFormHeight(std::max(h - 10, InfoTargetHeight));
        } else {
            s.InfoAnimState = 2;
            s.InfoPending = false;
            InForm->OpensUpward = false;
        }
    } else {
        // Closing: down to the smallest height, then hidden.
        if (h > ScrollHeight) {
            SetInfoFormHeight(std::max(h - 10, ScrollHeight));
        } else {
            s.InfoAnimState = 0;
            s.InfoPending = false;
            InForm->OpensUpward = false;
            InForm->hide();
            ReleaseInfoPictures();
        }
    }
}

void TMainForm::StepInfoDragSampling()
{
    TInfoViewState &s = InfoViewState;
    if (!s.InfoDragging)
        return;
    ++s.InfoFlingTick;
    s.InfoVelocitySamples[s.InfoFlingTick % 10] = {s.InfoTravelX - s.InfoPrevX, s.InfoTravelY - s.InfoPrevY};
    s.InfoPrevX = s.InfoTravelX;
    s.InfoPrevY = s.InfoTravelY;
}

void TMainForm::StepInfoMotion()
{
    TInfoViewState &s = InfoViewState;
    if (!(s.InfoVelocityX != 0 || s.InfoVelocityY != 0 || s.InfoPageFlip || s.InfoScrollSnap ||
          s.InfoPageDir != 0) ||
        s.InfoDragging)
        return;
    const std::int32_t PW = s.InfoPageWidth;

    // 1, 2. The fling dies away, unless a page turn or a snap drives the axis.
    ++s.InfoFlingTick;
    if (s.InfoPageDir == 0 && !s.InfoPageFlip)
        s.InfoVelocityX = Decayed(s.InfoVelocityX, s.InfoFlingTick, GridViewState.FlingStepsX);
    if (s.InfoPageDir == 0 && !s.InfoScrollSnap)
        s.InfoVelocityY = Decayed(s.InfoVelocityY, s.InfoFlingTick, GridViewState.FlingStepsY);

    // 3.
    const std::int32_t px = s.InfoScrollX + s.InfoDragDX;
    const std::int32_t py = s.InfoScrollY + s.InfoDragDY;

    // 4. A key's flip accelerates in its direction; a slow slid page goes back to 0 while less
    // than half of it is slid, and on to a whole page beyond.
    if (s.InfoPageFlip || s.InfoPageDir != 0 ||
        (px != 0 && px != PW && std::abs(s.InfoVelocityX) < SnapSpeedX)) {
        s.InfoPageFlip = true;
        if (s.InfoPageDir != 0)
            s.InfoVelocityX += s.InfoPageDir;
        else
            s.InfoVelocityX -= Sign(static_cast<std::int64_t>(PW / 2 - std::abs(px)) * px);
    }

    // 5. A slow scroll near an end is pulled to the nearer end.
    {
        const std::int32_t M = s.InfoMaxScroll;
        if (s.InfoScrollSnap ||
            (py != 0 && py != M && (py <= 45 || py >= M - 45) && std::abs(s.InfoVelocityY) < SnapSpeedY)) {
            s.InfoScrollSnap = true;
            s.InfoVelocityY -= Sign(M / 2 - py);
        }
    }

    // 6. The move.
    s.InfoDragDX += s.InfoVelocityX;
    s.InfoDragDY += s.InfoVelocityY;

    // 7. At most one page sideways, within the text up and down.
    if (std::abs(s.InfoScrollX + s.InfoDragDX) > PW) {
        s.InfoDragDX = Sign(s.InfoDragDX) * PW - s.InfoScrollX;
        s.InfoVelocityX = 0;
    }
    if (s.InfoScrollY + s.InfoDragDY < 0) {
        s.InfoDragDY = -s.InfoScrollY;
        s.InfoVelocityY = 0;
    } else if (s.InfoScrollY + s.InfoDragDY > s.InfoMaxScroll) {
        s.InfoDragDY = s.InfoMaxScroll - s.InfoScrollY;
        s.InfoVelocityY = 0;
    }

    // 8.
    const std::int32_t pxNew = s.InfoScrollX + s.InfoDragDX;
    std::int32_t pyNew = s.InfoScrollY + s.InfoDragDY;

    // 9. The flip ends back at 0 or at a whole page; beyond half a page the page turns.
    if ((s.InfoPageFlip && s.InfoVelocityX != 0 && std::abs(s.InfoVelocityX) >= std::abs(pxNew) &&
         Sign(pxNew) != Sign(s.InfoVelocityX)) ||
        std::abs(std::abs(pxNew) - PW) <= std::abs(s.InfoVelocityX)) {
        s.InfoPageFlip = false;
        s.InfoPageDir = 0;
        if (std::abs(pxNew) > PW / 2) {
            s.InfoScrollSnap = false;
            if (InForm != nullptr)
                InForm->repaint();
            QCoreApplication::processEvents();
            s.InfoScrollY = s.InfoDragDY = s.InfoVelocityY = 0;
            // The new page starts at its top.
            pyNew = 0;
            InfoTopicText(0, Sign(pxNew));
            BuildInfoPictures();
            std::int32_t M = 0;
            if (!InfoBodyBmp.IsEmpty() && InForm != nullptr)
                M = InfoBodyBmp.Height() - InForm->height() + ScrollScaled[0].Height() +
                    ScrollScaled[2].Height();
            s.InfoMaxScroll = std::max(M, 0);
        }
        s.InfoVelocityX = s.InfoScrollX = s.InfoDragDX = 0;
    }

    // 10. The snap lands exactly on its end.
    const std::int32_t M = s.InfoMaxScroll;
    if (s.InfoScrollSnap && s.InfoVelocityY != 0) {
        bool ended = true;
        std::int32_t end = 0;
        if (std::abs(s.InfoVelocityY) >= std::abs(pyNew))
            end = 0;
        else if (std::abs(std::abs(pyNew) - M) <= std::abs(s.InfoVelocityY))
            end = M;
        else
            ended = false;
        if (ended) {
            pyNew = end;
            s.InfoScrollY = end;
            s.InfoVelocityY = 0;
            s.InfoDragDY = 0;
            s.InfoScrollSnap = false;
        }
    }

    // 11. At rest the offsets are committed.
    const std::int32_t pxRest = s.InfoScrollX + s.InfoDragDX;
    if (s.InfoVelocityX == 0 && (pxRest == 0 || std::abs(pxRest) == PW || !s.InfoPageFlip) &&
        s.InfoVelocityY == 0 && (pyNew == 0 || std::abs(pyNew) == M || !s.InfoScrollSnap)) {
        s.InfoFlingTick = s.InfoDragX = s.InfoDragY = s.InfoDragDX = s.InfoDragDY = s.InfoScrollX = 0;
        s.InfoScrollY = std::clamp(pyNew, 0, M);
    }

    // 12.
    if (InForm != nullptr)
        InForm->update();
}

}  // namespace zorevik
