// The Slavic clock face, checked by its pixels: size and line widths per scale, the tick marks,
// the hands' directions on the standard and the turned face, the strokes each hand is made of and
// their alpha, the hands' shadow, the days line and the labels.
#include "mainwindow/clock/clockface.h"

#include "calendar/mathutil.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/settings.h"
#include "platform/fontcollection.h"
#include "platform/resourcestream.h"
#include "platform/systemtext.h"
#include "platform/textdrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace zorevik {
namespace {

constexpr double kPi = std::numbers::pi;

int R(double v) { return static_cast<int>(Round(v)); }

// Pixels of the hands: translucent green, orange or red, with no blue (the shadow is black, the
// labels navy and white, the marks and the days line black).
bool IsHandColoured(Rgba p) { return p.a >= 30 && p.b <= 60 && std::max(p.r, p.g) >= 50; }
bool IsBlack(Rgba p) { return p.a >= 128 && p.r <= 60 && p.g <= 60 && p.b <= 60; }
bool IsNavy(Rgba p) { return p.a >= 128 && p.b >= 90 && p.r <= 60 && p.g <= 60; }

Picture Face(float T, float scale, bool oldClock = false, std::string days = {},
             FreeTypeFont *font = nullptr)
{
    ClockFaceSources sources;
    sources.Scale = scale;
    sources.OldClock = oldClock;
    sources.DaysFromToday = std::move(days);
    sources.FontClock = font;
    return RenderSlavicClock(T, sources);
}

// A hand as it should lie: from the inner end of its broad stroke to its tip, pointing `degrees`
// counter-clockwise from straight up on the screen; half its broad stroke's width.
struct Segment {
    double x1, y1, x2, y2, halfWidth;
};

constexpr double kLength[3] = {0.4, 0.6, 0.8};
constexpr double kBroadWidth[3] = {9, 7, 5};

Segment ExpectedHand(int k, double degrees, int W, int H, float scale)
{
    const double cx = W / 2, cy = H / 2, a = degrees * kPi / 180.0;
    const double tipX = cx - std::sin(a) * cx * kLength[k];
    const double tipY = cy - std::cos(a) * cy * kLength[k];
    const double inner = 2.0 / 3.0 / (k + 2);
    return {cx + (tipX - cx) * inner, cy + (tipY - cy) * inner, tipX, tipY,
            R(kBroadWidth[k] * scale) / 2.0};
}

// Distance of a point from the segment lengthened at both ends by its half width (square ends).
double DistanceFromStroke(const Segment &s, double x, double y)
{
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    const double along = std::clamp((x - s.x1) * ux + (y - s.y1) * uy, -s.halfWidth,
                                    len + s.halfWidth);
    return std::hypot(x - (s.x1 + along * ux), y - (s.y1 + along * uy));
}

// The pixel at a share of the way from a hand's inner end to its tip.
Rgba PixelAlong(const Picture &p, const Segment &s, double share)
{
    return p.Pixel(R(s.x1 + (s.x2 - s.x1) * share), R(s.y1 + (s.y2 - s.y1) * share));
}

// The label font as the program sets it up at start-up, from the embedded resource.
class ClockFaceFont : public ::testing::Test {
protected:
    void SetUp() override
    {
        collection_ = std::make_shared<class FontCollection>();
        collection_->AddStream(OpenResource("FN3", ResourceKind::Font));
        font_ = std::make_unique<FreeTypeFont>(collection_);
        font_->SetName("Lock Clock");
        font_->SetHinted(false);
        font_->SetClearType(true);
        font_->SetQuality(FontQuality::Fine);
        font_->SetLineFullHeight(true);
        font_->SetSizeInPixels(22);
        font_->SetBold(true);
        font_->SetWidthFactor(0.9f);
    }

