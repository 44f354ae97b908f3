#include "monitor/live_trend.h"

#include "controls/report_list.h"
#include "controls/trend_render.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace vl {

namespace {

constexpr uint32_t kLowAlarmColour = 0xC06000;  // blue-ish
constexpr uint32_t kHighAlarmColour = 0x0000FF; // red

const struct {
    const char *caption;
    int readings;
} kSpans[] = {{QT_TRANSLATE_NOOP("vl::LiveTrend", "1 min"), 60},
              {QT_TRANSLATE_NOOP("vl::LiveTrend", "10 min"), 600},
              {QT_TRANSLATE_NOOP("vl::LiveTrend", "1 h"), 3600},
              {QT_TRANSLATE_NOOP("vl::LiveTrend", "6 h"), 21600},
              {QT_TRANSLATE_NOOP("vl::LiveTrend", "All"), LiveTrend::kAllSpan}};

QString colourName(uint32_t c) {
    return trendColor(c).name();
}

uint32_t bgr(const QColor &c) {
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

} // namespace

int32_t LiveTrend::newestX() const {
    return xs_.empty() ? 0 : static_cast<int32_t>(xs_.back() - origin_);
}

std::vector<std::pair<int, int>> LiveTrendChart::gapBands() const {
    std::vector<std::pair<int, int>> bands;
    const TrendState &st = model().st;
    if (!gaps_ || st.visibleCount <= 0 || st.plotWidth <= 0)
        return bands;
    const double xs = model().xScale();
    auto col = [&](int k) {
        return st.plotRect.left + truncPixel((model().xPos(k, false) - st.firstX) * xs);
    };
    const int n = static_cast<int>(gaps_->size());
    const int first = st.firstVisible, end = std::min(first + st.visibleCount, n);
    for (int k = first; k < end; ++k) {
        if (!(*gaps_)[size_t(k)])
            continue;
        // The chart joins the readings either side of the gap; paint between them.
        int next = k + 1;
        while (next < n && (*gaps_)[size_t(next)])
            ++next;
        if (next >= n)
            break; // nothing after it: no line crosses
        const int left = k > 0 ? col(k - 1) + 1 : st.plotRect.left;
        const int right = std::min(col(next) - 1, st.plotRect.right - 1);
        if (left <= right)
            bands.emplace_back(std::max(left, st.plotRect.left), right);
        k = next;
    }
    return bands;
}

void LiveTrendChart::paintEvent(QPaintEvent *event) {
    TrendChart::paintEvent(event);
    const TrendState &st = model().st;
    if (st.plotHeight < 32 || st.plotWidth < 32)
        return;
    const auto bands = gapBands();
    if (bands.empty())
        return;
    QPainter p(this);
    const int top = st.plotRect.top, height = st.plotHeight;
    for (const auto &[l, r] : bands) {
        const QRect band(l, top, r - l + 1, height);
        p.fillRect(band, trendColor(st.plotColor));
        p.fillRect(band, QBrush(trendColor(st.gridColor), Qt::BDiagPattern));
    }
}

namespace {
// A channel box's text in the window's language: "Temp(℃)", or the name alone.
QString boxLabel(const TraceChannel &c, bool withUnit) {
    const QString name = shownChannelName(c.name);
    return withUnit ? name + QString::fromStdString("(" + c.unit + ")") : name;
}
} // namespace

LiveTrend::LiveTrend(QWidget *parent)
    : QWidget(parent), chart_(new LiveTrendChart(this, 1002)), boxRow_(new QHBoxLayout),
      spanBox_(new QComboBox(this)), followButton_(new QPushButton(tr("Follow"), this)),
      saveButton_(new QPushButton(tr("Save Readings…"), this)) {
    // The page under it is a tiled picture; the trend keeps its own plain background.
    setAutoFillBackground(true);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(6, 2, 6, 0);
    top->addLayout(boxRow_);
    top->addStretch(1);
    for (const auto &s : kSpans)
        spanBox_->addItem(tr(s.caption), s.readings);
    spanBox_->setCurrentIndex(1);
    // Shown when a zoom on the chart chose a span no entry names.
    spanBox_->setPlaceholderText(tr("Zoomed"));
    spanBox_->setToolTip(tr("Time shown; the wheel zooms about the pointer, a drag pans"));
    top->addWidget(spanBox_);
    top->addWidget(followButton_);
    top->addWidget(saveButton_);
    followButton_->setToolTip(tr("Follow the newest reading"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addLayout(top);
    // Panes never shrink below a readable height: a short trend scrolls instead.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(chart_);
    scroll_->setMinimumHeight(kLiveTrendLeastView);
    v->addWidget(scroll_, 1);
    chart_->setMinimumHeight(kLiveTrendLeastHeight);

    chart_->state().sampleLimit = kChartLimit;
    chart_->setRedraw(false);
    // x is seconds after the trace's first reading: a pause is as wide as it lasted.
    chart_->setClockAxis(0, "%H:%M:%S");
    chart_->setMultiPane(true);
    chart_->setShowTitles(false);
    chart_->setRedraw(true);

    connect(followButton_, &QPushButton::clicked, this, &LiveTrend::follow);
    connect(saveButton_, &QPushButton::clicked, this, &LiveTrend::saveRequested);
    connect(spanBox_, &QComboBox::activated, this,
            [this](int index) { setSpan(spanBox_->itemData(index).toInt()); });
    // The chart handles the scroll bar first (it connected first); then we see where it went.
    connect(chart_->scrollBar(), &QAbstractSlider::actionTriggered, this, [this] { userScrolled(); });
    connect(chart_, &TrendChart::viewChanged, this, &LiveTrend::userZoomed);
    applyTheme();
}

QCheckBox *LiveTrend::channelBox(int channel) const {
    return channel >= 0 && channel < static_cast<int>(boxes_.size()) ? boxes_[size_t(channel)] : nullptr;
}

void LiveTrend::sync(const ReadingTrace &trace) {
    if (trace.generation() != generation_) {
        rebuild(trace);
        return;
    }
    const uint64_t fresh = trace.appended() - appended_;
    if (fresh == 0) {
        updateAlarms(trace);
        return;
    }
    if (fresh > trace.size()) {
        rebuild(trace);
        return;
    }
    const int before = sampleCount();
    for (size_t i = trace.size() - fresh; i < trace.size(); ++i)
        add(trace, i);
    appended_ = trace.appended();
    // The readings the ring has dropped leave the chart too, a chunk at once so that the chart
    // is rebuilt rarely.
    const uint64_t traceFirst = trace.appended() - trace.size();
    const uint64_t stale = traceFirst - firstSerial_;
    if (stale >= uint64_t(kDropChunk) || sampleCount() > kChartLimit) {
        size_t dropped = 0;
        for (uint64_t readings = 0; dropped < xs_.size() && readings < stale; ++dropped)
            readings += gaps_[dropped] == 0;
        // A gap sample no longer has a reading before it.
        while (dropped < xs_.size() && gaps_[dropped])
            ++dropped;
        firstSerial_ = traceFirst;
        xs_.erase(xs_.begin(), xs_.begin() + ptrdiff_t(dropped));
        gaps_.erase(gaps_.begin(), gaps_.begin() + ptrdiff_t(dropped));
        for (auto &v : values_)
            v.erase(v.begin(), v.begin() + ptrdiff_t(dropped));
        updateAlarms(trace);
        push(0);
        return;
    }
    updateAlarms(trace);
    push(before);
}

void LiveTrend::add(const ReadingTrace &trace, size_t i) {
    const int32_t t = static_cast<int32_t>(trace.time(i));
    if (xs_.empty()) {
        // The first reading of a trace is x = 0.
        origin_ = t;
        chart_->setClockAxis(origin_, "%H:%M:%S");
    }
    if (trace.breakBefore(i) && !xs_.empty()) {
        xs_.push_back(xs_.back() + 1);
        gaps_.push_back(1);
        for (auto &v : values_)
            v.push_back(std::numeric_limits<float>::quiet_NaN());
    }
    xs_.push_back(t);
    gaps_.push_back(0);
    for (size_t c = 0; c < values_.size(); ++c)
        values_[c].push_back(trace.value(i, static_cast<int>(c)));
}

void LiveTrend::rebuild(const ReadingTrace &trace) {
    generation_ = trace.generation();
    appended_ = trace.appended();
    xs_.clear();
    gaps_.clear();
    values_.assign(size_t(trace.channelCount()), {});
    // The chart holds the whole ring, gap samples included.
    firstSerial_ = trace.appended() - trace.size();
    for (size_t i = 0; i < trace.size(); ++i)
        add(trace, i);
    setupChannels(trace);
    following_ = true;
    valuesZoomed_ = false;
    push(0);
}

void LiveTrend::setupChannels(const ReadingTrace &trace) {
    const bool same = [&] {
        if (trace.channels().size() != channels_.size())
            return false;
        for (size_t i = 0; i < channels_.size(); ++i)
            if (!trace.channels()[i].sameColumn(channels_[i]))
                return false;
        return true;
    }();
    channels_ = trace.channels();
    chart_->setGapFlags(&gaps_);
    if (same && !boxes_.empty())
        return;
    for (QCheckBox *b : boxes_)
        delete b;
    boxes_.clear();
    boxLabelsWidth_ = 0;
    for (size_t i = 0; i < channels_.size() && i < size_t(kTrendSlots); ++i) {
        const TraceChannel &c = channels_[i];
        auto *box = new QCheckBox(boxLabel(c, true), this);
        box->setToolTip(box->text());
        boxLabelsWidth_ += box->sizeHint().width() + boxRow_->spacing();
        box->setChecked(true);
        const int series = static_cast<int>(i);
        connect(box, &QCheckBox::toggled, this, [this, series](bool on) {
            chart_->setRedraw(false);
            chart_->setSeriesVisible(series, on);
            fitRanges();
            chart_->setRedraw(true);
            fitMinimumHeight();
        });
        boxRow_->addWidget(box);
        boxes_.push_back(box);
    }
    fitBoxTexts();
    fitMinimumHeight();
    applyTheme();
}

int liveTrendMinimumHeight(int panes, int charHeight) {
    return std::max(kLiveTrendLeastHeight, (3 * std::max(panes, 0) + 3) * charHeight);
}

void LiveTrend::fitMinimumHeight() {
    int panes = 0;
    for (const QCheckBox *b : boxes_)
        panes += b->isChecked() ? 1 : 0;
    chart_->setMinimumHeight(liveTrendMinimumHeight(panes, chart_->state().charHeight));
}

void LiveTrend::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitBoxTexts();
}

void LiveTrend::fitBoxTexts() {
    // Longer names (German) would push the row past a 1000-pixel window and cut the boxes; the
    // read-out strip shows each unit anyway.
    const int gap = style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
    const int controls = spanBox_->sizeHint().width() + followButton_->sizeHint().width() +
                         saveButton_->sizeHint().width() + 4 * std::max(gap, 6);
    const int margins = 12; // the row's, 6 pixels each side
    const bool withUnits = margins + boxLabelsWidth_ + controls <= width();
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const QString text = boxLabel(channels_[i], withUnits);
        if (boxes_[i]->text() != text)
            boxes_[i]->setText(text);
    }
}

void LiveTrend::updateAlarms(const ReadingTrace &trace) {
    // Limits move with the logger's settings; names and units do not change within a trace.
    for (size_t i = 0; i < channels_.size() && i < trace.channels().size(); ++i) {
        channels_[i].hasLow = trace.channels()[i].hasLow;
        channels_[i].hasHigh = trace.channels()[i].hasHigh;
        channels_[i].low = trace.channels()[i].low;
        channels_[i].high = trace.channels()[i].high;
    }
}

void LiveTrend::push(int from) {
    const int series = std::min(static_cast<int>(channels_.size()), kTrendSlots);
    chart_->setRedraw(false);
    if (series == 0) {
        chart_->setDataSize(1, 0);
        chartCapacity_ = 0;
        chart_->setNames(0, "", "");
        // No logger yet: a quiet empty pane rather than the chart's wide default scale.
        chart_->setSeriesRange(0, 0.0f, 100.0f);
        chart_->setTickStep(0, 50.0f);
        chart_->setRedraw(true);
        return;
    }
    const int n = sampleCount();
    const int oldFirst = chart_->state().firstX;
    // The chart's buffers grow in chunks: a new size clears its time stamps, and writing them
    // all again for every reading would cost more than drawing.
    if (from == 0 || n > chartCapacity_ || chart_->state().seriesCount != series) {
        chartCapacity_ = std::min(kChartLimit, (n / kDropChunk + 1) * kDropChunk);
        int types[kTrendSlots];
        std::fill(types, types + kTrendSlots, static_cast<int>(kTypeFloat));
        chart_->setDataSize(series, chartCapacity_, types);
        from = 0;
    }
    // Past the newest reading: empty samples whose times run on, outside the scroll range.
    const int32_t last = newestX();
    for (int i = from; i < chartCapacity_; ++i)
        chart_->setXPos(i, i < n ? static_cast<int32_t>(xs_[size_t(i)] - origin_) : last + (i - n + 1));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int c = 0; c < series; ++c) {
        chart_->selectSeries(c);
        const std::vector<float> &v = values_[size_t(c)];
        for (int i = from; i < n; ++i)
            chart_->setValue(i, v[size_t(i)]);
        if (from == 0)
            for (int i = n; i < chartCapacity_; ++i)
                chart_->setValue(i, nan);
        const TraceChannel &ch = channels_[size_t(c)];
        chart_->setNames(c, ch.name.c_str(), ch.unit.c_str());
        chart_->setShownName(c, shownChannelName(ch.name));
        chart_->setReadoutDecimals(c, ch.decimals);
        chart_->setColour(c, readableOn(traceColour(c), chartColours(theme_).plot));
        chart_->setSeriesVisible(c, boxes_.size() > size_t(c) ? boxes_[size_t(c)]->isChecked() : true);
        const float values[2] = {static_cast<float>(ch.low), static_cast<float>(ch.high)};
        const uint32_t plot = chartColours(theme_).plot;
        const uint32_t colours[2] = {readableOn(kLowAlarmColour, plot), readableOn(kHighAlarmColour, plot)};
        const int styles[2] = {kPenDash, kPenDash};
        chart_->setAlarms(c, values, colours, styles);
        chart_->enableAlarms(c, ch.hasLow, ch.hasHigh);
    }
    // Two spare seconds on the right keep the newest reading clear of the right edge.
    const int32_t oldest = xs_.empty() ? 0 : static_cast<int32_t>(xs_.front() - origin_);
    chart_->setXRange(static_cast<float>(oldest), static_cast<float>(last + 2));
    // The window is set exactly: the view must neither creep nor leave the newest reading out.
    // Readings dropped with the ring keep their times, so a window left by the user stays.
    chart_->setWindow(following_ ? int64_t(INT_MAX) : int64_t(oldFirst), span_);
    if (!valuesZoomed_)
        fitRanges();
    noteRanges();
    chart_->setRedraw(true);
}

