#include "dayinfo/infopaint.h"

#include "calendar/mathutil.h"
#include "dayinfo/infocontent.h"
#include "dayinfo/infolayout.h"
#include "dayinfo/inform.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <QPainter>

#include <algorithm>

namespace zorevik {

namespace {

int Scaled(float design, float scale)
{
    return static_cast<int>(Round(design * scale));
}

// Columns left .. right - 1 and rows top .. bottom - 1 of a picture, blended at (x, y).
void DrawCut(QPainter &canvas, const Picture &picture, int x, int y, int left, int top, int right,
             int bottom)
{
    if (right <= left || bottom <= top)
        return;
    canvas.drawImage(QPoint(x, y), picture.Image(), QRect(left, top, right - left, bottom - top));
}

// The title or the subtitle: centred by its text's width, shifted by `shift`, slid with the page
// and cut at the side margins.
void DrawRollText(QPainter &canvas, const Picture &picture, const std::string &text, int width,
                  int shift, int sx, int margin, int y)
{
    if (picture.IsEmpty() || !FontOld)
        return;
    const int B = picture.Width();
    const int tw = static_cast<int>(Round(FontOld->TextWidth(text)));
    int x = (width - tw) / 2 - sx + shift;
    int right = std::max(B - std::max(0, B + x - (width - margin)), 0);
    int left = 0;
    if (x < margin) {
        left = margin - x;
        x = margin;
    }
    left = std::min(left, B);
    right = std::max(right, left);
    DrawCut(canvas, picture, x, y, left, 0, right, picture.Height());
}

}  // namespace

void PaintInfoWindow(QPainter &Canvas, int Width, int Height, int ClientWidth, int ClientHeight)
{
    const float k = Settings.Scale.load();
    const TInfoViewState &s = InfoViewState;
    const int W = Width, H = Height, CW = ClientWidth, CH = ClientHeight;
    const int H0 = ScrollScaled[0].Height(), H2 = ScrollScaled[2].Height();
    const int sx = s.InfoScrollX + s.InfoDragDX;
    const int sy = s.InfoScrollY + s.InfoDragDY;

    // 1. The frame: the top roll, middle pieces down to the bottom roll, which ends on the last
    // row over the last middle copy.
    {
        int y = 0;
        int i = 0;
        for (;;) {
            const Picture &piece = ScrollScaled[i];
            piece.Draw(Canvas, 0, y, true);
            y += piece.Height();
            if (i == 2)
                break;
            if (i == 0 || y >= H - H2 || piece.Height() <= 0)
                ++i;
            if (y > H - H2)
                y = H - H2;
        }
    }

    // 2. The font as the title and the subtitle were rendered with.
    if (FontOld) {
        FontOld->SetSizeInPixels(static_cast<float>(Scaled(18.0f, k)));
        FontOld->SetBold(false);
        FontOld->SetWidthFactor(0.9f);
    }

    // 3-5. Title and subtitle, 8 x k left and right of the middle.
    const int margin = Scaled(25.0f, k);
    const int shift = Scaled(8.0f, k);
    DrawRollText(Canvas, InfoTitleBmp, InfoContent.InfoTitle, W, -shift, sx, margin, Scaled(14.0f, k));
    DrawRollText(Canvas, InfoSubtitleBmp, InfoContent.InfoSubtitle, W, shift, sx, margin,
                 H - Scaled(32.0f, k));

    // 6. The body and the preview of what lies below the body area.
    const int top = sy;
    const int bx = Scaled(66.0f, k) / 2 - sx;
    const int cl = bx < 0 ? -bx : 0;
    const int T = Scaled(53.0f, k);
    const int Hb = InfoBodyBmp.Height();
    const int Hp = InfoPreviewBmp.IsEmpty() ? 0 : InfoPreviewBmp.Height();
    if (!InfoBodyBmp.IsEmpty() && Hb > top) {
        int bottom = std::min(H + top - H0 - H2, Hb);
        const int p = Hp > 0 ? static_cast<int>(Round(static_cast<double>(Hp) * bottom / Hb)) : 0;
        bottom = std::min(bottom + Scaled(14.0f, k), Hb);
        const int end = bottom - Hp + p;
        if (InfoBodyBmp.Width() > cl && end > top)
            DrawCut(Canvas, InfoBodyBmp, bx + 2 + cl, T, cl, top, InfoBodyBmp.Width(), end);
        if (!InfoPreviewBmp.IsEmpty() && Hb > bottom && InfoPreviewBmp.Width() > cl && Hp > p) {
            const int y = H - (Hp - p) - Scaled(47.0f, k);
            for (int twice = 0; twice < 2; ++twice)
                DrawCut(Canvas, InfoPreviewBmp, bx + cl, y, cl, p, InfoPreviewBmp.Width(), Hp);
        }
    }

    // 7. The preview of the text scrolled out above, over the first body rows.
    if (!InfoBodyBmp.IsEmpty() && !InfoPreviewBmp.IsEmpty() && top > 0) {
        const int pt = static_cast<int>(Round(static_cast<double>(top) * Hp / Hb));
        if (InfoPreviewBmp.Width() > cl && pt > 0) {
            for (int twice = 0; twice < 2; ++twice)
                DrawCut(Canvas, InfoPreviewBmp, bx + cl, T, cl, 0, InfoPreviewBmp.Width(), pt);
        }
    }

    // 8. The arrows, while the pointer hovers and no text drag is under way.
    if (s.InfoHoverTicks > 0 && !s.InfoDragging) {
        const Picture &up = InfoArrowScaled[0];
        const Picture &down = InfoArrowScaled[1];
        const Picture &left = InfoArrowScaled[2];
        const Picture &right = InfoArrowScaled[3];
        if (sy > 0)
            up.Draw(Canvas, (CW - up.Width()) / 2, T, false);
        if (sy < s.InfoMaxScroll)
            down.Draw(Canvas, (CW - down.Width()) / 2, CH - T - down.Height(), false);
        if (InfoTopicPages(InfoContent.InfoTopic) && !left.IsEmpty() && !right.IsEmpty()) {
            left.Draw(Canvas, Scaled(66.0f, k) / 2, (CH - left.Height()) / 2, false);
            right.Draw(Canvas, CW - Scaled(45.0f, k), (CH - right.Height()) / 2, false);
        }
    }
}

void TInForm::FormPaint()
{
    QPainter painter(this);
    PaintInfoWindow(painter, width(), height(), width(), height());
}

}  // namespace zorevik