    // (loading.h names its collection variable FontCollection, hence the elaborated type)
    std::shared_ptr<class FontCollection> collection_;
    std::unique_ptr<FreeTypeFont> font_;
};

// ---- size, marks and ornament -------------------------------------------------------------

struct ScaleCase {
    float scale;
    int width, height;
    int pen;     // width of the marks and ornament lines
    int radius;  // of the ornament circle
};

class ClockFaceScale : public ::testing::TestWithParam<ScaleCase> {};

// The hands all point to the lower right (hour 10 and 90.625 parts), away from what is sampled.
constexpr float kHandsLowerRight = 10.090625f;

TEST_P(ClockFaceScale, SizeCentreCircleAndBarWidth)
{
    const ScaleCase c = GetParam();
    const Picture face = Face(kHandsLowerRight, c.scale);
    ASSERT_EQ(face.Width(), c.width);
    ASSERT_EQ(face.Height(), c.height);
    const int cx = c.width / 2, cy = c.height / 2;

    // The circle, sampled up and to the left along (3, 4) (whole pixels on radii 5 and 10):
    // black on the radius, clear inside and outside it.
    auto along = [&](double d) { return face.Pixel(cx - R(0.6 * d), cy - R(0.8 * d)); };
    EXPECT_TRUE(IsBlack(along(c.radius)));
    EXPECT_EQ(along(c.radius - c.pen - 1.5).a, 0);
    EXPECT_EQ(along(c.radius + c.pen + 1.5).a, 0);

    // The vertical bar between the circle and its upper cross-bar is `pen` pixels wide.
    if (c.pen % 2 == 1) {
        const int row = cy - c.radius - (c.pen + 1) / 2;
        const int half = c.pen / 2;
        for (int x = cx - half; x <= cx + half; ++x)
            EXPECT_EQ(face.Pixel(x, row).a, 255) << "column " << x;
        EXPECT_EQ(face.Pixel(cx - half - 1, row).a, 0);
        EXPECT_EQ(face.Pixel(cx + half + 1, row).a, 0);
    }
}

// The marks at the twelve unlabelled places (the labels are left out here, no font): each has
// black pixels, the four labelled places none, and a mark's ink is that of dots `pen` wide.
TEST_P(ClockFaceScale, TwelveDottedMarksOfThePenWidth)
{
    const ScaleCase c = GetParam();
    const Picture face = Face(kHandsLowerRight, c.scale);
    const int cx = c.width / 2, cy = c.height / 2, w = c.pen;
    for (int i = 0; i < 16; ++i) {
        const double a = 2 * kPi * i / 16;
        const int x1 = cx - R(cx * std::sin(a) * 0.95), y1 = cy + R(cy * std::cos(a) * 0.95);
        const int x2 = cx + R(0.9 * (x1 - cx)), y2 = cy + R(0.9 * (y1 - cy));
        int black = 0, coloured = 0;
        double ink = 0;
        for (int y = std::min(y1, y2) - w - 2; y <= std::max(y1, y2) + w + 2; ++y)
            for (int x = std::min(x1, x2) - w - 2; x <= std::max(x1, x2) + w + 2; ++x) {
                const Rgba p = face.Pixel(x, y);
                black += p.a > 0 && p.r == 0 && p.g == 0 && p.b == 0;
                coloured += p.a > 0;
                ink += p.a / 255.0;
            }
        if (i % 4 == 0) {
            EXPECT_EQ(coloured, 0) << "labelled place " << i;
            continue;
        }
        EXPECT_GT(black, 0) << "mark " << i;
        // Marks on the upper left lie far from the hands and their shadow: their ink is
        // w times the dots' length (dots and gaps w long along the line lengthened by w / 2 at
        // each end). Lines one pixel wide are rasterised as thin lines, whose coverage is only
        // roughly their area.
        if (i == 5 || i == 6 || i == 7) {
            const double length = std::hypot(x2 - x1, y2 - y1) + w;
            double dots = 0;
            for (double from = 0; from < length; from += 2.0 * w)
                dots += std::min(length, from + w) - from;
            EXPECT_NEAR(ink, w * dots, (w > 1 ? 0.1 : 0.4) * w * dots) << "mark " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ClockFaceScale,
                         ::testing::Values(ScaleCase{1.0f, 152, 110, 1, 5},
                                           ScaleCase{1.5f, 228, 165, 2, 7},
                                           ScaleCase{2.0f, 304, 220, 3, 10}));

// ---- hands --------------------------------------------------------------------------------

struct HandsCase {
    const char *name;
    float T;
    float scale;
    bool oldClock;
    double degrees[3];  // hour, part, fine: counter-clockwise from straight up on the screen
};

class ClockFaceHands : public ::testing::TestWithParam<HandsCase> {};

// Every hand-coloured pixel lies on one of the three expected hands, and each hand shows along
// its outer part; where a hand is apart from the others its own colour shows there.
TEST_P(ClockFaceHands, PointWhereTheTimeSays)
{
    const HandsCase c = GetParam();
    const Picture face = Face(c.T, c.scale, c.oldClock);
    const int W = face.Width(), H = face.Height();
    Segment hands[3];
    for (int k = 0; k < 3; ++k)
        hands[k] = ExpectedHand(k, c.degrees[k], W, H, c.scale);

    int stray = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!IsHandColoured(face.Pixel(x, y)))
                continue;
            bool onHand = false;
            for (const Segment &s : hands)
                onHand = onHand || DistanceFromStroke(s, x, y) <= s.halfWidth + 2.0;
            if (!onHand && stray++ < 5)
                ADD_FAILURE() << "hand colour off the hands at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(stray, 0);

    auto apart = [&](int k) {
        for (int j = 0; j < 3; ++j) {
            const double gap = std::fabs(std::remainder(c.degrees[k] - c.degrees[j], 360.0));
            if (j != k && gap < 20.0)
                return false;
        }
        return true;
    };
    // the fine hand alone reaches this far
    const Rgba fine = PixelAlong(face, hands[2], 0.9);
    EXPECT_TRUE(IsHandColoured(fine));
    EXPECT_GT(fine.r, 100);
    EXPECT_LT(fine.g, 30);
    // beyond the hour hand's reach: the part hand (orange), or it under the fine hand
    const Rgba part = PixelAlong(face, hands[1], 0.85);
    EXPECT_TRUE(IsHandColoured(part));
    if (apart(1)) {
        EXPECT_GT(part.r, 100);
        EXPECT_GT(part.g, part.r / 4);
        EXPECT_LT(part.g, part.r);
    }
    const Rgba hour = PixelAlong(face, hands[0], 0.7);
    EXPECT_TRUE(IsHandColoured(hour));
    if (apart(0)) {
        EXPECT_GT(hour.g, 50);
        EXPECT_LT(hour.r, 30);
    }
}

// The standard face turns counter-clockwise with 16 at the top; the turned face clockwise with
// 16 at the bottom, so a hand at angle A lies at 180 - A.
INSTANTIATE_TEST_SUITE_P(
    Times, ClockFaceHands,
    ::testing::Values(
        HandsCase{"Hour16AllUp", 16.000f, 1.0f, false, {0, 0, 0}},
        HandsCase{"Hour16AllUpAt2x", 16.000f, 2.0f, false, {0, 0, 0}},
        HandsCase{"Hour16AllDownOldClock", 16.000f, 1.0f, true, {180, 180, 180}},
        HandsCase{"Hour16AllDownOldClockAt2x", 16.000f, 2.0f, true, {180, 180, 180}},
        // one sixteenth of a turn toward the left; part and fine hands at the top
        HandsCase{"Hour1", 1.000f, 1.0f, false, {22.5, 0, 0}},
        HandsCase{"Hour1At2x", 1.000f, 2.0f, false, {22.5, 0, 0}},
        HandsCase{"Hour1OldClock", 1.000f, 1.0f, true, {157.5, 180, 180}},
        // 72 parts are half an hour: part hand down, hour hand halfway from 15 to 16
        HandsCase{"HalfPastHour15", 15.072f, 1.0f, false, {348.75, 180, 0}},
        HandsCase{"HalfPastHour15At2x", 15.072f, 2.0f, false, {348.75, 180, 0}},
        // 36.5 parts: a quarter hour and half a part
        HandsCase{"Hour8Part36AndAHalf", 8.0365f, 1.0f, false, {185.703125, 91.25, 180}},
        HandsCase{"Hour8Part36AndAHalfOldClock", 8.0365f, 1.0f, true, {-5.703125, 88.75, 0}},
        HandsCase{"Hour8Part36AndAHalfAt1_5", 8.0365f, 1.5f, false, {185.703125, 91.25, 180}}),
    [](const ::testing::TestParamInfo<HandsCase> &info) { return std::string(info.param.name); });

// ---- strokes, their alpha and the shadow, along a hand lying on an axis ---------------------

// What a hand is made of: its colour (drawn at alpha 63), its length as a share of the radius,
// where stroke A and strokes B and C begin (shares of the way from the centre to the tip), and
// the widths of A and B and of C at scale 1.
struct HandMake {
    int rgb[3];
    float length, innerA, innerBC;
    int widthAB, widthC;
};

constexpr HandMake kMake[3] = {
    {{0x00, 0x7F, 0x00}, 0.4f, 1.0f / 3.0f, 0.33f, 9, 5},  // hour
    {{0xFF, 0x7F, 0x00}, 0.6f, 2.0f / 9.0f, 0.75f, 7, 3},  // part
    {{0xFF, 0x00, 0x00}, 0.8f, 1.0f / 6.0f, 0.82f, 5, 1},  // fine
};
constexpr double kHandAlpha = 63.0 / 255.0;
constexpr double kShadowAlpha = 96.0 / 255.0;

enum class Axis { Left, Down };

struct StrokeCase {
    const char *name;
    float T;
    int k;  // the hand looked at; the other two lie at least 90 degrees away from it
    Axis axis;
    float scale;
};

// One stroke in the hand's own coordinates: from `from` to `to` along the hand (square ends
// included) and `half` to either side of its middle line.
struct Band {
    double from, to, half;
};

// Overlap of the pixel centred on p with the interval [lo, hi].
double Overlap(int p, double lo, double hi)
{
    return std::max(0.0, std::min(hi, p + 0.5) - std::max(lo, p - 0.5));
}

// A hand pointing along an axis, seen in its own coordinates: d along the hand from the centre,
// e across it toward the lower right (down for a hand pointing left, right for one pointing down).
class AxisHand {
public:
    AxisHand(const StrokeCase &c, const Picture &face) : c_(c), face_(face)
    {
        const HandMake &m = kMake[c.k];
        const int cx = face.Width() / 2, cy = face.Height() / 2;
        cx_ = cx, cy_ = cy;
        // The ends lie on whole pixels: the tip at R(radius x length), the inner ends at R(that x
        // share), the products in single precision.
        const float radius = static_cast<float>(c.axis == Axis::Left ? cx : cy) * m.length;
        tip = R(radius);
        innerA = R(radius * m.innerA);
        innerBC = R(radius * m.innerBC);
        halfAB = R(m.widthAB * c.scale) / 2.0;
        halfC = R(m.widthC * c.scale) / 2.0;
        bands[0] = {innerA - halfAB, tip + halfAB, halfAB};    // A
        bands[1] = {innerBC - halfAB, tip + halfAB, halfAB};   // B
        bands[2] = {innerBC - halfC, tip + halfC, halfC};      // C
    }

    // The stored (premultiplied) pixel at (d, e).
    QRgb At(int d, int e) const
    {
        return c_.axis == Axis::Left ? face_.Row(cy_ + e)[cx_ - d] : face_.Row(cy_ + d)[cx_ + e];
    }

    // How much of the pixel at (d, e) each stroke covers.
    std::array<double, 3> Coverage(int d, int e) const
    {
        std::array<double, 3> cover;
        for (int i = 0; i < 3; ++i)
            cover[i] = Overlap(d, bands[i].from, bands[i].to) *
                       Overlap(e, -bands[i].half, bands[i].half);
        return cover;
    }

    // The share of the hand's colour that three translucent strokes of that cover lay down.
    static double Laid(const std::array<double, 3> &cover)
    {
        double through = 1.0;
        for (double v : cover)
            through *= 1.0 - kHandAlpha * v;
        return 1.0 - through;
    }

    // The same share read back from a pixel: its premultiplied channel of the colour's strongest
    // component. No other hand and nothing else coloured lies near the hand, and the shadow, the
    // marks and the ornament underneath are black, which adds nothing to a premultiplied colour.
    double LaidAt(int d, int e) const
    {
        const QRgb p = At(d, e);
        const HandMake &m = kMake[c_.k];
        return m.rgb[0] != 0 ? qRed(p) / 255.0 : qGreen(p) / double(m.rgb[1]);
    }

    int tip, innerA, innerBC;
    double halfAB, halfC;
    Band bands[3];

private:
    const StrokeCase &c_;
    const Picture &face_;
    int cx_ = 0, cy_ = 0;
};

class ClockFaceStrokes : public ::testing::TestWithParam<StrokeCase> {};

// Every pixel from just before stroke A begins to just past the tip, and across to just beyond
// the broad strokes, holds the hand's colour at alpha 63 laid down once by each stroke covering
// it: one layer where only A reaches, two where B joins it, three on the middle line C; so the
// pixels on either side of each inner end, and the width of the darkest middle line, are those
// of the fractions and widths of the hand.
TEST_P(ClockFaceStrokes, EachStrokeBeginsAtItsShareOfTheHandAndIsItsWidth)
{
    const StrokeCase c = GetParam();
    const Picture face = Face(c.T, c.scale);
    const AxisHand hand(c, face);
    const HandMake &m = kMake[c.k];
    ASSERT_LE(hand.innerA, hand.innerBC);

    int wrong = 0;
    const int reach = static_cast<int>(hand.halfAB) + 2;
    for (int d = static_cast<int>(std::ceil(hand.bands[0].from)) - 1; d <= hand.tip + reach; ++d)
        for (int e = -reach; e <= reach; ++e) {
            const std::array<double, 3> cover = hand.Coverage(d, e);
            const bool whole = std::all_of(cover.begin(), cover.end(),
                                           [](double v) { return v == 0.0 || v == 1.0; });
            const double laid = AxisHand::Laid(cover);
            const QRgb p = hand.At(d, e);
            const int got[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int ch = 0; ch < 3; ++ch) {
                const double expected = m.rgb[ch] * laid;
                if (std::fabs(got[ch] - expected) > (whole ? 2.5 : 4.0) && wrong++ < 8)
                    ADD_FAILURE() << "along " << d << ", across " << e << ", channel " << ch
                                  << ": " << got[ch] << " where " << expected << " belongs";
            }
        }
    EXPECT_EQ(wrong, 0);

    // The darkest middle line, counted across the hand between the inner end of C and the tip:
    // the third layer's share of each pixel adds up to the width of stroke C, and the layers
    // beneath it to that of A and B.
    const int d = (hand.innerBC + hand.tip) / 2;
    const double three = hand.LaidAt(d, 0);
    const double two = hand.LaidAt(d, static_cast<int>(std::floor(hand.halfAB - 0.5)));
    ASSERT_GT(three, two);
    double middle = 0, broad = 0;
    for (int e = -reach; e <= reach; ++e) {
        const double laid = hand.LaidAt(d, e);
        middle += std::clamp((laid - two) / (three - two), 0.0, 1.0);
        broad += std::clamp(laid / two, 0.0, 1.0);
    }
    EXPECT_NEAR(middle, 2 * hand.halfC, 0.25);
    EXPECT_NEAR(broad, 2 * hand.halfAB, 0.5);
}

// The shadow is stroke A of the hand in black at alpha 96, moved k pixels right and down, blurred
// by R(4 x S) and laid at (1, 1). Read back through the hand (whose own share is known from its
// colour) and beside it, across the inner part of the hand: all of it black, as much of it as the
// stroke's width at alpha 96, centred k + 1 pixels toward the lower right, and reaching R(4 x S)
// beyond the moved stroke on either side, so further out on the lower right than on the upper
// left.
TEST_P(ClockFaceStrokes, ShadowFallsBlurredToTheLowerRight)
{
    const StrokeCase c = GetParam();
    const Picture face = Face(c.T, c.scale);
    const AxisHand hand(c, face);
    const int shift = c.k + 1;
    const int blur = R(4.0 * c.scale);
    // Along the hand the shadow moves outward for a hand pointing down, inward for one pointing
    // left; only where the whole blur lies within the moved stroke does a cut across it hold all
    // of it. The black centre ornament (its cross-bars stand s + s div 2 from the centre, s being
    // W div 30, and are a pen width W div 100 wide) is kept out too.
    const int along = c.axis == Axis::Down ? shift : -shift;
    const int ornament = face.Width() / 30 + face.Width() / 30 / 2 + face.Width() / 100 + 1;
    const int from = std::max(
        static_cast<int>(std::ceil(hand.innerA - hand.halfAB + along + blur)) + 1, ornament + 1);
    const int to = static_cast<int>(std::floor(hand.tip + hand.halfAB + along - blur)) - 1;
    ASSERT_LT(from, to);
    const int side = static_cast<int>(hand.halfAB) + shift + blur + 4;

    double mass = 0, moment = 0;
    int below = -side, above = -side, cuts = 0, coloured = 0;
    for (int d = from; d <= to; ++d, ++cuts)
        for (int e = -side; e <= side; ++e) {
            const QRgb p = hand.At(d, e);
            const double laid = hand.LaidAt(d, e);
            const double shadow = 1.0 - (1.0 - qAlpha(p) / 255.0) / (1.0 - laid);
            if (laid < 0.5 / 255 && (qRed(p) | qGreen(p) | qBlue(p)) != 0)
                ++coloured;  // beside the hand nothing but black
            mass += shadow;
            moment += shadow * e;
            if (qAlpha(p) > 1) {
                below = std::max(below, e);
                above = std::max(above, -e);
            }
        }
    EXPECT_EQ(coloured, 0);
    const double width = 2 * hand.halfAB;
    EXPECT_NEAR(mass / cuts, kShadowAlpha * width, 0.04 * kShadowAlpha * width);
    EXPECT_NEAR(moment / mass, shift, 0.25);
    // The moved stroke's last row or column lies at shift + halfAB - 1/2 (a half-covered one at
    // shift + halfAB for even widths); the blur carries it R(4 x S) further and no further, its
    // faint outermost pixel perhaps one short of that.
    const double edge = hand.halfAB - 0.5;
    EXPECT_GE(below, shift + edge + blur - 1) << "on the lower right";
    EXPECT_LE(below, shift + edge + blur + 0.5) << "on the lower right";
    EXPECT_GE(above, edge - shift + blur - 1) << "on the upper left";
    EXPECT_LE(above, edge - shift + blur + 0.5) << "on the upper left";
}

INSTANTIATE_TEST_SUITE_P(
    Hands, ClockFaceStrokes,
    ::testing::Values(
        // hour 4: hour hand left, part and fine hands up
        StrokeCase{"HourLeft", 4.000f, 0, Axis::Left, 1.0f},
        StrokeCase{"HourLeftAt2x", 4.000f, 0, Axis::Left, 2.0f},
        // hour 8: hour hand down, part and fine hands up
        StrokeCase{"HourDown", 8.000f, 0, Axis::Down, 1.0f},
        StrokeCase{"HourDownAt1_5", 8.000f, 0, Axis::Down, 1.5f},
        // 36 parts, a quarter hour: part hand left, fine hand up, hour hand to the lower right
        StrokeCase{"PartLeft", 10.036f, 1, Axis::Left, 1.0f},
        StrokeCase{"PartLeftAt2x", 10.036f, 1, Axis::Left, 2.0f},
        // 72 parts: part hand down, fine hand up, hour hand to the left and a little up
        StrokeCase{"PartDown", 3.072f, 1, Axis::Down, 1.0f},
        StrokeCase{"PartDownAt1_5", 3.072f, 1, Axis::Down, 1.5f},
        // 108.25 parts: fine hand left, part hand right, hour hand up
        StrokeCase{"FineLeft", 15.10825f, 2, Axis::Left, 1.0f},
        StrokeCase{"FineLeftAt2x", 15.10825f, 2, Axis::Left, 2.0f},
        // 36.5 parts: fine hand down, part hand left, hour hand right
        StrokeCase{"FineDown", 12.0365f, 2, Axis::Down, 1.0f},
        StrokeCase{"FineDownAt2x", 12.0365f, 2, Axis::Down, 2.0f}),
    [](const ::testing::TestParamInfo<StrokeCase> &info) { return std::string(info.param.name); });

// ---- days line ----------------------------------------------------------------------------

class ClockFaceDaysLine : public ::testing::TestWithParam<float> {};

// Hands at hour 8 and 36.5 parts: hour and fine hand down, part hand left, clear of the line.
constexpr float kHandsAwayFromTheLine = 8.0365f;

TEST_P(ClockFaceDaysLine, CentredAboveTheCentreOnlyWhenNotToday)
{
    const float scale = GetParam();
    const std::string text = "+112 дней";
    const SystemFont serif{"Serif", R(12.0 * scale), true};
    const QSize size = SystemTextSize(serif, text);
    const Picture today = Face(kHandsAwayFromTheLine, scale);
    const Picture other = Face(kHandsAwayFromTheLine, scale, false, text);
    const int W = other.Width(), H = other.Height();
    const int top = R(H / 2.0 - 2.0 * size.height()), bottom = top + size.height();
    ASSERT_LT(bottom, H / 2 - W / 30 - 1);  // above the ornament

    // What the line adds to the face: black ink within its text box, nothing elsewhere.
    int left = W, right = -1, inkTop = H, inkBottom = -1, black = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (y >= top - 2 && y < bottom + 2 && x >= W / 6 && x < W - W / 6) {
                EXPECT_EQ(today.Pixel(x, y).a, 0) << "today: (" << x << ", " << y << ")";
            }
            if (other.Pixel(x, y) == today.Pixel(x, y))
                continue;
            black += IsBlack(other.Pixel(x, y));
            left = std::min(left, x);
            right = std::max(right, x);
            inkTop = std::min(inkTop, y);
            inkBottom = std::max(inkBottom, y);
        }
    EXPECT_GT(black, 30 * scale * scale);
    EXPECT_GE(inkTop, top);
    EXPECT_LT(inkBottom, bottom);
    // centred: the ink's middle within two pixels of the face's middle
    EXPECT_NEAR((left + right + 1) / 2.0, W / 2.0, 2.0 * scale);
    EXPECT_NEAR(right - left + 1, size.width(), 3.0 * scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, ClockFaceDaysLine, ::testing::Values(1.0f, 2.0f));

// ---- labels -------------------------------------------------------------------------------

struct LabelCase {
    float scale;
    bool oldClock;
};

class ClockFaceLabels : public ClockFaceFont, public ::testing::WithParamInterface<LabelCase> {
protected:
    // The four labels where they belong on a face of the given size, drawn alone.
    Picture Expected(int W, int H, bool oldClock)
    {
        Picture p(W, H);
        const float th = font_->TextHeight();
        auto draw = [&](const char *text, int x, int y) {
            font_->DrawTextContour(p, text, x, y, RgbHex(0xFFFFFF), 2.0f * GetParam().scale);
            font_->DrawText(p, text, x, y, RgbHex(0x000080));
        };
        auto centred = [&](const char *text) { return R(W - font_->TextWidth(text)) / 2; };
        const int bottom = H - R(th * 4.0f / 5.0f), side = R(H - th) / 2 + 3;
        draw("SI^", centred("SI^") + 1, oldClock ? bottom : 4);
        draw("Д'^", 5, side);
        draw("И'^", centred("И'^") + 3, oldClock ? 4 : bottom + 2);
        draw("ВI^", W - R(font_->TextWidth("ВI^")) - 3, side);
        return p;
    }

    // Pixels where one picture is navy and the other is not, and the navy pixels of the first.
    static std::pair<int, int> NavyMismatch(const Picture &a, const Picture &b)
    {
        int differ = 0, navy = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const bool na = IsNavy(a.Pixel(x, y));
                navy += na;
                differ += na != IsNavy(b.Pixel(x, y));
            }
        return {differ, navy};
    }
};

// Hands on the diagonals (hour 2 and 18.375 parts): clear of the labels on both faces.
constexpr float kHandsOnTheDiagonals = 2.018375f;

TEST_P(ClockFaceLabels, SixteenAndEightSwapPlacesWithTheOldClock)
{
    const LabelCase c = GetParam();
    const Picture face = Face(kHandsOnTheDiagonals, c.scale, c.oldClock, {}, font_.get());
    EXPECT_EQ(font_->SizeInPixels(), static_cast<float>(R(22.0 * c.scale)));
    const Picture expected = Expected(face.Width(), face.Height(), c.oldClock);
    const auto [differ, navy] = NavyMismatch(expected, face);
    ASSERT_GT(navy, 200 * c.scale * c.scale);
    EXPECT_LE(differ, navy / 50);
    // the other face's labels do not fit
    const auto [differOther, navyOther] =
        NavyMismatch(Expected(face.Width(), face.Height(), !c.oldClock), face);
    EXPECT_GT(differOther, navyOther / 5);
    // the glyphs carry their white contour
    int white = 0;
    for (int y = 0; y < face.Height(); ++y)
        for (int x = 0; x < face.Width(); ++x) {
            const Rgba p = face.Pixel(x, y);
            white += p.a >= 128 && p.r >= 200 && p.g >= 200 && p.b >= 200;
        }
    EXPECT_GT(white, navy / 10);
}

// The labels are drawn once for the font settings they show: a face made after a change of the
// font's settings shows the labels of the new settings, not those of the face before.
TEST_P(ClockFaceLabels, FollowAChangeOfTheFontSettings)
{
    const LabelCase c = GetParam();
    const float widthFactor = font_->WidthFactor();
    Face(kHandsOnTheDiagonals, c.scale, c.oldClock, {}, font_.get());
    font_->SetWidthFactor(0.6f);
    const Picture narrow = Face(kHandsOnTheDiagonals, c.scale, c.oldClock, {}, font_.get());
    const auto [differ, navy] =
        NavyMismatch(Expected(narrow.Width(), narrow.Height(), c.oldClock), narrow);
    font_->SetWidthFactor(widthFactor);
    const Picture wide = Face(kHandsOnTheDiagonals, c.scale, c.oldClock, {}, font_.get());
    const auto [differWide, navyWide] =
        NavyMismatch(Expected(wide.Width(), wide.Height(), c.oldClock), wide);
    ASSERT_GT(navy, 100 * c.scale * c.scale);
    EXPECT_LE(differ, navy / 50);
    EXPECT_LE(differWide, navyWide / 50);
    EXPECT_GT(navyWide, navy) << "the wide labels have more ink than the narrow ones";
}

// A days line drawn before the labels leaves them as they are drawn onto an empty face.
TEST_P(ClockFaceLabels, AreTheSameWithAndWithoutTheDaysLine)
{
    const LabelCase c = GetParam();
    const Picture today = Face(kHandsOnTheDiagonals, c.scale, c.oldClock, {}, font_.get());
    const Picture other = Face(kHandsOnTheDiagonals, c.scale, c.oldClock, "+112 дней", font_.get());
    int navyToday = 0, navyLost = 0;
    for (int y = 0; y < today.Height(); ++y)
        for (int x = 0; x < today.Width(); ++x)
            if (IsNavy(today.Pixel(x, y))) {
                ++navyToday;
                navyLost += today.Pixel(x, y) != other.Pixel(x, y);
            }
    ASSERT_GT(navyToday, 200 * c.scale * c.scale);
    EXPECT_EQ(navyLost, 0);
}

INSTANTIATE_TEST_SUITE_P(Faces, ClockFaceLabels,
                         ::testing::Values(LabelCase{1.0f, false}, LabelCase{1.0f, true},
                                           LabelCase{2.0f, false}, LabelCase{2.0f, true}));

TEST(ClockFaceLabelsMissing, NoFontDrawsTheFaceWithoutLabels)
{
    const Picture face = Face(kHandsOnTheDiagonals, 1.0f);
    int navy = 0, hands = 0;
    for (int y = 0; y < face.Height(); ++y)
        for (int x = 0; x < face.Width(); ++x) {
            navy += IsNavy(face.Pixel(x, y));
            hands += IsHandColoured(face.Pixel(x, y));
        }
    EXPECT_EQ(navy, 0);
    EXPECT_GT(hands, 200);
}

// ---- the timer's call -----------------------------------------------------------------------

class DrawSlavicClockTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Settings; }
    void TearDown() override
    {
        Settings = saved_;
        ClockBmp = Picture();
    }
    TSettings saved_;
};

