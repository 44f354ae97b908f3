/*
 * Holds the data and the arithmetic of the trend chart: up to kTrendSlots series kept as typed
 * byte buffers beside one array of x positions, plus a TrendState (st) that the widget and
 * renderer read directly. Most setters validate their input, update st and raise refreshWanted_
 * rather than draw. The window is firstX with visibleSpan; setupScrollBar derives the scroll bar
 * and firstX, computeVisibleRange then finds the samples inside, and layoutChart fixes the plot
 * and pane rectangles that column, Row and the hit tests map through. After a change they run in
 * that order. Zoom and pan gestures save the previous view in a bounded history that popView
 * restores.
 */
#include "controls/trend_model.h"

#include "model/time_ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace vl {

namespace {

// One entry per slot, copied into each series by the TrendState constructor.
constexpr uint32_t kDefaultColours[kTrendSlots] = {0x0000FF, 0x00FF00, 0xFF0000, 0x000080,
                                                   0x008080, 0xFF00FF, 0x008000, 0x800000};
// Number texts are built in 39-character buffers; longer texts are cut.
constexpr int kNumberBuffer = 39;
// A bad step (tiny against the range) must not turn the tick loop into a hang.
constexpr int kMaxTicks = 10000;

// Strips trailing zeros and then a bare point. "12.500" becomes "12.5" and "3.000" becomes "3";
// "100" has no point and is left alone.
void trimZeros(std::string &s) {
    // Only plain decimals are trimmed: "2.5e+10" must keep its exponent digits.
    if (s.find('.') == std::string::npos || s.find_first_of("eE") != std::string::npos)
        return;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
}

// Locale-free: the label and read-out texts use a point whatever LC_NUMERIC says.
std::string formatNumber(double v, int decimals) {
    char buf[kNumberBuffer];
    if (std::isnan(v))
        return "nan";
    // Fixed notation with the given decimals, so 3.14159 with 2 gives "3.14". One byte of the
    // buffer stays unused. A text that does not fit makes to_chars fail, and the result is empty.
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return {};
    return std::string(buf, res.ptr);
}

std::string cut(const char *text, size_t n) {
    if (!text)
        return {};
    // Null gives an empty string. strnlen stops at n, so the text need not be terminated within
    // its first n characters.
    return std::string(text, strnlen(text, n));
}

} // namespace

// Bytes per element of a series buffer. 0 marks an unknown type, which setDataSize rejects and
// readSlot reads as 0.
int trendTypeSize(int valueType) {
    switch (valueType) {
    case kTypeByte:
        return 1;
    case kTypeInt16:
        return 2;
    case kTypeInt32:
        return 4;
    case kTypeFloat:
        return 4;
    case kTypeWide:
        return 8;
    default:
        return 0;
    }
}

std::vector<bool> chooseXLabels(const std::vector<TrendLabelBox> &labels) {
    // Crowded means some label's right edge reaches the next label's left edge.
    bool crowded = false;
    for (size_t i = 1; i < labels.size(); ++i)
        if (labels[i - 1].right >= labels[i].left)
            crowded = true;
    const size_t count = labels.size();
    std::vector<bool> draw(count, false);
    const std::string *last = nullptr;
    for (size_t j = 1; j <= count; ++j) {
        // When crowded, only the first and last labels are drawn; otherwise all are. In both cases
        // a label whose text equals the last drawn one is skipped, so three overlapping labels
        // give the first and third unless those two match.
        if (!(count <= 1 || !crowded || j == 1 || j == count))
            continue;
        const std::string &text = labels[j - 1].text;
        if (last && *last == text)
            continue;
        draw[j - 1] = true;
        last = &text;
    }
    return draw;
}

// Splits at the first space: "left right" gives upper "right" and lower "left". Text without a
// space goes wholly to the lower line, and the upper line is empty.
void splitTwoLine(const std::string &text, std::string *upper, std::string *lower) {
    size_t sp = text.find(' ');
    if (sp == std::string::npos) {
        *upper = std::string();
        *lower = text;
        return;
    }
    *upper = text.substr(sp + 1);
    *lower = text.substr(0, sp);
}

TrendState::TrendState() {
    for (int i = 0; i < kTrendSlots; ++i)
        series[i].color = kDefaultColours[i];
}

// ---------------------------------------------------------------- storage

bool TrendModel::setDataSize(int seriesCount, int sampleCount, const int *valueTypes) {
    // Rejects fewer than one series, more than kTrendSlots, or a negative sample count, leaving
    // everything as it was.
    if (seriesCount < 1 || seriesCount > kTrendSlots || sampleCount < 0)
        return false;
    // An unknown element type has no size; accepting it would leave a buffer that reads and
    // writes cannot size correctly.
    if (valueTypes)
        for (int i = 0; i < seriesCount; ++i)
            if (trendTypeSize(valueTypes[i]) == 0)
                return false;
    // A negative sampleLimit counts as 0, so the chart then holds no samples.
    sampleCount = std::min(sampleCount, std::max(st.sampleLimit, 0));
    const int capacity = sampleCount;
    // kTrendSpareSlots extra slots sit beyond capacity; setValue and setXPos accept indices into
    // them.
    const size_t slots = static_cast<size_t>(capacity) + kTrendSpareSlots;
    // The position array is reallocated when the capacity changes and zeroed in place otherwise,
    // so every x position starts at 0.
    if (capacity != st.capacity || xPositions_.size() != slots)
        xPositions_.assign(slots, 0);
    else
        std::fill(xPositions_.begin(), xPositions_.end(), 0);
    sortedKnown_ = false;
    for (int i = 0; i < seriesCount; ++i) {
        TrendSeries &s = st.series[i];
        // A series new to this call defaults to kTypeInt16 when no types are given. An existing
        // series keeps its type unless types are passed.
        if (i >= st.seriesCount)
            s.valueType = valueTypes ? valueTypes[i] : kTypeInt16;
        else if (valueTypes)
            s.valueType = valueTypes[i];
        const size_t bytes = slots * trendTypeSize(s.valueType);
        // resize keeps existing bytes, so a series whose buffer size is unchanged keeps its old
        // values until they are overwritten.
        if (values_[i].size() != bytes)
            values_[i].resize(bytes);
        s.visible = true;
    }
    // Slots beyond the new count have their buffers freed.
    for (int i = seriesCount; i < kTrendSlots; ++i) {
        values_[i].clear();
        values_[i].shrink_to_fit();
    }
    // Every block cache is invalidated, so blockExtremes rebuilds each one in full.
    std::fill(std::begin(blocksValid_), std::end(blocksValid_), false);
    st.sampleCount = sampleCount;
    st.capacity = capacity;
    st.seriesCount = seriesCount;
    st.selectedSample = -1;
    // New data: a double click on the spot clicked before names a different sample now.
    forgetDoubleClick();
    // Saved views belonged to the old data, so Backspace cannot return to them.
    history_.clear();
    setupScrollBar();
    return true;
}

