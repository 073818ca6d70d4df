#include "mainwindow/monthgrid/sorrender.h"

#include "calendar/mathutil.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/paint/sorbmplock.h"
#include "platform/picture.h"
#include "texts/texttables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zorevik {

namespace {

bool IsLongYear(int Y)
{
    return Y % 16 == 0;
}

// The length of month M of a year: 41 for the even months and all months of a long year, else 40.
int MonthLength(int M, int s)
{
    return ((M + 1) % 2) * (1 - s) + 40 + s;
}

int MonthLengthOf(int Y, int M)
{
    return MonthLength(M, IsLongYear(Y) ? 1 : 0);
}

// A picture with, for each row, the columns that are not transparent and, inside them, the ones
// that are opaque: composing it skips the clear part and copies the opaque part, which over any
// background is what blending would give.
struct Sprite {
    struct Span {
        int Left = 0, Right = 0;            // not transparent: [Left, Right)
        int OpaqueLeft = 0, OpaqueRight = 0;  // opaque: [OpaqueLeft, OpaqueRight), maybe empty
    };
    Picture Image;
    int DX = 0, DY = 0;  // where the picture lies relative to the point it is placed at
    std::vector<Span> Rows;

    Sprite() = default;
    Sprite(Picture picture, int dx, int dy) : Image(std::move(picture)), DX(dx), DY(dy)
    {
        Rows.resize(static_cast<std::size_t>(std::max(Image.Height(), 0)));
        for (int y = 0; y < Image.Height(); ++y) {
            const QRgb *row = Image.Row(y);
            Span &span = Rows[static_cast<std::size_t>(y)];
            int left = 0, right = Image.Width();
            while (left < right && qAlpha(row[left]) == 0)
                ++left;
            while (right > left && qAlpha(row[right - 1]) == 0)
                --right;
            span.Left = left;
            span.Right = right;
            // The longest opaque run inside.
            int bestL = left, bestR = left;
            for (int x = left; x < right;) {
                if (qAlpha(row[x]) != 255) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < right && qAlpha(row[end]) == 255)
                    ++end;
                if (end - x > bestR - bestL) {
                    bestL = x;
                    bestR = end;
                }
                x = end;
            }
            span.OpaqueLeft = bestL;
            span.OpaqueRight = bestR;
        }
    }
};

// Each of the four bytes of a premultiplied pixel times a / 255, two channels per multiplication.
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

// Premultiplied source over destination.
inline void BlendPixel(QRgb &dst, QRgb src)
{
    const std::uint32_t sa = src >> 24;
    if (sa == 255 || dst == 0) {
        dst = src;
        return;
    }
    if (src == 0)
        return;
    dst = src + ByteMul(dst, 255 - sa);
}

// A run of premultiplied pixels composed over the destination, four at a time where the
// processor has SSE2, with the same arithmetic as BlendPixel (each channel c times a is
// (c a + (c a >> 8) + 128) >> 8, which is exact in 16 bits).
void BlendRun(QRgb *dst, const QRgb *src, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi32(255);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
        __m128i inv = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
        inv = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
        const __m128i invLow = _mm_unpacklo_epi32(inv, inv);
        const __m128i invHigh = _mm_unpackhi_epi32(inv, inv);
        __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), invLow);
        __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), invHigh);
        low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), half), 8);
        high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), half), 8);
        const __m128i blended = _mm_add_epi8(_mm_packus_epi16(low, high), s);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), blended);
    }
#endif
    for (; i < count; ++i)
        BlendPixel(dst[i], src[i]);
}

