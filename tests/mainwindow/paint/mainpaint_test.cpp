// The paint of the main window, checked by its pixels: the ring of ornament tiles, the header
// lines in their rows, colours and sizes, the holiday fitting, the places of the prepared pictures, the
// sound-off sign, the arrow strip, the grid view with its backdrop and the busy flag of the grid
// picture.
#include "mainwindow/paint/mainpaint.h"

#include "calendar/mathutil.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "mainwindow/paint/sorbmplock.h"
#include "platform/fontcollection.h"
#include "platform/resourcestream.h"
#include "platform/textdrawer.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zorevik {
namespace {

int R(double v) { return static_cast<int>(Round(v)); }
// A design value at a scale, as the window places it.
int At(int design, float scale) { return static_cast<int>(Round(static_cast<float>(design) * scale)); }

constexpr Rgba WindowColour = RgbHex(0x76DAF3);
constexpr Rgba Navy = RgbHex(0x000080);
constexpr Rgba Red = RgbHex(0xFF0000);
constexpr Rgba Maroon = RgbHex(0x800000);
constexpr Rgba Purple = RgbHex(0x800080);
constexpr Rgba White = RgbHex(0xFFFFFF);

bool Near(Rgba a, Rgba b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// The pixels of a picture that show a colour at full strength, and the rows and columns they span.
struct Ink {
    int count = 0;
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
};

Ink InkOf(const Picture &p, Rgba colour, int rowFrom = 0, int rowTo = 1 << 30)
{
    Ink ink;
    for (int y = std::max(rowFrom, 0); y < std::min(rowTo, p.Height()); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (Near(p.Pixel(x, y), colour, 8)) {
                ++ink.count;
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

// Every pixel that is not fully transparent.
Ink AnyInk(const Picture &p, int rowFrom = 0, int rowTo = 1 << 30)
{
    Ink ink;
    for (int y = std::max(rowFrom, 0); y < std::min(rowTo, p.Height()); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (p.Pixel(x, y).a != 0) {
                ++ink.count;
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

// The month-grid picture of the paint's tests: each pixel tells where it lies.
Rgba Where(int x, int y)
{
    return Rgba{static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(y & 255),
                static_cast<std::uint8_t>(((x >> 8) << 4) | (y >> 8)), 255};
}

Picture WherePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = Where(x, y);
            image.setPixel(x, y, qRgba(c.r, c.g, c.b, c.a));
        }
    return Picture(image);
}

// The globals a paint reads, kept aside so that the tests leave them as they found them.
struct SavedGlobals {
    TSettings settings = Settings;
    std::int32_t geometry[DesignGeometryCount];
    THeaderTexts headerTexts = HeaderTexts;
    TShownDate shownDate = ShownDate;
    TGridViewState grid = GridViewState;
    std::int32_t tilesX = BgTilesX, tilesY = BgTilesY;
    float tileW = BgTileW, tileH = BgTileH;
    bool layoutAnimating = LayoutAnimating;
    std::int32_t hoverTicks = HoverTicks;
    float sunHeight = SunHeight;
    Picture bgTile = BgTileScaled, sunPart = SunPartBmp, strip = StripBmp, clock = ClockBmp,
            sor = SorBmp, soundOff = SoundOffScaled, arrowLeft = ArrowLeftScaled,
            arrowRight = ArrowRightScaled;

    SavedGlobals() { std::copy(std::begin(DesignGeometry), std::end(DesignGeometry), geometry); }
    void Restore()
    {
        Settings = settings;
        std::copy(std::begin(geometry), std::end(geometry), DesignGeometry);
        HeaderTexts = headerTexts;
        ShownDate = shownDate;
        GridViewState = grid;
        BgTilesX = tilesX, BgTilesY = tilesY, BgTileW = tileW, BgTileH = tileH;
        LayoutAnimating = layoutAnimating;
        HoverTicks = hoverTicks;
        SunHeight = sunHeight;
        BgTileScaled = bgTile, SunPartBmp = sunPart, StripBmp = strip, ClockBmp = clock;
        SorBmp = sor, SoundOffScaled = soundOff, ArrowLeftScaled = arrowLeft;
        ArrowRightScaled = arrowRight;
    }
};

// The design geometry as the window's definition gives it.
constexpr std::int32_t DesignValues[DesignGeometryCount] = {
    160, 84, 256, 170, 160, 24, 24, 56, 224, 108, 340, 76, 264, 4, 16, 152, 156,
    16,  40, 130, 128, 182, 110, 60, 20, 296, 112, 18, 304, 20, 279, 57, 70};

class MainPaint : public ::testing::Test {
protected:
    // The real fonts of the resources, in a collection of the tests' own.
    static void SetUpTestSuite()
    {
        collection_ = std::make_shared<class FontCollection>();
        for (const char *name : {"FN1", "FN2", "FN3"})
            collection_->AddStream(OpenResource(name, ResourceKind::Font));
        old_ = MakeFont("CyrillicOld", 20, 0.9f);
        pero_ = MakeFont("Pero", 26, 1.0f);
    }
    static void TearDownTestSuite()
    {
        old_.reset();
        pero_.reset();
        collection_.reset();
    }

    static std::unique_ptr<FreeTypeFont> MakeFont(const std::string &family, float size, float factor)
    {
        auto font = std::make_unique<FreeTypeFont>(collection_);
        font->SetName(family);
        font->SetHinted(false);
        font->SetClearType(true);
        font->SetQuality(FontQuality::Fine);
        font->SetLineFullHeight(true);
        font->SetSizeInPixels(size);
        font->SetWidthFactor(factor);
        return font;
    }

    void SetUp() override
    {
        std::swap(FontOld, old_);
        std::swap(FontPero, pero_);
        Settings = TSettings();
        std::copy(std::begin(DesignValues), std::end(DesignValues), DesignGeometry);
        HeaderTexts = THeaderTexts();
        ShownDate = TShownDate();
        GridViewState = TGridViewState();
        BgTilesX = BgTilesY = 0;
        BgTileW = BgTileH = 0.0f;
        LayoutAnimating = false;
        HoverTicks = -1;
        SunHeight = 0.0f;
        for (Picture *p : {&BgTileScaled, &SunPartBmp, &StripBmp, &ClockBmp, &SorBmp,
                           &SoundOffScaled, &ArrowLeftScaled, &ArrowRightScaled})
            *p = Picture();
        SorBmpLock.clear();
    }
    void TearDown() override
    {
        SorBmpLock.clear();
        std::swap(FontOld, old_);
        std::swap(FontPero, pero_);
        saved_.Restore();
    }

    // One paint onto a canvas of the given size filled with `background`.
    static Picture Paint(int width, int height, float scale, Rgba background = WindowColour)
    {
        Settings.Scale = scale;
        Picture canvas(width, height, background);
        QPainter painter(&canvas.Image());
        PaintMainWindow(painter, MainPaintArea{width, height, At(16, scale)});
        painter.end();
        return canvas;
    }

    static Picture Header(float scale)
    {
        Settings.Scale = scale;
        return RenderHeaderPicture();
    }

    static std::shared_ptr<class FontCollection> collection_;
    static std::unique_ptr<FreeTypeFont> old_, pero_;
    SavedGlobals saved_;
};

std::shared_ptr<class FontCollection> MainPaint::collection_;
std::unique_ptr<FreeTypeFont> MainPaint::old_, MainPaint::pero_;

// ---- The header drawn again only when its texts or fonts change ----------------------------

bool SamePixels(const Picture &a, const Picture &b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Row(y)[x] != b.Row(y)[x])
                return false;
    return true;
}

struct FontState {
    float size, widthFactor;
    bool bold, hinted;
    bool operator==(const FontState &) const = default;
};

FontState StateOf(const FreeTypeFont &f)
{
    return {f.SizeInPixels(), f.WidthFactor(), f.Bold(), f.Hinted()};
}

TEST_F(MainPaint, HeaderFollowsItsTextsAndFontsAndLeavesTheFontsAsDrawingIt)
{
    HeaderTexts.SlvDateText = "1 Рамхатъ, 7520";
    HeaderTexts.HallTitle = "Чертогъ Вепря";
    HeaderTexts.HolidayName = "Праздникъ";
    HeaderTexts.HolidayIsTomorrow = true;
    ShownDate.SlvWeekday = 2;
    const Picture first = Header(2.0f);
    const FontState oldAfter = StateOf(*FontOld), peroAfter = StateOf(*FontPero);

    // Fonts changed by someone else in between: the same header, the fonts left as before.
    FontOld->SetSizeInPixels(33.0f);
    FontOld->SetWidthFactor(1.4f);
    FontPero->SetSizeInPixels(9.0f);
    FontPero->SetHinted(true);
    EXPECT_TRUE(SamePixels(Header(2.0f), first));
    EXPECT_EQ(StateOf(*FontOld), oldAfter);
    EXPECT_EQ(StateOf(*FontPero), peroAfter);

    // Each input that shapes the header gives a new one.
    HeaderTexts.HallTitle = "Чертогъ Лиса";
    EXPECT_FALSE(SamePixels(Header(2.0f), first)) << "a new hall";
    HeaderTexts.HallTitle = "Чертогъ Вепря";
    EXPECT_TRUE(SamePixels(Header(2.0f), first));
    ShownDate.SlvWeekday = 3;
    EXPECT_FALSE(SamePixels(Header(2.0f), first)) << "another weekday";
    ShownDate.SlvWeekday = 2;
    HeaderTexts.HolidayIsTomorrow = false;
    EXPECT_FALSE(SamePixels(Header(2.0f), first)) << "the holiday today";
    HeaderTexts.HolidayIsTomorrow = true;
    EXPECT_FALSE(SamePixels(Header(1.0f), first)) << "another scale";
    FontOld->SetClearType(false);
    EXPECT_FALSE(SamePixels(Header(2.0f), first)) << "a font setting the paint does not set";
    FontOld->SetClearType(true);
    EXPECT_TRUE(SamePixels(Header(2.0f), first));
}

// A paint that renews part of the window leaves out pieces wholly outside it; within the part it
// draws the pixels of a whole paint.
TEST_F(MainPaint, APartialPaintDrawsThePixelsOfAWholeOneWithinItsPart)
{
    const float scale = 2.0f;
    const int width = 864, height = 672;
    SorBmp = Picture(1400, 1000, RgbHex(0x3366AA));
    for (int y = 0; y < SorBmp.Height(); y += 7)
        for (int x = 0; x < SorBmp.Width(); ++x)
            SorBmp.SetPixel(x, y, RgbHex(0xAA2211, 200));
    ClockBmp = Picture(At(152, scale), At(110, scale), RgbHex(0x00FF00, 90));
    HeaderTexts.HallTitle = "Чертогъ Вепря";
    const Picture whole = Paint(width, height, scale);
    for (const QRect part : {QRect(At(4, scale), At(182, scale), At(152, scale), At(110, scale)),
                             QRect(250, 120, 200, 300), QRect(600, 500, 264, 172)}) {
        Settings.Scale = scale;
        Picture canvas(width, height, WindowColour);
        QPainter painter(&canvas.Image());
        painter.setClipRect(part);
        PaintMainWindow(painter, MainPaintArea{width, height, At(16, scale)}, part);
        painter.end();
        int differ = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                differ += canvas.Row(y)[x] != whole.Row(y)[x];
        EXPECT_EQ(differ, 0) << part.x() << ", " << part.y();
    }
}

// ---- The ornament frame ----------------------------------------------------------------------

struct FrameCase {
    int width, height, tilesX, tilesY;  // the tile counts the layout gives for this size
};

class MainPaintFrame : public MainPaint, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(MainPaintFrame, OneRingOfOpaqueTilesAlongTheEdges)
{
    const FrameCase c = GetParam();
    BgTilesX = c.tilesX, BgTilesY = c.tilesY;
    BgTileW = static_cast<float>(c.width) / static_cast<float>(c.tilesX);
    BgTileH = static_cast<float>(c.height) / static_cast<float>(c.tilesY);
    const int tileW = R(BgTileW + 0.5f), tileH = R(BgTileH + 0.5f);
    // A translucent tile shows whether it replaced the canvas (alpha 200 stays) or was blended
    // onto it (alpha 255); its stored premultiplied form may move a channel by one.
    const Rgba tile = RgbHex(0x30A050, 200);
    BgTileScaled = Picture(tileW, tileH, tile);

    const Picture canvas = Paint(c.width, c.height, static_cast<float>(c.height) / 336.0f);
    for (int inset : {0, 2}) {
        for (int x = 0; x < c.width; ++x) {
            ASSERT_TRUE(Near(canvas.Pixel(x, inset), tile, 1)) << "top, x " << x;
            ASSERT_TRUE(Near(canvas.Pixel(x, c.height - 1 - inset), tile, 1)) << "bottom, x " << x;
        }
        for (int y = 0; y < c.height; ++y) {
            ASSERT_TRUE(Near(canvas.Pixel(inset, y), tile, 1)) << "left, y " << y;
            ASSERT_TRUE(Near(canvas.Pixel(c.width - 1 - inset, y), tile, 1)) << "right, y " << y;
        }
    }
    // Inside the ring, away from the grid view's backdrop, the window's own colour shows.
    EXPECT_EQ(canvas.Pixel(tileW + 1, tileH + 1), WindowColour);
    EXPECT_EQ(canvas.Pixel(c.width / 2, c.height - tileH - 2), WindowColour);
    EXPECT_EQ(canvas.Pixel(c.width - tileW - 2, c.height - tileH - 2), WindowColour);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainPaintFrame,
                         ::testing::Values(FrameCase{432, 336, 9, 7},    // design: 48 x 48
                                           FrameCase{864, 672, 9, 7},    // twice: 96 x 96
                                           FrameCase{160, 336, 4, 7},    // compact: 40 x 48
                                           FrameCase{514, 400, 11, 9}),  // 46.7 x 44.4
                         [](const auto &info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// ---- The header lines ----------------------------------------------------------------------

enum class Line { Date, Weekday, YearLine1, YearLine2, Holiday, HallTitle, HallGodText };

struct HeaderLineCase {
    const char *label;
    Line line;
    const char *text;  // for the weekday line: the name it shows
    int weekday;
    Rgba colour;
    int designY;
    int designSize;
    bool contour;
};

class MainPaintHeaderLine : public MainPaint,
                            public ::testing::WithParamInterface<std::tuple<HeaderLineCase, float>> {};

// Each line alone in the header: in its colour, in its rows, over a white contour only for the
// date and weekday lines, and no trace of another line's colour.
TEST_P(MainPaintHeaderLine, DrawnInItsColourInItsRows)
{
    const auto [c, scale] = GetParam();
    switch (c.line) {
    case Line::Date: HeaderTexts.SlvDateText = c.text; break;
    case Line::Weekday: ShownDate.SlvWeekday = c.weekday; break;
    case Line::YearLine1: HeaderTexts.YearLine1 = c.text; break;
    case Line::YearLine2: HeaderTexts.YearLine2 = c.text; break;
    case Line::Holiday: HeaderTexts.HolidayName = c.text; break;
    case Line::HallTitle: HeaderTexts.HallTitle = c.text; break;
    case Line::HallGodText: HeaderTexts.HallGodText = c.text; break;
    }
    const Picture header = Header(scale);
    ASSERT_EQ(header.Width(), At(152, scale));
    ASSERT_EQ(header.Height(), At(156, scale));

    const Ink ink = InkOf(header, c.colour);
    EXPECT_GE(ink.count, R(10 * scale * scale));
    for (Rgba other : {Navy, Red, Maroon, Purple})
        if (!(other == c.colour)) {
            EXPECT_EQ(InkOf(header, other).count, 0) << "a pixel of another line's colour";
        }
    EXPECT_EQ(InkOf(header, White).count > 0, c.contour);

    // All that is drawn lies within the line's text box (the contour reaches a little above).
    const Ink all = AnyInk(header);
    const int top = At(c.designY, scale);
    EXPECT_GE(all.top, top - R(2 * scale));
    EXPECT_LT(all.bottom, top + R(1.5 * c.designSize * scale));
    // Centred: the text box is centred, so the ink is too, up to the font's own side bearings.
    // For the lines in FontPero, which the paint leaves as it drew them, those bearings are
    // measured from the same text drawn alone.
    int bearings = 0;
    const bool pero = c.line == Line::YearLine1 || c.line == Line::YearLine2 ||
                      c.line == Line::HallTitle || c.line == Line::HallGodText;
    if (pero && FontPero) {
        const float width = FontPero->TextWidth(c.text);
        const int margin = 20;
        Picture alone(int(width) + 2 * margin, header.Height());
        FontPero->DrawText(alone, c.text, margin, 0, Maroon);
        const Ink own = AnyInk(alone);
        bearings = (own.left - margin) + (own.right + 1 - margin - int(std::lround(width)));
    }
    EXPECT_NEAR(all.left + all.right + 1, header.Width() + bearings, 3 * scale);
}

const HeaderLineCase HeaderLineCases[] = {
    {"Date", Line::Date, "1 Рамхатъ, 7520", 0, Navy, 2, 18, true},
    {"Weekday0", Line::Weekday, "Понедѣльникъ", 0, Navy, 20, 24, true},
    {"Weekday1", Line::Weekday, "Вторникъ", 1, Navy, 20, 24, true},
    {"Weekday2", Line::Weekday, "Тритейникъ", 2, Red, 20, 24, true},
    {"Weekday3", Line::Weekday, "Четвѣрикъ", 3, Navy, 20, 24, true},
    {"Weekday4", Line::Weekday, "Пятница", 4, Navy, 20, 24, true},
    {"Weekday5", Line::Weekday, "Шестица", 5, Navy, 20, 24, true},
    {"Weekday6", Line::Weekday, "Седьмица", 6, Red, 20, 24, true},
    {"Weekday7", Line::Weekday, "Осьмица", 7, Navy, 20, 24, true},
    {"Weekday8", Line::Weekday, "Недѣля", 8, Red, 20, 24, true},
    {"YearLine1", Line::YearLine1, "Лѣто 16 (144):", 0, Maroon, 74, 24, false},
    {"YearLine2", Line::YearLine2, "Храмъ", 0, Maroon, 92, 24, false},
    {"Holiday", Line::Holiday, "Рамхатъ", 0, Purple, 50, 20, false},
    {"HallTitle", Line::HallTitle, "Чертогъ Вепря", 0, Maroon, 112, 24, false},
    {"HallGodText", Line::HallGodText, "(Бога Рамхата)", 0, Maroon, 130, 24, false},
};

INSTANTIATE_TEST_SUITE_P(Lines, MainPaintHeaderLine,
                         ::testing::Combine(::testing::ValuesIn(HeaderLineCases),
                                            ::testing::Values(1.0f, 2.0f)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).label) + "_" +
                                    (std::get<1>(info.param) == 1.0f ? "1x" : "2x");
                         });

// The lines of FontOld above the year lines, each at its own pixel size and width factor.
struct LineFontCase {
    const char *label;
    void (*show)();    // puts the line (and only what it needs) into the header
    const char *text;  // what the line reads
    Rgba colour;
    int designY;
    int designSize;
    float widthFactor;
    bool contour;      // over a white contour of its glyphs
    int designRowsTo;  // the line's rows end above this design row (the holiday's below the mark)
};

class MainPaintLineFont : public MainPaint,
                          public ::testing::WithParamInterface<std::tuple<LineFontCase, float>> {};

// How much of the green of a white ground a line's glyphs take away at a pixel: the lines'
// colours have no green, so it is the glyphs' cover there, and a white contour beneath them
// vanishes on white.
double GlyphCover(const Picture &p, int x, int y)
{
    return 1.0 - p.Pixel(x, y).g / 255.0;
}

Picture OnWhite(const Picture &p)
{
    Picture ground(p.Width(), p.Height(), White);
    ground.PutImage(0, 0, p);
    return ground;
}

// The line's glyphs cover, pixel by pixel, what its text drawn alone covers in FontOld at
// R(size x S) pixels and the line's width factor, centred by that width at R(y x S): another
// size or width factor moves, widens or heightens them. The text alone is drawn onto white where
// the line lies over its white contour.
TEST_P(MainPaintLineFont, GlyphsAreTheTextAtTheLinesSizeAndWidthFactor)
{
    const auto [c, scale] = GetParam();
    c.show();
    const Picture header = OnWhite(Header(scale));

    FontOld->SetSizeInPixels(static_cast<float>(At(c.designSize, scale)));
    FontOld->SetBold(false);
    FontOld->SetWidthFactor(c.widthFactor);
    const int W = header.Width();
    const int x = R((static_cast<float>(W) - FontOld->TextWidth(c.text)) / 2.0f);
    Picture alone(W, header.Height());
    if (c.contour)
        alone.Fill(White);
    FontOld->DrawText(alone, c.text, static_cast<float>(x), static_cast<float>(At(c.designY, scale)),
                      c.colour);
    alone = OnWhite(alone);

    double own = 0, differ = 0;
    for (int y = 0; y < At(c.designRowsTo, scale); ++y)
        for (int px = 0; px < W; ++px) {
            const double a = GlyphCover(alone, px, y);
            own += a;
            differ += std::fabs(a - GlyphCover(header, px, y));
        }
    ASSERT_GT(own, 20 * scale * scale);
    // What differs is the fringe of the subpixel rendering where the contour thins out.
    EXPECT_LE(differ, 0.08 * own) << "of " << own;
}

const LineFontCase LineFontCases[] = {
    {"Date", [] { HeaderTexts.SlvDateText = "1 Рамхатъ, 7520"; }, "1 Рамхатъ, 7520", Navy, 2, 18,
     0.9f, true, 74},
    {"WeekdayNavy", [] { ShownDate.SlvWeekday = 0; }, "Понедѣльникъ", Navy, 20, 24, 0.85f, true, 74},
    {"WeekdayRed", [] { ShownDate.SlvWeekday = 8; }, "Недѣля", Red, 20, 24, 0.85f, true, 74},
    {"TomorrowMark",
     [] {
         HeaderTexts.HolidayName = "Дый";
         HeaderTexts.HolidayIsTomorrow = true;
     },
     "завтра:", Purple, 42, 14, 1.0f, false, 58},
};

INSTANTIATE_TEST_SUITE_P(Lines, MainPaintLineFont,
                         ::testing::Combine(::testing::ValuesIn(LineFontCases),
                                            ::testing::Values(1.0f, 2.0f)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).label) + "_" +
                                    (std::get<1>(info.param) == 1.0f ? "1x" : "2x");
                         });

TEST_F(MainPaint, WeekdayLineIsEmptyOutsideTheNineWeekdays)
{
    HeaderTexts.SlvDateText = "1 Рамхатъ, 7520";
    for (int weekday : {-1, 9}) {
        ShownDate.SlvWeekday = weekday;
        const Picture header = Header(1.0f);
        EXPECT_EQ(InkOf(header, Red).count, 0) << weekday;
        // Only the date line is drawn: nothing below its rows.
        EXPECT_LT(AnyInk(header).bottom, 2 + 24) << weekday;
        EXPECT_GT(InkOf(header, Navy).count, 0) << weekday;
    }
}

struct TomorrowCase {
    const char *label;
    std::string name;
    bool tomorrow;
    float scale;
    bool markShown;
};

class MainPaintTomorrow : public MainPaint, public ::testing::WithParamInterface<TomorrowCase> {};

// The tops of the runs of rows that hold ink, from the top down.
std::vector<int> RowRunTops(const Picture &p)
{
    std::vector<int> tops;
    bool inRun = false;
    for (int y = 0; y < p.Height(); ++y) {
        const bool ink = AnyInk(p, y, y + 1).count > 0;
        if (ink && !inRun)
            tops.push_back(y);
        inRun = ink;
    }
    return tops;
}

// "завтра:" stands at design row 42 only for a holiday of tomorrow, whose name then begins at
// 58; a holiday of today begins at 50; an empty name draws neither.
TEST_P(MainPaintTomorrow, MarkOnlyForAHolidayOfTomorrow)
{
    const TomorrowCase c = GetParam();
    HeaderTexts.HolidayName = c.name;
    HeaderTexts.HolidayIsTomorrow = c.tomorrow;
    const Picture header = Header(c.scale);
    const std::vector<int> tops = RowRunTops(header);
    const int slack = At(4, c.scale);
    if (c.name.empty()) {
        EXPECT_TRUE(tops.empty());
    } else if (c.markShown) {
        ASSERT_EQ(tops.size(), 2u);
        EXPECT_GE(tops[0], At(42, c.scale));
        EXPECT_LT(tops[0], At(50, c.scale));
        EXPECT_GE(tops[1], At(58, c.scale));
        EXPECT_LT(tops[1], At(58, c.scale) + slack);
        // The mark is wider than the short name.
        const Ink mark = AnyInk(header, tops[0], tops[1]);
        const Ink name = AnyInk(header, tops[1]);
        EXPECT_LT(mark.left, name.left);
        EXPECT_GT(mark.right, name.right);
    } else {
        ASSERT_EQ(tops.size(), 1u);
        EXPECT_GE(tops[0], At(50, c.scale));
        EXPECT_LT(tops[0], At(50, c.scale) + slack);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holidays, MainPaintTomorrow,
    ::testing::Values(TomorrowCase{"Tomorrow1x", "Дый", true, 1.0f, true},
                      TomorrowCase{"Tomorrow2x", "Дый", true, 2.0f, true},
                      TomorrowCase{"Today1x", "Дый", false, 1.0f, false},
                      TomorrowCase{"Today2x", "Дый", false, 2.0f, false},
                      TomorrowCase{"EmptyTomorrow", "", true, 1.0f, false},
                      TomorrowCase{"EmptyToday", "", false, 2.0f, false}),
    [](const auto &info) { return std::string(info.param.label); });

struct FitCase {
    const char *label;
    std::string name;
    bool tomorrow;
    float scale;
    int designSize;     // the size the line ends at
    bool narrowed;      // whether its width factor had to shrink
};

class MainPaintHolidayFit : public MainPaint, public ::testing::WithParamInterface<FitCase> {};

TEST_P(MainPaintHolidayFit, WideHolidayShrinksToTheHeader)
{
    const FitCase c = GetParam();
    HeaderTexts.HolidayName = c.name;
    HeaderTexts.HolidayIsTomorrow = c.tomorrow;
    const float factor = c.tomorrow ? 0.85f : 0.8f;
    const int W = At(152, c.scale);

    // The case is what its label says: measured at the line's first size and at 16.
    FontOld->SetSizeInPixels(static_cast<float>(At(c.tomorrow ? 16 : 20, c.scale)));
    FontOld->SetWidthFactor(factor);
    const float first = FontOld->TextWidth(c.name);
    FontOld->SetSizeInPixels(static_cast<float>(At(16, c.scale)));
    const float at16 = FontOld->TextWidth(c.name);
    if (c.designSize == (c.tomorrow ? 16 : 20) && !c.narrowed)
        ASSERT_LE(first, W);
    else if (!c.narrowed)
        ASSERT_TRUE(first > W + 1 && at16 < W - 1);
    else
        ASSERT_GT(at16, W + 1);

    const Picture header = Header(c.scale);
    EXPECT_EQ(FontOld->SizeInPixels(), At(c.designSize, c.scale));
    // The holiday is the one line drawn: where its ink reaches.
    const Ink ink = AnyInk(header, At(c.tomorrow ? 58 : 50, c.scale));
    ASSERT_GT(ink.count, 0);
    if (c.narrowed) {
        EXPECT_LT(FontOld->WidthFactor(), factor);
        // As wide as the header: the ink reaches both edges but for the glyphs' side bearings.
        EXPECT_LE(ink.left, R(3 * c.scale));
        EXPECT_GE(ink.right, W - 1 - R(3 * c.scale));
    } else {
        EXPECT_EQ(FontOld->WidthFactor(), factor);
        EXPECT_NEAR(ink.left + ink.right + 1, W, 3 * c.scale);
        EXPECT_GT(ink.left, 0);
    }
}

const std::string Fits = "Коляда";
const std::string FitsAt16 = "Рождество Бога Вышня";
const std::string TooWide = "Велик День Коляды и Рождества Бога Вышня";

INSTANTIATE_TEST_SUITE_P(
    Names, MainPaintHolidayFit,
    ::testing::Values(FitCase{"Fits1x", Fits, false, 1.0f, 20, false},
                      FitCase{"FitsAt16_1x", FitsAt16, false, 1.0f, 16, false},
                      FitCase{"FitsAt16_2x", FitsAt16, false, 2.0f, 16, false},
                      FitCase{"Narrowed1x", TooWide, false, 1.0f, 16, true},
                      FitCase{"Narrowed2x", TooWide, false, 2.0f, 16, true},
                      FitCase{"TomorrowFits1x", Fits, true, 1.0f, 16, false},
                      FitCase{"TomorrowFits2x", Fits, true, 2.0f, 16, false},
                      FitCase{"TomorrowNarrowed1x", TooWide, true, 1.0f, 16, true}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(MainPaint, FontsLeftAsTheLastLinesSetThem)
{
    HeaderTexts.HallGodText = "(Бога Рамхата)";
    ShownDate.SlvWeekday = 3;
    FontPero->SetHinted(true);
    Header(2.0f);
    EXPECT_EQ(FontPero->SizeInPixels(), 48);
    EXPECT_EQ(FontPero->WidthFactor(), 1.0f);
    EXPECT_FALSE(FontPero->Hinted());
    EXPECT_FALSE(FontPero->Bold());
    // No holiday: FontOld keeps the weekday line's settings.
    EXPECT_EQ(FontOld->SizeInPixels(), 48);
    EXPECT_EQ(FontOld->WidthFactor(), 0.85f);
}

// A font that failed to load leaves its lines out and the others in.
TEST_F(MainPaint, MissingFontLeavesItsLinesOut)
{
    HeaderTexts.SlvDateText = "1 Рамхатъ, 7520";
    ShownDate.SlvWeekday = 2;
    HeaderTexts.HolidayName = "Коляда";
    HeaderTexts.YearLine1 = "Лѣто 16 (144):";
    HeaderTexts.HallTitle = "Чертогъ Вепря";

    std::unique_ptr<FreeTypeFont> away;
    std::swap(FontOld, away);
    Picture header = Header(1.0f);
    std::swap(FontOld, away);
    EXPECT_EQ(InkOf(header, Navy).count + InkOf(header, Red).count + InkOf(header, Purple).count, 0);
    EXPECT_GT(InkOf(header, Maroon).count, 0);

    std::swap(FontPero, away);
    header = Header(1.0f);
    std::swap(FontPero, away);
    EXPECT_EQ(InkOf(header, Maroon).count, 0);
    EXPECT_GT(InkOf(header, Navy).count, 0);
    EXPECT_GT(InkOf(header, Red).count, 0);
    EXPECT_GT(InkOf(header, Purple).count, 0);
}

// ---- The prepared pictures in their places -------------------------------------------------

struct PlaceCase {
    float scale;
    float sunHeight;
    int sunY;  // expected top of the sun
};

class MainPaintPlaces : public MainPaint, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(MainPaintPlaces, PicturesLandAtTheirDesignPlaces)
{
    const PlaceCase c = GetParam();
    const float s = c.scale;
    const int width = At(432, s), height = At(336, s);
    struct Placed {
        Picture *picture;
        Rgba colour;
        int x, y, w, h;
    } placed[] = {
        {&SunPartBmp, RgbHex(0xF0C020), At(16, s), c.sunY, At(130, s), At(10, s)},
        {&StripBmp, RgbHex(0x206020), At(160, s), At(60, s), At(256, s), At(20, s)},
        {&ClockBmp, RgbHex(0x602060), At(4, s), At(182, s), At(152, s), At(110, s)},
    };
    SunHeight = c.sunHeight;
    for (const Placed &p : placed)
        *p.picture = Picture(p.w, p.h, p.colour);
    HeaderTexts.SlvDateText = "1 Рамхатъ, 7520";
    const Picture header = Header(s);

    const Picture canvas = Paint(width, height, s);
    for (const Placed &p : placed) {
        EXPECT_EQ(canvas.Pixel(p.x, p.y), p.colour);
        EXPECT_EQ(canvas.Pixel(p.x + p.w - 1, p.y + p.h - 1), p.colour);
        EXPECT_FALSE(canvas.Pixel(p.x - 1, p.y) == p.colour);
        EXPECT_FALSE(canvas.Pixel(p.x, p.y - 1) == p.colour);
    }
    // The header lies over the sun at (4, 16): its solid pixels show unchanged there.
    int solid = 0;
    for (int y = 0; y < header.Height(); ++y)
        for (int x = 0; x < header.Width(); ++x)
            if (header.Pixel(x, y).a == 255) {
                ++solid;
                ASSERT_EQ(canvas.Pixel(At(4, s) + x, At(16, s) + y), header.Pixel(x, y));
            }
    EXPECT_GT(solid, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, MainPaintPlaces,
                         ::testing::Values(PlaceCase{1.0f, 1.0f, 40},     // top of the sun box
                                           PlaceCase{1.0f, 0.0f, 168},    // its lower edge
                                           PlaceCase{1.0f, 0.5f, 104},
                                           PlaceCase{2.0f, 1.0f, 80},
                                           PlaceCase{2.0f, 0.25f, 272},   // 0.75 x 256 + 80
                                           PlaceCase{1.5f, 0.5f, 156}));  // 0.5 x 192 + 60

// ---- The sound-off sign ----------------------------------------------------------------------

struct SoundCase {
    float scale;
    bool soundEnabled;
};

class MainPaintSoundOff : public MainPaint, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(MainPaintSoundOff, SignAtTheLowerLeftOnlyWithSoundOff)
{
    const SoundCase c = GetParam();
    const int width = At(432, c.scale), height = At(336, c.scale);
    const int side = R(48 * c.scale / 2);
    const Rgba sign = RgbHex(0xC01010);
    SoundOffScaled = Picture(side, side, sign);
    Settings.SoundEnabled = c.soundEnabled;

    const Picture canvas = Paint(width, height, c.scale);
    const int left = side / 2, top = height - side - side / 2;
    const bool shown = !c.soundEnabled;
    EXPECT_EQ(canvas.Pixel(left, top) == sign, shown);
    EXPECT_EQ(canvas.Pixel(left + side - 1, top + side - 1) == sign, shown);
    EXPECT_FALSE(canvas.Pixel(left - 1, top) == sign);
    EXPECT_FALSE(canvas.Pixel(left, top - 1) == sign);
    EXPECT_FALSE(canvas.Pixel(left + side, top + side) == sign);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainPaintSoundOff,
                         ::testing::Values(SoundCase{1.0f, false}, SoundCase{1.0f, true},
                                           SoundCase{2.0f, false}, SoundCase{2.0f, true}));

// ---- The arrow strip -------------------------------------------------------------------------

enum class Strip { None, Left, Right };

struct ArrowCase {
    const char *label;
    float scale;
    bool compact;
    int hoverTicks;
    bool animating;
    Strip expected;
};

class MainPaintArrows : public MainPaint, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(MainPaintArrows, StripAlongTheRightEdgeWhileHovering)
{
    const ArrowCase c = GetParam();
    const int height = At(336, c.scale);
    const int width = c.compact ? At(160, c.scale) : At(432, c.scale);
    const int stripW = R(24 * c.scale / 2), stripH = R(672 * c.scale / 2);
    const Rgba left = RgbHex(0x1020C0), right = RgbHex(0xC0C010);
    ArrowLeftScaled = Picture(stripW, stripH, left);
    ArrowRightScaled = Picture(stripW, stripH, right);
    Settings.Compact = c.compact;
    HoverTicks = c.hoverTicks;
    LayoutAnimating = c.animating;

    const Picture canvas = Paint(width, height, c.scale);
    const Rgba expected = c.expected == Strip::Left ? left : right;
    for (auto [x, y] : {std::pair{width - 1, 0}, std::pair{width - stripW, height - 1}}) {
        const Rgba p = canvas.Pixel(x, y);
        if (c.expected == Strip::None)
            EXPECT_FALSE(p == left || p == right) << x << ", " << y;
        else
            EXPECT_EQ(p, expected) << x << ", " << y;
    }
    EXPECT_FALSE(canvas.Pixel(width - stripW - 1, 0) == expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainPaintArrows,
    ::testing::Values(ArrowCase{"Full", 1.0f, false, 3, false, Strip::Left},
                      ArrowCase{"Compact", 1.0f, true, 3, false, Strip::Right},
                      ArrowCase{"FullLastTick", 1.0f, false, 1, false, Strip::Left},
                      ArrowCase{"Full2x", 2.0f, false, 2, false, Strip::Left},
                      ArrowCase{"Compact2x", 2.0f, true, 1, false, Strip::Right},
                      ArrowCase{"HoverOver", 1.0f, false, 0, false, Strip::None},
                      ArrowCase{"Idle", 1.0f, true, -1, false, Strip::None},
                      ArrowCase{"ModeChangeFromFull", 1.0f, false, 3, true, Strip::None},
                      ArrowCase{"ModeChangeFromCompact", 2.0f, true, 3, true, Strip::None}),
    [](const auto &info) { return std::string(info.param.label); });

// ---- The grid view ---------------------------------------------------------------------------

// A view pixel and the grid picture's pixel it shows (sx < 0: the backdrop).
struct ViewPoint {
    int vx, vy, sx, sy;
};

struct GridCase {
    const char *label;
    float scale;
    int offsetX, offsetY, dragDX, dragDY;
    std::vector<ViewPoint> points;
};

class MainPaintGrid : public MainPaint, public ::testing::WithParamInterface<GridCase> {};

// The view's origin in the grid picture, its margins, and the backdrop #7AACB9 with alpha 127
// in the band a grid carried past the picture's edge uncovers. The canvas is transparent, so
// what is read is the view picture itself.
TEST_P(MainPaintGrid, ShowsItsCutOfTheGridPictureOverTheBackdrop)
{
    const GridCase &c = GetParam();
    const int W = At(256, c.scale), H = At(170, c.scale);
    SorBmp = WherePicture(3 * W + 2 * (W / 9), 4 * H);
    GridViewState.SorOffsetX = c.offsetX;
    GridViewState.SorOffsetY = c.offsetY;
    GridViewState.SorDragDX = c.dragDX;
    GridViewState.SorDragDY = c.dragDY;

    const Picture canvas = Paint(At(432, c.scale), At(336, c.scale), c.scale, TransparentColour);
    const int left = At(160, c.scale), top = At(84, c.scale);
    for (const ViewPoint &p : c.points) {
        const Rgba shown = canvas.Pixel(left + p.vx, top + p.vy);
        if (p.sx < 0)
            EXPECT_TRUE(Near(shown, GridBackdropColour, 2))
                << "view " << p.vx << ", " << p.vy << ": " << int(shown.r) << " " << int(shown.g)
                << " " << int(shown.b) << " " << int(shown.a);
        else
            EXPECT_EQ(shown, Where(p.sx, p.sy)) << "view " << p.vx << ", " << p.vy;
    }
    // Nothing of the view outside its rectangle.
    EXPECT_EQ(canvas.Pixel(left - 1, top).a, 0);
    EXPECT_EQ(canvas.Pixel(left, top + H).a, 0);
    EXPECT_EQ(canvas.Pixel(left + W - 1, top + H - 1).a == 0, false);
    // The paint gave the busy flag back.
    EXPECT_FALSE(SorBmpLock.test_and_set());
}

constexpr int B = -1;  // the backdrop

INSTANTIATE_TEST_SUITE_P(
    Offsets, MainPaintGrid,
    ::testing::Values(
        // S = 1: origin (284, 255); margins 0 across and 4 down; picture 824 x 680.
        GridCase{"AtRest", 1.0f, 0, 0, 0, 0, {{0, 0, 284, 251}, {255, 169, 539, 420}}},
        GridCase{"PastLeftEdge", 1.0f, -300, 0, -24, 0,
                 {{39, 0, B, B}, {0, 169, B, B}, {40, 0, 0, 251}, {255, 10, 215, 261}}},
        GridCase{"PastRightEdge", 1.0f, 300, 0, 0, 0,
                 {{0, 0, 584, 251}, {239, 5, 823, 256}, {240, 5, B, B}, {255, 169, B, B}}},
        GridCase{"PastTopEdge", 1.0f, 0, -275, 0, 0,
                 {{0, 19, B, B}, {100, 0, B, B}, {0, 20, 284, 0}, {10, 169, 294, 149}}},
        GridCase{"PastBottomEdge", 1.0f, 0, 290, 0, 10,
                 {{0, 128, 284, 679}, {0, 129, B, B}, {255, 169, B, B}}},
        GridCase{"WhollyOutside", 1.0f, -600, 0, 0, 0,
                 {{0, 0, B, B}, {255, 169, B, B}, {128, 85, B, B}}},
        // S = 2: origin (569, 510); margins 4 and 8; picture 1648 x 1360.
        GridCase{"AtRest2x", 2.0f, 0, 0, 0, 0, {{0, 0, 565, 502}, {511, 339, 1076, 841}}},
        GridCase{"PastLeftEdge2x", 2.0f, -609, 0, 0, 0,
                 {{39, 0, B, B}, {40, 0, 0, 502}, {511, 0, 471, 502}}},
        GridCase{"PastBottomEdge2x", 2.0f, 0, 590, 0, 0,
                 {{0, 267, 565, 1359}, {0, 268, B, B}}}),
    [](const auto &info) { return std::string(info.param.label); });

struct GridModeCase {
    const char *label;
    bool compact;
    bool animating;
    bool drawn;
};

class MainPaintGridMode : public MainPaint, public ::testing::WithParamInterface<GridModeCase> {};

TEST_P(MainPaintGridMode, GridViewInFullModeAndDuringAModeChange)
{
    const GridModeCase c = GetParam();
    SorBmp = WherePicture(824, 680);
    Settings.Compact = c.compact;
    LayoutAnimating = c.animating;
    const Picture canvas = Paint(432, 336, 1.0f);
    EXPECT_EQ(canvas.Pixel(160, 84) == Where(284, 251), c.drawn);
    if (!c.drawn) {
        EXPECT_EQ(canvas.Pixel(160, 84), WindowColour);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MainPaintGridMode,
                         ::testing::Values(GridModeCase{"Full", false, false, true},
                                           GridModeCase{"Compact", true, false, false},
                                           GridModeCase{"ToCompact", false, true, true},
                                           GridModeCase{"ToFull", true, true, true}),
                         [](const auto &info) { return std::string(info.param.label); });

// While the drawing thread holds the busy flag past the longest wait, the paint leaves the grid
// view out and draws everything else.
TEST_F(MainPaint, NoGridViewWhileTheBusyFlagStaysHeld)
{
    SorBmp = WherePicture(824, 680);
    const Rgba sign = RgbHex(0xC01010);
    SoundOffScaled = Picture(24, 24, sign);
    Settings.SoundEnabled = false;
    ASSERT_FALSE(SorBmpLock.test_and_set());  // held by "the drawing thread"

    const Picture canvas = Paint(432, 336, 1.0f);
    EXPECT_EQ(canvas.Pixel(160, 84), WindowColour);
    EXPECT_EQ(canvas.Pixel(415, 253), WindowColour);
    EXPECT_EQ(canvas.Pixel(12, 300), sign);  // the steps after the grid view still ran
    // The flag still belongs to its holder.
    EXPECT_TRUE(SorBmpLock.test_and_set());
}

// A flag given back within the wait: the paint waits for it and then shows the grid.
TEST_F(MainPaint, WaitsForTheBusyFlagWithinItsLongestWait)
{
    SorBmp = WherePicture(824, 680);
    ASSERT_FALSE(SorBmpLock.test_and_set());
    std::thread holder([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        SorBmpLock.clear();
    });
    const Picture canvas = Paint(432, 336, 1.0f);
    holder.join();
    EXPECT_EQ(canvas.Pixel(160, 84), Where(284, 251));
    EXPECT_FALSE(SorBmpLock.test_and_set());
}

// The rule itself, for every taker: the flag is had at once when free and held until the guard
// gives it back; a guard that did not get it leaves it set.
TEST_F(MainPaint, BusyFlagTakenByTestAndSet)
{
    {
        SorBmpLockGuard guard;
        EXPECT_TRUE(guard.Held());
        EXPECT_TRUE(SorBmpLock.test_and_set());
    }
    EXPECT_FALSE(SorBmpLock.test_and_set());
    {
        SorBmpLockGuard late;  // waits its 1000 sleeps in vain
        EXPECT_FALSE(late.Held());
    }
    EXPECT_TRUE(SorBmpLock.test_and_set());
}

}  // namespace
}  // namespace zorevik