void LiveTrend::fitRanges() {
    const TrendState &st = chart_->state();
    const int series = std::min(static_cast<int>(channels_.size()), kTrendSlots);
    const int first = st.firstVisible, end = std::min(st.firstVisible + st.visibleCount, sampleCount());
    // About one labelled tick per two label lines of a pane.
    const int panes = std::max(st.visibleSeriesCount, 1);
    const int ticks = std::clamp(st.plotHeight / panes / (3 * st.charHeight), 2, 5);
    for (int c = 0; c < series; ++c) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        const std::vector<float> &v = values_[size_t(c)];
        for (int i = first; i < end; ++i) {
            const float x = v[size_t(i)];
            if (x == x) {
                lo = std::min(lo, double(x));
                hi = std::max(hi, double(x));
            }
        }
        // The alarm lines are part of what the user watches: keep them in the pane.
        const TraceChannel &ch = channels_[size_t(c)];
        if (ch.hasLow && lo <= hi) {
            lo = std::min(lo, ch.low);
            hi = std::max(hi, ch.low);
        }
        if (ch.hasHigh && lo <= hi) {
            lo = std::min(lo, ch.high);
            hi = std::max(hi, ch.high);
        }
        const double resolution = std::pow(10.0, -ch.decimals);
        const TraceAxis a = lo <= hi ? traceAxis(lo, hi, ticks, resolution) : TraceAxis{};
        chart_->setSeriesRange(c, static_cast<float>(a.yMin), static_cast<float>(a.yMax));
        chart_->setTickStep(c, static_cast<float>(a.step));
        // Steps are whole multiples of the last decimal, so the labels need no more decimals.
        chart_->setLabelDecimals(c, std::min(ch.decimals, 5));
    }
}