// Composes a sprite onto the picture with its anchor at (x, y); parts outside are dropped.
void Compose(Picture &target, int x, int y, const Sprite &sprite)
{
    const int left = x + sprite.DX, top = y + sprite.DY;
    const int width = target.Width(), height = target.Height();
    const int rows = static_cast<int>(sprite.Rows.size());
    if (rows == 0 || target.IsEmpty())
        return;
    // Row addresses from one look-up each: asking for every row would check for sharing each time.
    QImage &image = target.Image();
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const uchar *const spriteBits = sprite.Image.Image().constBits();
    const qsizetype spriteStride = sprite.Image.Image().bytesPerLine();
    for (int r = std::max(0, -top); r < rows && top + r < height; ++r) {
        const Sprite::Span &span = sprite.Rows[static_cast<std::size_t>(r)];
        if (span.Left >= span.Right)
            continue;
        const QRgb *src = reinterpret_cast<const QRgb *>(spriteBits + r * spriteStride);
        QRgb *dst = reinterpret_cast<QRgb *>(bits + (top + r) * stride) + left;
        const int from = std::max(span.Left, -left), to = std::min(span.Right, width - left);
        const int opaqueFrom = std::clamp(span.OpaqueLeft, from, to);
        const int opaqueTo = std::clamp(span.OpaqueRight, opaqueFrom, to);
        BlendRun(dst + from, src + from, opaqueFrom - from);
        if (opaqueTo > opaqueFrom)
            std::memcpy(dst + opaqueFrom, src + opaqueFrom,
                        static_cast<std::size_t>(opaqueTo - opaqueFrom) * sizeof(QRgb));
        BlendRun(dst + opaqueTo, src + opaqueTo, to - opaqueTo);
    }
}

// The sprites of the glyphs, made when a glyph is first composed and kept while the glyph's
// picture is the same (its cache key changes with every new or changed picture). Used under
// GlyphLock only.
const Sprite &GlyphSprite(const Picture &glyph)
{
    static std::unordered_map<qint64, Sprite> sprites;
    const qint64 key = glyph.Image().cacheKey();
    auto found = sprites.find(key);
    if (found == sprites.end()) {
        if (sprites.size() > 2000)
            sprites.clear();
        found = sprites.emplace(key, Sprite(glyph, 0, 0)).first;
    }
    return found->second;
}

// The kind of the three glyph placements and their fit rules.
enum class Fit { Whole, Mark, Number };

// The shapes every cell is made of, drawn once per render with their anchor at a cell's corner.
struct CellSprites {
    Sprite Cell[2];   // plain, holiday
    Sprite Frame[2];  // shown day, pressed day
    Sprite FastLine;
};

CellSprites MakeSprites(const TSorLayout &l)
{
    CellSprites s;
    const int margin = l.g + 1;
    const float o = static_cast<float>(margin);
    const int w = l.cw + 2 * margin + 1, h = l.ch + 2 * margin + 1;
    const float cw = static_cast<float>(l.cw), ch = static_cast<float>(l.ch);
    const float g = static_cast<float>(l.g);
    const Rgba cells[2] = {SorCellColour, SorHolidayCellColour};
    const Rgba frames[2] = {SorShownFrameColour, SorPressedFrameColour};
    for (int k = 0; k < 2; ++k) {
        Picture cell(w, h);
        cell.FillRoundRectAntialias(o, o, o + cw - g, o + ch - g, static_cast<float>(l.cw / 3),
                                    static_cast<float>(l.ch / 3), cells[k], TopRightSquare);
        s.Cell[k] = Sprite(std::move(cell), -margin, -margin);
        Picture frame(w, h);
        frame.FillRoundRectAntialias(o - g + 1.0f, o - g + 1.0f, o + cw - 1.0f, o + ch - 1.0f,
                                     static_cast<float>(l.cw / 3 + 1),
                                     static_cast<float>(l.ch / 3 + 1), frames[k], TopRightSquare);
        s.Frame[k] = Sprite(std::move(frame), -margin, -margin);
    }
    const int lineWidth = l.ch / 7;
    if (lineWidth > 0) {
        Picture line(w, h);
        const float y = o + ch - 2.0f * g;
        line.DrawLineAntialias(o + cw - g, y, o, y, SorFastLineColour,
                               Pen{static_cast<float>(lineWidth), PenStyle::Solid, LineCap::Flat});
        s.FastLine = Sprite(std::move(line), -margin, -margin);
    }
    return s;
}

// The cell shapes of the last grid size drawn, kept for the next render of that size. Used under
// GlyphLock only.
const CellSprites &SpritesFor(int W, int H)
{
    static int lastW = -1, lastH = -1;
    static CellSprites sprites;
    if (W != lastW || H != lastH) {
        sprites = MakeSprites(TSorLayout(W, H));
        lastW = W;
        lastH = H;
    }
    return sprites;
}

