// Data, scaling and geometry of the trend chart, free of any window or painter so that every
// rule (visible window, scroll scale, pixel mapping, ticks, labels, panes, hit bands) can be
// tested on its own. TrendChart (trend_chart.h) is the thin widget on top of it.
#pragma once

#include "model/nice_scale.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

inline constexpr int kTrendSlots = 8;
inline constexpr int kTrendMaxSamples = 65536;
// Sample buffers hold two spare slots past the capacity; callers have always been allowed to
// write them.
inline constexpr int kTrendSpareSlots = 2;
inline constexpr int kTrendScrollBarHeight = 16;
// A Windows-style scroll bar position is 16-bit; wider x ranges are scaled into it.
inline constexpr int kTrendScrollLimit = 32767;
inline constexpr int kTrendNotifySelect = -101;
inline constexpr int kTrendScrollBarId = 1231;
inline constexpr uint32_t kTrendSameColour = 0xFFFFFFFFu;

// Chart style bits.
enum : unsigned {
    TWS_XAXIS = 0x1,
    TWS_YLABELS = 0x2,
    TWS_PANES = 0x4,
    TWS_3DFRAME = 0x8,
    TWS_DOTGRID = 0x100,
};

// Pen styles as the chart's callers pass them (the classic GDI numbering).
enum TrendPenStyle : int {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenNull = 5,
};

// Element types of a value buffer: 0 = 1 byte, 1 = int16, 2 = int32, 3 = float, 4 = 8 bytes.
enum TrendValueType : int { kTypeByte = 0, kTypeInt16 = 1, kTypeInt32 = 2, kTypeFloat = 3, kTypeWide = 4 };
int trendTypeSize(int valueType); // 0 for an unknown type

// Half-open rectangle: right and bottom are one past the last pixel.
struct TrendRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const TrendRect &) const = default;
};

struct TrendSeries {
    TrendRect pane;
    uint32_t color = 0x0000FF; // 0xBBGGRR
    uint32_t paneColor = 0xFFFFFF;
    // Curve colour on paper; kTrendSameColour prints in the screen colour.
    uint32_t printColor = 0xFFFFFFFFu;
    int penWidth = 1;
    int penStyle = kPenSolid;
    int valueType = kTypeInt16;
    float yMin = -200.0f, yMax = 200.0f;
    float yTickStep = 20.0f;
    bool visible = false;
    std::string name; // at most 10 characters
    std::string unit; // at most 8 characters
    // The name the window shows, in the user's language; printouts keep `name`.
    std::string shownName;
    TrendRect nameBox, valueBox;
    int readoutDecimals = 0;
    float minYSpan = 1.0f;
    bool alarmOn[2] = {false, false};
    float alarmValue[2] = {0.0f, 0.0f};
    uint32_t alarmColor[2] = {0, 0};
    int alarmStyle[2] = {kPenSolid, kPenSolid};
    // What the printed legend calls each alarm line; empty: "<name> low/high alarm".
    std::string alarmName[2];
    int labelDecimals = 0;
};

// Scroll bar range in the platform's terms: positions run from min to max - page + 1.
struct TrendScroll {
    bool shown = false;
    int min = 0, max = 0, page = 0, pos = 0;
    int lastPos() const { return max - page + 1 > min ? max - page + 1 : min; }
};

// Every setting and every piece of derived geometry; copyable so that printing can save and
// restore it around a page. The sample buffers live outside it.
struct TrendState {
    bool redrawEnabled = true;
    unsigned style = TWS_XAXIS | TWS_YLABELS | TWS_DOTGRID;
    int marginLeft = 70, marginTop = 26, marginRight = 42, marginBottom = 18;
    int charWidth = 7, charHeight = 14;
    int labelLines = 1;
    uint32_t marginColor = 0xC0C0C0, plotColor = 0xFFFFFF, borderColor = 0x000000;
    uint32_t separatorColor = 0x000080, gridColor = 0xC0C0C0;
    int gridWidth = 1, borderWidth = 1;
    TrendRect plotRect;
    int plotWidth = 0, plotHeight = 0;
    int visibleSeriesCount = 0;
    int seriesCount = 0, sampleCount = 0, capacity = 0;
    int currentSeries = 0;
    bool indexMode = false;
    // Position mode on a clock: x is seconds after timeOrigin, and the axis and the read-out
    // show local times. A pause between samples is as wide as it lasted.
    bool clockAxis = false;
    int64_t timeOrigin = 0;
    std::string timeFormat = "%y-%m-%d %H:%M:%S";
    float xMin = 0.0f, xMax = 0.0f;
    int visibleSpan = 100;
    int firstX = 0;
    int firstVisible = 0, visibleCount = 0;
    int lineStep = 1;
    float scrollScale = 1.0f;
    float xTickStep = 10.0f;
    float defaultYMin = -200.0f, defaultYMax = 200.0f, defaultYTick = 20.0f;
    std::string xName, xUnit;
    int xReadoutDecimals = 0, xLabelDecimals = 0;
    bool showTitles = true;
    bool dualAxis = false;
    int leftAxisSeries = -1, rightAxisSeries = -1;
    int markerRadius = 0;
    int readoutWidths[9] = {10, 10, 10, 10, 10, 10, 10, 10, 10};
    bool fixedReadoutWidths = false;
    std::string xReadoutText, seriesReadoutText[kTrendSlots];
    TrendRect xNameBox, xValueBox;
    int selectedSample = -1;
    int cursorSample = 0, cursorSeries = -1;
    int crossX = -1, crossY = -1;
    int lastDblSeries = -1, lastDblSample = -1;
    bool dblClickSelect = false;
    int scrollBarHeight = kTrendScrollBarHeight;
    // Most samples setDataSize keeps; an owner with a longer history (a day of live readings)
    // raises it before sizing.
    int sampleLimit = kTrendMaxSamples;
    TrendScroll scroll;
    TrendSeries series[kTrendSlots];

