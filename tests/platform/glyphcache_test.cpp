// A font object keeps the glyph images it has drawn and draws them again from memory: what it
// draws must not depend on what it drew before. A warmed object (other texts, other settings,
// more glyphs than it keeps) draws every pixel as a fresh object does, and each change of a
// setting changes the drawing as a fresh object with that setting would.
#include "platform/fontcollection.h"
#include "platform/picture.h"
#include "platform/resourcestream.h"
#include "platform/textdrawer.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorevik {
namespace {

constexpr const char *SansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One drawing: a font, its settings and a text drawn at a place, filled or as a contour.
struct Drawing {
    const char *family;  // "CyrillicOld", "Lock Clock" or "DejaVu Sans" (regular face only)
    const char *text;
    float size;
    float widthFactor;
    bool bold;
    float contour;  // the contour's line width; 0 draws the text filled
    float x, y;
    bool hinted = false;
    bool clearType = true;
    FontQuality quality = FontQuality::Fine;
    bool shadow = false;
};

const Drawing Drawings[] = {
    {"CyrillicOld", "Понедѣльникъ", 48.0f, 0.85f, false, 2.0f, 10.0f, 40.0f},
    {"CyrillicOld", "Понедѣльникъ", 48.0f, 0.85f, false, 0.0f, 10.0f, 40.0f},
    {"CyrillicOld", "Лѣта 7532-го", 20.0f, 0.8f, false, 0.0f, 3.25f, 5.5f},
    {"CyrillicOld", "Лѣта 7532-го", 20.0f, 0.9f, false, 1.5f, 3.25f, 5.5f},
    {"CyrillicOld", "Лѣта 7532-го", 16.0f, 1.0f, true, 0.0f, 7.0f, 2.0f},
    {"CyrillicOld", "Свѣтъ 0123456789", 26.0f, 0.85f, true, 3.0f, 4.6f, 8.3f},
    {"CyrillicOld", "ѢѣЪъ", 33.0f, 1.0f, false, 0.0f, 1.0f, 1.0f, true, true},
    {"CyrillicOld", "ѢѣЪъ", 33.0f, 1.0f, false, 0.0f, 1.0f, 1.0f, false, false},
    {"CyrillicOld", "ѢѣЪъ", 33.0f, 1.0f, false, 2.0f, 1.0f, 1.0f, false, true, FontQuality::Fast},
    {"CyrillicOld", "Дѣнь 12", 22.0f, 0.9f, false, 0.0f, 5.5f, 6.0f, false, true,
     FontQuality::Fine, true},
    {"Lock Clock", "SI^", 22.0f, 1.0f, false, 2.0f, 60.0f, 4.0f},
    {"Lock Clock", "SI^", 22.0f, 1.0f, false, 0.0f, 60.0f, 4.0f},
    {"Lock Clock", "Д'^", 33.0f, 1.0f, false, 3.0f, 5.0f, 20.0f},
    {"Lock Clock", "Д'^", 33.0f, 1.0f, false, 0.0f, 5.0f, 20.0f},
    {"Lock Clock", "И'^ ВI^ 0123456789", 16.0f, 0.85f, false, 1.0f, 2.5f, 30.0f},
    {"DejaVu Sans", "Ѣw 42", 24.0f, 0.8f, true, 0.0f, 2.75f, 3.0f},
    {"DejaVu Sans", "Ѣw 42", 24.0f, 0.8f, true, 2.0f, 2.75f, 3.0f},
};

class GlyphCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *resource : {"FN1", "FN3"})
            if (!ResourceExists(resource, ResourceKind::Font))
                GTEST_SKIP() << "the font resource " << resource << " is not built in";
        collection = std::make_shared<FontCollection>();
        collection->AddStream(OpenResource("FN1", ResourceKind::Font));
        collection->AddStream(OpenResource("FN3", ResourceKind::Font));
        QFile sans(SansPath);
        ASSERT_TRUE(sans.open(QIODevice::ReadOnly)) << SansPath;
        collection->AddData(sans.readAll(), "DejaVuSans.ttf");
    }

    std::unique_ptr<FreeTypeFont> Font(const char *family) const
    {
        auto font = std::make_unique<FreeTypeFont>(collection);
        font->SetName(family);
        return font;
    }

    static void Apply(FreeTypeFont &font, const Drawing &d)
    {
        font.SetHinted(d.hinted);
        font.SetClearType(d.clearType);
        font.SetQuality(d.quality);
        font.SetSizeInPixels(d.size);
        font.SetBold(d.bold);
        font.SetWidthFactor(d.widthFactor);
    }

    // The drawing on a light background, so that the blending over opaque pixels counts too.
    static Picture Draw(FreeTypeFont &font, const Drawing &d)
    {
        Apply(font, d);
        Picture picture(320, 90, RgbHex(0xE0D8C0));
        if (d.shadow)
            font.DrawTextShadow(picture, d.text, d.x, d.y, RgbHex(0x000000, 160), 3);
        else if (d.contour > 0.0f)
            font.DrawTextContour(picture, d.text, d.x, d.y, RgbHex(0xFFFFFF), d.contour);
        else
            font.DrawText(picture, d.text, d.x, d.y, RgbHex(0x000080));
        return picture;
    }

    Picture Fresh(const Drawing &d) const { return Draw(*Font(d.family), d); }

    std::shared_ptr<FontCollection> collection;
};

// The first pixel where two pictures of one size differ, as text ("" when none does).
std::string FirstDifference(const Picture &a, const Picture &b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "the sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Row(y)[x] != b.Row(y)[x])
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                       std::to_string(a.Row(y)[x]) + " against " + std::to_string(b.Row(y)[x]);
    return "";
}