// What a cell looks like besides its frame: the cell, its mark, its number and its fast-day line
// composed once, for as long as everything they are made of stays the same. Used under
// GlyphLock only.
struct CellTile {
    int W = -1, H = -1;
    bool Holiday = false, Fast = false;
    int Mark = -1;
    qint64 NumberKey = 0, MarkKey = 0;
    int NumberWidth = 0, MarkWidth = 0, Top = 0;
    Sprite Tile;

    bool Matches(const CellTile &other) const
    {
        return W == other.W && H == other.H && Holiday == other.Holiday && Fast == other.Fast &&
               Mark == other.Mark && NumberKey == other.NumberKey && MarkKey == other.MarkKey &&
               NumberWidth == other.NumberWidth && MarkWidth == other.MarkWidth && Top == other.Top;
    }
};

CellTile CellTiles[42][9];

class Renderer {
public:
    Renderer(int W, int H, bool MonthOnly, const TSorRenderDate &Date)
        : W_(W), H_(H), monthOnly_(MonthOnly), date_(Date), l_(W, H), sprites_(SpritesFor(W, H)),
          cellLayout_(W, H)
    {
        if (monthOnly_) {
            picture_ = Picture(W + 2, H + 2);
            l_.y0 += 2;
        } else {
            picture_ = Picture(3 * W + 2 * l_.cw, 4 * H);
        }
    }

    void Draw()
    {
        if (monthOnly_) {
            DrawColumn(1, l_.x0, 6);
        } else {
            for (int c = 0; c < 3; ++c)
                DrawColumn(c, l_.x0 + c * (W_ + l_.cw), 24);
        }
    }

    Picture Take() { return std::move(picture_); }

private:
    void DrawColumn(int c, int xc, int rows)
    {
        int Y = date_.Year - 1 + c;
        int M = date_.Month - (monthOnly_ ? 1 : 3);
        if (M < 0) {
            M += 9;
            Y -= 1;
        }
        int s = IsLongYear(Y) ? 1 : 0;
        int L = MonthLength(M, s);
        const int N = (M % 2) * 41 + (1 - s) * 4 + (Y / 16) * 5844 + (Y % 16) * 365 +
                      (M / 2) * (81 + s) + L + 3;
        int d = L - N % 9;
        if (!monthOnly_) {
            // A first row of the last week of M would put day 1 of the shown month on row 8: when
            // M ends on Осьмица and the two months after it have 82 days, the grid starts a week
            // later.
            const int M1 = (M + 1) % 9, Y1 = M + 1 > 8 ? Y + 1 : Y;
            const int M2 = (M1 + 1) % 9, Y2 = M1 + 1 > 8 ? Y1 + 1 : Y1;
            if (MonthLengthOf(Y1, M1) + MonthLengthOf(Y2, M2) == 82 && L - d == 8)
                d += 9;
        }
        side_ = c != 1;
        middle_ = c == 1;
        if (side_)
            CenterYearNumber(Y);

        for (int r = 0; r < rows; ++r) {
            for (int j = 0; j < 9; ++j) {
                const int cx = xc + j * l_.cw;
                const int cy = l_.y0 + r * l_.ch;
                ++d;
                if (d > L) {
                    Captions(M, xc, cy);
                    d -= L;
                    ++M;
                    if (M > 8) {
                        M = 0;
                        ++Y;
                        s = IsLongYear(Y) ? 1 : 0;
                        L = 41;
                        CenterYearNumber(Y);
                    } else {
                        L = MonthLength(M, s);
                    }
                }
                DrawCell(d, M, Y, cx, cy);
            }
        }
    }

    void CenterYearNumber(int Year)
    {
        yearText_ = std::to_string(Year);
        int width = 0;
        for (char digit : yearText_)
            if (digit >= '0' && digit <= '9')
                width += YearDigitWidths[digit - '0'];
        yearOffset_ = (W_ - width) / 2;
    }