// Only float series whose buffer covers sampleCount have block extremes; any other series gets
// null.
const TrendModel::BlockExtremes *TrendModel::blockExtremes(int series) const {
    if (series < 0 || series >= kTrendSlots || st.series[series].valueType != kTypeFloat ||
        values_[series].size() < static_cast<size_t>(st.sampleCount) * sizeof(float))
        return nullptr;
    BlockExtremes &b = blocks_[series];
    const float *data = reinterpret_cast<const float *>(values_[series].data());
    // n samples make ceil(n / kTrendBlock) blocks, the last one possibly partial.
    const int n = st.sampleCount, blocks = (n + kTrendBlock - 1) / kTrendBlock;
    int from = 0, to = blocks - 1;
    // With a valid cache of the right length, only the dirty block range that setValue recorded is
    // recomputed. dirtyHi_ below 0 means nothing changed.
    if (blocksValid_[series] && b.lo.size() == static_cast<size_t>(blocks)) {
        if (dirtyHi_[series] < 0)
            return &b;
        from = dirtyLo_[series];
        to = std::min(dirtyHi_[series], blocks - 1);
    } else {
        // -1 marks a block with no value other than NaN.
        b.lo.assign(static_cast<size_t>(blocks), -1);
        b.hi.assign(static_cast<size_t>(blocks), -1);
    }
    for (int k = from; k <= to; ++k) {
        const int end = std::min(n, (k + 1) * kTrendBlock);
        int lo = -1, hi = -1;
        for (int i = k * kTrendBlock; i < end; ++i) {
            const float v = data[i];
            // A NaN compares unequal to itself, so NaN samples never become a block's low or high.
            if (v != v)
                continue;
            // Indices are stored, not values. On ties the earliest index is kept.
            if (lo < 0 || v < data[lo])
                lo = i;
            if (hi < 0 || v > data[hi])
                hi = i;
        }
        b.lo[static_cast<size_t>(k)] = lo;
        b.hi[static_cast<size_t>(k)] = hi;
    }
    blocksValid_[series] = true;
    dirtyHi_[series] = -1;
    return &b;
}

int TrendModel::selectSeries(int series) {
    int prev = st.currentSeries;
    // A series out of range falls back to 0. The previous current series is returned.
    st.currentSeries = (series >= 0 && series < st.seriesCount) ? series : 0;
    return prev;
}

