#include "mainwindow/monthgrid/sorrender.h"

#include "calendar/mathutil.h"
#include "mainwindow/dateentry/showndate.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/monthgrid/sorglyphs.h"
#include "mainwindow/paint/sorbmplock.h"
#include "platform/picture.h"
#include "platform/picturecompose.h"
#include "texts/texttables.h"

#include <QSize>

#include <algorithm>
#include <exception>
#include <memory>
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

// The prepared pictures of the glyphs, made when a glyph is first composed and kept while the
// glyph's picture is the same (its cache key changes with every new or changed picture). Used
// under GlyphLock only.
std::shared_ptr<const SpanPicture> GlyphSprite(const Picture &glyph)
{
    static std::unordered_map<qint64, std::shared_ptr<const SpanPicture>> sprites;
    const qint64 key = glyph.Image().cacheKey();
    auto found = sprites.find(key);
    if (found == sprites.end()) {
        if (sprites.size() > 2000)
            sprites.clear();
        found = sprites.emplace(key, std::make_shared<const SpanPicture>(glyph, BlendRounding::Exact)).first;
    }
    return found->second;
}

// The kind of the three glyph placements and their fit rules.
enum class Fit { Whole, Mark, Number };

// The geometry of the cell shapes, relative to a cell's corner, drawn by the painter.
void FillCellShape(Picture &p, float x, float y, const TSorLayout &l, Rgba colour)
{
    p.FillRoundRectAntialias(x, y, x + static_cast<float>(l.cw - l.g), y + static_cast<float>(l.ch - l.g),
                             static_cast<float>(l.cw / 3), static_cast<float>(l.ch / 3), colour,
                             TopRightSquare);
}

void FillFrameShape(Picture &p, float x, float y, const TSorLayout &l, Rgba colour)
{
    p.FillRoundRectAntialias(x - static_cast<float>(l.g) + 1.0f, y - static_cast<float>(l.g) + 1.0f,
                             x + static_cast<float>(l.cw) - 1.0f, y + static_cast<float>(l.ch) - 1.0f,
                             static_cast<float>(l.cw / 3 + 1), static_cast<float>(l.ch / 3 + 1), colour,
                             TopRightSquare);
}

// The underline of a fast day; none when the cells are too low for a line of a pixel.
void DrawFastLine(Picture &p, float x, float y, const TSorLayout &l)
{
    const int lineWidth = l.ch / 7;
    if (lineWidth <= 0)
        return;
    const float ly = y + static_cast<float>(l.ch - 2 * l.g);
    p.DrawLineAntialias(x + static_cast<float>(l.cw - l.g), ly, x, ly, SorFastLineColour,
                        Pen{static_cast<float>(lineWidth), PenStyle::Solid, LineCap::Flat});
}

// The shapes every cell is made of, drawn once per grid size with their anchor at a cell's
// corner.
struct CellSprites {
    SpanPicture Cell[2];   // plain, holiday
    SpanPicture Frame[2];  // shown day, pressed day
    SpanPicture FastLine;
};