int InkedPixels(const Picture &p, const Picture &background)
{
    int count = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            count += p.Row(y)[x] != background.Row(y)[x];
    return count;
}

std::string Describe(const Drawing &d)
{
    return std::string(d.family) + " \"" + d.text + "\" at " + std::to_string(d.size) + " px, width " +
           std::to_string(d.widthFactor) + (d.bold ? ", bold" : "") + ", contour " +
           std::to_string(d.contour) + (d.hinted ? ", hinted" : "") +
           (d.clearType ? ", subpixel" : "") + (d.quality == FontQuality::Fast ? ", fast" : "") +
           (d.shadow ? ", shadow" : "");
}

TEST_F(GlyphCache, WarmedObjectDrawsEveryPixelAsAFreshOne)
{
    std::vector<Picture> fresh;
    for (const Drawing &d : Drawings) {
        fresh.push_back(Fresh(d));
        const Picture blank(320, 90, RgbHex(0xE0D8C0));
        ASSERT_GT(InkedPixels(fresh.back(), blank), 20) << Describe(d) << " draws nothing";
    }

    // One object of each family, warmed with other texts at other settings and with more glyph
    // images (sizes times glyphs times places within a pixel) than an object keeps.
    std::unique_ptr<FreeTypeFont> objects[] = {Font("CyrillicOld"), Font("Lock Clock"),
                                                Font("DejaVu Sans")};
    auto object = [&](const Drawing &d) -> FreeTypeFont & {
        const std::string family = d.family;
        return family == "CyrillicOld" ? *objects[0] : family == "Lock Clock" ? *objects[1] : *objects[2];
    };
    Picture scratch(320, 90);
    for (auto &font : objects) {
        font->SetHinted(true);
        font->SetClearType(false);
        font->SetBold(true);
        for (int size = 10; size < 40; size += 3) {
            font->SetSizeInPixels(static_cast<float>(size));
            font->SetWidthFactor(size % 2 == 0 ? 0.8f : 0.9f);
            for (int step = 0; step < 8; ++step) {
                const float x = 1.0f + static_cast<float>(step) / 8.0f;
                font->DrawText(scratch, "Зоревикъ ѣ 0123456789 SI^ Д'^", x, 2.0f, RgbHex(0x102030));
                font->DrawTextContour(scratch, "ѣ Ѣ 5 ВI^", x, 2.0f, RgbHex(0xFFFFFF), 2.5f);
            }
        }
        font->SetClearType(true);
        font->SetHinted(false);
        font->SetBold(false);
    }

    // Each drawing in turn, then all of them backwards (every setting switched back and forth),
    // then in turn again: the glyphs of the first pass come back from memory.
    const int count = static_cast<int>(std::size(Drawings));
    for (int pass = 0; pass < 3; ++pass)
        for (int k = 0; k < count; ++k) {
            const int i = pass == 1 ? count - 1 - k : k;
            const Drawing &d = Drawings[i];
            const Picture warmed = Draw(object(d), d);
            EXPECT_EQ(FirstDifference(warmed, fresh[static_cast<std::size_t>(i)]), "")
                << Describe(d) << ", pass " << pass;
        }
}

// Each setting changed on an object that has just drawn the text: the drawing follows the new
// setting exactly as a fresh object draws it, and is not the old drawing.
TEST_F(GlyphCache, EveryChangeOfASettingChangesTheDrawing)
{
    // DejaVu Sans: its one face is regular, so bold is emboldening ("CyrillicOld" is a bold face).
    const Drawing base{"DejaVu Sans", "Понедѣльникъ 12", 30.0f, 0.85f, false, 2.0f, 10.0f, 20.0f};
    auto probe = Font(base.family);
    probe->SetSizeInPixels(base.size);
    const float baseline = base.y + probe->Ascent() + 1.0f;
    probe->SetSizeInPixels(31.0f);
    const float probe31Ascent = probe->Ascent();
    struct Change {
        const char *what;
        std::function<void(Drawing &)> apply;
    };
    const Change changes[] = {
        // the baseline kept at the same place within its pixel, so only the size tells them apart
        {"size", [=](Drawing &d) {
             d.size = 31.0f;
             d.y = baseline - probe31Ascent;
         }},
        {"width factor", [](Drawing &d) { d.widthFactor = 0.9f; }},
        {"bold", [](Drawing &d) { d.bold = true; }},
        {"hinting", [](Drawing &d) { d.hinted = true; }},
        {"subpixel rendering", [](Drawing &d) { d.clearType = false; }},
        {"quality", [](Drawing &d) { d.quality = FontQuality::Fast; }},
        {"contour width", [](Drawing &d) { d.contour = 3.0f; }},
        {"filled in place of the contour", [](Drawing &d) { d.contour = 0.0f; }},
        {"place within a pixel across", [](Drawing &d) { d.x = 10.5f; }},
        {"place within a pixel down", [](Drawing &d) { d.y = 20.5f; }},
    };
    for (const Change &change : changes) {
        Drawing changed = base;
        change.apply(changed);
        auto font = Font(base.family);
        const Picture before = Draw(*font, base);
        const Picture after = Draw(*font, changed);
        EXPECT_NE(FirstDifference(after, before), "") << change.what << " left the drawing as it was";
        EXPECT_EQ(FirstDifference(after, Fresh(changed)), "") << change.what;
        // and back again
        EXPECT_EQ(FirstDifference(Draw(*font, base), before), "") << change.what << ", back";
    }
}

} // namespace
} // namespace zorevik
