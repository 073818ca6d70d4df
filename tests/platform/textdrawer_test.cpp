// The FreeType text drawer over a collection of fonts loaded from memory: binding by family,
// measuring, and the pixels of filled, contoured and shadowed texts. Uses DejaVu Sans (Debian's
// fonts-dejavu-core), a family with a regular and a bold face.
#include "platform/fontcollection.h"
#include "platform/picture.h"
#include "platform/textdrawer.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace zorevik {
namespace {

// The two font files are read into memory and put in collections, and each test takes FreeTypeFont
// objects over one of them from Font(). Widths are mostly checked as ratios between settings, and
// drawings are reduced by InkOf to a box and a pixel count. The collections are built afresh for
// each test; the default collection is shared by the whole process, and the one test that replaces
// it puts it back.
constexpr const char *SansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char *SansBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A file that can't be opened gives an empty array, which SetUp turns into a failure naming the
// path.
QByteArray ReadFile(const char *path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Bounding box of the pixels whose alpha is above a threshold.
struct Ink {
    // The box starts inside out so that the first pixel sets all four sides; right and bottom are
    // the last inked column and row, not one past them. With no ink, count is 0 and the sides mean
    // nothing.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// The comparison is strict: threshold 0 takes every trace of ink, 127 the pixels at least about
// half covered, and 254 only the opaque ones.
Ink InkOf(const Picture &p, int threshold = 0)
{
    Ink ink;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (p.Pixel(x, y).a > threshold) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

class TextDrawer : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so the tests can rely on
    // both collections being filled.
    void SetUp() override
    {
        const QByteArray regular = ReadFile(SansPath), bold = ReadFile(SansBoldPath);
        ASSERT_FALSE(regular.isEmpty()) << SansPath;
        ASSERT_FALSE(bold.isEmpty()) << SansBoldPath;
        collection = std::make_shared<FontCollection>();
        // The order counts: the regular face becomes Faces()[0] and the bold one Faces()[1], as
        // CollectionKnowsItsFaces expects.
        collection->AddData(regular, "DejaVuSans.ttf");
        collection->AddData(bold, "DejaVuSans-Bold.ttf");
        // only the regular face: bold is then made by emboldening
        regularOnly = std::make_shared<FontCollection>();
        regularOnly->AddData(regular, "DejaVuSans.ttf");
    }

    // Without a collection given, the one with both faces is used. Hinting is turned off because
    // hinted advances are rounded to whole pixels, which would spoil the close comparisons of
    // scaled widths.
    std::unique_ptr<FreeTypeFont> Font(float size, std::shared_ptr<FontCollection> from = nullptr)
    {
        auto font = std::make_unique<FreeTypeFont>(from ? from : collection);
        font->SetName("DejaVu Sans");
        font->SetHinted(false);
        font->SetSizeInPixels(size);
        return font;
    }

    std::shared_ptr<FontCollection> collection, regularOnly;
};

TEST_F(TextDrawer, CollectionKnowsItsFaces)
{
    ASSERT_EQ(collection->Faces().size(), 2u);
    EXPECT_EQ(collection->Faces()[0].family, "DejaVu Sans");
    EXPECT_FALSE(collection->Faces()[0].bold);
    EXPECT_TRUE(collection->Faces()[1].bold);
    EXPECT_EQ(collection->Faces()[0].unitsPerEm, 2048);
    EXPECT_TRUE(collection->HasFamily("dejavu sans")) << "families compare without regard to case";
    EXPECT_FALSE(collection->HasFamily("Pero"));
    // The addresses are compared, so the face found must be the collection's own entry and not an
    // equal copy.
    EXPECT_EQ(collection->FindFace("DejaVu Sans", true), &collection->Faces()[1]);
    EXPECT_THROW(collection->AddData(QByteArray("no font"), "broken"), std::runtime_error);
}

TEST_F(TextDrawer, BindingFollowsTheDefaultCollection)
{
    // The default collection is process-wide: put back whatever was there, also after a failure.
    struct DefaultScope {
        // Declared before the default is first changed, so what it saves is the collection that
        // was there when the test began.
        std::shared_ptr<FontCollection> saved = FontCollection::Default();
        ~DefaultScope() { FontCollection::SetDefault(saved); }
    } scope;
    FontCollection::SetDefault(nullptr);
    FreeTypeFont unbound;
    EXPECT_THROW(unbound.SetName("DejaVu Sans"), std::runtime_error);

    FontCollection::SetDefault(collection);
    FreeTypeFont font;
    EXPECT_NO_THROW(font.SetName("DejaVu Sans"));
    EXPECT_TRUE(font.IsBound());
    // A try block is used because the message is checked too: it has to name the family that was
    // not found.
    try {
        font.SetName("Lock Clock");
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("Lock Clock"), std::string::npos) << e.what();
    }
    FontCollection::SetDefault(nullptr);
    // the object keeps its collection after the default goes
    EXPECT_GT(font.TextWidth("A"), 0.0f);
}

TEST_F(TextDrawer, WidthFactorScalesTheWidth)
{
    auto font = Font(40.0f);
    const float full = font->TextWidth("Зоревикъ 7520");
    ASSERT_GT(full, 100.0f);
    font->SetWidthFactor(0.5f);
    // The factor applies to the full width, not to the last one: 0.9 set after 0.5 must give 0.9
    // of full, not 0.45.
    EXPECT_NEAR(font->TextWidth("Зоревикъ 7520"), full / 2, 0.01f);
    font->SetWidthFactor(0.9f);
    EXPECT_NEAR(font->TextWidth("Зоревикъ 7520"), full * 0.9f, 0.01f);

    // and the drawn glyphs shrink with it
    Picture wide(400, 60), narrow(400, 60);
    font->SetWidthFactor(1.0f);
    font->DrawText(wide, "ШШШШ", 0, 0, RgbHex(0x000000));
    font->SetWidthFactor(0.5f);
    font->DrawText(narrow, "ШШШШ", 0, 0, RgbHex(0x000000));
    const Ink w = InkOf(wide), n = InkOf(narrow);
    // Ink edges fall on whole pixels and partly covered ones count, so halving is exact only to
    // within a pixel or so at each side.
    EXPECT_NEAR(n.right - n.left, (w.right - w.left) / 2.0, 2.0);
    EXPECT_EQ(n.top, w.top) << "the height stays";
    EXPECT_EQ(n.bottom, w.bottom);
}

TEST_F(TextDrawer, BoldIsWiderWithABoldFaceAndWhenEmboldened)
{
    // The first collection has a bold face to switch to; the second has none, so the same checks
    // run on the emboldened regular face.
    for (const auto &from : {collection, regularOnly}) {
        auto font = Font(30.0f, from);
        const float regular = font->TextWidth("Понедѣльникъ");
        font->SetBold(true);
        EXPECT_GT(font->TextWidth("Понедѣльникъ"), regular * 1.05f);
        Picture light(500, 50), heavy(500, 50);
        font->SetBold(false);
        font->DrawText(light, "Понедѣльникъ", 0, 0, RgbHex(0x000000));
        font->SetBold(true);
        font->DrawText(heavy, "Понедѣльникъ", 0, 0, RgbHex(0x000000));
        // Counting only pixels above half alpha keeps faint edges out of the comparison; bold must
        // have over a quarter more of them.
        EXPECT_GT(InkOf(heavy, 127).count, InkOf(light, 127).count * 5 / 4);
    }
    auto font = Font(30.0f);
    font->SetBold(true);
    EXPECT_TRUE(font->Face()->bold) << "the family's bold face is taken";
    font->SetBold(false);
    EXPECT_FALSE(font->Face()->bold);
}

TEST_F(TextDrawer, HeightAndLineGap)
{
    auto font = Font(20.0f);
    // DejaVu Sans: ascender 1901, descender -483, 2048 units per em
    EXPECT_NEAR(font->Ascent(), 20.0f * 1901 / 2048, 0.01f);
    // At 20 pixels the ascent is about 18.56 and the height 20 * 2384 / 2048, about 23.28; the
    // descender adds to the height though its value is negative.
    EXPECT_NEAR(font->TextHeight(), 20.0f * (1901 + 483) / 2048, 0.01f);
    font->SetLineFullHeight(true);
    // Not strictly greater, since a face may have no line gap to add.
    EXPECT_GE(font->TextHeight(), 20.0f * (1901 + 483) / 2048);
    font->SetSizeInPixels(40.0f);
    EXPECT_NEAR(font->Ascent(), 40.0f * 1901 / 2048, 0.01f);
}

TEST_F(TextDrawer, TextSitsInItsBoxFromTheTopLeftCorner)
{
    auto font = Font(24.0f);
    Picture p(200, 60);
    const Rgba navy = RgbHex(0x000080);
    font->DrawText(p, "ЗЭ", 20, 10, navy);
    const Ink ink = InkOf(p);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.left, 24);
    EXPECT_GE(ink.top, 10);
    // The ascent at 24 pixels is about 22.28 and capitals are taken as 0.73 of the size, 17.52, so
    // the ink may start up to 4 pixels below the box's top, and one more for rounding: row 15 at
    // the latest.
    EXPECT_LE(ink.top, 10 + static_cast<int>(font->Ascent() - 24 * 0.73f) + 1) << "capital height";
    EXPECT_LE(ink.bottom, 10 + static_cast<int>(font->Ascent()) + 1) << "on the baseline";
    EXPECT_LE(ink.right, 20 + static_cast<int>(font->TextWidth("ЗЭ")) + 1);
    // the fill colour, opaque inside the strokes
    int solid = 0;
    // Only opaque pixels are compared with the fill colour, since those at the edges carry a lower
    // alpha. The count afterwards makes sure that some were compared.
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x)
            if (p.Pixel(x, y).a == 255) {
                ++solid;
                EXPECT_EQ(p.Pixel(x, y), navy);
            }
    EXPECT_GT(solid, 20);
    // the same text moved by a whole pixel moves its pixels by one
    Picture moved(200, 60);
    // The text goes one pixel right and two down, hence the different offsets in the comparison
    // below.
    font->DrawText(moved, "ЗЭ", 21, 12, navy);
    EXPECT_EQ(moved.Pixel(ink.left + 1, ink.top + 2), p.Pixel(ink.left, ink.top));
}

