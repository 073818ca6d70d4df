#include "platform/rowspans.h"

#include "platform/picturecompose.h"

#include <algorithm>
#include <climits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace zorevik {

RowSpans::RowSpans(const QRect &bounds)
{
    Reset(bounds);
}

void RowSpans::Reset(const QRect &bounds)
{
    bounds_ = bounds.isEmpty() ? QRect() : bounds;
    first_ = 0;
    last_ = -1;
    if (bounds_.height() > capacity_) {
        runs_.reset(new Run[static_cast<std::size_t>(bounds_.height())]);
        capacity_ = bounds_.height();
    }
}

RowSpans::RowSpans(const RowSpans &other) : RowSpans(other.bounds_)
{
    first_ = other.first_;
    last_ = other.last_;
    if (first_ <= last_)
        std::copy(&other.runs_[other.Index(first_)], &other.runs_[other.Index(last_)] + 1, &runs_[Index(first_)]);
}

RowSpans &RowSpans::operator=(const RowSpans &other)
{
    if (this != &other) {
        RowSpans copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RowSpans::RowSpans(RowSpans &&other) noexcept
    : bounds_(other.bounds_), first_(other.first_), last_(other.last_), capacity_(other.capacity_),
      runs_(std::move(other.runs_))
{
    other.bounds_ = QRect();
    other.first_ = 0;
    other.last_ = -1;
    other.capacity_ = 0;
}

RowSpans &RowSpans::operator=(RowSpans &&other) noexcept
{
    if (this != &other) {
        bounds_ = other.bounds_;
        first_ = other.first_;
        last_ = other.last_;
        capacity_ = other.capacity_;
        runs_ = std::move(other.runs_);
        other.bounds_ = QRect();
        other.first_ = 0;
        other.last_ = -1;
        other.capacity_ = 0;
    }
    return *this;
}

RowSpans RowSpans::Whole(const QRect &bounds)
{
    RowSpans whole(bounds);
    if (!whole.bounds_.isEmpty()) {
        whole.first_ = whole.bounds_.top();
        whole.last_ = whole.bounds_.bottom();
        std::fill_n(whole.runs_.get(), whole.bounds_.height(), Run{whole.bounds_.left(), whole.bounds_.right() + 1});
    }
    return whole;
}

void RowSpans::Store(int from, int to)
{
    const Run none{kNoLeft, kNoRight};
    if (first_ > last_) {
        std::fill(&runs_[Index(from)], &runs_[Index(to)] + 1, none);
        first_ = from;
        last_ = to;
        return;
    }
    if (from < first_) {
        std::fill(&runs_[Index(from)], &runs_[Index(first_)], none);
        first_ = from;
    }
    if (to > last_) {
        std::fill(&runs_[Index(last_)] + 1, &runs_[Index(to)] + 1, none);
        last_ = to;
    }
}

void RowSpans::Reserve(int from, int to)
{
    from = std::max(from, bounds_.top());
    to = std::min(to, bounds_.bottom());
    if (from > to)
        return;
    Store(first_ > last_ ? from : std::min(from, first_), first_ > last_ ? to : std::max(to, last_));
}

#if defined(__x86_64__) && defined(__GNUC__)
// Rows of SetRuns eight at a time where the processor has AVX2: the lefts and rights side by side
// as pairs of ints, an empty run as the empty row's values. Gives how many rows it made (a whole
// number of eights).
__attribute__((target("avx2"))) int InterleaveEights(void *runs, const int *lefts, const int *rights, int n,
                                                     int noLeft, int noRight)
{
    __m256i *const out = static_cast<__m256i *>(runs);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(lefts + i));
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rights + i));
        const __m256i filled = _mm256_cmpgt_epi32(r, l);
        const __m256i left = _mm256_blendv_epi8(_mm256_set1_epi32(noLeft), l, filled);
        const __m256i right = _mm256_blendv_epi8(_mm256_set1_epi32(noRight), r, filled);
        // (the unpacking pairs rows 0, 1, 4, 5 and 2, 3, 6, 7)
        const __m256i low = _mm256_unpacklo_epi32(left, right), high = _mm256_unpackhi_epi32(left, right);
        _mm256_storeu_si256(out + i / 4, _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(out + i / 4 + 1, _mm256_permute2x128_si256(low, high, 0x31));
    }
    return i;
}
#endif