TEST_F(DrawSlavicClockTest, ReplacesClockBmpWithTheFaceOfTheSettings)
{
    ClockBmp = Picture(152, 110);
    Settings.Scale = 2.0f;
    Settings.OldClock = true;
    DrawSlavicClock(16.0f, nullptr, "");
    ASSERT_EQ(ClockBmp.Width(), 304);
    ASSERT_EQ(ClockBmp.Height(), 220);
    // the turned face: hands down from the centre, nothing above it
    EXPECT_TRUE(IsHandColoured(ClockBmp.Pixel(152, 110 + 40)));
    EXPECT_FALSE(IsHandColoured(ClockBmp.Pixel(152, 110 - 40)));

    Settings.Scale = 1.0f;
    Settings.OldClock = false;
    DrawSlavicClock(16.0f, nullptr, "+1 день");
    ASSERT_EQ(ClockBmp.Width(), 152);
    EXPECT_TRUE(IsHandColoured(ClockBmp.Pixel(76, 55 - 20)));
    EXPECT_FALSE(IsHandColoured(ClockBmp.Pixel(76, 55 + 20)));
}

// ---- the face kept between ticks ------------------------------------------------------------

// The Slavic time T of a moment given in seconds after hour 1 began: a part lasts 37.5 s.
float SlavicTimeAfter(double seconds)
{
    const double parts = seconds / 37.5;
    const double hour = 1.0 + std::fmod(std::floor(parts / 144.0), 16.0);
    return static_cast<float>(hour + std::fmod(parts, 144.0) / 1000.0);
}

