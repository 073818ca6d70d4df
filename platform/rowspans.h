// A region of a picture as one run of pixels per row, [left, right) of each row: what a part of a
// picture that moves along a slanted line needs redrawn, far less than its bounding rectangle.
// Runs only ever grow (a run and an added one become the run over both), so a region is a superset
// of what was added; that is all a redraw needs. Only the rows from the first to the last that
// hold a run are stored, so a region of a few rows costs a few rows.
#pragma once

#include <QRect>
#include <algorithm>
#include <climits>
#include <memory>

namespace zorevik {

class RowSpans {
public:
    RowSpans() = default;
    // An empty region inside `bounds`: every run added or grown is cut to it.
    explicit RowSpans(const QRect &bounds);
    RowSpans(const RowSpans &other);
    RowSpans &operator=(const RowSpans &other);
    // (a region moved from is left empty)
    RowSpans(RowSpans &&other) noexcept;
    RowSpans &operator=(RowSpans &&other) noexcept;
    // The whole of `bounds`.
    static RowSpans Whole(const QRect &bounds);
    // Makes the region empty inside new bounds, keeping its memory when that holds their rows.
    void Reset(const QRect &bounds);

    const QRect &Bounds() const { return bounds_; }
    bool IsEmpty() const;
    // The run of row y; empty when Left(y) >= Right(y).
    int Left(int y) const { return Stored(y) ? runs_[Index(y)].left : kNoLeft; }
    int Right(int y) const { return Stored(y) ? runs_[Index(y)].right : kNoRight; }
    bool RowEmpty(int y) const { return Left(y) >= Right(y); }
    // The rows that may hold runs: every other row is empty.
    int FirstRow() const { return first_; }
    int LastRow() const { return last_; }
    // The run of row y for a row from FirstRow() to LastRow(), without looking whether it is one
    // (for walking those rows).
    struct Run {
        int left, right;
    };
    const Run &StoredRun(int y) const { return runs_[Index(y)]; }
    // The rectangle round every run, empty for an empty region.
    QRect Extent() const;
    // The first and last rows whose runs cross the columns [left, right) (INT_MAX and INT_MIN for
    // none).
    void RowsCrossing(int left, int right, int &top, int &bottom) const;

    // Adds the pixels [left, right) of row y (cut to the bounds).
    void Add(int y, int left, int right)
    {
        if (Stored(y) && left >= bounds_.left() && right <= bounds_.right() + 1 && left < right) {
            Run &run = runs_[Index(y)];
            run.left = std::min(run.left, left);
            run.right = std::max(run.right, right);
            return;
        }
        AddOutside(y, left, right);
    }
    // Makes room for runs on rows `from` to `to` at once, for adding many rows in turn.
    void Reserve(int from, int to);
    // Makes the run of row y, a row from FirstRow() to LastRow(), [left, right) (inside the
    // bounds) or empty when left >= right, without the checks of Add (for a region made row by
    // row after Reserve).
    void SetStoredRun(int y, int left, int right)
    {
        runs_[Index(y)] = left < right ? Run{left, right} : Run{kNoLeft, kNoRight};
    }
    // Makes the region the runs [lefts[i], rights[i]) of the rows from + i, i below n (each
    // inside the bounds or empty, lefts[i] >= rights[i]), and nothing else: for a region made
    // whole from arrays of runs.
    void SetRuns(int from, const int *lefts, const int *rights, int n);
    void Add(const RowSpans &other) { Add(other, 0, 0); }
    // Adds another region moved by (dx, dy), cut to these bounds.
    void Add(const RowSpans &other, int dx, int dy);
    // The region grown by dx pixels each way along the rows and dy rows up and down, within the
    // bounds: every pixel within those distances of one of the region's.
    RowSpans Grown(int dx, int dy) const;
    RowSpans &Grow(int dx, int dy);  // the same in place
    // The region moved by (dx, dy), cut to the same bounds.
    RowSpans Moved(int dx, int dy) const;
    // The same pixels counted from another corner: region and bounds moved by (dx, dy).
    RowSpans Translated(int dx, int dy) const;
    RowSpans &Translate(int dx, int dy);  // the same in place
    // The region within `rect` only, which becomes its bounds.
    RowSpans Cut(const QRect &rect) const;

private:
    // An empty row holds these, so that widening a row is a minimum and a maximum whether it was
    // empty or not; far enough from int's ends that moving it keeps it empty.
    static constexpr int kNoLeft = INT_MAX / 2, kNoRight = INT_MIN / 2;

    bool Stored(int y) const { return y >= first_ && y <= last_; }
    // Add for a row not stored yet or a run reaching past the bounds.
    void AddOutside(int y, int left, int right);
    std::size_t Index(int y) const { return static_cast<std::size_t>(y - bounds_.top()); }
    // Makes rows `from` to `to` stored (inside the bounds), the new ones empty.
    void Store(int from, int to);

    QRect bounds_;
    int first_ = 0, last_ = -1;  // the stored rows; the others are empty
    int capacity_ = 0;             // the rows runs_ has room for
    std::unique_ptr<Run[]> runs_;  // one for each row of the bounds, set only where stored
};

} // namespace zorevik
