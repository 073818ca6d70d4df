/*
 * Measures UTF-8 text with FreeType and draws it filled, outlined or as a blurred shadow. SetName
 * has to bind a face first; until then sizes are 0 and drawing does nothing. Setters drop the
 * cached advances they make stale, while Render builds a key from the settings that shape a glyph,
 * looks its image up in the cache, rasterises it on a miss and blends it at the pen. TextWidth and
 * Render both step by Advance, so the measured width matches the drawn text.
 */
#include "platform/textdrawer.h"

#include "platform/fontcollection.h"
#include "platform/freetypelibrary.h"
#include "platform/pixelblend.h"
#include "platform/picture.h"
#include "platform/utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <list>
#include <stdexcept>
#include <vector>

namespace zorevik {
namespace {

// Blends one colour onto a stored (premultiplied) pixel with a coverage per colour channel
// (all three equal outside subpixel rendering).
inline QRgb BlendCoverage(QRgb dst, Rgba colour, std::uint32_t cr, std::uint32_t cg,
                          std::uint32_t cb)
{
    if (cr == 0 && cg == 0 && cb == 0)
        return dst;
    // Grey and one-bit glyphs end here with the ordinary blend; the rest is for channels that
    // differ.
    if (cr == cg && cg == cb)
        return BlendColour(dst, colour, cr);
    const float a = colour.a / 255.0f;
    auto channel = [a](std::uint32_t c, std::uint32_t cover, int d) {
        const float s = a * static_cast<float>(cover) / 255.0f;
        return static_cast<float>(c) * s + static_cast<float>(d) * (1.0f - s);
    };
    // A pixel stores one alpha, so it takes the rounded mean of the coverages: 255, 128 and 0 give
    // 384 / 3 = 128.
    const std::uint32_t ca = (cr + cg + cb + 1) / 3;
    const float alpha = channel(255, ca, qAlpha(dst));
    auto byte = [](float v) { return static_cast<int>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    const int A = byte(alpha);
    // A premultiplied channel must not exceed its alpha: with those coverages, opaque white on a
    // transparent pixel gives red 255 but alpha 128, so red becomes 128.
    return qRgba(std::min(byte(channel(colour.r, cr, qRed(dst))), A),
                 std::min(byte(channel(colour.g, cg, qGreen(dst))), A),
                 std::min(byte(channel(colour.b, cb, qBlue(dst))), A), A);
}

// A rendered glyph bitmap (grey, one bit or subpixel) with its rows stored top to bottom, and the
// offset of its top-left corner from the glyph's origin (FreeType's left and top).
struct GlyphImage {
    unsigned char pixelMode = FT_PIXEL_MODE_GRAY;
    int width = 0;  // in bytes' worth of samples: three a pixel in subpixel mode
    int rows = 0;
    int pitch = 0;
    int left = 0, top = 0;
    std::vector<unsigned char> buffer;

    // Copies the samples, because FreeType reuses the slot's bitmap at the next load while the
    // image lives on in the cache.
    static GlyphImage From(const FT_Bitmap &bitmap, int left, int top)
    {
        GlyphImage image;
        image.pixelMode = bitmap.pixel_mode;
        image.width = static_cast<int>(bitmap.width);
        image.rows = static_cast<int>(bitmap.rows);
        image.pitch = std::abs(bitmap.pitch);
        image.left = left;
        image.top = top;
        image.buffer.resize(static_cast<std::size_t>(image.rows) * static_cast<std::size_t>(image.pitch));
        // The signed pitch leads one row down whichever way the bitmap is stored; writing with its
        // absolute value puts the top row first.
        for (int r = 0; r < image.rows; ++r)
            std::memcpy(image.buffer.data() + static_cast<std::ptrdiff_t>(r) * image.pitch,
                        bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch,
                        static_cast<std::size_t>(image.pitch));
        return image;
    }
};

// Blends a glyph image onto the picture with the glyph's origin at (originX, originY).
void BlitGlyph(Picture &target, const GlyphImage &image, int originX, int originY, Rgba colour)
{
    const bool lcd = image.pixelMode == FT_PIXEL_MODE_LCD;
    const int width = lcd ? image.width / 3 : image.width;
    const int rows = image.rows;
    // FreeType's top counts upwards and picture rows downwards, hence the minus: origin 20 and top
    // 12 start at row 8.
    const int left = originX + image.left, top = originY - image.top;
    for (int r = 0; r < rows; ++r) {
        const int y = top + r;
        if (y < 0 || y >= target.Height())
            continue;
        const unsigned char *src = image.buffer.data() + static_cast<std::ptrdiff_t>(r) * image.pitch;
        QRgb *dst = target.Row(y);
        for (int c = 0; c < width; ++c) {
            const int x = left + c;
            if (x < 0 || x >= target.Width())
                continue;
            std::uint32_t cr = 0, cg = 0, cb = 0;
            switch (image.pixelMode) {
            case FT_PIXEL_MODE_MONO:
                // Eight pixels share a byte, the leftmost in the highest bit: pixel 10 is byte 1,
                // mask 0x20.
                cr = cg = cb = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
                break;
            case FT_PIXEL_MODE_LCD:
                cr = src[3 * c];
                cg = src[3 * c + 1];
                cb = src[3 * c + 2];
                break;
            default:
                cr = cg = cb = src[c];
                break;
            }
            dst[x] = BlendCoverage(dst[x], colour, cr, cg, cb);
        }
    }
}

class Stroker {
public:
    Stroker(FT_Library library, float lineWidth)
    {
        if (FT_Stroker_New(library, &stroker_) != 0)
            throw std::runtime_error("cannot create a glyph stroker");
        // FreeType takes the radius, half the width, in 1/64 pixel, hence the 32: a width of 2
        // gives 64, one pixel.
        FT_Stroker_Set(stroker_, static_cast<FT_Fixed>(std::lround(lineWidth * 32.0f)),
                       FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }
    ~Stroker() { FT_Stroker_Done(stroker_); }
    Stroker(const Stroker &) = delete;
    Stroker &operator=(const Stroker &) = delete;
    FT_Stroker Get() const { return stroker_; }

private:
    FT_Stroker stroker_ = nullptr;
};

// What makes two renderings of a glyph alike: the face, the glyph, the size, the emboldening, the
// stretch, the load flags and render mode, filled or the contour's line width, and where within
// its pixel the glyph's origin lies (in 1/64 pixel, as the outline is shifted).
struct GlyphKey {
    const void *faceData;
    long faceIndex;
    unsigned glyph;
    long charSize;      // 26.6
    long stretch;       // 16.16
    FT_Int32 loadFlags;
    // The load flags do not imply this: without hinting they are the same for every quality, yet
    // Fast renders one-bit.
    int renderMode;
    bool embolden;
    // Needed beside the radius, which can round to 0 for a very thin contour too: 0.01 * 32 gives
    // 0.
    bool contour;
    long strokeRadius;  // 26.6, 0 when filled
    long shiftX, shiftY;

    bool operator==(const GlyphKey &) const = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey &k) const
    {
        std::size_t h = std::hash<const void *>()(k.faceData);
        auto mix = [&h](long long v) {
            h ^= std::hash<long long>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        };
        mix(k.faceIndex);
        mix(k.glyph);
        mix(k.charSize);
        mix(k.stretch);
        mix(k.loadFlags);
        mix(k.renderMode);
        mix((k.embolden ? 1 : 0) | (k.contour ? 2 : 0));
        mix(k.strokeRadius);
        mix(k.shiftX);
        mix(k.shiftY);
        return h;
    }
};

} // namespace

// The glyph images drawn lately, the least recently used dropped beyond a fixed number. Every
// setting is part of the key, so a change of settings needs no clearing and settings that a
// caller switches back and forth keep their glyphs. The cache holds the font data of the faces
// its keys name, so no other font can come to lie at the same address while they are in it.
struct FreeTypeFont::GlyphCache {
    static constexpr std::size_t Capacity = 512;