    TrendState();
};

struct TrendHit {
    bool hit = false;
    int sample = -1; // firstVisible + k
    int column = -1; // snapped pixel column, plotLeft + c(k)
    int pane = -1;   // series whose pane holds the point, -1 without panes
    int row = -1;    // clamped row of that series' value, -1 without a pane
};

enum class TrendScrollCode { LineLeft, LineRight, PageLeft, PageRight, ThumbTrack, ThumbPosition, Other };

class TrendModel {
  public:
    TrendState st;

    // --- storage and data ---
    bool setDataSize(int seriesCount, int sampleCount, const int *valueTypes = nullptr);
    int selectSeries(int series);
    void setValue(int index, float value);
    void setXPos(int index, int32_t x);
    void setSeriesPen(int width, int style);
    double sampleValue(int series, int sample) const;
    double readSlot(int series, int slot) const; // raw slot read by element type, no clamping
    int64_t xPos(int sample, bool forLabel) const;
    int64_t clampedXPos(int sample, bool forLabel) const;
    const void *seriesData(int series) const;
    const int32_t *xPositions() const { return xPositions_.data(); }
    // Whether the samples' x positions never decrease, so that a window of them is found by
    // bisection (a time axis; always so in index mode).
    bool xSorted() const;
    // The earliest minimum and maximum of each block of kTrendBlock samples of a float series
    // (-1 for a block of NaN only), so that a window of a whole test is reduced to pixel columns
    // without visiting every sample. Built on first use after the values change; nullptr for
    // other types.
    struct BlockExtremes {
        std::vector<int> lo, hi;
    };
    const BlockExtremes *blockExtremes(int series) const;

    // --- configuration; each notes in refreshWanted whether the widget must refresh ---
    void setTimeAxis(bool indexMode, const std::string &format);
    // Position mode on a clock whose x = 0 is `origin` (seconds since 1970).
    void setClockAxis(int64_t origin, const std::string &format);
    void setLabelSize(int charWidth, int charHeight);
    bool setSeriesRange(int series, float yMin, float yMax);
    bool setDefaultYRange(float yMin, float yMax);
    bool setXRange(float xMin, float xMax);
    void setSpan(int span);
    float setXTickStep(float step);
    float setTickStep(int series, float step);
    void setColour(int slot, uint32_t colour);
    void setPaneBackground(int slot, uint32_t colour);
    void setPlotBackground(uint32_t colour);
    bool setSeriesVisible(int series, bool flag);
    void setNames(int series, const char *name, const char *unit);
    void setShownName(int series, const std::string &name);
    void setReadoutDecimals(int series, int decimals);
    void setLabelDecimals(int series, int decimals);
    void setReadoutWidths(int count, const int *widths);
    void setFixedWidths(bool flag);
    bool setMultiPane(bool flag);
    bool setDualAxis(bool flag);
    void setAxisSeries(int side, int series);
    bool setShowTitles(bool flag);
    void setMarkerRadius(int radius);
    void enableAlarms(int series, bool on0, bool on1);
    void setAlarms(int series, const float values[2], const uint32_t colours[2], const int styles[2],
                   const std::string *names = nullptr);
    float setMinYSpan(int series, float span);
    bool setRedraw(bool flag);
    int selectSample(int sample);

    // True once after an operation whose effect needs a re-layout and redraw.
    bool takeRefresh() {
        bool r = refreshWanted_;
        refreshWanted_ = false;
        return r;
    }

    // --- window, scroll bar, geometry ---
    bool scrollBarNeeded() const;
    void setupScrollBar();
    void computeVisibleRange();
    void layoutChart(const TrendRect &r);
    bool scrollBy(int delta);
    // Handles one scroll-bar notification; true when the chart must be redrawn.
    bool applyScroll(TrendScrollCode code, int position);