CellSprites MakeSprites(const TSorLayout &l)
{
    CellSprites s;
    const int margin = l.g + 1;
    const float o = static_cast<float>(margin);
    const int w = l.cw + 2 * margin + 1, h = l.ch + 2 * margin + 1;
    const Rgba cells[2] = {SorCellColour, SorHolidayCellColour};
    const Rgba frames[2] = {SorShownFrameColour, SorPressedFrameColour};
    for (int k = 0; k < 2; ++k) {
        Picture cell(w, h);
        FillCellShape(cell, o, o, l, cells[k]);
        s.Cell[k] = SpanPicture(std::move(cell), BlendRounding::Painter, -margin, -margin);
        Picture frame(w, h);
        FillFrameShape(frame, o, o, l, frames[k]);
        s.Frame[k] = SpanPicture(std::move(frame), BlendRounding::Painter, -margin, -margin);
    }
    Picture line(w, h);
    DrawFastLine(line, o, o, l);
    s.FastLine = SpanPicture(std::move(line), BlendRounding::Painter, -margin, -margin);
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

// A picture a tile is made of, at (X, Y) from the cell's corner.
struct TilePiece {
    const SpanPicture *Picture = nullptr;
    std::shared_ptr<const SpanPicture> Glyph;  // keeps a glyph's picture while the tile lives
    int X = 0, Y = 0;
};

// What a cell looks like besides its frame: the cell, its mark, its number and its fast-day line
// composed once, for as long as everything they are made of stays the same; and the pieces
// themselves, composed one by one where the tile lands on pixels already drawn (so that they
// blend there as they would drawn one after the other). Used under GlyphLock only.
struct TileKey {
    int W = -1, H = -1;
    bool Holiday = false, Fast = false;
    int Mark = -1;
    qint64 NumberKey = 0, MarkKey = 0;
    int NumberWidth = 0, MarkWidth = 0, Top = 0;

    bool operator==(const TileKey &) const = default;
};

struct CellTile {
    TileKey Key;
    SpanPicture Tile;
    std::vector<TilePiece> Pieces;
};

// The tiles composed, one for each key: many days of the year look alike and share theirs, so a
// render reads far fewer tiles. The tile of each (day, month) is looked up once for as long as
// its key stays. Used under GlyphLock only; emptied only between renders.
std::vector<std::shared_ptr<const CellTile>> TilePool;
struct {
    TileKey Key;
    std::shared_ptr<const CellTile> Tile;
} CellTiles[42][9];

// Keeps the pool to tiles of one grid size and of a bounded number (new glyph pictures give
// new keys).
void TrimTilePool(int W, int H)
{
    if (!TilePool.empty() && (TilePool.front()->Key.W != W || TilePool.front()->Key.H != H || TilePool.size() > 1500))
        TilePool.clear();
}

// The size of the picture a render draws.
QSize PictureSize(int W, int H, bool MonthOnly)
{
    return MonthOnly ? QSize(W + 2, H + 2) : QSize(3 * W + 2 * (W / 9), 4 * H);
}

// Whether a picture may be drawn over as the next render's canvas: of the size wanted and held
// by nobody else (a picture still shared is left to its other holders).
bool Reusable(const Picture &canvas, QSize size)
{
    return !canvas.IsEmpty() && canvas.Width() == size.width() && canvas.Height() == size.height() &&
           canvas.Image().isDetached();
}

// What the cells need to know of a glyph, looked up once per render.
struct GlyphFacts {
    bool Empty = true;
    int Width = 0, Height = 0;
    qint64 Key = 0;  // 0 for an empty glyph

    static GlyphFacts Of(const Picture &glyph)
    {
        GlyphFacts facts;
        facts.Empty = glyph.IsEmpty();
        if (!facts.Empty) {
            facts.Width = glyph.Width();
            facts.Height = glyph.Height();
            facts.Key = glyph.Image().cacheKey();
        }
        return facts;
    }
};

// A prepared picture placed with its anchor at (X, Y), drawn on rows First to Last; a
// Rectangle lies inside the picture and is copied from column Left, Count pixels, where it lands
// on clear pixels.
struct Placement {
    int Left = 0, Count = 0;
    bool Rectangle = false;
    const QRgb *Rows = nullptr;  // a Rectangle's row being drawn, from column Left
    qsizetype Stride = 0;        // between its rows, in pixels
    int Top = 0, First = 0, Last = -1;
    const SpanPicture *Sprite = nullptr;
    const CellTile *Tile = nullptr;
    int X = 0, Y = 0;
};

#if defined(__x86_64__) && defined(__GNUC__)
#define ZOREVIK_COMPOSE_AVX2 1
#endif

class Renderer {
public:
    // Draws over `canvas` when it may be reused, else onto a new picture. The fast composition
    // never reads what a canvas held before: every pixel it leaves untouched is cleared.
    Renderer(int W, int H, bool MonthOnly, const TSorRenderDate &Date, bool Plain, Picture canvas = Picture())
        : W_(W), monthOnly_(MonthOnly), plain_(Plain), date_(Date), l_(W, H),
          cellLayout_{W, H}, sprites_(SpritesFor(W, H))
    {
        TrimTilePool(W, H);
        const QSize size = PictureSize(W, H, MonthOnly);
        if (monthOnly_)
            l_.y0 += 2;
        if (plain_)
            picture_ = Picture(size.width(), size.height());
        else if (Reusable(canvas, size))
            picture_ = std::move(canvas);
        else
            picture_ = Picture(QImage(size, QImage::Format_ARGB32_Premultiplied));
        placements_.reserve(1024);
        for (int d = 0; d < 42; ++d)
            for (int k = 0; k < 2; ++k)
                numbers_[d][k] = GlyphFacts::Of(DayCellBmps[d][k]);
        for (int k = 0; k < 4; ++k)
            marks_[k] = GlyphFacts::Of(DayMarkBmps[k]);
        // Each day's number centred in its cell.
        for (int d = 0; d < 42; ++d)
            numberX_[d] = static_cast<int>(Round(static_cast<double>(l_.cw - DayNumWidths[d]) / 2.0)) - 1;
        width_ = picture_.IsEmpty() ? 0 : picture_.Width();
        height_ = picture_.IsEmpty() ? 0 : picture_.Height();
        if (!picture_.IsEmpty()) {
            bits_ = picture_.Image().bits();
            stride_ = picture_.Image().bytesPerLine();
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
        if (!plain_)
            Compose();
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
        const bool pressed = !shown && d == date_.ClickedDay && date_.ClickedDay != date_.Day &&
                             M == date_.Month && Y == date_.Year;
        const int mark = MarkOf(day.Letter);
        const Picture *markGlyph = mark >= 0 ? &DayMarkBmps[mark] : nullptr;
        const int markX = mark >= 0 ? l_.cw - l_.g - DayMarkWidths[mark] + 1 : 0, markY = 1;
        const Picture &number = DayCellBmps[d][day.Major ? 1 : 0];
        const int numberX = numberX_[d];
        const int numberY = DigitTop + 1;

        if (plain_) {
            // Every shape drawn and every glyph blended straight onto the picture.
            const float x = static_cast<float>(cx), y = static_cast<float>(cy);
            if (shown || pressed)
                FillFrameShape(picture_, x, y, l_, shown ? SorShownFrameColour : SorPressedFrameColour);
            FillCellShape(picture_, x, y, l_, day.Name.empty() ? SorCellColour : SorHolidayCellColour);
            if (markGlyph != nullptr)
                Place(*markGlyph, cx + markX, cy + markY, Fit::Mark);
            Place(number, cx + numberX, cy + numberY, Fit::Number);
            if (day.Level > 0)
                DrawFastLine(picture_, x, y, l_);
            return;
        }

        if (shown || pressed)
            Put(sprites_.Frame[shown ? 0 : 1], cx, cy);
        // A glyph that exists but may not be placed here leaves the cell to be drawn piece by
        // piece; every other cell is its tile.
        const GlyphFacts *markFacts = mark >= 0 ? &marks_[mark] : nullptr;
        const GlyphFacts &numberFacts = numbers_[d][day.Major ? 1 : 0];
        const bool markFree = markFacts == nullptr || markFacts->Empty ||
                              Fits(*markFacts, cx + markX, cy + markY, Fit::Mark);
        const bool numberFree = numberFacts.Empty || Fits(numberFacts, cx + numberX, cy + numberY, Fit::Number);
        if (markFree && numberFree) {
            const CellTile &tile = Tile(d, M, day, mark, markGlyph, markFacts, markX, markY, number, numberFacts,
                                        numberX, numberY);
            Put(tile.Tile, cx, cy, &tile);
            return;
        }
        Put(sprites_.Cell[day.Name.empty() ? 0 : 1], cx, cy);
        if (markGlyph != nullptr)
            Place(*markGlyph, cx + markX, cy + markY, Fit::Mark);
        Place(number, cx + numberX, cy + numberY, Fit::Number);
        if (day.Level > 0)
            Put(sprites_.FastLine, cx, cy);
    }

    const CellTile &Tile(int d, int M, const TDayStructure &day, int mark, const Picture *markGlyph,
                         const GlyphFacts *markFacts, int markX, int markY, const Picture &number,
                         const GlyphFacts &numberFacts, int numberX, int numberY)
    {
        TileKey key;
        key.W = cellLayout_.W;
        key.H = cellLayout_.H;
        key.Holiday = !day.Name.empty();
        key.Fast = day.Level > 0;
        key.Mark = mark;
        key.NumberKey = numberFacts.Key;
        key.MarkKey = markFacts == nullptr ? 0 : markFacts->Key;
        key.NumberWidth = DayNumWidths[d];
        key.MarkWidth = mark >= 0 ? DayMarkWidths[mark] : 0;
        key.Top = DigitTop;
        auto &known = CellTiles[d][M];
        if (known.Tile != nullptr && known.Key == key)
            return *known.Tile;
        for (const std::shared_ptr<const CellTile> &pooled : TilePool) {
            if (pooled->Key == key) {
                known.Key = key;
                known.Tile = pooled;
                return *pooled;
            }
        }
        auto made = std::make_shared<CellTile>();
        CellTile &wanted = *made;
        wanted.Key = key;

        // The tile covers the cell's shapes and both glyphs; its anchor is the cell's corner.
        const SpanPicture &cell = sprites_.Cell[wanted.Key.Holiday ? 1 : 0];
        wanted.Pieces.push_back(TilePiece{&cell, nullptr, 0, 0});
        if (wanted.Key.MarkKey != 0) {
            auto glyph = GlyphSprite(*markGlyph);
            wanted.Pieces.push_back(TilePiece{glyph.get(), glyph, markX, markY});
        }
        if (!number.IsEmpty()) {
            auto glyph = GlyphSprite(number);
            wanted.Pieces.push_back(TilePiece{glyph.get(), glyph, numberX, numberY});
        }
        if (wanted.Key.Fast && !sprites_.FastLine.IsEmpty())
            wanted.Pieces.push_back(TilePiece{&sprites_.FastLine, nullptr, 0, 0});
        int left = 0, top = 0, right = 0, bottom = 0;
        bool first = true;
        for (const TilePiece &piece : wanted.Pieces) {
            const int x = piece.X + piece.Picture->DX(), y = piece.Y + piece.Picture->DY();
            const Picture &image = piece.Picture->Image();
            if (first) {
                left = x, top = y, right = x + image.Width(), bottom = y + image.Height();
                first = false;
            }
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + image.Width());
            bottom = std::max(bottom, y + image.Height());
        }
        Picture composed(right - left, bottom - top);
        for (const TilePiece &piece : wanted.Pieces)
            piece.Picture->ComposeOnto(composed, piece.X - left, piece.Y - top);
        wanted.Tile = SpanPicture(std::move(composed), BlendRounding::Exact, left, top);
        // Its rows reach to the next cell's corner: a row of cells is then copied tile after
        // tile without a gap to clear.
        wanted.Tile.WidenRows(-left, l_.cw - left);
        TilePool.push_back(made);
        known.Key = key;
        known.Tile = std::move(made);
        return *known.Tile;
    }

    // Composes a prepared picture with its anchor at (x, y): noted here, drawn by Compose with
    // everything else, row after row of the picture.
    void Put(const SpanPicture &sprite, int x, int y, const CellTile *tile = nullptr)
    {
        if (sprite.IsEmpty() || bits_ == nullptr)
            return;
        Placement p;
        p.Sprite = &sprite;
        p.Tile = tile;
        p.X = x;
        p.Y = y;
        p.Top = y + sprite.DY();
        const int left = x + sprite.DX();
        const int width = width_, height = height_;
        if (sprite.Widened() && left + sprite.WideLeft() >= 0 && left + sprite.WideRight() <= width &&
            p.Top + sprite.WideFirst() >= 0 && p.Top + sprite.WideLast() < height) {
            // One rectangle inside the picture: rows onto clear pixels are copied whole.
            p.Rectangle = true;
            p.First = p.Top + sprite.WideFirst();
            p.Last = p.Top + sprite.WideLast();
            p.Left = left + sprite.WideLeft();
            p.Count = sprite.WideRight() - sprite.WideLeft();
            p.Rows = sprite.Row(sprite.WideFirst()) + sprite.WideLeft();
            p.Stride = sprite.Height() > 1 ? sprite.Row(1) - sprite.Row(0) : 0;
        } else {
            p.First = std::max(p.Top, 0);
            p.Last = std::min(p.Top + sprite.Height(), height) - 1;
        }
        if (p.First <= p.Last)
            placements_.push_back(p);
    }

    // Draws the noted placements row after row of the picture, each row's in the order they were
    // noted, so every pixel sees the same compositions in the same order as when the pictures
    // are drawn one after the other; the picture is written front to back once. In each row,
    // left of its frontier (the column from which on nothing has been drawn yet) a placement
    // blends, or, for a tile, composes the tile's pieces one by one; from the frontier on it
    // copies, and the pixels it skips and those beyond the last frontier are cleared. The copies
    // move eight pixels at once where the processor can.
    void Compose()
    {
        if (bits_ == nullptr)
            return;
#if defined(ZOREVIK_COMPOSE_AVX2)
        if (ProcessorHasAvx2()) {
            ComposeAvx2();
            return;
        }
#endif
        ComposeRows();
    }

#if defined(ZOREVIK_COMPOSE_AVX2)
    __attribute__((target("avx2"))) void ComposeAvx2() { ComposeRows(); }
#endif

    [[gnu::always_inline]] inline void ComposeRows()
    {
        const int height = height_, width = width_;
        // The placements by their first row, each row's in the order noted; and how many end on
        // each row.
        std::vector<int> start(static_cast<std::size_t>(height) + 1, 0), ends(static_cast<std::size_t>(height), 0);
        for (const Placement &p : placements_) {
            ++start[static_cast<std::size_t>(p.First) + 1];
            ++ends[static_cast<std::size_t>(p.Last)];
        }
        for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
            start[y + 1] += start[y];
        std::vector<Placement *> byFirst(placements_.size());
        {
            std::vector<int> next(start.begin(), start.end() - 1);
            for (Placement &p : placements_)
                byFirst[static_cast<std::size_t>(next[static_cast<std::size_t>(p.First)]++)] = &p;
        }
        // The placements on the row, in the order noted (which is their order in memory).
        std::vector<Placement *> active;
        active.reserve(256);
        for (int y = 0; y < height; ++y) {
            const auto from = byFirst.begin() + start[static_cast<std::size_t>(y)];
            const auto to = byFirst.begin() + start[static_cast<std::size_t>(y) + 1];
            if (from != to) {
                const std::ptrdiff_t old = static_cast<std::ptrdiff_t>(active.size());
                active.insert(active.end(), from, to);
                std::inplace_merge(active.begin(), active.begin() + old, active.end());
            }
            QRgb *dst = reinterpret_cast<QRgb *>(bits_ + y * stride_);
            int frontier = 0;
            for (Placement *p : active) {
                if (p->Rectangle) {
                    if (frontier <= p->Left) {
                        ClearRow(dst + frontier, p->Left - frontier);
                        CopyRow(dst + p->Left, p->Rows, p->Count);
                        frontier = p->Left + p->Count;
                    } else {
                        PutRow(*p, y - p->Top, dst, frontier);
                    }
                    p->Rows += p->Stride;
                } else if (p->Tile == nullptr) {
                    // A glyph's row over what is drawn already is only blended.
                    const SpanPicture &sprite = *p->Sprite;
                    const int r = y - p->Top, left = p->X + sprite.DX();
                    const int a = std::max(sprite.Left(r) + left, 0), b = std::min(sprite.Right(r) + left, width);
                    if (a < b && b <= frontier)
                        sprite.ComposeRow(r, dst, left, a, b);
                    else if (a < b)
                        PutRow(*p, r, dst, frontier);
                } else {
                    PutRow(*p, y - p->Top, dst, frontier);
                }
            }
            ClearRow(dst + frontier, width - frontier);
            if (ends[static_cast<std::size_t>(y)] > 0)
                active.erase(std::remove_if(active.begin(), active.end(),
                                            [y](const Placement *p) { return p->Last == y; }),
                             active.end());
        }
    }

    // Row r of a placement, landing on the picture row dst.
    void PutRow(const Placement &p, int r, QRgb *dst, int &frontier) const
    {
        const SpanPicture &sprite = *p.Sprite;
        const int left = p.X + sprite.DX();
        const int a = std::max(sprite.Left(r) + left, 0), b = std::min(sprite.Right(r) + left, width_);
        if (a >= b)
            return;
        const int blendTo = std::min(frontier, b);
        if (blendTo > a) {
            if (p.Tile == nullptr) {
                sprite.ComposeRow(r, dst, left, a, blendTo);
            } else {
                const int ty = p.Top + r;
                for (const TilePiece &piece : p.Tile->Pieces) {
                    const int pieceLeft = p.X + piece.X + piece.Picture->DX();
                    const int pr = ty - (p.Y + piece.Y + piece.Picture->DY());
                    if (pr >= 0 && pr < piece.Picture->Height())
                        piece.Picture->ComposeRow(pr, dst, pieceLeft, a, blendTo);
                }
            }
        }
        const int copyFrom = std::max(a, frontier);
        if (copyFrom < b) {
            ClearRow(dst + frontier, a - frontier);
            CopyRow(dst + copyFrom, sprite.Row(r) + (copyFrom - left), b - copyFrom);
        }
        frontier = std::max(frontier, b);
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
    bool Fits(const Picture &glyph, int x, int y, Fit fit) const { return Fits(GlyphFacts::Of(glyph), x, y, fit); }

    bool Fits(const GlyphFacts &glyph, int x, int y, Fit fit) const
    {
        if (x < 0 || y < 0)
            return false;
        const int pw = width_, ph = height_;
        switch (fit) {
        case Fit::Whole:
            return x + glyph.Width <= pw && y + glyph.Height <= ph;
        case Fit::Mark:
            return x <= pw - glyph.Width / 2 && y <= ph - glyph.Height / 2;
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
            if (plain_)
                picture_.PutImage(x, y, glyph);
            else {
                glyphs_.push_back(GlyphSprite(glyph));
                Put(*glyphs_.back(), x, y);
            }
        } catch (const std::exception &) {
            // The glyph is left out; the render goes on.
        }
    }

    const int W_;
    const bool monthOnly_, plain_;
    const TSorRenderDate date_;
    TSorLayout l_;
    struct {
        int W, H;
    } cellLayout_;
    const CellSprites &sprites_;
    Picture picture_;
    std::vector<Placement> placements_;
    std::vector<std::shared_ptr<const SpanPicture>> glyphs_;  // the glyphs' pictures placed
    int width_ = 0, height_ = 0;  // the picture's
    GlyphFacts numbers_[42][2], marks_[4];
    int numberX_[42] = {};
    uchar *bits_ = nullptr;
    qsizetype stride_ = 0;
    bool side_ = false, middle_ = false;
    std::string yearText_;
    int yearOffset_ = 0;
};

// The pictures the next renders draw over: the full picture the last swap released and the
// last month page. Used under GlyphLock only.
Picture SpareFull, SparePage;

}  // namespace

void RenderSorokovnikOf(int W, int H, bool MonthOnly, const TSorRenderDate &Date)
{
    // A month outside 0..8 is no date of the grid (the shown date never has one).
    if (W < 9 || H < 9 || Date.Month < 0 || Date.Month > 8)
        return;
    const std::lock_guard<std::mutex> glyphs(GlyphLock);
    Picture &spare = MonthOnly ? SparePage : SpareFull;
    Renderer renderer(W, H, MonthOnly, Date, false, std::move(spare));
    renderer.Draw();
    Picture drawn = renderer.Take();

    if (!MonthOnly) {
        {
            SorBmpLockGuard lock;
            if (lock.Held())
                std::swap(SorBmp, drawn);
        }
        // The old picture (or the new one, without the flag) is the next render's canvas when
        // nobody else holds it; else it is released here.
        if (Reusable(drawn, PictureSize(W, H, false)))
            spare = std::move(drawn);
        return;
    }
    const TSorLayout l(W, H);
    const int x = W + l.cw, y = 9 * l.ch - 2;
    {
        SorBmpLockGuard lock;
        if (lock.Held() && !SorBmp.IsEmpty() && x >= 0 && y >= 0 && x + drawn.Width() <= SorBmp.Width() &&
            y + drawn.Height() <= SorBmp.Height()) {
            try {
                SorBmp.CopyImage(x, y, drawn);
            } catch (const std::exception &) {
                // The page is not patched in; the flag is released all the same.
            }
        }
    }
    spare = std::move(drawn);
}

Picture DrawSorokovnikPicture(int W, int H, bool MonthOnly, const TSorRenderDate &Date, bool Plain)
{
    if (W < 9 || H < 9 || Date.Month < 0 || Date.Month > 8)
        return Picture();
    const std::lock_guard<std::mutex> glyphs(GlyphLock);
    Renderer renderer(W, H, MonthOnly, Date, Plain);
    renderer.Draw();
    return renderer.Take();
}

void RenderSorokovnik(int W, int H, bool MonthOnly)
{
    RenderSorokovnikOf(W, H, MonthOnly,
                       TSorRenderDate{ShownDate.SlvYear, ShownDate.SlvMonth, ShownDate.SlvDay,
                                      GridViewState.SorClickedDay});
}

}  // namespace zorevik
