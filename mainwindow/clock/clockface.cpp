#include "mainwindow/clock/clockface.h"

#include "platform/painterthread.h"

#include "platform/keptblur.h"
#include "platform/rowspans.h"
#include "platform/strokelayer.h"

#include "calendar/mathutil.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/settings.h"
#include "platform/systemtext.h"
#include "platform/textdrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

namespace zorevik {
namespace {

constexpr Rgba kBlack = RgbHex(0x000000);
constexpr Rgba kLabelContour = RgbHex(0xFFFFFF);
constexpr Rgba kLabelGlyphs = RgbHex(0x000080);
constexpr Rgba kShadow = RgbHex(0x000000, 96);

// The four labels: the Cyrillic numerals of the hours 16, 4, 8 and 12, each with a "^".
constexpr std::string_view kLabel16 = "SI^";
constexpr std::string_view kLabel4 = "Д'^";
constexpr std::string_view kLabel8 = "И'^";
constexpr std::string_view kLabel12 = "ВI^";

// One hand: its colour, its length as a share of the radius, and where strokes B and C end.
struct HandLook {
    Rgba colour;
    float length;
    float innerBC;
};

constexpr HandLook kHands[3] = {
    {RgbHex(0x007F00, 63), 0.4f, 0.33f},  // hour
    {RgbHex(0xFF7F00, 63), 0.6f, 0.75f},  // part
    {RgbHex(0xFF0000, 63), 0.8f, 0.82f},  // fine
};

int R(float v) { return static_cast<int>(Round(v)); }
int R(double v) { return static_cast<int>(Round(v)); }

struct Point {
    int x;
    int y;
};

// The three strokes of a hand, all from its tip toward the centre.
struct HandStrokes {
    Point tip;
    Point innerA;   // stroke A, the broad body
    Point innerBC;  // strokes B and C, the outer part and the middle line
    float widthAB;
    float widthC;
};

void DrawLabels(Picture &face, FreeTypeFont &font, float scale, bool oldClock)
{
    font.SetSizeInPixels(static_cast<float>(R(22.0f * scale)));
    const int W = face.Width(), H = face.Height();
    const float th = font.TextHeight();
    const int bottomY = H - R(th * 4.0f / 5.0f);
    const int sideY = R(static_cast<float>(H) - th) / 2 + 3;

    // The contour is a line of two design pixels along the glyphs' edges, half of it outside.
    const float contourWidth = 2.0f * scale;
    auto draw = [&](std::string_view text, int x, int y) {
        font.DrawTextContour(face, text, static_cast<float>(x), static_cast<float>(y), kLabelContour,
                             contourWidth);
        font.DrawText(face, text, static_cast<float>(x), static_cast<float>(y), kLabelGlyphs);
    };
    auto centredX = [&](std::string_view text) {
        return R(static_cast<float>(W) - font.TextWidth(text)) / 2;
    };

    draw(kLabel16, centredX(kLabel16) + 1, oldClock ? bottomY : 4);
    draw(kLabel4, 5, sideY);
    draw(kLabel8, centredX(kLabel8) + 3, oldClock ? 4 : bottomY + 2);
    draw(kLabel12, W - R(font.TextWidth(kLabel12)) - 3, sideY);
}

// The four labels drawn onto a transparent picture of the face's size, with what shaped them. The
// labels do not change while the scale, the face and the font stay, and the face is rebuilt twice
// a second: the labels are drawn once and their pixels taken from here (GUI thread only).
struct LabelLayer {
    std::uint64_t font = 0;
    float size = 0.0f, widthFactor = 0.0f;
    bool bold = false, hinted = false, clearType = false, lineFullHeight = false;
    FontQuality quality = FontQuality::Fine;
    float scale = 0.0f;
    bool oldClock = false;
    int width = 0, height = 0;
    Picture picture;