void RowSpans::SetRuns(int from, const int *lefts, const int *rights, int n)
{
    first_ = 0;
    last_ = -1;
    // (rows outside the bounds are left out)
    const int skip = std::max(bounds_.top() - from, 0);
    from += skip, lefts += skip, rights += skip, n -= skip;
    n = std::min(n, bounds_.bottom() + 1 - from);
    if (bounds_.isEmpty() || n <= 0)
        return;
    first_ = from;
    last_ = from + n - 1;
    Run *const runs = &runs_[Index(from)];
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (ProcessorHasAvx2())
        i = InterleaveEights(runs, lefts, rights, n, kNoLeft, kNoRight);
#endif
    for (; i < n; ++i)
        runs[i] = lefts[i] < rights[i] ? Run{lefts[i], rights[i]} : Run{kNoLeft, kNoRight};
}

bool RowSpans::IsEmpty() const
{
    for (int y = first_; y <= last_; ++y)
        if (!RowEmpty(y))
            return false;
    return true;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The leftmost left and the rightmost right of `rows` runs (pairs of ints), four at a time where
// the processor has AVX2; an empty run holds the empty row's values, which change neither.
__attribute__((target("avx2"))) void WidestOfRuns(const void *runs, int rows, int &left, int &right)
{
    const int *const ints = static_cast<const int *>(runs);
    __m256i low = _mm256_set1_epi32(left), high = _mm256_set1_epi32(right);
    int i = 0;
    for (; i + 4 <= rows; i += 4) {
        const __m256i four = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(ints + 2 * i));
        low = _mm256_min_epi32(low, four);
        high = _mm256_max_epi32(high, four);
    }
    alignas(32) int lows[8], highs[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(lows), low);
    _mm256_store_si256(reinterpret_cast<__m256i *>(highs), high);
    for (int k = 0; k < 8; k += 2) {  // (the lefts in the even lanes, the rights in the odd)
        left = std::min(left, lows[k]);
        right = std::max(right, highs[k + 1]);
    }
    for (; i < rows; ++i) {
        left = std::min(left, ints[2 * i]);
        right = std::max(right, ints[2 * i + 1]);
    }
}
#endif

QRect RowSpans::Extent() const
{
    // The first and last rows that hold a run, and the widest of the runs between them: an empty
    // row holds values that widen nothing.
    int top = first_, bottom = last_;
    while (top <= bottom && RowEmpty(top))
        ++top;
    while (bottom >= top && RowEmpty(bottom))
        --bottom;
    if (top > bottom)
        return QRect();
    int left = kNoLeft, right = kNoRight;
    const Run *const runs = &runs_[Index(top)];
    const int rows = bottom - top + 1;
#if defined(__x86_64__) && defined(__GNUC__)
    if (ProcessorHasAvx2()) {
        WidestOfRuns(runs, rows, left, right);
        return QRect(left, top, right - left, rows);
    }
#endif
    for (int i = 0; i < rows; ++i) {
        left = std::min(left, runs[i].left);
        right = std::max(right, runs[i].right);
    }
    return QRect(left, top, right - left, rows);
}

#if defined(__x86_64__) && defined(__GNUC__)
// RowsCrossing over `rows` runs from row `first` on, four at a time where the processor has AVX2,
// on the runs as pairs of ints; gives how many rows it looked at (a whole number of fours).
__attribute__((target("avx2"))) int CrossingFours(const void *runs, int rows, int first, int left, int right,
                                                  int &top, int &bottom)
{
    const int *const ints = static_cast<const int *>(runs);
    // a run's left in the even lanes, its right in the odd: it crosses when its left < right and
    // its right > left
    const __m256i ends = _mm256_setr_epi32(right, left, right, left, right, left, right, left);
    __m256i rowsOf = _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
    __m256i low = _mm256_set1_epi32(INT_MAX), high = _mm256_set1_epi32(INT_MIN);
    int i = 0;
    for (; i + 4 <= rows; i += 4, rowsOf = _mm256_add_epi32(rowsOf, _mm256_set1_epi32(4))) {
        const __m256i four = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(ints + 2 * i));
        const __m256i side = _mm256_blend_epi32(_mm256_cmpgt_epi32(ends, four), _mm256_cmpgt_epi32(four, ends), 0xAA);
        // (both ends, and a run that is not empty, in both lanes of its row)
        const __m256i filled = _mm256_shuffle_epi32(_mm256_cmpgt_epi32(_mm256_shuffle_epi32(four, 0xB1), four), 0xA0);
        const __m256i crosses = _mm256_and_si256(_mm256_and_si256(side, _mm256_shuffle_epi32(side, 0xB1)), filled);
        low = _mm256_min_epi32(low, _mm256_blendv_epi8(_mm256_set1_epi32(INT_MAX), rowsOf, crosses));
        high = _mm256_max_epi32(high, _mm256_blendv_epi8(_mm256_set1_epi32(INT_MIN), rowsOf, crosses));
    }
    alignas(32) int lows[8], highs[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(lows), low);
    _mm256_store_si256(reinterpret_cast<__m256i *>(highs), high);
    top = std::min(top, *std::min_element(lows, lows + 8));
    bottom = std::max(bottom, *std::max_element(highs, highs + 8));
    return i;
}
#endif