    // The captions of a month that ends at the cell whose top is cy: its name and, in the side
    // columns, its year; only for the months within two of the shown one around the circle.
    void Captions(int M, int xc, int cy)
    {
        const int distance = M - date_.Month < 0 ? date_.Month - M : M - date_.Month;
        if (!(distance < 3 || distance > 6))
            return;
        const int ch = l_.ch;
        if (M != date_.Month) {
            const int y = cy - 4 * ch + ch / 2 + (middle_ ? ch : 0);
            Place(MonthNameBmps[M], xc + (W_ - MonthNameWidths[M]) / 2, y, Fit::Whole);
        }
        if (side_) {
            int x = xc + yearOffset_;
            const int y = cy - (M == date_.Month ? 3 : 2) * ch;
            for (char digit : yearText_) {
                if (digit < '0' || digit > '9')
                    continue;
                Place(YearDigitBmps[digit - '0'], x, y, Fit::Whole);
                x += YearDigitWidths[digit - '0'];
            }
        }
    }

    void DrawCell(int d, int M, int Y, int cx, int cy)
    {
        if (d < 1 || d > 41 || M < 0 || M > 8)
            return;
        const TDayStructure &day = TextTables.DayTable[d][M];
        const bool shown = d == date_.Day && M == date_.Month && Y == date_.Year;
        if (shown)
            Compose(picture_, cx, cy, sprites_.Frame[0]);
        else if (d == date_.ClickedDay && date_.ClickedDay != date_.Day && M == date_.Month &&
                 Y == date_.Year)
            Compose(picture_, cx, cy, sprites_.Frame[1]);

        const int mark = MarkOf(day.Letter);
        const Picture *markGlyph = mark >= 0 ? &DayMarkBmps[mark] : nullptr;
        const int markX = mark >= 0 ? l_.cw - l_.g - DayMarkWidths[mark] + 1 : 0, markY = 1;
        const Picture &number = DayCellBmps[d][day.Major ? 1 : 0];
        const int numberX =
            static_cast<int>(Round(static_cast<double>(l_.cw - DayNumWidths[d]) / 2.0)) - 1;
        const int numberY = DigitTop + 1;

        // A glyph that exists but may not be placed here leaves the cell to be drawn piece by
        // piece; every other cell is its tile.
        const bool markFree = markGlyph == nullptr || markGlyph->IsEmpty() ||
                              Fits(*markGlyph, cx + markX, cy + markY, Fit::Mark);
        const bool numberFree = number.IsEmpty() || Fits(number, cx + numberX, cy + numberY, Fit::Number);
        if (markFree && numberFree) {
            Compose(picture_, cx, cy, Tile(d, M, day, mark, markGlyph, markX, markY, number, numberX, numberY));
            return;
        }
        Compose(picture_, cx, cy, sprites_.Cell[day.Name.empty() ? 0 : 1]);
        if (markGlyph != nullptr)
            Place(*markGlyph, cx + markX, cy + markY, Fit::Mark);
        Place(number, cx + numberX, cy + numberY, Fit::Number);
        if (day.Level > 0)
            Compose(picture_, cx, cy, sprites_.FastLine);
    }