    using Entry = std::pair<GlyphKey, GlyphImage>;
    std::list<Entry> entries;  // the most recently used first
    std::unordered_map<GlyphKey, std::list<Entry>::iterator, GlyphKeyHash> index;
    std::vector<std::shared_ptr<const QByteArray>> faces;

    const GlyphImage *Find(const GlyphKey &key)
    {
        const auto found = index.find(key);
        if (found == index.end())
            return nullptr;
        // Relinks the entry's node at the front; iterators and pointers to it stay valid, so the
        // index needs no update.
        entries.splice(entries.begin(), entries, found->second);
        return &found->second->second;
    }

    // Expects a key that Find has just missed; a repeated one would leave two entries in the list.
    // The reference lasts until later additions push the entry out.
    const GlyphImage &Add(const GlyphKey &key, GlyphImage image,
                          const std::shared_ptr<const QByteArray> &face)
    {
        if (std::find(faces.begin(), faces.end(), face) == faces.end())
            faces.push_back(face);
        // Making room first keeps the new entry from being the one dropped. The index is erased
        // before the entry because the key is read from it.
        if (entries.size() >= Capacity) {
            index.erase(entries.back().first);
            entries.pop_back();
        }
        entries.emplace_front(key, std::move(image));
        index.emplace(key, entries.begin());
        return entries.front().second;
    }
};

namespace {

std::uint64_t NewFontIdentity()
{
    // Each call gets a different number, also across threads; relaxed order is enough because no
    // other data depends on it.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

FreeTypeFont::FreeTypeFont(std::shared_ptr<FontCollection> collection)
    : collection_(std::move(collection)), identity_(NewFontIdentity()),
      glyphs_(std::make_unique<GlyphCache>())
{
}

FreeTypeFont::~FreeTypeFont()
{
    if (face_ != nullptr)
        library_->CloseFace(face_);
}

// Finds the family's face for the current boldness, opens it, then switches over. A missing
// collection or family throws before any member changes, so the earlier face stays in use.
void FreeTypeFont::SetName(const std::string &family)
{
    auto collection = collection_ ? collection_ : FontCollection::Default();
    if (!collection)
        throw std::runtime_error("no font collection to find the font \"" + family + "\" in");
    const FontFace *found = collection->FindFace(family, bold_);
    if (found == nullptr)
        throw std::runtime_error("the font \"" + family + "\" is not in the font collection");
    auto face = std::make_shared<const FontFace>(*found);
    auto library = collection->Library();
    FT_Face opened = library->OpenFace(reinterpret_cast<const unsigned char *>(face->data->constData()),
                                       static_cast<long>(face->data->size()), face->index,
                                       family.c_str());
    // The old face is closed while library_ and boundFace_ are still the ones it was opened with.
    if (face_ != nullptr)
        library_->CloseFace(face_);
    face_ = opened;
    library_ = std::move(library);
    boundFace_ = std::move(face);
    collection_ = std::move(collection);
    // SetBold passes family_ itself, so `family` can be this very string; it must not be cleared
    // or changed earlier.
    family_ = family;
    identity_ = NewFontIdentity();
    ApplySize();
}

void FreeTypeFont::ApplySize()
{
    advances_.clear();
    // At 72 dpi a point is a pixel, so 13.5 pixels are passed as 864 in 1/64 pixel, the width 0
    // meaning the same as the height. Sizes below one pixel are raised to 64.
    if (face_ != nullptr)
        FT_Set_Char_Size(face_, 0, std::max<FT_F26Dot6>(64, std::lround(size_ * 64.0f)), 72, 72);
}

void FreeTypeFont::SetSizeInPixels(float pixels)
{
    if (pixels == size_)
        return;
    size_ = pixels;
    ApplySize();
}

// bold_ changes before the lookup because SetName reads it too. If a regular face stays bound,
// NeedsEmbolden has its glyphs thickened instead.
void FreeTypeFont::SetBold(bool bold)
{
    if (bold == bold_)
        return;
    bold_ = bold;
    advances_.clear();
    // Take the family's face of the new style when the collection has a different one.
    if (face_ != nullptr && collection_) {
        const FontFace *found = collection_->FindFace(family_, bold_);
        if (found != nullptr && (found->data != boundFace_->data || found->index != boundFace_->index))
            SetName(family_);
    }
}

void FreeTypeFont::SetWidthFactor(float factor)
{
    if (factor == widthFactor_)
        return;
    widthFactor_ = factor;
    advances_.clear();
}

void FreeTypeFont::SetHinted(bool hinted)
{
    if (hinted == hinted_)
        return;
    hinted_ = hinted;
    advances_.clear();
}

void FreeTypeFont::SetClearType(bool on)
{
    if (on == clearType_)
        return;
    clearType_ = on;
    advances_.clear();
}

void FreeTypeFont::SetQuality(FontQuality quality)
{
    if (quality == quality_)
        return;
    quality_ = quality;
    advances_.clear();
}

// The advances stay, as just TextHeight reads this.
void FreeTypeFont::SetLineFullHeight(bool on)
{
    lineFullHeight_ = on;
}

bool FreeTypeFont::NeedsEmbolden() const
{
    return bold_ && boundFace_ && !boundFace_->bold;
}

namespace {

// Hinting switched off overrides the other two settings, and Fast overrides ClearType. Embedded
// bitmaps are refused throughout, since stroking needs outlines.
FT_Int32 LoadFlags(bool hinted, bool clearType, FontQuality quality)
{
    FT_Int32 flags = FT_LOAD_NO_BITMAP;
    if (!hinted)
        return flags | FT_LOAD_NO_HINTING;
    if (quality == FontQuality::Fast)
        return flags | FT_LOAD_TARGET_MONO;
    return flags | (clearType ? FT_LOAD_TARGET_LCD : FT_LOAD_TARGET_NORMAL);
}

FT_Matrix StretchMatrix(float widthFactor)
{
    FT_Matrix m;
    m.xx = static_cast<FT_Fixed>(std::lround(widthFactor * 65536.0f));
    m.xy = 0;
    m.yx = 0;
    m.yy = 0x10000;
    return m;
}

// What FT_GlyphSlot_Embolden adds to an advance, in pixels.
float EmboldenStrength(FT_Face face)
{
    // The em size in 1/64 pixel over 24: at 24 pixels, 1536 / 24 = 64, which is one pixel.
    return static_cast<float>(FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24) /
           64.0f;
}

} // namespace

// Needs an open face, which the callers check. A glyph that fails to load is cached as well, so it
// is not tried again until the advances are cleared.
float FreeTypeFont::Advance(unsigned glyph)
{
    const auto cached = advances_.find(glyph);
    if (cached != advances_.end())
        return cached->second;
    float advance = 0.0f;
    if (!hinted_) {
        FT_Fixed linear = 0;
        // The value is in 16.16 pixels: 655360 is 10, and a width factor of 1.5 makes it 15.
        // Emboldening is added unstretched, after the factor.
        if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_HINTING, &linear) == 0)
            advance = static_cast<float>(linear) / 65536.0f * widthFactor_;
        if (NeedsEmbolden())
            advance += EmboldenStrength(face_);
    } else {
        // The transform stretches the advance along with the outline, so the factor is not
        // multiplied in again. It stays set on the face after this call.
        FT_Matrix m = StretchMatrix(widthFactor_);
        FT_Set_Transform(face_, &m, nullptr);
        if (FT_Load_Glyph(face_, glyph, LoadFlags(hinted_, clearType_, quality_)) == 0) {
            if (NeedsEmbolden())
                FT_GlyphSlot_Embolden(face_->glyph);
            advance = static_cast<float>(face_->glyph->advance.x) / 64.0f;
        }
    }
    advances_.emplace(glyph, advance);
    return advance;
}

// Adds plain advances without kerning, as Render moves its pen. Characters the face lacks count
// with the width of glyph 0.
float FreeTypeFont::TextWidth(std::string_view text)
{
    if (face_ == nullptr)
        return 0.0f;
    float width = 0.0f;
    for (const char32_t c : DecodeUtf8(text))
        width += Advance(FT_Get_Char_Index(face_, c));
    return width;
}

float FreeTypeFont::Ascent() const
{
    if (face_ == nullptr)
        return 0.0f;
    return static_cast<float>(face_->ascender) * size_ / static_cast<float>(face_->units_per_EM);
}

// The descender is negative below the baseline, so its sign is turned: -400 of 2000 units at 20
// pixels gives 4.
float FreeTypeFont::Descent() const
{
    if (face_ == nullptr)
        return 0.0f;
    return static_cast<float>(-face_->descender) * size_ / static_cast<float>(face_->units_per_EM);
}

float FreeTypeFont::TextHeight() const
{
    if (face_ == nullptr)
        return 0.0f;
    float height = Ascent() + Descent();
    // Adds the larger of the two tables' line gaps, at least 0: gaps of 0 and 100 in 2000 units at
    // 20 pixels add 1.
    if (lineFullHeight_) {
        int gap = 0;
        if (const auto *hhea = static_cast<const TT_HoriHeader *>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA)))
            gap = std::max<int>(gap, hhea->Line_Gap);
        if (const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
            os2 != nullptr && os2->version != 0xFFFF)
            gap = std::max<int>(gap, os2->sTypoLineGap);
        height += static_cast<float>(gap) * size_ / static_cast<float>(face_->units_per_EM);
    }
    return height;
}