    // --- scales and pixels (all truncating toward zero) ---
    double xScale() const;
    double yScale(int series) const;
    int column(int sample) const;
    int Row(int series, double value) const;
    int clampedRow(int series, int sample) const;

    // --- ticks and texts ---
    std::vector<float> yTicks(float yMin, float yMax, float step) const;
    std::vector<float> xTicks() const;
    static std::string yLabel(double value, int decimals);
    // Label of an axis tick: the decimals the step needs (at least minDecimals), locale-free.
    static std::string tickLabel(double value, double step, int minDecimals = 0);
    std::string xLabel(float tick) const;
    // The time axis of index mode: ticks on round local clock times, placed between the samples
    // whose times surround them, so that the steps are whole minutes and hours whatever the
    // first sample's time. x is in x units (fractional sample numbers).
    struct TimeAxisTick {
        double x = 0;
        std::string text; // "date clock" for two-line labels (the date may be empty), else one line
    };
    std::vector<TimeAxisTick> timeAxisTicks() const;
    // Time of a fractional sample number, and back; between samples by their times, beyond the
    // ends by the nearest interval.
    double timeAtX(double x) const;
    double xAtTime(double t) const;
    // strftime form of a date on the axis: the date part of the time format.
    std::string axisDateFormat() const;
    std::string timeText(int64_t seconds) const;
    std::string xReadout(int sample) const;
    std::string seriesReadout(int series, int sample) const;
    void formatReadout(int sample);

    // --- interaction ---
    int paneAt(int x, int y) const;
    int bandAt(int px, int *column) const; // k of the column band holding px, or -1
    TrendHit hitTest(int x, int y) const;
    // Double-click selection; true when a new (pane, sample) was selected and must be notified.
    bool doubleClickSelect(int x, int y, int *pane, int *sample);
    // Forgets the last double-clicked sample, so that the same spot can select it again.
    void forgetDoubleClick() { st.lastDblSeries = st.lastDblSample = -1; }

    // --- direct zoom and pan (each keeps the window inside the data) ---
    // Shows span x units from first; the span is at least 1 and at most the whole range.
    void setWindow(int64_t first, int64_t span);
    void fitAll();
    // Time zoom about the pixel column px: the x value under it stays under it.
    void zoomXAt(double factor, int px);
    // Value zoom about the pixel row py of every visible series.
    void zoomYAt(double factor, int py);
    // Moves the window by dx pixels (positive: the data moves right, earlier times come in).
    void panPixels(int dx);
    // Zooms to the pixel rectangle: its columns become the window, its rows each series' range.
    void zoomToRect(int x0, int y0, int x1, int y1);
    // An x tick step for the current span: a nice step, whole samples in index mode.
    void autoXTickStep();

    // Zoom history: push before a gesture changes the view, pop (Backspace) to go back.
    struct ViewState {
        int firstX = 0, span = 1;
        float xTickStep = 1;
        float yMin[kTrendSlots], yMax[kTrendSlots], yTick[kTrendSlots];
    };
    void pushView();
    bool popView();
    void clearHistory() { history_.clear(); }
    size_t historySize() const { return history_.size(); }

  private:
    std::vector<ViewState> history_;
    bool refreshWanted_ = false;
    std::vector<int32_t> xPositions_;
    mutable bool sortedKnown_ = false, sorted_ = false;
    std::vector<unsigned char> values_[kTrendSlots];
    mutable BlockExtremes blocks_[kTrendSlots];
    mutable bool blocksValid_[kTrendSlots] = {};
    // The blocks written since the extremes were built (none while dirtyHi_ < 0): a live trace
    // appends one sample at a time and must not rebuild a day's blocks for it.
    mutable int dirtyLo_[kTrendSlots] = {};
    mutable int dirtyHi_[kTrendSlots] = {};
};

inline constexpr int kTrendBlock = 16;

// One x label as laid out: its full text and its box.
struct TrendLabelBox {
    std::string text;
    int left = 0, right = 0;
};
// Which x labels are drawn: all of them unless two boxes overlap, then only the first and the
// last; a label whose text equals the last drawn one is skipped.
std::vector<bool> chooseXLabels(const std::vector<TrendLabelBox> &labels);

// Two-line x labels: the part after the first space goes above the part before it.
void splitTwoLine(const std::string &text, std::string *upper, std::string *lower);
// Safe float-to-pixel conversion: truncates toward zero and keeps far-off values in int range
// (NaN goes far above the plot).
inline int truncPixel(double v) {
    constexpr double kLimit = 1.0e6;
    if (!(v >= -kLimit))
        return static_cast<int>(-kLimit);
    return static_cast<int>(v > kLimit ? kLimit : v);
}

} // namespace vl