    bool SameAs(const LabelLayer &o) const
    {
        return font == o.font && size == o.size && widthFactor == o.widthFactor && bold == o.bold &&
               hinted == o.hinted && clearType == o.clearType && lineFullHeight == o.lineFullHeight &&
               quality == o.quality && scale == o.scale && oldClock == o.oldClock &&
               width == o.width && height == o.height;
    }
};

const Picture &Labels(int W, int H, FreeTypeFont &font, float scale, bool oldClock)
{
    static LabelLayer last;
    font.SetSizeInPixels(static_cast<float>(R(22.0f * scale)));
    LabelLayer wanted;
    wanted.font = font.Identity();
    wanted.size = font.SizeInPixels();
    wanted.widthFactor = font.WidthFactor();
    wanted.bold = font.Bold();
    wanted.hinted = font.Hinted();
    wanted.clearType = font.ClearType();
    wanted.lineFullHeight = font.LineFullHeight();
    wanted.quality = font.Quality();
    wanted.scale = scale;
    wanted.oldClock = oldClock;
    wanted.width = W;
    wanted.height = H;
    if (last.picture.IsEmpty() || !last.SameAs(wanted)) {
        wanted.picture = Picture(W, H);
        DrawLabels(wanted.picture, font, scale, oldClock);
        last = std::move(wanted);
    }
    return last.picture;
}

// Puts the labels onto the face as drawing them there would. A glyph blended onto a transparent
// pixel leaves exactly its own pixel, so the drawn labels are copied wherever the face is still
// transparent under them; if it is not (the days line reaches under a label), they are drawn.
void PutLabels(Picture &face, FreeTypeFont &font, float scale, bool oldClock, bool faceEmpty)
{
    const Picture &labels = Labels(face.Width(), face.Height(), font, scale, oldClock);
    if (faceEmpty) {
        face = labels;
        face.Image().detach();
        return;
    }
    for (int y = 0; y < face.Height(); ++y) {
        const QRgb *l = labels.Row(y), *f = face.Row(y);
        for (int x = 0; x < face.Width(); ++x) {
            if (l[x] != 0 && f[x] != 0) {
                DrawLabels(face, font, scale, oldClock);
                return;
            }
        }
    }
    for (int y = 0; y < face.Height(); ++y) {
        const QRgb *l = labels.Row(y);
        QRgb *f = face.Row(y);
        for (int x = 0; x < face.Width(); ++x)
            if (l[x] != 0)
                f[x] = l[x];
    }
}

void DrawTickMarks(Picture &face, int cx, int cy, int w)
{
    const Pen pen{static_cast<float>(w), PenStyle::Dotted, LineCap::Square};
    for (int i = 0; i < 16; ++i) {
        if (i % 4 == 0)
            continue;  // the labelled places
        const double a = 2.0 * std::numbers::pi * i / 16.0;
        const int dx = -R(cx * std::sin(a) * 0.95);
        const int dy = R(cy * std::cos(a) * 0.95);
        face.DrawLineAntialias(static_cast<float>(cx + dx), static_cast<float>(cy + dy),
                               static_cast<float>(cx + R(0.9 * dx)),
                               static_cast<float>(cy + R(0.9 * dy)), kBlack, pen);
    }
}

void DrawCentreOrnament(Picture &face, int cx, int cy, int w)
{
    const Pen pen{static_cast<float>(w), PenStyle::Solid, LineCap::Square};
    const int s = face.Width() / 30, h = s / 2;
    auto line = [&](int x1, int y1, int x2, int y2) {
        face.DrawLineAntialias(static_cast<float>(x1), static_cast<float>(y1),
                               static_cast<float>(x2), static_cast<float>(y2), kBlack, pen);
    };
    face.EllipseAntialias(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(s),
                          static_cast<float>(s), kBlack, static_cast<float>(w));
    line(cx, cy - s - h, cx, cy + s + h);
    line(cx - s - h, cy, cx + s + h, cy);
    line(cx - h, cy - s - h, cx + h, cy - s - h);
    line(cx - h, cy + s + h, cx + h, cy + s + h);
    line(cx - s - h, cy - h, cx - s - h, cy + h);
    line(cx + s + h, cy - h, cx + s + h, cy + h);
}

// The hands' angles for T: the parts turned back into a fraction of the hour (15.072 gives 15.5),
// one turn in 16 hours, one turn an hour and one turn a part.
void HandAngles(float T, float angles[3])
{
    const float v = static_cast<float>(Trunc(T)) + Frac(T) * 1000.0f / 144.0f;
    constexpr double turn = 2.0 * std::numbers::pi;
    angles[0] = static_cast<float>(turn * v / 16.0);
    angles[1] = static_cast<float>(turn * Frac(v));
    angles[2] = static_cast<float>(turn * Frac(144.0f * Frac(v)));
}

// What a hand's strokes are rounded from: the tip's offset from the centre, those of the inner
// ends of stroke A and of strokes B and C, and the two widths.
struct HandPlaces {
    float v[8];
};

HandPlaces Hand(int k, float angle, int cx, int cy, float scale, bool oldClock)
{
    const HandLook &look = kHands[k];
    const float X = std::sin(angle) * static_cast<float>(cx) * look.length;
    const float Yup = std::cos(angle) * static_cast<float>(cy) * look.length;
    const float Y = oldClock ? Yup : -Yup;
    const float shareA = 2.0f / 3.0f / static_cast<float>(k + 2);
    return HandPlaces{{X, Y, X * shareA, Y * shareA, X * look.innerBC, Y * look.innerBC,
                       static_cast<float>(9 - 2 * k) * scale, static_cast<float>(5 - 2 * k) * scale}};
}

SquareStroke Stroke(Point from, Point to, int shift, float width)
{
    return SquareStroke{static_cast<float>(from.x + shift), static_cast<float>(from.y + shift),
                        static_cast<float>(to.x + shift), static_cast<float>(to.y + shift), width};
}

bool operator==(const Point &a, const Point &b) { return a.x == b.x && a.y == b.y; }

bool SameStrokes(const HandStrokes &a, const HandStrokes &b)
{
    return a.tip == b.tip && a.innerA == b.innerA && a.innerBC == b.innerBC &&
           a.widthAB == b.widthAB && a.widthC == b.widthC;
}

int BlurRadius(float scale) { return R(4.0f * scale); }

// How far right and down the shadow's stroke of the last hand lies from its broad stroke: hand k's
// lies k pixels off.
constexpr int kFarthestShadow = 2;

// A hand's three strokes in their order: A, the broad body; B, the outer part; C, the middle line
// (the first stroke, moved k pixels right and down, is hand k's shadow). They are worked out over
// the face and the pixels above and left of it that a shadow moved in brings onto it.
void MakeHandLayer(StrokeLayer &layer, const HandStrokes &hand, int W, int H)
{
    layer.Assign({Stroke(hand.tip, hand.innerA, 0, hand.widthAB), Stroke(hand.tip, hand.innerBC, 0, hand.widthAB),
                  Stroke(hand.tip, hand.innerBC, 0, hand.widthC)},
                 QRect(-kFarthestShadow, -kFarthestShadow, W + kFarthestShadow, H + kFarthestShadow));
}

void HandsAt(float T, const ClockFaceSources &sources, int W, int H, HandStrokes hands[3])
{
    float angles[3];
    HandAngles(T, angles);
    const int cx = W / 2, cy = H / 2;
    // (the three hands' places rounded four at a time)
    float places[24];
    for (int k = 0; k < 3; ++k) {
        const HandPlaces p = Hand(k, angles[k], cx, cy, sources.Scale, sources.OldClock);
        std::copy(p.v, p.v + 8, places + 8 * k);
    }
    int r[24];
    for (int i = 0; i < 24; i += 4)
        RoundFour(places + i, r + i);
    for (int k = 0; k < 3; ++k) {
        const int *const p = r + 8 * k;
        HandStrokes &hand = hands[k];
        hand.tip = {cx - p[0], cy + p[1]};
        hand.innerA = {cx - p[2], cy + p[3]};
        hand.innerBC = {cx - p[4], cy + p[5]};
        hand.widthAB = static_cast<float>(p[6]);
        hand.widthC = static_cast<float>(p[7]);
    }
}

// The face without its hands: the days line, the labels, the marks and the ornament.
Picture RenderStillFace(const ClockFaceSources &sources)
{
    const float S = sources.Scale;
    const int W = R(152.0f * S), H = R(110.0f * S);
    const int cx = W / 2, cy = H / 2;
    Picture face(W, H);

    // The days line: bold serif text centred, its top two line heights above the centre.
    if (!sources.DaysFromToday.empty()) {
        const SystemFont serif{"Serif", R(12.0f * S), true};
        const QSize size = SystemTextSize(serif, sources.DaysFromToday);
        DrawSystemText(face, serif, R((W - size.width()) / 2.0), R(H / 2.0 - 2.0 * size.height()),
                       sources.DaysFromToday, kBlack);
    }

    if (sources.FontClock != nullptr)
        PutLabels(face, *sources.FontClock, S, sources.OldClock, sources.DaysFromToday.empty());

    const int w = W / 100;
    DrawTickMarks(face, cx, cy, w);
    DrawCentreOrnament(face, cx, cy, w);
    return face;
}

// Draws the shadow's strokes of the three hands into the shadow plane, inside `region` only. Those
// of the hour and part hands, which move seldom, are kept under the fine hand's and drawn again
// inside `under` only (a part of `region`); the rest of `region` takes them from there.
void DrawShadowStrokes(KeptBlur &shadow, const StrokeLayer hands[3], const RowSpans &under, const RowSpans &region)
{
    if (!under.IsEmpty()) {
        shadow.ClearUnder(under);
        for (int k = 0; k < 2; ++k)
            shadow.BlendStrokeLayerUnder(hands[k], 0, QPoint(k, k), kShadow.a, under);
    }
    shadow.PutUnder(region, hands[2], 0, QPoint(2, 2), kShadow.a);
}

// Redraws the pixels of `region` of the face: the still face's, then the blurred shadow put at
// (1, 1), then the hands, each clipped to the region, so that it comes out as a whole redraw
// gives it.
void DrawFaceRegion(Picture &face, const Picture &still, const StrokeLayer hands[3], const KeptBlur &shadow,
                    const RowSpans &region)
{
    // (a pixel at the face's left or top edge takes a transparent pixel of the margin)
    if (shadow.IsEmpty())
        face.CopyRegion(still, region);
    else
        face.PutShadowOver(still, 1 - shadow.Margin(), 1 - shadow.Margin(), shadow.Blurred(), region);
    for (int k = 0; k < 3; ++k)
        BlendStrokeLayer(face, hands[k], kHands[k].colour, region);
}

// The shadow plane of the face with every hand's shadow stroke drawn and blurred (empty when
// there is no memory for it: the face goes on without its shadow).
KeptBlur WholeShadow(int W, int H, float scale, const StrokeLayer hands[3])
{
    try {
        KeptBlur shadow(W, H, BlurRadius(scale));
        const RowSpans whole = RowSpans::Whole(QRect(0, 0, W, H));
        DrawShadowStrokes(shadow, hands, whole, whole);
        shadow.Reblur(whole);
        return shadow;
    } catch (const std::exception &) {
        return KeptBlur();
    }
}

}  // namespace

// The face drawn whole the plain way, every stroke by itself: what the kept face must come out as.
Picture RenderSlavicClock(float T, const ClockFaceSources &sources)
{
    const Picture still = RenderStillFace(sources);
    const int W = still.Width(), H = still.Height();
    HandStrokes hands[3];
    HandsAt(T, sources, W, H, hands);
    Picture face = still;
    face.Image().detach();
    const RowSpans whole = RowSpans::Whole(QRect(0, 0, W, H));
    try {
        KeptBlur shadow(W, H, BlurRadius(sources.Scale));
        for (int k = 0; k < 3; ++k)  // each hand's broad stroke moved k pixels right and down
            shadow.BlendSquareStroke(Stroke(hands[k].tip, hands[k].innerA, k, hands[k].widthAB), kShadow.a, whole);
        shadow.Reblur(whole);
        face.PutShadowOver(still, 1 - shadow.Margin(), 1 - shadow.Margin(), shadow.Blurred(), whole);
    } catch (const std::exception &) {
        // no memory for the shadow: the face without it
    }
    for (int k = 0; k < 3; ++k) {
        const HandStrokes &hand = hands[k];
        face.BlendSquareStroke(Stroke(hand.tip, hand.innerA, 0, hand.widthAB), kHands[k].colour, whole);
        face.BlendSquareStroke(Stroke(hand.tip, hand.innerBC, 0, hand.widthAB), kHands[k].colour, whole);
        face.BlendSquareStroke(Stroke(hand.tip, hand.innerBC, 0, hand.widthC), kHands[k].colour, whole);
    }
    return face;
}

// What the updater keeps between ticks.
struct ClockFaceUpdater::Kept {
    // What the still face was drawn from (the label picture stands for the font's settings).
    float scale = 0.0f;
    bool oldClock = false;
    std::string daysFromToday;
    const FreeTypeFont *font = nullptr;
    qint64 labels = 0;
    Picture still;