int DifferingPixels(const Picture &a, const Picture &b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y)
        differ += static_cast<int>(std::mismatch(a.Row(y), a.Row(y) + a.Width(), b.Row(y)).first !=
                                   a.Row(y) + a.Width());
    return differ;
}

struct KeptFaceCase {
    float scale;
    bool oldClock;
    double start;  // seconds after hour 1 began
};

class ClockFaceKept : public ClockFaceFont, public ::testing::WithParamInterface<KeptFaceCase> {};

// The pixels where two faces differ that lie outside `rect`.
int DifferingOutside(const Picture &a, const Picture &b, const QRect &rect)
{
    int outside = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            outside += a.Row(y)[x] != b.Row(y)[x] && !rect.contains(x, y);
    return outside;
}

// Tick after tick, across the end of an hour (when the hour and part hands move too), through a
// change of the days line and back, the face redrawn only where hands moved is the face drawn
// whole, and every pixel a tick changed lies in the rectangle it gives as changed.
TEST_P(ClockFaceKept, RedrawnWhereHandsMovedIsTheFaceDrawnWhole)
{
    const KeptFaceCase c = GetParam();
    ClockFaceSources sources;
    sources.Scale = c.scale;
    sources.OldClock = c.oldClock;
    sources.FontClock = font_.get();
    ClockFaceUpdater updater;
    Picture face;
    int wrongTicks = 0, firstWrong = -1, changedOutside = 0, smallerThanWhole = 0;
    for (int tick = 0; tick < 240; ++tick) {
        sources.DaysFromToday = tick >= 100 && tick < 110 ? "+1 день" : "";
        const float T = SlavicTimeAfter(c.start + 0.5 * tick);
        const Picture before = face;
        updater.Update(face, T, sources);
        if (DifferingPixels(face, RenderSlavicClock(T, sources)) != 0 && wrongTicks++ == 0)
            firstWrong = tick;
        const QRect whole(0, 0, face.Width(), face.Height());
        if (tick == 0 || tick == 100 || tick == 110) {
            EXPECT_EQ(updater.Changed(), whole) << "a face drawn whole, tick " << tick;
        } else {
            changedOutside += DifferingOutside(before, face, updater.Changed());
            smallerThanWhole += updater.Changed().width() * updater.Changed().height() < whole.width() * whole.height() / 2;
        }
    }
    EXPECT_EQ(wrongTicks, 0) << "first at tick " << firstWrong;
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(smallerThanWhole, 200);  // the fine hand's moves change a small part of the face
}

