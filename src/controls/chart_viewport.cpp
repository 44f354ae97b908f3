/*
 * Holds the chart's visible time window, each axis' value range and a bounded undo stack, and
 * applies each gesture's arithmetic to them. Time gestures move or resize window_. clampWindow
 * then fits it to extent_, and pauseIfOffEnd recomputes the Follow pause from where the right end
 * landed. A user flag on each range blocks automatic ranges until fitAll or clearUserRanges.
 * scroll and setScrollValue map the window to whole-second scroll positions and back.
 */
#include "controls/chart_viewport.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vl {

namespace {

constexpr int64_t kSecond = 1000;

int64_t ceilSeconds(int64_t ms) {
    // Rounds up to whole seconds: 1500 ms gives 2, and zero or negative gives 0.
    return ms <= 0 ? 0 : (ms + kSecond - 1) / kSecond;
}

} // namespace

void ChartViewport::setExtent(TimeWindow extent, bool hasData) {
    extent_ = extent;
    hasData_ = hasData;
    // Example: a window span of 10000 and an extent end of 100000 give the window {90000, 100000}.
    if (hasData_ && following()) {
        const int64_t span = window_.span();
        window_ = {extent_.end - span, extent_.end};
    }
}

void ChartViewport::setWindow(TimeWindow w) {
    if (w.span() < kMinSpan)
        w.end = w.start + kMinSpan;
    window_ = w;
}

void ChartViewport::clampWindow() {
    if (!hasData_)
        return;
    int64_t span = std::max(window_.span(), kMinSpan);
    // Where the data is wider than the window the window stays inside it; otherwise the window
    // holds all of it.
    const int64_t a = extent_.start, b = extent_.end - span;
    // When the data is wider, a is below b and start stays in [a, b]. When it is narrower, extent
    // {0, 5000} with span 10000 gives b = -5000 and start in [-5000, 0], so the window covers all
    // of it.
    const int64_t start = std::clamp(window_.start, std::min(a, b), std::max(a, b));
    window_ = {start, start + span};
}

void ChartViewport::pauseIfOffEnd() {
    if (follow_ && hasData_)
        paused_ = window_.end < extent_.end;
}

void ChartViewport::zoomTime(double factor, int64_t anchor) {
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    const int64_t span = window_.span();
    const int64_t limit = std::max({extent_.span(), span, kMinSpan});
    const int64_t q = quantum_;
    // The smallest span is kMinSpan rounded up to the quantum: q = 600 gives 1200.
    const int64_t least = (kMinSpan + q - 1) / q * q;
    int64_t next = std::max<int64_t>(std::llround(static_cast<double>(span) * factor / q) * q, least);
    if (next > limit)
        next = limit;
    if (following()) {
        window_ = {window_.end - next, window_.end};
    } else {
        // The share of the window left of the anchor stays the same.
        const double share = span > 0 ? static_cast<double>(anchor - window_.start) / span : 0.5;
        // Example: window {0, 60000}, anchor 45000 (share 0.75) and next 30000 give start 22500
        // and window {22500, 52500}.
        const int64_t start = anchor - std::llround(share * static_cast<double>(next));
        window_ = {start, start + next};
    }
    clampWindow();
    pauseIfOffEnd();
}

void ChartViewport::pan(int64_t dt) {
    window_ = {window_.start + dt, window_.end + dt};
    clampWindow();
    pauseIfOffEnd();
}

void ChartViewport::fitAll() {
    for (ValueRange &r : ranges_)
        r.user = false;
    if (!hasData_)
        return;
    if (extent_.span() >= kMinSpan) {
        window_ = extent_;
    } else {
        // A single sample (or a few within a second) sits in the middle of the narrowest window.
        const int64_t mid = extent_.start + extent_.span() / 2;
        // Example: extent {10000, 10400} gives mid 10200 and window {9700, 10700}.
        window_ = {mid - kMinSpan / 2, mid - kMinSpan / 2 + kMinSpan};
    }
    paused_ = false;
}