bool FreeTypeFont::HasGlyph(char32_t c) const
{
    return face_ != nullptr && FT_Get_Char_Index(face_, c) != 0;
}

void FreeTypeFont::Render(Picture &target, std::string_view text, float x, float y, Rgba colour,
                          Mode mode, float lineWidth, bool grey)
{
    if (face_ == nullptr || target.IsEmpty() || text.empty())
        return;
    // With `grey` set the subpixel mode is off, but Advance still measures by clearType_, so a
    // shadow's glyphs are spaced like those of the text itself.
    const bool lcd = clearType_ && !grey && quality_ == FontQuality::Fine && colour.a != 0;
    const FT_Render_Mode renderMode = quality_ == FontQuality::Fast ? FT_RENDER_MODE_MONO
                                      : lcd                          ? FT_RENDER_MODE_LCD
                                                                     : FT_RENDER_MODE_NORMAL;
    const FT_Int32 flags = LoadFlags(hinted_, lcd, quality_);
    std::unique_ptr<Stroker> stroker;  // made when a contour is first rendered
    FT_Matrix matrix = StretchMatrix(widthFactor_);
    const double baseline = static_cast<double>(y) + Ascent();
    // Floor rather than truncation keeps the fraction from going negative: a baseline at -0.25
    // gives row -1 and a fraction of 0.75.
    const double originY = std::floor(baseline);
    GlyphKey key{};
    key.faceData = boundFace_->data.get();
    key.faceIndex = boundFace_->index;
    key.charSize = std::max<long>(64, std::lround(size_ * 64.0f));  // as ApplySize sets it
    key.stretch = matrix.xx;
    key.loadFlags = flags;
    key.renderMode = renderMode;
    key.embolden = NeedsEmbolden();
    key.contour = mode == Mode::Contour;
    key.strokeRadius = mode == Mode::Contour ? std::lround(lineWidth * 32.0f) : 0;
    double pen = x;
    for (const char32_t c : DecodeUtf8(text)) {
        const FT_UInt glyph = FT_Get_Char_Index(face_, c);
        const float advance = Advance(glyph);
        // The pen's fraction of a pixel goes into the outline, so glyphs sit at their exact place.
        const double originX = std::floor(pen);
        FT_Vector delta;
        delta.x = static_cast<FT_Pos>(std::lround((pen - originX) * 64.0));
        // FreeType's y axis points up, hence the minus: a baseline at 10.25 gives row 10 and -16,
        // a quarter pixel down.
        delta.y = static_cast<FT_Pos>(-std::lround((baseline - originY) * 64.0));
        key.glyph = glyph;
        key.shiftX = delta.x;
        key.shiftY = delta.y;
        const GlyphImage *image = glyphs_->Find(key);
        if (image == nullptr) {
            // Rendered once for these settings and this place within a pixel; a glyph that
            // draws nothing is kept as an empty image.
            GlyphImage rendered;
            // Set anew before each load, because Advance may just have put its own transform on
            // the face.
            FT_Set_Transform(face_, &matrix, &delta);
            if (FT_Load_Glyph(face_, glyph, flags) == 0 &&
                face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (NeedsEmbolden())
                    FT_GlyphSlot_Embolden(face_->glyph);
                if (mode == Mode::Fill) {
                    if (FT_Render_Glyph(face_->glyph, renderMode) == 0)
                        rendered = GlyphImage::From(face_->glyph->bitmap, face_->glyph->bitmap_left,
                                                    face_->glyph->bitmap_top);
                } else {
                    if (!stroker)
                        stroker = std::make_unique<Stroker>(library_->Handle(), lineWidth);
                    FT_Glyph outline = nullptr;
                    if (FT_Get_Glyph(face_->glyph, &outline) == 0) {
                        // With 1 as the last argument, each call replaces `outline` on success and
                        // leaves it on failure, so FT_Done_Glyph frees whichever glyph is held
                        // then.
                        if (FT_Glyph_Stroke(&outline, stroker->Get(), 1) == 0 &&
                            FT_Glyph_To_Bitmap(&outline, renderMode, nullptr, 1) == 0) {
                            const auto *bitmap = reinterpret_cast<FT_BitmapGlyph>(outline);
                            rendered = GlyphImage::From(bitmap->bitmap, bitmap->left, bitmap->top);
                        }
                        FT_Done_Glyph(outline);
                    }
                }
            }
            // Stored even after a failure, so the same glyph is not tried again at every drawing.
            image = &glyphs_->Add(key, std::move(rendered), boundFace_->data);
        }
        if (image->rows > 0)
            BlitGlyph(target, *image, static_cast<int>(originX), static_cast<int>(originY), colour);
        pen += advance;
    }
}