INSTANTIATE_TEST_SUITE_P(Faces, ClockFaceKept,
                         ::testing::Values(KeptFaceCase{1.0f, false, 1.5 * 3600 - 40.0},
                                           KeptFaceCase{2.0f, false, 5 * 1.5 * 3600 - 20.0},
                                           KeptFaceCase{1.0f, true, 15 * 1.5 * 3600 - 60.0},
                                           KeptFaceCase{1.5f, true, 1000.0}));

// A face changed or replaced behind the updater's back is drawn whole again, not patched.
TEST_F(ClockFaceFont, AFaceChangedElsewhereIsDrawnWholeAgain)
{
    ClockFaceSources sources;
    sources.FontClock = font_.get();
    ClockFaceUpdater updater;
    Picture face;
    updater.Update(face, 3.050f, sources);
    face.Fill(RgbHex(0xFF00FF));
    updater.Update(face, 3.0501f, sources);
    EXPECT_EQ(DifferingPixels(face, RenderSlavicClock(3.0501f, sources)), 0);

    face = Picture(10, 10);
    updater.Update(face, 3.0502f, sources);
    EXPECT_EQ(DifferingPixels(face, RenderSlavicClock(3.0502f, sources)), 0);

    // a copy held elsewhere keeps the old face while the updater's picture moves on
    const Picture held = face;
    updater.Update(face, 3.0503f, sources);
    EXPECT_EQ(DifferingPixels(held, RenderSlavicClock(3.0502f, sources)), 0);
    EXPECT_EQ(DifferingPixels(face, RenderSlavicClock(3.0503f, sources)), 0);
}

}  // namespace
}  // namespace zorevik