void TrendModel::setValue(int index, float value) {
    const int s = st.currentSeries;
    // Writes go to the current series. An index may reach capacity plus the spare slots, minus
    // one.
    if (s < 0 || s >= kTrendSlots || index < 0 || index >= st.capacity + kTrendSpareSlots)
        return;
    std::vector<unsigned char> &buf = values_[s];
    const int type = st.series[s].valueType;
    const size_t size = trendTypeSize(type);
    if (buf.size() < (static_cast<size_t>(index) + 1) * size)
        return;
    unsigned char *p = buf.data() + static_cast<size_t>(index) * size;
    // The dirty range is one contiguous span of blocks, so writes into blocks 2 and 9 mark 2
    // through 9.
    const int block = index / kTrendBlock;
    if (dirtyHi_[s] < 0) {
        dirtyLo_[s] = block;
        dirtyHi_[s] = block;
    } else {
        dirtyLo_[s] = std::min(dirtyLo_[s], block);
        dirtyHi_[s] = std::max(dirtyHi_[s], block);
    }
    // The value is converted to the buffer's element type: writing a 4-byte float into a
    // narrower element would run past the buffer.
    switch (type) {
    case kTypeInt16: {
        // NaN is stored as 0 and values are clamped before the conversion truncates toward zero:
        // 40000 becomes 32767 and -1.7 becomes -1.
        int16_t v = static_cast<int16_t>(std::isnan(value) ? 0.0f : std::clamp(value, -32768.0f, 32767.0f));
        std::memcpy(p, &v, sizeof v);
        break;
    }
    case kTypeInt32: {
        // The clamp is done in double so that the limits of int32 are exact.
        double d = std::isnan(value) ? 0.0 : std::clamp<double>(value, INT32_MIN, INT32_MAX);
        int32_t v = static_cast<int32_t>(d);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    case kTypeFloat:
        std::memcpy(p, &value, sizeof value);
        break;
    default:
        break; // byte and wide series always read as 0
    }
}

void TrendModel::setXPos(int index, int32_t x) {
    // Any position change drops the cached sortedness.
    if (index >= 0 && static_cast<size_t>(index) < xPositions_.size()) {
        xPositions_[index] = x;
        sortedKnown_ = false;
    }
}

bool TrendModel::xSorted() const {
    if (!sortedKnown_) {
        // Only the first sampleCount positions are checked, and the result is cached until the
        // next setXPos or setDataSize.
        const size_t n = std::min(static_cast<size_t>(std::max(st.sampleCount, 0)), xPositions_.size());
        sorted_ = std::is_sorted(xPositions_.begin(), xPositions_.begin() + static_cast<std::ptrdiff_t>(n));
        sortedKnown_ = true;
    }
    return sorted_;
}

void TrendModel::setSeriesPen(int width, int style) {
    // Applies to the series chosen by selectSeries.
    if (st.currentSeries < 0 || st.currentSeries >= kTrendSlots)
        return;
    st.series[st.currentSeries].penWidth = width;
    st.series[st.currentSeries].penStyle = style;
}

const void *TrendModel::seriesData(int series) const {
    if (series < 0 || series >= kTrendSlots || values_[series].empty())
        return nullptr;
    return values_[series].data();
}

double TrendModel::readSlot(int series, int slot) const {
    // Out of range, an unknown type or a buffer too short all read as 0, as do byte and wide
    // series.
    if (series < 0 || series >= kTrendSlots || slot < 0)
        return 0.0;
    const std::vector<unsigned char> &buf = values_[series];
    const int type = st.series[series].valueType;
    const size_t size = trendTypeSize(type);
    if (size == 0 || buf.size() < (static_cast<size_t>(slot) + 1) * size)
        return 0.0;
    const unsigned char *p = buf.data() + static_cast<size_t>(slot) * size;
    switch (type) {
    case kTypeInt16: {
        int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case kTypeInt32: {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case kTypeFloat: {
        float v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    default:
        return 0.0;
    }
}

double TrendModel::sampleValue(int series, int sample) const {
    if (series < 0 || series >= kTrendSlots || sample < 0 || values_[series].empty() || st.visibleCount == 0)
        return 0.0;
    // The sample is clamped into the visible window. With firstVisible 100 and visibleCount 50,
    // sample 20 reads slot 100 and sample 400 reads slot 149. With nothing visible the result is
    // 0.
    int d = std::max(sample - st.firstVisible, 0);
    int slot = st.firstVisible + std::min(d, st.visibleCount - 1);
    return readSlot(series, slot);
}

int64_t TrendModel::xPos(int sample, bool forLabel) const {
    // In index mode the position is the sample number itself, except for labels, which read the
    // stored position.
    if (st.indexMode && !forLabel)
        return sample;
    if (sample < 0 || static_cast<size_t>(sample) >= xPositions_.size())
        return 0;
    return xPositions_[sample];
}

int64_t TrendModel::clampedXPos(int sample, bool forLabel) const {
    if (st.visibleCount == 0)
        return 0;
    // The same clamping into the visible window as sampleValue.
    int d = std::max(sample - st.firstVisible, 0);
    return xPos(st.firstVisible + std::min(d, st.visibleCount - 1), forLabel);
}

// ---------------------------------------------------------------- configuration

void TrendModel::setTimeAxis(bool indexMode, const std::string &format) {
    // Leaves clock mode and keeps at most 99 characters of the format. No refresh is requested.
    st.indexMode = indexMode;
    st.clockAxis = false;
    st.timeFormat = format.substr(0, 99);
}

void TrendModel::setClockAxis(int64_t origin, const std::string &format) {
    st.indexMode = false;
    st.clockAxis = true;
    st.timeOrigin = origin;
    st.timeFormat = format.substr(0, 99);
    refreshWanted_ = true;
}

void TrendModel::setLabelSize(int charWidth, int charHeight) {
    st.charWidth = charWidth;
    st.charHeight = charHeight;
}

bool TrendModel::setSeriesRange(int series, float yMin, float yMax) {
    // Rejects a bad series and any range where yMax is not above yMin, NaN included.
    if (series < 0 || series >= st.seriesCount || !(yMax > yMin))
        return false;
    st.series[series].yMin = yMin;
    st.series[series].yMax = yMax;
    refreshWanted_ = true;
    return true;
}

bool TrendModel::setDefaultYRange(float yMin, float yMax) {
    if (!(yMax > yMin))
        return false;
    st.defaultYMin = yMin;
    st.defaultYMax = yMax;
    refreshWanted_ = true;
    return true;
}

bool TrendModel::setXRange(float xMin, float xMax) {
    if (!(xMax > xMin))
        return false;
    st.xMin = xMin;
    st.xMax = xMax;
    // The scroll bar and visible samples are re-derived at once, because the window start may have
    // moved into the new range.
    setupScrollBar();
    computeVisibleRange();
    refreshWanted_ = true;
    return true;
}

void TrendModel::setSpan(int span) {
    // A span below 1 is raised to 1.
    st.visibleSpan = std::max(span, 1);
    setupScrollBar();
    computeVisibleRange();
    refreshWanted_ = true;
}

float TrendModel::setXTickStep(float step) {
    // No check is made here; xTicks yields no ticks for a step that is not positive.
    float prev = st.xTickStep;
    st.xTickStep = step;
    refreshWanted_ = true;
    return prev;
}

float TrendModel::setTickStep(int series, float step) {
    // A bad series returns -1 and changes nothing.
    if (series < 0 || series >= st.seriesCount)
        return -1.0f;
    float prev = st.series[series].yTickStep;
    st.series[series].yTickStep = step;
    refreshWanted_ = true;
    return prev;
}

void TrendModel::setColour(int slot, uint32_t colour) {
    // An unchanged colour requests no refresh.
    if (slot < 0 || slot >= kTrendSlots || st.series[slot].color == colour)
        return;
    st.series[slot].color = colour;
    refreshWanted_ = true;
}

void TrendModel::setPaneBackground(int slot, uint32_t colour) {
    if (slot < 0 || slot >= kTrendSlots || st.series[slot].paneColor == colour)
        return;
    st.series[slot].paneColor = colour;
    refreshWanted_ = true;
}

void TrendModel::setPlotBackground(uint32_t colour) {
    if (st.plotColor == colour)
        return;
    st.plotColor = colour;
    refreshWanted_ = true;
}

bool TrendModel::setSeriesVisible(int series, bool flag) {
    if (series < 0 || series >= st.seriesCount)
        return false;
    bool prev = st.series[series].visible;
    st.series[series].visible = flag;
    refreshWanted_ = true;
    return prev;
}

void TrendModel::setNames(int series, const char *name, const char *unit) {
    std::string *n = nullptr, *u = nullptr;
    // Series -1 targets the x axis. Names are cut to 10 characters and units to 8, and a null
    // pointer leaves that text as it was.
    if (series == -1) {
        n = &st.xName;
        u = &st.xUnit;
    } else if (series >= 0 && series < st.seriesCount) {
        n = &st.series[series].name;
        u = &st.series[series].unit;
    } else {
        return;
    }
    if (name)
        *n = cut(name, 10);
    if (unit)
        *u = cut(unit, 8);
    refreshWanted_ = true;
}

void TrendModel::setShownName(int series, const std::string &name) {
    if (series < 0 || series >= st.seriesCount)
        return;
    st.series[series].shownName = name;
    refreshWanted_ = true;
}

void TrendModel::setReadoutDecimals(int series, int decimals) {
    // Read-out decimals are kept between 0 and 8; series -1 is the x read-out.
    decimals = std::clamp(decimals, 0, 8);
    if (series == -1)
        st.xReadoutDecimals = decimals;
    else if (series >= 0 && series < st.seriesCount)
        st.series[series].readoutDecimals = decimals;
    else
        return;
    refreshWanted_ = true;
}

void TrendModel::setLabelDecimals(int series, int decimals) {
    // Label decimals are kept between 0 and 5.
    decimals = std::clamp(decimals, 0, 5);
    if (series == -1)
        st.xLabelDecimals = decimals;
    else if (series >= 0 && series < st.seriesCount)
        st.series[series].labelDecimals = decimals;
    else
        return;
    refreshWanted_ = true;
}

void TrendModel::setReadoutWidths(int count, const int *widths) {
    // At most nine widths are copied. A null array still requests a refresh.
    if (widths)
        for (int i = 0; i < std::min(count, 9); ++i)
            st.readoutWidths[i] = widths[i];
    refreshWanted_ = true;
}

void TrendModel::setFixedWidths(bool flag) {
    st.fixedReadoutWidths = flag;
    refreshWanted_ = true;
}

bool TrendModel::setMultiPane(bool flag) {
    // Returns the previous state and requests a refresh only on a change.
    bool prev = (st.style & TWS_PANES) != 0;
    if (flag)
        st.style |= TWS_PANES;
    else
        st.style &= ~TWS_PANES;
    if (prev != flag)
        refreshWanted_ = true;
    return prev;
}

bool TrendModel::setDualAxis(bool flag) {
    bool prev = st.dualAxis;
    st.dualAxis = flag;
    if (prev != flag)
        refreshWanted_ = true;
    return prev;
}

void TrendModel::setAxisSeries(int side, int series) {
    // Any side other than 0 counts as the nearer of 0 and 1. Series -1 is allowed and leaves that
    // axis without a series.
    side = std::clamp(side, 0, 1);
    if (series < -1 || series >= st.seriesCount)
        return;
    int &target = side == 0 ? st.leftAxisSeries : st.rightAxisSeries;
    if (target == series)
        return;
    target = series;
    refreshWanted_ = true;
}

bool TrendModel::setShowTitles(bool flag) {
    bool prev = st.showTitles;
    st.showTitles = flag;
    if (prev != flag)
        refreshWanted_ = true;
    return prev;
}

void TrendModel::setMarkerRadius(int radius) {
    // The radius is kept between 0 and 10.
    radius = std::clamp(radius, 0, 10);
    if (radius == st.markerRadius)
        return;
    st.markerRadius = radius;
    refreshWanted_ = true;
}

void TrendModel::enableAlarms(int series, bool on0, bool on1) {
    if (series < 0 || series >= st.seriesCount)
        return;
    st.series[series].alarmOn[0] = on0;
    st.series[series].alarmOn[1] = on1;
    refreshWanted_ = true;
}

void TrendModel::setAlarms(int series, const float values[2], const uint32_t colours[2], const int styles[2],
                           const std::string *names) {
    if (series < 0 || series >= st.seriesCount)
        return;
    TrendSeries &s = st.series[series];
    for (int i = 0; i < 2; ++i) {
        // Each array is optional; a null one leaves that part of both alarms unchanged.
        if (values)
            s.alarmValue[i] = values[i];
        if (colours)
            s.alarmColor[i] = colours[i];
        if (styles)
            s.alarmStyle[i] = styles[i];
        if (names)
            s.alarmName[i] = names[i];
    }
    refreshWanted_ = true;
}

float TrendModel::setMinYSpan(int series, float span) {
    if (series < 0 || series >= st.seriesCount)
        return -1.0f;
    float prev = st.series[series].minYSpan;
    // The span is stored as its magnitude, and no refresh is requested.
    st.series[series].minYSpan = std::fabs(span);
    return prev;
}

bool TrendModel::setRedraw(bool flag) {
    bool prev = st.redrawEnabled;
    st.redrawEnabled = flag;
    // A refresh is always requested, so switching redrawing back on draws the batch of changes
    // made while it was off.
    refreshWanted_ = true;
    return prev;
}

int TrendModel::selectSample(int sample) {
    const int prev = st.selectedSample;
    // Clamped to -1 through the last sample, so with no samples any request becomes -1.
    sample = std::clamp(sample, -1, st.sampleCount - 1);
    st.selectedSample = sample;
    refreshWanted_ = true;
    // A selection from outside (the list) replaces the last double-clicked one.
    forgetDoubleClick();
    if (sample == -1)
        return prev;

    const int64_t x = xPos(sample, false);
    const int oldFirst = st.firstX;
    const int span = st.visibleSpan;
    int64_t first = st.firstX;
    bool moved = false;
    // An off-screen sample is brought a tenth of the span inside the window. With firstX 0 and
    // span 100, x 250 gives first 160; with firstX 100, x 40 gives first 30.
    if (x < st.firstX) {
        first = x - span / 10;
        moved = true;
    } else if (x >= static_cast<int64_t>(st.firstX) + span) {
        first = x - span + span / 10;
        moved = true;
    }
    if (moved) {
        // The window stays within the data: past the end the scroll box would run backwards.
        const int64_t last = static_cast<int64_t>(st.xMax) - span;
        if (first > last)
            first = last;
        if (first < st.xMin)
            first = static_cast<int64_t>(st.xMin);
        st.firstX = static_cast<int>(std::clamp<int64_t>(first, INT32_MIN, INT32_MAX));
        // The scroll position is kept in step with the new start.
        if (st.scroll.shown)
            st.scroll.pos = static_cast<int>(st.firstX / st.scrollScale);
    }

    // Each visible series whose value at the sample lies outside its pane is shifted, keeping its
    // span, so that the value sits near the pane's middle.
    for (int i = 0; i < st.seriesCount; ++i) {
        TrendSeries &s = st.series[i];
        const double ys = yScale(i);
        if (!s.visible || ys == 0.0)
            continue;
        const double value = readSlot(i, sample);
        // No value (a dew point at 0 %RH) has no place to be centred on.
        if (!std::isfinite(value))
            continue;
        // The pane rectangles come from the last layoutChart.
        const int row = Row(i, value);
        if (row >= s.pane.top && row < s.pane.bottom)
            continue;
        // For a pane from 0 to 101, half is 50. The new yMin then puts the value at row 100 - 50 =
        // 50.
        const int half = s.pane.bottom - (s.pane.top + s.pane.bottom) / 2 - 1;
        const float span_ = s.yMax - s.yMin;
        const float newMin = static_cast<float>(value - half / ys);
        s.yMax = newMin + span_;
        s.yMin = newMin;
    }

    st.cursorSample = sample;
    // The visible samples are recomputed only when the window moved.
    if (st.firstX != oldFirst)
        computeVisibleRange();
    return prev;
}

// ---------------------------------------------------------------- window and scroll bar

bool TrendModel::scrollBarNeeded() const {
    // A bar is needed only when there is data and the span is shorter than the x range.
    return st.visibleSpan > 0 && st.sampleCount != 0 &&
           static_cast<double>(st.visibleSpan) < static_cast<double>(st.xMax) - st.xMin;
}

void TrendModel::setupScrollBar() {
    // The scale starts from 1 on every call. Without a bar, the window simply starts at xMin.
    st.scrollScale = 1.0f;
    if (!scrollBarNeeded()) {
        st.lineStep = 1;
        st.firstX = static_cast<int>(st.xMin * st.scrollScale);
        st.scroll.shown = false;
        return;
    }
    // Beyond kTrendScrollLimit, positions are divided down: an xMax twice the limit gives a scale
    // of 2.
    if (st.xMax > kTrendScrollLimit)
        st.scrollScale = st.xMax / kTrendScrollLimit;
    TrendScroll &sc = st.scroll;
    sc.page = static_cast<int>(st.visibleSpan / st.scrollScale);
    sc.min = static_cast<int>(st.xMin / st.scrollScale);
    sc.max = static_cast<int>(st.xMax / st.scrollScale) - 1;
    // A position outside the new range is reset to the minimum.
    if (sc.pos < sc.min || sc.pos > sc.max)
        sc.pos = sc.min;
    // The scroll box cannot go past the last page, as the platform's scroll bar enforces.
    sc.pos = std::min(sc.pos, sc.lastPos());
    // A line step is a twentieth of the span, at least 1: a span of 200 gives 10.
    st.lineStep = std::max(st.visibleSpan / 20, 1);
    // The window start follows the scroll position, so it lands on a multiple of the scale.
    st.firstX = static_cast<int>(sc.pos * st.scrollScale);
    sc.shown = true;
}

void TrendModel::computeVisibleRange() {
    st.visibleCount = 0;
    const int64_t lo = st.firstX;
    const int64_t hi = lo + st.visibleSpan;
    // The window includes both ends: firstX 10 with span 20 covers samples 10 through 30, which is
    // 21 samples.
    if (st.indexMode) {
        // Positions are the sample numbers themselves, so the window is two clamps.
        int64_t first = std::max<int64_t>(lo, 0);
        int64_t last = std::min<int64_t>(hi, st.sampleCount - 1);
        if (first <= last) {
            st.firstVisible = static_cast<int>(first);
            st.visibleCount = static_cast<int>(last - first + 1);
        }
        return;
    }
    // The scan stops at the first position past the window, so it relies on positions rising with
    // the index.
    for (int i = 0; i < st.sampleCount; ++i) {
        int64_t x = xPos(i, false);
        if (x < lo)
            continue;
        if (x > hi)
            break;
        if (st.visibleCount == 0)
            st.firstVisible = i;
        ++st.visibleCount;
    }
}

void TrendModel::layoutChart(const TrendRect &client) {
    TrendRect r = client;
    r.left += st.marginLeft;
    r.top += st.marginTop;
    r.right -= st.marginRight;
    r.bottom -= st.marginBottom;
    // A 3D frame forces a 1-pixel border, which comes off every side after the margins.
    if (st.style & TWS_3DFRAME)
        st.borderWidth = 1;
    r.left += st.borderWidth;
    r.top += st.borderWidth;
    r.right -= st.borderWidth;
    r.bottom -= st.borderWidth;
    st.plotRect = r;
    st.plotWidth = r.width();
    st.plotHeight = r.height();
    st.visibleSeriesCount = 0;
    for (int i = 0; i < kTrendSlots; ++i)
        if (st.series[i].visible)
            ++st.visibleSeriesCount;
    // A shown bar takes its height from plotHeight; plotRect keeps the full height.
    if (scrollBarNeeded())
        st.plotHeight -= st.scrollBarHeight;
    const TrendRect tmpl{r.left, r.top, r.right, r.top + st.plotHeight};
    // Every pane starts as the whole plot; pane mode then splits it.
    for (TrendSeries &s : st.series)
        s.pane = tmpl;
    const int v = st.visibleSeriesCount;
    if ((st.style & TWS_PANES) && v > 0) {
        // Visible panes share the height with 2-pixel gaps. With 3 panes and plotHeight 302, h is
        // 99.33, so the bottoms sit 99 and 200 below the top. The last pane ends exactly at the
        // plot bottom, so rounding leaves no gap.
        const float h = static_cast<float>(st.plotHeight - 2 * v + 2) / v;
        int top = r.top;
        int k = 0;
        for (TrendSeries &s : st.series) {
            if (!s.visible)
                continue;
            ++k;
            s.pane.top = top;
            s.pane.bottom = k < v ? static_cast<int>(k * h + r.top + 2 * (k - 1)) : tmpl.bottom;
            top = s.pane.bottom + 2;
        }
    }
}

bool TrendModel::scrollBy(int delta) {
    // The start is kept between xMin and xMax minus the span. Returns false when it does not move.
    int64_t next = static_cast<int64_t>(st.firstX) + delta;
    const int64_t lo = static_cast<int64_t>(st.xMin);
    const int64_t hi = static_cast<int64_t>(st.xMax) - st.visibleSpan;
    if (next <= lo)
        next = lo;
    if (next >= hi)
        next = hi;
    if (next == st.firstX)
        return false;
    st.firstX = static_cast<int>(next);
    st.scroll.pos = static_cast<int>(next / st.scrollScale);
    return true;
}

bool TrendModel::applyScroll(TrendScrollCode code, int position) {
    const int oldFirst = st.firstX;
    const int oldSpan = st.visibleSpan;
    bool changed = false;
    switch (code) {
    case TrendScrollCode::LineLeft:
        changed = scrollBy(-st.lineStep);
        break;
    case TrendScrollCode::LineRight:
        changed = scrollBy(st.lineStep);
        break;
    case TrendScrollCode::PageLeft:
        changed = scrollBy(-st.visibleSpan);
        break;
    case TrendScrollCode::PageRight:
        changed = scrollBy(st.visibleSpan);
        break;
    case TrendScrollCode::ThumbTrack:
        // The thumb position is scaled back to x units and becomes the new window start.
        st.firstX = static_cast<int>(st.scrollScale * static_cast<double>(static_cast<unsigned>(position)));
        st.scroll.pos = position;
        changed = true;
        break;
    default:
        return false;
    }
    if (!changed)
        return false;
    // The visible samples are recomputed only when the window actually changed.
    if (st.firstX != oldFirst || st.visibleSpan != oldSpan)
        computeVisibleRange();
    return true;
}

// ---------------------------------------------------------------- scales

double TrendModel::xScale() const {
    if (st.visibleSpan <= 0)
        return 0.0;
    // Pixels per x unit across plotWidth - 1: a width of 601 and a span of 300 give 2.
    return static_cast<double>(st.plotWidth - 1) / st.visibleSpan;
}

double TrendModel::yScale(int series) const {
    if (series < 0 || series >= kTrendSlots)
        return 0.0;
    const TrendSeries &s = st.series[series];
    const double range = static_cast<double>(s.yMax) - s.yMin;
    if (range == 0.0)
        return 0.0;
    // Pixels per value across the pane height minus one. A zero range gives 0, which callers treat
    // as no scale.
    return (s.pane.bottom - s.pane.top - 1) / range;
}

int TrendModel::column(int sample) const {
    return st.plotRect.left + truncPixel((clampedXPos(sample, false) - st.firstX) * xScale());
}

int TrendModel::Row(int series, double value) const {
    if (series < 0 || series >= kTrendSlots)
        return -1;
    const TrendSeries &s = st.series[series];
    // yMin maps to the pane's bottom row, and larger values map upward.
    return truncPixel((s.pane.bottom - 1) - (value - s.yMin) * yScale(series));
}

int TrendModel::clampedRow(int series, int sample) const {
    if (series < 0 || series >= kTrendSlots || sample < 0 || sample >= st.sampleCount)
        return -1;
    const TrendSeries &s = st.series[series];
    if (s.pane.empty())
        return -1;
    // The row is kept inside the pane. A bad series, a sample out of range or an empty pane gives
    // -1.
    return std::clamp(Row(series, sampleValue(series, sample)), s.pane.top, s.pane.bottom - 1);
}

// ---------------------------------------------------------------- ticks and texts

std::vector<float> TrendModel::yTicks(float yMin, float yMax, float step) const {
    std::vector<float> ticks;
    for (double v : axisTicks(yMin, yMax, step))
        ticks.push_back(static_cast<float>(v));
    return ticks;
}

std::vector<float> TrendModel::xTicks() const {
    std::vector<float> ticks;
    const float step = st.xTickStep;
    if (!(step > 0.0f))
        return ticks;
    // Ticks start at the first multiple of the step at or after firstX and run through firstX plus
    // the span: firstX 95, step 10 and span 50 give 100 through 140.
    const double k0 = std::ceil(static_cast<double>(st.firstX) / step);
    if (std::fabs(k0) > 1.0e9)
        return ticks;
    float v = static_cast<float>(static_cast<int64_t>(k0)) * step;
    const double end = static_cast<double>(st.firstX) + st.visibleSpan;
    while (v <= end && static_cast<int>(ticks.size()) < kMaxTicks) {
        ticks.push_back(v);
        const float next = v + step;
        // A step too small to change the float ends the loop, and kMaxTicks caps it anyway.
        if (next <= v)
            break;
        v = next;
    }
    return ticks;
}

std::string TrendModel::yLabel(double value, int decimals) {
    std::string s;
    // With decimals, the fixed form is used. Otherwise "%g" gives six significant digits. Either
    // way trailing zeros are trimmed, so "2.50" becomes "2.5".
    if (decimals >= 1) {
        s = formatNumber(value, decimals);
    } else {
        char buf[kNumberBuffer];
        std::snprintf(buf, sizeof buf, "%g", value);
        s = buf;
        // "%g" follows LC_NUMERIC; labels do not.
        std::replace(s.begin(), s.end(), ',', '.');
    }
    trimZeros(s);
    return s;
}

std::string TrendModel::tickLabel(double value, double step, int minDecimals) {
    const int need = stepDecimals(step);
    const int d = std::clamp(std::max(need, minDecimals), 0, 9);
    // A value within a millionth of the step counts as 0, so rounding residue near 0 does not
    // print as a tiny number.
    if (std::fabs(value) < step * 1e-6)
        value = 0.0;
    std::string s = formatNumber(value, d);
    // Extra decimals asked for beyond the step's need are dropped when they are zeros.
    if (d > need && s.find('.') != std::string::npos) {
        // Only the step's own decimals are kept when the extra ones are zeros: need 1 with
        // minDecimals 3 turns "2.500" into "2.5".
        size_t keep = s.find('.') + (need > 0 ? need + 1 : 0);
        while (s.size() > keep && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    // A negative sign on a zero such as "-0.0" is dropped.
    if (s == "-0" || (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos))
        s.erase(0, 1);
    return s;
}

std::string TrendModel::timeText(int64_t seconds) const {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tmv{};
    // Formats in local time. A failed conversion, or a text longer than the buffer, gives an empty
    // string.
    if (!localtime_r(&t, &tmv))
        return {};
    char buf[128];
    size_t n = std::strftime(buf, sizeof buf, st.timeFormat.c_str(), &tmv);
    return std::string(buf, n);
}

std::string TrendModel::xLabel(float tick) const {
    if (st.indexMode) {
        // Ticks outside the samples have no label. A tick between -1 and 0 truncates to sample 0
        // and shows its time.
        if (!std::isfinite(tick) || tick < -1.0f || tick >= static_cast<float>(st.sampleCount))
            return {};
        const int n = static_cast<int>(tick);
        if (n < 0 || n >= st.sampleCount)
            return {};
        return timeText(xPos(n, true));
    }
    std::string s = formatNumber(tick, st.xLabelDecimals);
    trimZeros(s);
    return s;
}

double TrendModel::timeAtX(double x) const {
    if (!st.indexMode)
        return st.clockAxis ? static_cast<double>(st.timeOrigin) + x : x;
    const int n = std::min(st.sampleCount, static_cast<int>(xPositions_.size()));
    if (n <= 0)
        return x;
    const int32_t *t = xPositions_.data();
    // The interval at an end is never negative; with one sample it is 1.
    auto interval = [&](int k) { return n > 1 ? std::max<double>(double(t[k + 1]) - t[k], 0.0) : 1.0; };
    // Index mode interpolates between sample times and extrapolates past the ends with the end
    // intervals. With times 100, 110 and 130: x 1.5 gives 120, x 3 gives 150 and x -1 gives 90.
    if (x <= 0)
        return t[0] + x * interval(0);
    if (x >= n - 1)
        return t[n - 1] + (x - (n - 1)) * interval(std::max(n - 2, 0));
    const int k = static_cast<int>(x);
    return t[k] + (x - k) * (double(t[k + 1]) - t[k]);
}

double TrendModel::xAtTime(double time) const {
    if (!st.indexMode)
        return st.clockAxis ? time - static_cast<double>(st.timeOrigin) : time;
    const int n = std::min(st.sampleCount, static_cast<int>(xPositions_.size()));
    if (n <= 0)
        return time;
    const int32_t *t = xPositions_.data();
    auto beyond = [&](int k, int from) {
        const double step = n > 1 ? double(t[k + 1]) - t[k] : 1.0;
        return step > 0 ? from + (time - t[from]) / step : double(from);
    };
    if (time <= t[0])
        return beyond(0, 0);
    if (time >= t[n - 1])
        return beyond(std::max(n - 2, 0), n - 1);
    // The last sample at or before the time, and the share of the way to the next.
    const int k =
        static_cast<int>(std::upper_bound(t, t + n, time, [](double v, int32_t e) { return v < e; }) - t) - 1;
    const double step = double(t[k + 1]) - t[k];
    return step > 0 ? k + (time - t[k]) / step : double(k);
}

std::string TrendModel::axisDateFormat() const {
    const std::string &f = st.timeFormat;
    const size_t sp = f.find(' ');
    // The date part is everything before the first space, unless it holds %H. "%m-%d-%y %H:%M:%S"
    // gives "%m-%d-%y"; anything else falls back to "%Y-%m-%d".
    if (sp != std::string::npos && f.compare(0, sp, "%H") != 0 &&
        f.substr(0, sp).find("%H") == std::string::npos)
        return f.substr(0, sp);
    return "%Y-%m-%d";
}

std::vector<TrendModel::TimeAxisTick> TrendModel::timeAxisTicks() const {
    std::vector<TimeAxisTick> out;
    const int n = std::min(st.sampleCount, static_cast<int>(xPositions_.size()));
    if (n <= 0 || st.plotWidth <= 0)
        return out;
    // Labels are at most ten characters a line (an ISO date); three more keep them apart.
    const int perTick = 13 * std::max(st.charWidth, 1);
    const int maxTicks = std::max(st.plotWidth / perTick, 2);
    // Times exist only where samples are (index mode) or the range is (a clock): the axis stops
    // at their ends.
    const double lo = st.indexMode ? 0.0 : static_cast<double>(st.xMin);
    const double hi = st.indexMode ? n - 1.0 : static_cast<double>(st.xMax);
    const double first = std::max<double>(st.firstX, lo);
    const double last = std::min<double>(static_cast<double>(st.firstX) + st.visibleSpan, hi);
    if (last < first)
        return out;
    // Only whole seconds inside the window get ticks.
    const int64_t from = static_cast<int64_t>(std::ceil(timeAtX(first)));
    const int64_t to = static_cast<int64_t>(std::floor(timeAtX(last)));
    if (to < from)
        return out;
    const TimeTicks ticks = timeTicks(from, to, maxTicks, axisDateFormat());
    bool firstTick = true;
    for (const TimeTick &k : ticks.ticks) {
        TimeAxisTick a;
        a.x = xAtTime(static_cast<double>(k.time));
        // Two-line labels join date and clock with a space. One-line labels show the clock on the
        // first tick and the date on later ticks that have one, falling back to whichever part
        // exists.
        if (st.labelLines == 2)
            a.text = k.clock.empty() ? k.date : k.date + " " + k.clock;
        else
            a.text = k.clock.empty() || (!k.date.empty() && !firstTick) ? k.date : k.clock;
        firstTick = false;
        out.push_back(std::move(a));
    }
    return out;
}

std::string TrendModel::xReadout(int sample) const {
    // Index mode shows the sample's stored time, and clock mode shows origin plus position, empty
    // while nothing is visible. Otherwise the position is shown as a number with the x unit, cut
    // to fit the buffer.
    if (st.indexMode)
        return timeText(clampedXPos(sample, true));
    if (st.clockAxis)
        return st.visibleCount == 0 ? std::string() : timeText(st.timeOrigin + clampedXPos(sample, true));
    char buf[kNumberBuffer];
    std::snprintf(buf, sizeof buf, "%.*f %s", st.xReadoutDecimals,
                  static_cast<double>(clampedXPos(sample, true)), st.xUnit.c_str());
    return buf;
}

std::string TrendModel::seriesReadout(int series, int sample) const {
    if (series < 0 || series >= kTrendSlots)
        return {};
    const TrendSeries &s = st.series[series];
    // The value and unit are cut to 38 characters.
    return (formatNumber(sampleValue(series, sample), s.readoutDecimals) + " " + s.unit)
        .substr(0, kNumberBuffer - 1);
}

void TrendModel::formatReadout(int sample) {
    st.xReadoutText = xReadout(sample);
    // Slots beyond the series count get empty texts.
    for (int i = 0; i < kTrendSlots; ++i)
        st.seriesReadoutText[i] = i < st.seriesCount ? seriesReadout(i, sample) : std::string();
}

// ---------------------------------------------------------------- interaction

int TrendModel::paneAt(int x, int y) const {
    // Without pane mode there is no pane. Otherwise the first visible pane containing the point is
    // returned.
    if (!(st.style & TWS_PANES))
        return -1;
    for (int i = 0; i < kTrendSlots; ++i)
        if (st.series[i].visible && st.series[i].pane.contains(x, y))
            return i;
    return -1;
}

int TrendModel::bandAt(int px, int *column) const {
    const int n = st.visibleCount;
    if (n <= 0)
        return -1;
    const double xs = xScale();
    // Each sample owns the pixels from its column up to the next sample's column. The first band
    // starts at 0 and the last runs to the plot width.
    auto col = [&](int k) { return truncPixel((xPos(st.firstVisible + k, false) - st.firstX) * xs); };
    if (st.indexMode) {
        // Columns grow with the sample number here, so the band is the last sample whose
        // column is at or left of the pointer: a binary search instead of a scan.
        if (px < 0 || px >= st.plotWidth)
            return -1;
        int lo = 0, hi = n - 1;
        while (lo < hi) {
            // Columns 0, 4 and 8 put pixel 5 in sample 1, column 4.
            const int mid = lo + (hi - lo + 1) / 2;
            if (col(mid) <= px)
                lo = mid;
            else
                hi = mid - 1;
        }
        if (column)
            *column = col(lo);
        return lo;
    }
    int ck = col(0);
    for (int k = 0; k < n; ++k) {
        const int next = k + 1 < n ? col(k + 1) : st.plotWidth;
        const int lo = k == 0 ? 0 : ck;
        if (px >= lo && px < next) {
            if (column)
                *column = ck;
            return k;
        }
        ck = next;
    }
    return -1;
}

TrendHit TrendModel::hitTest(int x, int y) const {
    TrendHit h;
    const TrendRect &p = st.plotRect;
    // Points outside the plot, or beyond every band, return no hit.
    int bottom = p.top + st.plotHeight;
    if (st.scroll.shown)
        bottom -= st.scrollBarHeight;
    if (x < p.left || x >= p.right || y < p.top || y >= bottom)
        return h;
    int c = 0;
    const int k = bandAt(x - p.left, &c);
    if (k < 0)
        return h;
    h.hit = true;
    h.sample = st.firstVisible + k;
    h.column = p.left + c;
    h.pane = paneAt(x, y);
    // A row exists only in pane mode, where it is the series' clamped row at the sample.
    h.row = h.pane >= 0 ? clampedRow(h.pane, h.sample) : -1;
    return h;
}

bool TrendModel::doubleClickSelect(int x, int y, int *pane, int *sample) {
    const int pn = paneAt(x, y);
    const int k = bandAt(x - st.plotRect.left, nullptr);
    const int sm = k < 0 ? -1 : st.firstVisible + k;
    // A double click on the same pane and sample as the last one is refused until
    // forgetDoubleClick clears that memory.
    if (pn == st.lastDblSeries && sm == st.lastDblSample)
        return false;
    st.lastDblSeries = pn;
    st.lastDblSample = sm;
    st.selectedSample = sm;
    // The cross cursor is cleared, so the redraw shows no cursor line. A click outside every band
    // still goes through and clears the selection with -1.
    st.crossX = st.crossY = -1;
    *pane = pn;
    *sample = sm;
    return true;
}

// ---------------------------------------------------------------- direct zoom and pan

void TrendModel::setWindow(int64_t first, int64_t span) {
    const int64_t lo = static_cast<int64_t>(std::floor(st.xMin));
    // The full range is ceil(xMax) - floor(xMin), at least 1. The span is kept within it, and the
    // start is kept so the window fits: xMin 0, xMax 1000, span 300 and first 900 give 700.
    const int64_t full = std::max<int64_t>(static_cast<int64_t>(std::ceil(st.xMax)) - lo, 1);
    span = std::clamp<int64_t>(span, 1, full);
    first = std::clamp<int64_t>(first, lo, lo + full - span);
    st.visibleSpan = static_cast<int>(span);
    setupScrollBar();
    // Without a bar, setupScrollBar has already put the start at xMin. With one, the exact start
    // replaces the scroll bar's rounding.
    if (st.scroll.shown) {
        st.firstX = static_cast<int>(first);
        st.scroll.pos =
            std::clamp(static_cast<int>(first / st.scrollScale), st.scroll.min, st.scroll.lastPos());
    }
    computeVisibleRange();
    refreshWanted_ = true;
}

void TrendModel::fitAll() {
    // INT32_MAX is clamped by setWindow to the full range.
    setWindow(static_cast<int64_t>(std::floor(st.xMin)), INT32_MAX);
    autoXTickStep();
}

void TrendModel::autoXTickStep() {
    // Labels of two-line times are about 9 characters; one every ~110 pixels stays readable.
    const double per = std::max(st.plotWidth, 120) / 110.0;
    double step = niceStep(st.visibleSpan / per);
    if (st.indexMode)
        step = std::max(1.0, std::round(step));
    st.xTickStep = static_cast<float>(step);
}

void TrendModel::zoomXAt(double factor, int px) {
    const double xs = xScale();
    if (!(factor > 0) || xs <= 0)
        return;
    // The x unit under the pointer stays at the same share of the width. firstX 0, span 100,
    // offset 25 and factor 0.5 give span 50 starting at 13.
    const double offset = std::clamp(px - st.plotRect.left, 0, std::max(st.plotWidth - 1, 0)) / xs;
    const double anchor = st.firstX + offset;
    const int64_t span = std::max<int64_t>(1, std::llround(st.visibleSpan * factor));
    const double frac = offset / st.visibleSpan;
    setWindow(std::llround(anchor - frac * span), span);
    autoXTickStep();
}

void TrendModel::zoomYAt(double factor, int py) {
    if (!(factor > 0))
        return;
    for (int i = 0; i < st.seriesCount; ++i) {
        TrendSeries &s = st.series[i];
        const double ys = yScale(i);
        if (!s.visible || ys <= 0)
            continue;
        const int row = std::clamp(py, s.pane.top, s.pane.bottom - 1);
        // Each visible series scales its range about the value under the pointer and keeps its
        // number of tick divisions, within 2 to 20. A range 0 to 100 zoomed at 50 by 0.8 becomes
        // 10 to 90.
        const double v = s.yMin + ((s.pane.bottom - 1) - row) / ys;
        const double divisions = s.yTickStep > 0 ? (s.yMax - s.yMin) / s.yTickStep : 10.0;
        const double lo = v - (v - s.yMin) * factor, hi = v + (s.yMax - v) * factor;
        // A range that would shrink below a millionth of the value is left as it was.
        if (!(hi - lo > 1e-6 * std::max(1.0, std::fabs(v))))
            continue;
        s.yMin = static_cast<float>(lo);
        s.yMax = static_cast<float>(hi);
        s.yTickStep = static_cast<float>(niceStep((hi - lo) / std::clamp(divisions, 2.0, 20.0)));
    }
    refreshWanted_ = true;
}

void TrendModel::panPixels(int dx) {
    const double xs = xScale();
    if (xs <= 0)
        return;
    // Dragging right moves the window back in time: at 2 pixels per unit, 10 pixels move the start
    // back by 5.
    setWindow(st.firstX - std::llround(dx / xs), st.visibleSpan);
}

void TrendModel::zoomToRect(int x0, int y0, int x1, int y1) {
    const double xs = xScale();
    if (xs <= 0)
        return;
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    // The box edges are clamped into the plot before being turned into x units.
    const int l = std::clamp(x0 - st.plotRect.left, 0, std::max(st.plotWidth - 1, 0));
    const int r = std::clamp(x1 - st.plotRect.left, 0, std::max(st.plotWidth - 1, 0));
    const int64_t first = st.firstX + std::llround(l / xs);
    const int64_t last = st.firstX + std::llround(r / xs);
    setWindow(first, std::max<int64_t>(last - first, 1));
    autoXTickStep();
    for (int i = 0; i < st.seriesCount; ++i) {
        TrendSeries &s = st.series[i];
        const double ys = yScale(i);
        if (!s.visible || ys <= 0)
            continue;
        // In pane mode each series uses only the part of the box inside its own pane. Fewer than 2
        // rows leave its range unchanged.
        const int top = std::clamp(y0, s.pane.top, s.pane.bottom - 1);
        const int bottom = std::clamp(y1, s.pane.top, s.pane.bottom - 1);
        if (bottom - top < 2)
            continue;
        const double divisions = s.yTickStep > 0 ? (s.yMax - s.yMin) / s.yTickStep : 10.0;
        const double hi = s.yMin + ((s.pane.bottom - 1) - top) / ys;
        const double lo = s.yMin + ((s.pane.bottom - 1) - bottom) / ys;
        s.yMin = static_cast<float>(lo);
        s.yMax = static_cast<float>(hi);
        s.yTickStep = static_cast<float>(niceStep((hi - lo) / std::clamp(divisions, 2.0, 20.0)));
    }
}

void TrendModel::pushView() {
    // Saves the window, the x tick step and the value ranges of every slot.
    ViewState v;
    v.firstX = st.firstX;
    v.span = st.visibleSpan;
    v.xTickStep = st.xTickStep;
    for (int i = 0; i < kTrendSlots; ++i) {
        v.yMin[i] = st.series[i].yMin;
        v.yMax[i] = st.series[i].yMax;
        v.yTick[i] = st.series[i].yTickStep;
    }
    // A long session of wheel steps must not grow without bound.
    constexpr size_t kHistoryLimit = 100;
    // Past 100 entries, the oldest view is dropped.
    if (history_.size() >= kHistoryLimit)
        history_.erase(history_.begin());
    history_.push_back(v);
}

bool TrendModel::popView() {
    // Returns false with no saved view. Otherwise the last view is restored, window first, then
    // steps and ranges.
    if (history_.empty())
        return false;
    const ViewState v = history_.back();
    history_.pop_back();
    setWindow(v.firstX, v.span);
    st.xTickStep = v.xTickStep;
    for (int i = 0; i < kTrendSlots; ++i) {
        st.series[i].yMin = v.yMin[i];
        st.series[i].yMax = v.yMax[i];
        st.series[i].yTickStep = v.yTick[i];
    }
    refreshWanted_ = true;
    return true;
}

} // namespace vl