void RowSpans::RowsCrossing(int left, int right, int &top, int &bottom) const
{
    top = INT_MAX;
    bottom = INT_MIN;
    if (first_ > last_ || left >= right)
        return;
    const Run *const runs = &runs_[Index(first_)];
    const int rows = last_ - first_ + 1;
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (ProcessorHasAvx2())
        i = CrossingFours(runs, rows, first_, left, right, top, bottom);
#endif
    for (; i < rows; ++i) {
        const Run &run = runs[i];
        const bool crosses = run.left < right && run.right > left && run.left < run.right;
        top = crosses ? std::min(top, first_ + i) : top;
        bottom = crosses ? first_ + i : bottom;
    }
}

void RowSpans::AddOutside(int y, int left, int right)
{
    if (y < bounds_.top() || y > bounds_.bottom())
        return;
    left = std::max(left, bounds_.left());
    right = std::min(right, bounds_.right() + 1);
    if (left >= right)
        return;
    if (!Stored(y))
        Store(first_ > last_ ? y : std::min(y, first_), first_ > last_ ? y : std::max(y, last_));
    Run &run = runs_[Index(y)];
    run.left = std::min(run.left, left);
    run.right = std::max(run.right, right);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four rows at a time of the loop of Add below, where the processor has AVX2, on the runs as
// pairs of ints ([left, right) in lanes 2i and 2i + 1): gives how many rows it added (a whole
// number of fours).
template <bool Empty>
__attribute__((target("avx2"))) int AddFours(void *target, const void *source, int rows, int dx, int lo, int hi,
                                             int noLeft, int noRight)
{
    const __m256i by = _mm256_set1_epi32(dx), low = _mm256_set1_epi32(lo), high = _mm256_set1_epi32(hi);
    const __m256i none = _mm256_setr_epi32(noLeft, noRight, noLeft, noRight, noLeft, noRight, noLeft, noRight);
    int i = 0;
    for (; i + 4 <= rows; i += 4) {
        const __m256i run = _mm256_loadu_si256(static_cast<const __m256i *>(source) + i / 4);
        const __m256i moved = _mm256_add_epi32(run, by);
        // lefts no further left than the bounds, rights no further right
        const __m256i cut = _mm256_blend_epi32(_mm256_max_epi32(moved, low), _mm256_min_epi32(moved, high), 0xAA);
        // right > left, in each run's first lane, for the run as it was and as cut
        const __m256i filled = _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_shuffle_epi32(run, 0xB1), run),
                                                _mm256_cmpgt_epi32(_mm256_shuffle_epi32(cut, 0xB1), cut));
        const __m256i keep = _mm256_shuffle_epi32(filled, 0xA0);  // (the first lane's answer in both)
        const __m256i added = _mm256_blendv_epi8(none, cut, keep);
        __m256i *const at = static_cast<__m256i *>(target) + i / 4;
        if (Empty) {  // (the rows held nothing: the runs added are the runs)
            _mm256_storeu_si256(at, added);
            continue;
        }
        const __m256i now = _mm256_loadu_si256(at);
        const __m256i widest =
            _mm256_blend_epi32(_mm256_min_epi32(now, added), _mm256_max_epi32(now, added), 0xAA);
        _mm256_storeu_si256(at, widest);
    }
    return i;
}
#endif