void LiveTrend::follow() {
    following_ = true;
    valuesZoomed_ = false;
    push(sampleCount());
}

void LiveTrend::setSpan(int readings) {
    span_ = std::clamp(readings, 10, kAllSpan);
    push(sampleCount());
    showSpanChoice();
}

void LiveTrend::showSpanChoice() {
    // A preset when the window is one, otherwise no entry: the user's own zoom.
    spanBox_->setCurrentIndex(spanBox_->findData(span_));
}

void LiveTrend::userScrolled() {
    const TrendState &st = chart_->state();
    // Following again once the newest reading is back in view.
    following_ = st.firstX + st.visibleSpan >= newestX();
    chart_->setRedraw(false);
    if (!valuesZoomed_)
        fitRanges();
    noteRanges();
    chart_->setRedraw(true);
}

void LiveTrend::userZoomed() {
    const TrendState &st = chart_->state();
    if (st.sampleCount == 0)
        return;
    const int full = static_cast<int>(std::ceil(st.xMax) - std::floor(st.xMin));
    // A window over everything (Fit all) keeps showing everything as readings come in.
    const bool all = st.visibleSpan >= full;
    span_ = all ? kAllSpan : st.visibleSpan;
    following_ = st.firstX + st.visibleSpan >= newestX();
    // A value zoom (Ctrl+wheel, a Shift-drag rectangle) changes the ranges as they were left;
    // they stay until Follow, or until a time gesture shows everything (Fit all).
    bool valuesChanged = false;
    for (int c = 0; c < st.seriesCount && size_t(c) < shown_.size(); ++c)
        if (st.series[c].yMin != shown_[size_t(c)].first || st.series[c].yMax != shown_[size_t(c)].second)
            valuesChanged = true;
    if (valuesChanged)
        valuesZoomed_ = true;
    else if (all)
        valuesZoomed_ = false;
    chart_->setRedraw(false);
    if (!valuesZoomed_)
        fitRanges();
    noteRanges();
    chart_->setRedraw(true);
    showSpanChoice();
}

void LiveTrend::noteRanges() {
    const TrendState &st = chart_->state();
    shown_.resize(size_t(std::max(st.seriesCount, 0)));
    for (size_t c = 0; c < shown_.size(); ++c)
        shown_[c] = {st.series[c].yMin, st.series[c].yMax};
}

void LiveTrend::setChartTheme(ChartTheme theme) {
    if (theme == theme_)
        return;
    theme_ = theme;
    applyTheme();
    if (!channels_.empty())
        push(sampleCount());
}

void LiveTrend::applyTheme() {
    const ChartColours tc = chartColours(theme_);
    chart_->setRedraw(false);
    chart_->state().gridColor = tc.grid;
    chart_->setPlotBackground(tc.plot);
    for (int c = 0; c < kTrendSlots; ++c)
        chart_->setPaneBackground(c, tc.plot);
    chart_->setRedraw(true);
    // The boxes sit on the window's grey: their names are the curve colours made readable there.
    const uint32_t window = bgr(palette().color(QPalette::Window));
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setStyleSheet(QStringLiteral("QCheckBox { color: %1; font-weight: bold; }")
                                     .arg(colourName(readableOn(traceColour(i), window))));
}

} // namespace vl