void ChartViewport::reveal(int64_t time) {
    const int64_t span = window_.span(), margin = span / 10;
    // Example: window {20000, 80000} has margin 6000, so time 10000 pans by -16000 to {4000,
    // 64000}, which puts the time 6000 ms from the left edge.
    if (time < window_.start)
        pan(time - margin - window_.start);
    else if (time > window_.end)
        pan(time + margin - window_.end);
}

void ChartViewport::goToEnd() {
    if (!hasData_)
        return;
    const int64_t span = window_.span();
    window_ = {extent_.end - span, extent_.end};
    clampWindow();
    paused_ = false;
}

void ChartViewport::setFollow(bool on) {
    follow_ = on;
    paused_ = false;
    // Reapplies the extent, so a window that now follows jumps to the newest sample.
    setExtent(extent_, hasData_);
}

void ChartViewport::setAxisCount(size_t n) {
    ranges_.resize(n);
}

void ChartViewport::setAutoRange(size_t axis, double lo, double hi) {
    // The test that hi lies above lo also turns away NaN.
    if (axis >= ranges_.size() || ranges_[axis].user || !(hi > lo))
        return;
    ranges_[axis].lo = lo;
    ranges_[axis].hi = hi;
}

void ChartViewport::setUserRange(size_t axis, double lo, double hi) {
    if (axis >= ranges_.size() || !(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi))
        return;
    ranges_[axis] = {lo, hi, true};
}

void ChartViewport::clearUserRanges() {
    for (ValueRange &r : ranges_)
        r.user = false;
}

void ChartViewport::zoomValues(size_t axis, double factor, double anchor) {
    if (axis >= ranges_.size() || !(factor > 0))
        return;
    const ValueRange &r = ranges_[axis];
    const double lo = anchor - (anchor - r.lo) * factor, hi = anchor + (r.hi - anchor) * factor;
    // Beyond float precision the labels would all read the same.
    if (!(hi - lo > 1e-6 * std::max(1.0, std::fabs(anchor))))
        return;
    setUserRange(axis, lo, hi);
}

ScrollMapping ChartViewport::scroll() const {
    ScrollMapping s;
    // The page is the window in seconds rounded up, at least 1 and capped at INT_MAX / 2; a single
    // step is a tenth of it.
    s.page = static_cast<int>(std::clamp<int64_t>(ceilSeconds(window_.span()), 1, INT_MAX / 2));
    s.single = std::max(s.page / 10, 1);
    if (!hasData_ || window_.span() >= extent_.span())
        return s;
    s.needed = true;
    // Example: extent span 100500 and window 10000 give 90500 ms spare, max 91, page 10 and single
    // 1.
    s.max = static_cast<int>(std::min<int64_t>(ceilSeconds(extent_.span() - window_.span()), INT_MAX / 2));
    // The last position stands for the window at the very end, even when the spare time is
    // not a whole number of seconds.
    s.value =
        window_.end >= extent_.end
            ? s.max
            : static_cast<int>(std::clamp<int64_t>((window_.start - extent_.start) / kSecond, 0, s.max));
    return s;
}

void ChartViewport::setScrollValue(int value) {
    const ScrollMapping s = scroll();
    if (!s.needed)
        return;
    const int64_t span = window_.span();
    const int64_t start =
        value >= s.max ? extent_.end - span : extent_.start + int64_t(std::max(value, 0)) * kSecond;
    window_ = {start, start + span};
    clampWindow();
    pauseIfOffEnd();
}

void ChartViewport::pushView() {
    if (history_.size() >= kHistoryLimit)
        history_.erase(history_.begin());
    history_.push_back({window_, ranges_, paused_});
}

bool ChartViewport::popView() {
    if (history_.empty())
        return false;
    Snapshot s = std::move(history_.back());
    history_.pop_back();
    window_ = s.window;
    // Axes added since keep their range.
    for (size_t i = 0; i < std::min(s.ranges.size(), ranges_.size()); ++i)
        ranges_[i] = s.ranges[i];
    paused_ = s.paused;
    return true;
}

} // namespace vl