TEST_F(TextDrawer, ContourLiesOutsideTheFill)
{
    auto font = Font(36.0f);
    Picture fill(200, 60), contour(200, 60);
    font->DrawText(fill, "Д", 10, 5, RgbHex(0x000080));
    font->DrawTextContour(contour, "Д", 10, 5, RgbHex(0xFFFFFF), 2.0f);
    const Ink f = InkOf(fill), c = InkOf(contour);
    EXPECT_LT(c.left, f.left);
    EXPECT_GT(c.right, f.right);
    EXPECT_LT(c.top, f.top);
    EXPECT_GT(c.bottom, f.bottom);
    int outside = 0, deepInside = 0;
    for (int y = 0; y < fill.Height(); ++y)
        for (int x = 0; x < fill.Width(); ++x) {
            // Counts clearly contoured pixels that the fill doesn't touch at all, not even with a
            // faint edge.
            if (contour.Pixel(x, y).a > 127 && fill.Pixel(x, y).a == 0)
                ++outside;
        }
    EXPECT_GT(outside, 40) << "a ring around the glyph";
    // the contour is a line, not a filled shape: the middle of a thick stroke stays clear
    Picture bigFill(200, 120), bigContour(200, 120);
    // A large bold letter is needed to have strokes thick enough for pixels well away from any
    // edge.
    font->SetSizeInPixels(100.0f);
    font->SetBold(true);
    font->DrawText(bigFill, "I", 10, 5, RgbHex(0x000080));
    font->DrawTextContour(bigContour, "I", 10, 5, RgbHex(0xFFFFFF), 2.0f);
    for (int y = 0; y < bigFill.Height(); ++y)
        for (int x = 0; x < bigFill.Width(); ++x) {
            bool core = true;
            // A pixel is core when the whole 7 by 7 square around it is opaque, so the glyph's
            // edge is more than 3 pixels off, beyond the reach of a contour 2 pixels wide. The
            // search stops at the first pixel that isn't opaque.
            for (int dy = -3; dy <= 3 && core; ++dy)
                for (int dx = -3; dx <= 3 && core; ++dx)
                    core = bigFill.Pixel(x + dx, y + dy).a == 255;
            if (core && bigContour.Pixel(x, y).a == 0)
                ++deepInside;
        }
    EXPECT_GT(deepInside, 100);
    // Back to the settings under which fill and the box c were made, so that the contour drawn
    // next fits the glyph already there.
    font->SetSizeInPixels(36.0f);
    font->SetBold(false);
    // white contour, then the glyphs: the edge of the drawn text is white, its inside navy
    font->DrawTextContour(fill, "Д", 10, 5, RgbHex(0xFFFFFF), 2.0f);
    font->DrawText(fill, "Д", 10, 5, RgbHex(0x000080));
    // Blue tells the two colours apart: 255 in the white contour, 128 in the navy fill. The pixel
    // is in the contour's leftmost column, which the fill doesn't reach.
    EXPECT_EQ(fill.Pixel(c.left, (c.top + c.bottom) / 2 + 8).b, 255);
}