    HandStrokes hands[3]{};
    StrokeLayer layers[3];  // their strokes, with what each can change
    StrokeLayer spare;      // the memory of a layer given up, for the next one
    RowSpans region, shadowChanged, underChanged;  // (kept for their memory)
    KeptBlur shadow;     // the shadow plane of those hands, blurred
    qint64 face = 0;     // the cache key of the last face made, 0 for none
    QRect changed;       // the pixels the last update may have changed
};

ClockFaceUpdater::ClockFaceUpdater() : kept_(std::make_unique<Kept>()) {}
ClockFaceUpdater::~ClockFaceUpdater() = default;

void ClockFaceUpdater::Update(Picture &face, float T, const ClockFaceSources &sources,
                              const std::function<void(const std::function<void()> &)> &runStill)
{
    Kept &k = *kept_;
    const float S = sources.Scale;
    const int W = R(152.0f * S), H = R(110.0f * S);
    qint64 labels = 0;
    if (sources.FontClock != nullptr)
        labels = Labels(W, H, *sources.FontClock, S, sources.OldClock).Image().cacheKey();

    const bool stillChanged = k.still.IsEmpty() || k.scale != S || k.oldClock != sources.OldClock ||
                              k.daysFromToday != sources.DaysFromToday ||
                              k.font != sources.FontClock || k.labels != labels;
    if (stillChanged) {
        Picture still;
        runStill([&] { still = RenderStillFace(sources); });
        k.still = std::move(still);
        k.scale = S;
        k.oldClock = sources.OldClock;
        k.daysFromToday = sources.DaysFromToday;
        k.font = sources.FontClock;
        k.labels = labels;
    }

    HandStrokes hands[3];
    HandsAt(T, sources, W, H, hands);
    const QRect whole(0, 0, W, H);
    const bool ours = !stillChanged && k.face != 0 && face.Image().cacheKey() == k.face &&
                      face.Width() == W && face.Height() == H && !k.shadow.IsEmpty();
    RowSpans &region = k.region;
    region.Reset(whole);
    if (ours) {
        // Only the hands whose strokes changed: their strokes before and after, and the shadow
        // plane where their shadow's strokes were and are, blurred again where that reaches.
        RowSpans &shadowChanged = k.shadowChanged, &underChanged = k.underChanged;
        shadowChanged.Reset(whole);
        underChanged.Reset(whole);
        for (int i = 0; i < 3; ++i) {
            if (SameStrokes(hands[i], k.hands[i]))
                continue;
            MakeHandLayer(k.spare, hands[i], W, H);
            region.Add(k.layers[i].Reach());
            region.Add(k.spare.Reach());
            shadowChanged.Add(k.layers[i].FirstReach(), i, i);  // the shadow plane hand i's shadow touches
            shadowChanged.Add(k.spare.FirstReach(), i, i);
            if (i < 2) {  // (the shadows kept under the fine hand's)
                underChanged.Add(k.layers[i].FirstReach(), i, i);
                underChanged.Add(k.spare.FirstReach(), i, i);
            }
            std::swap(k.layers[i], k.spare);
        }
        if (!shadowChanged.IsEmpty()) {
            DrawShadowStrokes(k.shadow, k.layers, underChanged, shadowChanged);
            k.shadow.Reblur(shadowChanged, region, QPoint(1, 1));
        }
    } else {
        face = k.still;
        region = RowSpans::Whole(whole);
        for (int i = 0; i < 3; ++i)
            MakeHandLayer(k.layers[i], hands[i], W, H);
        k.shadow = WholeShadow(W, H, S, k.layers);
    }
    if (!region.IsEmpty())
        DrawFaceRegion(face, k.still, k.layers, k.shadow, region);
    k.changed = region.Extent() & whole;
    std::copy(hands, hands + 3, k.hands);
    k.face = face.Image().cacheKey();
}

QRect ClockFaceUpdater::Changed() const { return kept_->changed; }

namespace {

// GUI thread only, as ClockBmp.
ClockFaceUpdater &TheClockFaceUpdater()
{
    static ClockFaceUpdater updater;
    return updater;
}

}  // namespace

QRect ClockFaceChange() { return TheClockFaceUpdater().Changed(); }

void DrawSlavicClock(float T, FreeTypeFont *fontClock, const std::string &daysFromToday)
{
    ClockFaceUpdater &updater = TheClockFaceUpdater();
    ClockFaceSources sources;
    sources.Scale = Settings.Scale.load();
    sources.OldClock = Settings.OldClock;
    sources.DaysFromToday = daysFromToday;
    sources.FontClock = fontClock;
    // The still face is drawn with the painter's broad strokes: on one pool thread, so that they
    // wake no other. The hands are our own strokes, drawn here.
    updater.Update(ClockBmp, T, sources, RunOnPainterThread);
}

}  // namespace zorevik
