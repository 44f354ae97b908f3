// What the series chart shows: the visible time window, the value range of each axis, the
// zoom history (Backspace) and Follow (the window's right end stays on the newest sample).
// Free of widgets and painters, so that every gesture's arithmetic is checked on its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl {

// Times in milliseconds since the epoch, both ends inclusive.
struct TimeWindow {
    int64_t start = 0, end = 0;
    int64_t span() const { return end - start; }
    bool operator==(const TimeWindow &) const = default;
};

// A value axis' range; `user` once the user zoomed the values, which the automatic range then
// leaves alone until Fit all.
struct ValueRange {
    double lo = 0, hi = 1;
    bool user = false;
    bool operator==(const ValueRange &) const = default;
};

// The window in a scroll bar's own terms (whole seconds): positions min..max, `page` wide.
struct ScrollMapping {
    bool needed = false;
    int min = 0, max = 0, page = 1, single = 1, value = 0;
};

class ChartViewport {
  public:
    // Loggers sample at whole seconds; a narrower window shows nothing more.
    static constexpr int64_t kMinSpan = 1000;
    static constexpr size_t kHistoryLimit = 100;

    // The earliest and the newest sample of the shown series. While following, the window's
    // right end moves to the newest sample.
    void setExtent(TimeWindow extent, bool hasData);
    // The extent ends this many ms past the newest sample, so that Follow, End and the scroll
    // bar's last position keep it off the plot's right edge (a live trend's newest reading).
    void setEndMargin(int64_t ms) { endMargin_ = std::max<int64_t>(ms, 0); }
    int64_t endMargin() const { return endMargin_; }
    TimeWindow extent() const { return extent_; }
    bool hasData() const { return hasData_; }

    TimeWindow window() const { return window_; }
    // A window as the caller wants it (a live trend's span), taken as is but at least kMinSpan.
    void setWindow(TimeWindow w);

    // Zoomed spans are whole multiples of this many ms; the widget makes it the plot's width in
    // columns, so that a pan by whole columns moves every sample by whole columns and its picture
    // can be shifted instead of painted again.
    void setSpanQuantum(int64_t quantum) { quantum_ = std::max<int64_t>(quantum, 1); }

    // The gestures. Each keeps the window inside the data while the data is wider than it,
    // and never zooms out past the wider of the two.
    // Time zoom by factor (< 1 zooms in) about `anchor`: the time under it stays under it.
    // While following, the newest sample stays at the right edge instead.
    void zoomTime(double factor, int64_t anchor);
    // Moves the window by dt ms (negative: earlier times come in).
    void pan(int64_t dt);
    void fitAll();
    // Brings a time into view (a sample selected in a list), the span unchanged: a time left of
    // the window comes in a tenth of a window from the left edge, one right of it as far from
    // the right edge. A time in view leaves the window where it is.
    void reveal(int64_t time);
    // The newest data at the right edge, same span; resumes Follow when it was paused.
    void goToEnd();

    // Follow, as the owner sets it: a live trend follows, a record does not. A gesture that
    // takes the right end off the newest sample pauses it; goToEnd resumes it.
    void setFollow(bool on);
    bool following() const { return follow_ && !paused_; }

    // Value ranges, one per axis.
    void setAxisCount(size_t n);
    size_t axisCount() const { return ranges_.size(); }
    const ValueRange &range(size_t axis) const { return ranges_[axis]; }
    // The range the data asks for; ignored while the user's zoom holds.
    void setAutoRange(size_t axis, double lo, double hi);
    // A user's range, kept until Fit all.
    void setUserRange(size_t axis, double lo, double hi);
    // Drops the user's value zoom of every axis, the window left as it is: every axis takes its
    // automatic range again (Follow), or the owner sets new ranges of its own.
    void clearUserRanges();
    // Value zoom by factor about `anchor`, which stays where it is.
    void zoomValues(size_t axis, double factor, double anchor);

    // The scroll bar's range for the window, and the window for a scroll bar position; the last
    // position puts the newest sample at the right edge exactly.
    ScrollMapping scroll() const;
    void setScrollValue(int value);

    // Zoom history: push before a gesture changes the view, pop (Backspace) to go back.
    void pushView();
    bool popView();
    size_t historySize() const { return history_.size(); }
    void clearHistory() { history_.clear(); }

  private:
    struct Snapshot {
        TimeWindow window;
        std::vector<ValueRange> ranges;
        bool paused = false;
    };
    void clampWindow();
    // While following: the window's right end on the extent's.
    void keepAtEnd();
    void pauseIfOffEnd();

    TimeWindow extent_, window_{0, kMinSpan};
    bool hasData_ = false;
    bool follow_ = false, paused_ = false;
    int64_t quantum_ = 1;
    int64_t endMargin_ = 0;
    std::vector<ValueRange> ranges_;
    std::vector<Snapshot> history_;
};

} // namespace vl