TEST_F(TextDrawer, ShadowIsTheBlurredMask)
{
    auto font = Font(18.0f);
    font->SetBold(true);
    Picture sharp(60, 40), shadow(60, 40);
    font->DrawText(sharp, "28", 2, 2, RgbHex(0x000000));
    font->DrawTextShadow(shadow, "28", 2, 2, RgbHex(0x000000), 3);
    const Ink s = InkOf(sharp), b = InkOf(shadow);
    EXPECT_EQ(shadow.Width(), 60);
    // The blur must carry ink at least 2 pixels past the sharp text on the left, right and bottom;
    // the top is not checked.
    EXPECT_GE(s.left - b.left, 2) << "spreads";
    EXPECT_GE(b.right - s.right, 2);
    EXPECT_GE(b.bottom - s.bottom, 2);
    int full = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            full += shadow.Pixel(x, y).a == 255;
    // Both sides count pixels of alpha 255: a threshold of 254 lets nothing else through.
    EXPECT_LT(full, InkOf(sharp, 254).count) << "softer than the text";
    // drawn at an offset, the shadow moves with it
    Picture offset(60, 40);
    font->DrawTextShadow(offset, "28", 4, 4, RgbHex(0x000000), 3);
    const Ink o = InkOf(offset);
    // The shadow is drawn at 4 instead of 2 on both axes, so its box must move by exactly 2.
    EXPECT_EQ(o.left, b.left + 2);
    EXPECT_EQ(o.top, b.top + 2);
}