void RowSpans::Add(const RowSpans &other, int dx, int dy)
{
    if (bounds_.isEmpty() || other.first_ > other.last_)
        return;
    const int from = std::max(other.first_ + dy, bounds_.top()), to = std::min(other.last_ + dy, bounds_.bottom());
    if (from > to)
        return;
    const bool empty = first_ > last_;
    const int lo = bounds_.left(), hi = bounds_.right() + 1;
    const Run *source = &other.runs_[other.Index(from - dy)];
    Run *target = &runs_[Index(from)];
    const int rows = to - from + 1;
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (empty && ProcessorHasAvx2()) {
        // (into an empty region the runs are set, not widened: the rows need not be made empty
        // first, but for the last few)
        first_ = from;
        last_ = to;
        i = AddFours<true>(target, source, rows, dx, lo, hi, kNoLeft, kNoRight);
        std::fill(target + i, target + rows, Run{kNoLeft, kNoRight});
    } else {
        Store(empty ? from : std::min(first_, from), empty ? to : std::max(last_, to));
        if (ProcessorHasAvx2())
            i = AddFours<false>(target, source, rows, dx, lo, hi, kNoLeft, kNoRight);
    }
#else
    Store(empty ? from : std::min(first_, from), empty ? to : std::max(last_, to));
#endif
    for (; i < rows; ++i) {
        // Cut to the bounds (the other region's may be wider); a run that comes out empty, or was,
        // takes the empty row's values, which widen nothing.
        const Run f = source[i];
        int left = std::max(f.left + dx, lo), right = std::min(f.right + dx, hi);
        const bool empty = f.left >= f.right || left >= right;
        left = empty ? kNoLeft : left;
        right = empty ? kNoRight : right;
        target[i].left = std::min(target[i].left, left);
        target[i].right = std::max(target[i].right, right);
    }
}

RowSpans RowSpans::Grown(int dx, int dy) const
{
    RowSpans grown = *this;
    grown.Grow(dx, dy);
    return grown;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Rows of Grow four at a time where the processor has AVX2, on the runs as pairs of ints: row i
// takes the widest of the `window` runs from in[i] on, widened by dx within [lo, hi) (one that
// is empty or comes out so takes the empty row's values). Gives how many rows it made (a whole
// number of fours); out may be in when the window is one row.
__attribute__((target("avx2"))) int GrowFours(void *out, const void *in, int rows, int window, int dx, int lo,
                                              int hi, int noLeft, int noRight)
{
    const __m256i by = _mm256_setr_epi32(-dx, dx, -dx, dx, -dx, dx, -dx, dx);
    const __m256i low = _mm256_set1_epi32(lo), high = _mm256_set1_epi32(hi);
    const __m256i none = _mm256_setr_epi32(noLeft, noRight, noLeft, noRight, noLeft, noRight, noLeft, noRight);
    const int *const from = static_cast<const int *>(in);
    int i = 0;
    for (; i + 4 <= rows; i += 4) {
        __m256i wide = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + 2 * i));
        for (int j = 1; j < window; ++j) {
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + 2 * (i + j)));
            wide = _mm256_blend_epi32(_mm256_min_epi32(wide, next), _mm256_max_epi32(wide, next), 0xAA);
        }
        const __m256i moved = _mm256_add_epi32(wide, by);
        const __m256i cut = _mm256_blend_epi32(_mm256_max_epi32(moved, low), _mm256_min_epi32(moved, high), 0xAA);
        const __m256i filled = _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_shuffle_epi32(wide, 0xB1), wide),
                                                _mm256_cmpgt_epi32(_mm256_shuffle_epi32(cut, 0xB1), cut));
        _mm256_storeu_si256(static_cast<__m256i *>(out) + i / 4,
                            _mm256_blendv_epi8(none, cut, _mm256_shuffle_epi32(filled, 0xA0)));
    }
    return i;
}
#endif

