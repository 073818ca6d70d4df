// Font objects of the FreeType text drawer: bound by family name to a font collection, with
// pixel size, bold style, width factor, hinting, subpixel rendering, quality and line spacing;
// they measure UTF-8 texts and draw them into pictures filled, as a contour or as a blurred shadow.
#pragma once

#include "platform/colour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct FT_FaceRec_;

namespace zorevik {

class FontCollection;
class FreeTypeLibrary;
class Picture;
struct FontFace;

enum class FontQuality {
    Fast,  // one bit a pixel, no antialiasing
    Fine   // antialiased
};

// A font object. It opens its own FreeType face, so two objects of one family keep separate
// settings. An object is used by one thread at a time: its face, its width cache and its cache of
// rendered glyphs are unguarded, so a thread that draws on its own (the month grid's) has font
// objects of its own. A text's box has its top-left corner at the drawing point: the baseline lies
// one ascent below it.
class FreeTypeFont {
public:
    // Bound later with SetName to the collection that is the default at that moment, or to `collection`.
    explicit FreeTypeFont(std::shared_ptr<FontCollection> collection = nullptr);
    ~FreeTypeFont();

    FreeTypeFont(const FreeTypeFont &) = delete;
    FreeTypeFont &operator=(const FreeTypeFont &) = delete;

    // Binds the object to a family of its collection; throws std::runtime_error naming the family
    // when there is no collection or the family is not in it.
    void SetName(const std::string &family);
    const std::string &Name() const { return family_; }
    bool IsBound() const { return face_ != nullptr; }

    void SetSizeInPixels(float pixels);  // the em size
    float SizeInPixels() const { return size_; }
    // Bold takes the family's bold face; a family without one is emboldened.
    void SetBold(bool bold);
    bool Bold() const { return bold_; }
    // Stretches the glyphs and their advances horizontally (1 = as designed).
    void SetWidthFactor(float factor);
    float WidthFactor() const { return widthFactor_; }
    void SetHinted(bool hinted);
    bool Hinted() const { return hinted_; }
    // Horizontal subpixel (LCD) rendering.
    void SetClearType(bool on);
    bool ClearType() const { return clearType_; }
    void SetQuality(FontQuality quality);
    FontQuality Quality() const { return quality_; }
    // Line height with the larger of the font's two line gaps added (else ascent + descent only).
    void SetLineFullHeight(bool on);
    bool LineFullHeight() const { return lineFullHeight_; }

    // The advance width of a text at the current settings, in pixels.
    float TextWidth(std::string_view text);
    // The line height at the current settings (see SetLineFullHeight), in pixels.
    float TextHeight() const;
    float Ascent() const;
    float Descent() const;  // positive, below the baseline
    // Whether the font has a glyph for the character.
    bool HasGlyph(char32_t c) const;
    // The face the object is bound to (nullptr before SetName).
    const FontFace *Face() const { return boundFace_.get(); }
    // A number no other font object and no other binding of this one has: what a cache of drawn
    // texts keys the font by (an address may be reused by a later object).
    std::uint64_t Identity() const { return identity_; }

    // Draws the text with the top-left corner of its text box at (x, y), filled in one colour.
    void DrawText(Picture &target, std::string_view text, float x, float y, Rgba colour);
    // Draws the contour of the text's glyphs: a line `lineWidth` pixels wide along their edges
    // (half of it outside the glyphs), at the same place as DrawText would put the glyphs.
    void DrawTextContour(Picture &target, std::string_view text, float x, float y, Rgba colour,
                         float lineWidth = 2.0f);
    // Draws the text's mask blurred by a fast radial blur of `radius` pixels, in `colour`, with the
    // top-left corner of its text box at (x, y) (callers add the shadow's offset).
    void DrawTextShadow(Picture &target, std::string_view text, float x, float y, Rgba colour,
                        int radius);

private:
    enum class Mode { Fill, Contour };
    struct GlyphCache;
    void Render(Picture &target, std::string_view text, float x, float y, Rgba colour, Mode mode,
                float lineWidth, bool grey);
    void ApplySize();
    float Advance(unsigned glyph);
    bool NeedsEmbolden() const;

    std::shared_ptr<FontCollection> collection_;
    std::shared_ptr<FreeTypeLibrary> library_;
    std::shared_ptr<const FontFace> boundFace_;
    FT_FaceRec_ *face_ = nullptr;
    std::string family_;
    std::uint64_t identity_ = 0;
    float size_ = 12.0f;
    bool bold_ = false;
    float widthFactor_ = 1.0f;
    bool hinted_ = true;
    bool clearType_ = false;
    FontQuality quality_ = FontQuality::Fine;
    bool lineFullHeight_ = false;
    std::unordered_map<unsigned, float> advances_;  // per glyph, at the current settings
    // The glyph images drawn lately, filled and contoured, keyed by everything that shapes them.
    std::unique_ptr<GlyphCache> glyphs_;
};

} // namespace zorevik