    const Sprite &Tile(int d, int M, const TDayStructure &day, int mark, const Picture *markGlyph,
                       int markX, int markY, const Picture &number, int numberX, int numberY)
    {
        CellTile wanted;
        wanted.W = cellLayout_.W;
        wanted.H = cellLayout_.H;
        wanted.Holiday = !day.Name.empty();
        wanted.Fast = day.Level > 0;
        wanted.Mark = mark;
        wanted.NumberKey = number.IsEmpty() ? 0 : number.Image().cacheKey();
        wanted.MarkKey = markGlyph == nullptr || markGlyph->IsEmpty() ? 0 : markGlyph->Image().cacheKey();
        wanted.NumberWidth = DayNumWidths[d];
        wanted.MarkWidth = mark >= 0 ? DayMarkWidths[mark] : 0;
        wanted.Top = DigitTop;
        CellTile &tile = CellTiles[d][M];
        if (tile.Matches(wanted) && !tile.Tile.Image.IsEmpty())
            return tile.Tile;

        // The tile covers the cell's shapes and both glyphs; its anchor is the cell's corner.
        const Sprite &cell = sprites_.Cell[wanted.Holiday ? 1 : 0];
        int left = cell.DX, top = cell.DY;
        int right = cell.DX + cell.Image.Width(), bottom = cell.DY + cell.Image.Height();
        auto include = [&](const Picture &glyph, int x, int y) {
            if (glyph.IsEmpty())
                return;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + glyph.Width());
            bottom = std::max(bottom, y + glyph.Height());
        };
        if (wanted.MarkKey != 0)
            include(*markGlyph, markX, markY);
        include(number, numberX, numberY);
        Picture composed(right - left, bottom - top);
        Compose(composed, -left, -top, cell);
        if (wanted.MarkKey != 0)
            composed.PutImage(markX - left, markY - top, *markGlyph);
        if (!number.IsEmpty())
            composed.PutImage(numberX - left, numberY - top, number);
        if (wanted.Fast && !sprites_.FastLine.Image.IsEmpty())
            Compose(composed, -left, -top, sprites_.FastLine);
        wanted.Tile = Sprite(std::move(composed), left, top);
        tile = std::move(wanted);
        return tile.Tile;
    }

    // The mark of a kind letter: none for no letter and "В", else the index in DayMarkLetters,
    // "Д" for any letter that has no mark of its own.
    static int MarkOf(const std::string &letter)
    {
        if (letter.empty() || letter == "В")
            return -1;
        for (int k = 3; k >= 1; --k)
            if (letter == DayMarkLetters[k])
                return k;
        return 0;
    }

    // Whether a glyph may be placed at (x, y): its point is not negative and it fits.
    bool Fits(const Picture &glyph, int x, int y, Fit fit) const
    {
        if (x < 0 || y < 0)
            return false;
        const int pw = picture_.Width(), ph = picture_.Height();
        switch (fit) {
        case Fit::Whole:
            return x + glyph.Width() <= pw && y + glyph.Height() <= ph;
        case Fit::Mark:
            return x <= pw - glyph.Width() / 2 && y <= ph - glyph.Height() / 2;
        case Fit::Number:
            return x <= pw - l_.cw / 2 && y <= ph - l_.ch / 2;
        }
        return false;
    }

    // Composes a glyph when it exists and may be placed there.
    void Place(const Picture &glyph, int x, int y, Fit fit)
    {
        if (glyph.IsEmpty() || !Fits(glyph, x, y, fit))
            return;
        try {
            Compose(picture_, x, y, GlyphSprite(glyph));
        } catch (const std::exception &) {
            // The glyph is left out; the render goes on.
        }
    }

    const int W_, H_;
    const bool monthOnly_;
    const TSorRenderDate date_;
    TSorLayout l_;
    const CellSprites &sprites_;
    struct {
        int W, H;
    } cellLayout_;
    Picture picture_;
    bool side_ = false, middle_ = false;
    std::string yearText_;
    int yearOffset_ = 0;
};

}  // namespace

void RenderSorokovnikOf(int W, int H, bool MonthOnly, const TSorRenderDate &Date)
{
    // A month outside 0..8 is no date of the grid (the shown date never has one).
    if (W < 9 || H < 9 || Date.Month < 0 || Date.Month > 8)
        return;
    const std::lock_guard<std::mutex> glyphs(GlyphLock);
    Renderer renderer(W, H, MonthOnly, Date);
    renderer.Draw();
    Picture drawn = renderer.Take();

    if (!MonthOnly) {
        SorBmpLockGuard lock;
        if (lock.Held())
            std::swap(SorBmp, drawn);
        return;  // the old picture (or the new one, without the flag) is released here
    }
    const TSorLayout l(W, H);
    const int x = W + l.cw, y = 9 * l.ch - 2;
    SorBmpLockGuard lock;
    if (!lock.Held() || SorBmp.IsEmpty() || x < 0 || y < 0 || x + drawn.Width() > SorBmp.Width() ||
        y + drawn.Height() > SorBmp.Height())
        return;
    try {
        SorBmp.CopyImage(x, y, drawn);
    } catch (const std::exception &) {
        // The page is not patched in; the flag is released all the same.
    }
}

void RenderSorokovnik(int W, int H, bool MonthOnly)
{
    RenderSorokovnikOf(W, H, MonthOnly,
                       TSorRenderDate{ShownDate.SlvYear, ShownDate.SlvMonth, ShownDate.SlvDay,
                                      GridViewState.SorClickedDay});
}

}  // namespace zorevik