RowSpans &RowSpans::Grow(int dx, int dy)
{
    int first = first_, last = last_;
    while (first <= last && RowEmpty(first))
        ++first;
    while (last >= first && RowEmpty(last))
        --last;
    if (first > last) {
        first_ = 0;
        last_ = -1;
        return *this;
    }
    const int lo = bounds_.left(), hi = bounds_.right() + 1;
    auto widen = [&](Run run) {
        if (run.left >= run.right)
            return Run{kNoLeft, kNoRight};
        run.left = std::max(run.left - dx, lo);
        run.right = std::min(run.right + dx, hi);
        return run.left < run.right ? run : Run{kNoLeft, kNoRight};
    };
#if defined(__x86_64__) && defined(__GNUC__)
    const bool wide = ProcessorHasAvx2();
#else
    const bool wide = false;
#endif
    if (dy <= 0) {
        Run *const runs = &runs_[Index(first)];
        int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        if (wide)
            i = GrowFours(runs, runs, last - first + 1, 1, dx, lo, hi, kNoLeft, kNoRight);
#endif
        for (; i <= last - first; ++i)
            runs[i] = widen(runs[i]);
        return *this;
    }
    // Each row takes the widest run of the rows within dy of it, as they were: the runs from 2 dy
    // rows above the first to 2 dy below the last, those outside empty, so that every row's
    // window of 2 dy + 1 lies in them.
    // (three more empty ones after them, so that the last rows can be worked as four)
    const int rows = last - first + 1, kept = rows + 4 * dy + 3;
    Run local[512];
    std::unique_ptr<Run[]> more;
    Run *old = local;
    if (kept > 512) {
        more.reset(new Run[static_cast<std::size_t>(kept)]);
        old = more.get();
    }
    std::fill_n(old, 2 * dy, Run{kNoLeft, kNoRight});
    std::copy(&runs_[Index(first)], &runs_[Index(last)] + 1, old + 2 * dy);
    std::fill_n(old + 2 * dy + rows, 2 * dy + 3, Run{kNoLeft, kNoRight});
    const int from = std::max(first - dy, bounds_.top()), to = std::min(last + dy, bounds_.bottom());
    Store(from, to);
    const int window = 2 * dy + 1;
    int y = from;
#if defined(__x86_64__) && defined(__GNUC__)
    if (wide) {
        y += GrowFours(&runs_[Index(from)], old + (from - first + dy), to - from + 1, window, dx, lo, hi, kNoLeft,
                       kNoRight);
        if (y <= to) {
            Run four[4];
            GrowFours(four, old + (y - first + dy), 4, window, dx, lo, hi, kNoLeft, kNoRight);
            std::copy(four, four + (to + 1 - y), &runs_[Index(y)]);
            y = to + 1;
        }
    }
#endif
    for (; y <= to; ++y) {
        const Run *w = old + (y - first + dy);
        Run wide = w[0];
        for (int j = 1; j < window; ++j) {
            wide.left = std::min(wide.left, w[j].left);
            wide.right = std::max(wide.right, w[j].right);
        }
        runs_[Index(y)] = widen(wide);
    }
    return *this;
}

RowSpans RowSpans::Moved(int dx, int dy) const
{
    RowSpans moved(bounds_);
    const int from = std::max(first_ + dy, bounds_.top()), to = std::min(last_ + dy, bounds_.bottom());
    if (from > to)
        return moved;
    moved.Store(from, to);
    const int lo = bounds_.left(), hi = bounds_.right() + 1;
    for (int y = from; y <= to; ++y) {
        const Run &run = runs_[Index(y - dy)];
        if (run.left >= run.right)
            continue;
        const int left = std::max(run.left + dx, lo), right = std::min(run.right + dx, hi);
        if (left < right)
            moved.runs_[moved.Index(y)] = Run{left, right};
    }
    return moved;
}

RowSpans RowSpans::Translated(int dx, int dy) const
{
    RowSpans moved = *this;
    moved.Translate(dx, dy);
    return moved;
}

RowSpans &RowSpans::Translate(int dx, int dy)
{
    bounds_.translate(dx, dy);
    first_ += dy;
    last_ += dy;
    for (int y = first_; y <= last_; ++y) {
        Run &run = runs_[Index(y)];
        if (run.left < run.right) {
            run.left += dx;
            run.right += dx;
        }
    }
    return *this;
}

RowSpans RowSpans::Cut(const QRect &rect) const
{
    if (rect.contains(bounds_))
        return *this;
    RowSpans cut(bounds_ & rect);
    if (!cut.bounds_.isEmpty())
        for (int y = std::max(first_, cut.bounds_.top()); y <= std::min(last_, cut.bounds_.bottom()); ++y)
            if (!RowEmpty(y))
                cut.Add(y, Left(y), Right(y));
    return cut;
}

} // namespace zorevik