TEST_F(TextDrawer, FontObjectsOfOneFamilyKeepSeparateSettings)
{
    auto first = Font(20.0f);
    auto second = Font(20.0f);
    first->SetWidthFactor(0.9f);
    second->SetSizeInPixels(36.0f);
    second->SetBold(true);
    EXPECT_FLOAT_EQ(first->SizeInPixels(), 20.0f);
    EXPECT_FALSE(first->Bold());
    EXPECT_FLOAT_EQ(second->WidthFactor(), 1.0f);
    const float w1 = first->TextWidth("Рамхатъ");
    const float w2 = second->TextWidth("Рамхатъ");
    // Size and width factor alone would make the second text 1.8 / 0.9 = 2 times as wide; bold
    // must add to that. The product starts with a float, so 36 / 20 is not cut to 1 by integer
    // division.
    EXPECT_GT(w2, w1 * 36 / 20 / 0.9f);
    // A fresh object with the first one's settings shows that changing the second left the first
    // as it was.
    auto plain = Font(20.0f);
    plain->SetWidthFactor(0.9f);
    EXPECT_FLOAT_EQ(first->TextWidth("Рамхатъ"), plain->TextWidth("Рамхатъ"));
}

TEST_F(TextDrawer, RenderingModes)
{
    auto font = Font(24.0f);
    // White has equal channels, so red and blue can differ in a pixel only when the rendering
    // weighs them apart.
    const Rgba white = RgbHex(0xFFFFFF);
    Picture grey(100, 40), lcd(100, 40), mono(100, 40);
    font->DrawText(grey, "Ѣw", 2, 2, white);
    font->SetClearType(true);
    font->DrawText(lcd, "Ѣw", 2, 2, white);
    // Turned off again before the fast quality is chosen, so that the third picture shows that
    // mode alone.
    font->SetClearType(false);
    font->SetQuality(FontQuality::Fast);
    font->DrawText(mono, "Ѣw", 2, 2, white);
    int greyFringes = 0, colourFringes = 0, partial = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb g = grey.Row(y)[x], l = lcd.Row(y)[x];
            greyFringes += qRed(g) != qBlue(g);
            colourFringes += qRed(l) != qBlue(l);
            const int a = mono.Pixel(x, y).a;
            partial += a != 0 && a != 255;
        }
    EXPECT_EQ(greyFringes, 0);
    EXPECT_GT(colourFringes, 10) << "subpixel rendering weighs the channels apart";
    EXPECT_EQ(partial, 0) << "fast quality is not antialiased";
    // A blank picture would have no partial pixels either, so some ink is required.
    EXPECT_GT(InkOf(mono).count, 30);

    // hinting changes the rendering, not the binding
    font->SetQuality(FontQuality::Fine);
    font->SetHinted(true);
    EXPECT_GT(font->TextWidth("Ѣw"), 0.0f);
    EXPECT_TRUE(font->HasGlyph(U'Ѣ'));
    EXPECT_FALSE(font->HasGlyph(U'\u4E00'));
}