void FreeTypeFont::DrawText(Picture &target, std::string_view text, float x, float y, Rgba colour)
{
    Render(target, text, x, y, colour, Mode::Fill, 0.0f, false);
}

void FreeTypeFont::DrawTextContour(Picture &target, std::string_view text, float x, float y,
                                   Rgba colour, float lineWidth)
{
    Render(target, text, x, y, colour, Mode::Contour, lineWidth, false);
}

void FreeTypeFont::DrawTextShadow(Picture &target, std::string_view text, float x, float y,
                                  Rgba colour, int radius)
{
    if (face_ == nullptr || target.IsEmpty() || text.empty())
        return;
    radius = std::max(radius, 0);
    // Room around the text box for overhanging glyphs and for the blur to spread.
    const int pad = radius + static_cast<int>(std::ceil(size_ / 2.0f)) + 2;
    // The padding counts on both sides: radius 3 at size 20 gives 3 + 10 + 2 = 15, so 30 is added.
    const int w = static_cast<int>(std::ceil(TextWidth(text))) + 2 * pad;
    const int h = static_cast<int>(std::ceil(TextHeight() + Descent())) + 2 * pad;
    // Drawing at these fractions gives the shadow's glyphs the same place within a pixel as the
    // text's: for x 10.25 and padding 15, they start at 15.25 in a mask put at -5.
    const float fx = x - std::floor(x), fy = y - std::floor(y);
    Picture mask(w, h);
    Render(mask, text, static_cast<float>(pad) + fx, static_cast<float>(pad) + fy, colour,
           Mode::Fill, 0.0f, true);  // a mask is grey
    target.PutImage(static_cast<int>(std::floor(x)) - pad, static_cast<int>(std::floor(y)) - pad,
                    mask.RadialBlurFast(radius));
}

} // namespace zorevik