TEST_F(TextDrawer, MeasuresFollowEveryChangeOfTheSettings)
{
    // One object measured, changed and measured again: nothing of the old settings may stick.
    const std::string text = "Зоревикъ 7520";
    auto font = Font(20.0f);
    const float at20 = font->TextWidth(text);
    font->SetSizeInPixels(40.0f);
    EXPECT_NEAR(font->TextWidth(text), 2 * at20, 0.01f) << "unhinted advances scale with the size";
    font->SetSizeInPixels(20.0f);
    // Going back to an earlier size must give the earlier width, so a width kept from 40 pixels
    // would be caught here.
    EXPECT_FLOAT_EQ(font->TextWidth(text), at20);

    // Hinted advances are whole pixels; unhinted ones of DejaVu Sans at 19 pixels are not.
    font->SetSizeInPixels(19.0f);
    const float unhinted = font->TextWidth(text);
    // If the unhinted width happened to be whole, the check on the hinted one below would prove
    // nothing.
    ASSERT_NE(unhinted, std::floor(unhinted));
    font->SetHinted(true);
    const float hinted = font->TextWidth(text);
    EXPECT_EQ(hinted, std::floor(hinted));
    // Rounding moves each advance by less than about a pixel. The size is in UTF-8 bytes, 21 for
    // these 13 characters, so the allowance is 21 pixels.
    EXPECT_NEAR(hinted, unhinted, text.size() * 1.0f);
    font->SetHinted(false);
    EXPECT_FLOAT_EQ(font->TextWidth(text), unhinted);

    // and the hinted glyphs are drawn differently from the unhinted ones
    Picture plain(300, 40), gridFitted(300, 40);
    font->DrawText(plain, text, 2, 2, RgbHex(0x000000));
    font->SetHinted(true);
    font->DrawText(gridFitted, text, 2, 2, RgbHex(0x000000));
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            differing += plain.Pixel(x, y).a != gridFitted.Pixel(x, y).a;
    // Guards against glyphs drawn before the change being used again: equal pictures would mean
    // the hinting setting never reached the drawing.
    EXPECT_GT(differing, 20);
}

} // namespace
} // namespace zorevik
