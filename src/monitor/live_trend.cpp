#include "monitor/live_trend.h"

#include "controls/report_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vl {

namespace {

constexpr uint32_t kLowAlarmColour = 0xC06000;  // blue-ish
constexpr uint32_t kHighAlarmColour = 0x0000FF; // red
constexpr int64_t kMs = 1000;

const struct {
    const char *caption;
    int seconds;
} kSpans[] = {{QT_TRANSLATE_NOOP("vl::LiveTrend", "1 min"), 60},
              {QT_TRANSLATE_NOOP("vl::LiveTrend", "10 min"), 600},
              {QT_TRANSLATE_NOOP("vl::LiveTrend", "1 h"), 3600},
              {QT_TRANSLATE_NOOP("vl::LiveTrend", "6 h"), 21600},
              {QT_TRANSLATE_NOOP("vl::LiveTrend", "All"), LiveTrend::kAllSpan}};

QColor fromBgr(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

uint32_t bgr(const QColor &c) {
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

// A channel box's text in the window's language: "Temp(℃)", or the name alone.
QString boxLabel(const TraceChannel &c, bool withUnit) {
    const QString name = shownChannelName(c.name);
    return withUnit ? name + QString::fromStdString("(" + c.unit + ")") : name;
}

// The first and the newest time of the shown series; false when none has samples.
bool shownExtent(const SeriesChartModel &m, TimeWindow *out) {
    bool any = false;
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries &s = m.series(i);
        if (!s.visible || s.empty())
            continue;
        out->start = any ? std::min(out->start, s.firstTime()) : s.firstTime();
        out->end = any ? std::max(out->end, s.lastTime()) : s.lastTime();
        any = true;
    }
    return any;
}

// Before the first reading: the span up to the present minute, so that the time axis reads
// today's clock rather than the epoch's.
TimeWindow emptyWindow(int span) {
    const int64_t end = (QDateTime::currentMSecsSinceEpoch() / 60000 + 1) * 60000;
    return {end - int64_t(std::min(span, 7 * 24 * 3600)) * kMs, end};
}

} // namespace

LiveTrend::LiveTrend(QWidget *parent)
    : QWidget(parent), chart_(new SeriesChart(this)), boxRow_(new QHBoxLayout), spanBox_(new QComboBox(this)),
      followButton_(new QPushButton(tr("Follow"), this)),
      saveButton_(new QPushButton(tr("Save Readings…"), this)) {
    // The page under it is a tiled picture; the trend keeps its own plain background.
    setAutoFillBackground(true);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(6, 2, 6, 0);
    top->addLayout(boxRow_);
    top->addStretch(1);
    for (const auto &s : kSpans)
        spanBox_->addItem(tr(s.caption), s.seconds);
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

    SeriesChartModel &m = chart_->model();
    m.timeFormat = "%H:%M:%S";
    m.viewport().setFollow(true);
    m.viewport().setWindow(emptyWindow(kDefaultSpan));

    connect(followButton_, &QPushButton::clicked, this, &LiveTrend::follow);
    connect(saveButton_, &QPushButton::clicked, this, &LiveTrend::saveRequested);
    connect(spanBox_, &QComboBox::activated, this,
            [this](int index) { setSpan(spanBox_->itemData(index).toInt()); });
    connect(chart_, &SeriesChart::viewChanged, this, &LiveTrend::userMoved);
    applyTheme();
    dressSeries();
    chart_->updateChart();
}

QCheckBox *LiveTrend::channelBox(int channel) const {
    return channel >= 0 && channel < static_cast<int>(boxes_.size()) ? boxes_[size_t(channel)] : nullptr;
}

bool LiveTrend::following() const {
    return chart_->model().viewport().following();
}

int LiveTrend::sampleCount() const {
    const SeriesChartModel &m = chart_->model();
    return m.seriesCount() > 0 ? static_cast<int>(m.series(0).size()) : 0;
}

void LiveTrend::sync(const ReadingTrace &trace) {
    if (trace.generation() != generation_) {
        rebuild(trace);
        return;
    }
    const uint64_t fresh = trace.appended() - appended_;
    if (fresh > trace.size()) {
        rebuild(trace);
        return;
    }
    // Limits move with the logger's settings; names and units do not change within a trace.
    bool limitsMoved = false;
    for (size_t i = 0; i < channels_.size() && i < trace.channels().size(); ++i) {
        TraceChannel &c = channels_[i];
        const TraceChannel &n = trace.channels()[i];
        if (c.hasLow != n.hasLow || c.hasHigh != n.hasHigh || c.low != n.low || c.high != n.high) {
            c.hasLow = n.hasLow;
            c.hasHigh = n.hasHigh;
            c.low = n.low;
            c.high = n.high;
            limitsMoved = true;
        }
    }
    if (fresh == 0 && !limitsMoved)
        return;
    const SeriesChartModel &m = chart_->model();
    // Only new readings: the chart may paint just the columns from the newest one before them.
    bool onlyNew = !limitsMoved && m.seriesCount() > 0 && !m.series(0).empty();
    const int64_t since = onlyNew ? m.series(0).lastTime() : 0;
    for (size_t i = trace.size() - fresh; i < trace.size(); ++i)
        add(trace, i);
    appended_ = trace.appended();
    // The readings the ring has dropped leave the chart too, a chunk at once.
    const uint64_t traceFirst = trace.appended() - trace.size();
    if (traceFirst - firstSerial_ >= kDropChunk) {
        dropOldest(traceFirst);
        onlyNew = false;
    }
    if (limitsMoved)
        dressSeries();
    refresh(onlyNew ? &since : nullptr);
}

void LiveTrend::add(const ReadingTrace &trace, size_t i) {
    SeriesChartModel &m = chart_->model();
    const int n = std::min(m.seriesCount(), trace.channelCount());
    if (n == 0)
        return;
    const ChartSeries &first = m.series(0);
    // A clock set back draws the reading at the newest time rather than out of order.
    int64_t t = trace.time(i) * kMs;
    if (!first.empty())
        t = std::max(t, first.lastTime());
    if (trace.breakBefore(i) && !first.empty()) {
        // The curve breaks between the last reading and this one, however long the pause.
        const int64_t last = first.lastTime();
        for (int c = 0; c < n; ++c)
            m.series(c).append(last, std::numeric_limits<float>::quiet_NaN());
        breaks_.push_back(trace.appended() - trace.size() + i);
    }
    for (int c = 0; c < n; ++c)
        m.series(c).append(t, trace.value(i, c));
}

void LiveTrend::dropOldest(uint64_t traceFirst) {
    size_t samples = static_cast<size_t>(traceFirst - firstSerial_);
    // A gap sample before the new first reading has no reading before it any more.
    while (!breaks_.empty() && breaks_.front() <= traceFirst) {
        ++samples;
        breaks_.pop_front();
    }
    firstSerial_ = traceFirst;
    SeriesChartModel &m = chart_->model();
    for (int c = 0; c < m.seriesCount(); ++c)
        m.series(c).removeFirst(samples);
}

void LiveTrend::rebuild(const ReadingTrace &trace) {
    generation_ = trace.generation();
    appended_ = trace.appended();
    firstSerial_ = trace.appended() - trace.size();
    breaks_.clear();
    setupChannels(trace);
    for (size_t i = 0; i < trace.size(); ++i)
        add(trace, i);
    ChartViewport &vp = chart_->model().viewport();
    vp.setFollow(true);
    vp.clearUserRanges();
    vp.clearHistory();
    if (trace.empty())
        vp.setWindow(emptyWindow(span_ >= kAllSpan ? kDefaultSpan : span_));
    refresh();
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
    SeriesChartModel &m = chart_->model();
    m.clearSeries();
    m.clearAxes();
    for (size_t i = 0; i < channels_.size(); ++i) {
        const TraceChannel &c = channels_[i];
        ChartSeries s;
        s.axis = static_cast<int>(i);
        m.addSeries(std::move(s));
        ValueAxis a;
        a.coverAlarms = true;
        a.padding = 0.04;
        a.minDecimals = std::clamp(c.decimals, 0, 5);
        // A flat reading still gets a few of its last decimals around it.
        a.minSpan = 10 * std::pow(10.0, -a.minDecimals);
        m.addAxis(a);
    }
    if (!(same && !boxes_.empty())) {
        for (QCheckBox *b : boxes_)
            delete b;
        boxes_.clear();
        boxLabelsWidth_ = 0;
        for (size_t i = 0; i < channels_.size(); ++i) {
            auto *box = new QCheckBox(boxLabel(channels_[i], true), this);
            box->setToolTip(box->text());
            boxLabelsWidth_ += box->sizeHint().width() + boxRow_->spacing();
            box->setChecked(true);
            connect(box, &QCheckBox::toggled, this, [this] {
                dressSeries();
                refresh();
                fitMinimumHeight();
            });
            boxRow_->addWidget(box);
            boxes_.push_back(box);
        }
        fitBoxTexts();
        applyTheme();
    }
    dressSeries();
    fitMinimumHeight();
}

void LiveTrend::dressSeries() {
    SeriesChartModel &m = chart_->model();
    if (m.seriesCount() == 0) {
        // No logger yet: a quiet empty pane rather than a scale of nothing.
        m.clearAxes();
        ValueAxis a;
        a.autoRange = false;
        a.fixedLo = 0;
        a.fixedHi = 100;
        m.addAxis(a);
        return;
    }
    const uint32_t plot = chartColours(theme_).plot;
    const QColor low = fromBgr(readableOn(kLowAlarmColour, plot)), high = fromBgr(readableOn(kHighAlarmColour, plot));
    // One pane per shown channel, in the channels' order; a hidden channel's axis sits unlabelled
    // in the first pane and draws nothing.
    int pane = 0;
    for (int c = 0; c < m.seriesCount() && size_t(c) < channels_.size(); ++c) {
        const TraceChannel &ch = channels_[size_t(c)];
        ChartSeries &s = m.series(c);
        s.name = shownChannelName(ch.name);
        s.unit = QString::fromStdString(ch.unit);
        s.decimals = ch.decimals;
        s.colour = fromBgr(readableOn(traceColour(c), plot));
        s.visible = size_t(c) >= boxes_.size() || boxes_[size_t(c)]->isChecked();
        s.alarms.clear();
        if (ch.hasLow)
            s.alarms.push_back({ch.low, low, Qt::DashLine, {}});
        if (ch.hasHigh)
            s.alarms.push_back({ch.high, high, Qt::DashLine, {}});
        ValueAxis &a = m.axis(m.axisOf(c));
        a.labelled = s.visible;
        a.pane = s.visible ? pane++ : 0;
    }
}

void LiveTrend::refresh(const int64_t *appendedSince) {
    SeriesChartModel &m = chart_->model();
    ChartViewport &vp = m.viewport();
    const int64_t cols = chart_->chartLayout().plot.width() - 1;
    TimeWindow extent;
    if (cols >= 16 && shownExtent(m, &extent) && vp.following()) {
        // Following, the window moves by whole pixel columns: a column stands for a whole number
        // of ms, and the window ends on a multiple of it two to three columns past the newest
        // reading, clear of the frame. Most readings then repaint only the newest columns, and
        // a step of the window shifts the picture.
        const int64_t span = vp.window().span();
        int64_t column = std::max<int64_t>((span + cols - 1) / cols, 1);
        if (span_ >= kAllSpan) {
            // "All" keeps every reading in view as readings come in, at a scale that changes
            // only when it must.
            const int64_t least = std::max<int64_t>((extent.span() + cols - 4) / (cols - 3), 1);
            if (span % cols != 0 || column < least || column > least + least / 50)
                column = least;
        }
        int64_t end = (extent.end + 2 * column + column - 1) / column * column;
        // Until the readings fill the span they run from its left edge, as on paper.
        if (end - cols * column < extent.start)
            end = extent.start / column * column + cols * column;
        vp.setWindow({end - cols * column, end});
        vp.setEndMargin(end - extent.end);
    }
    if (appendedSince)
        chart_->updateAppended(*appendedSince);
    else
        chart_->updateChart();
}

int liveTrendMinimumHeight(int panes, int charHeight) {
    panes = std::max(panes, 1);
    // The read-out strip, the time labels and the scroll bar take about six lines, and the gap
    // between two panes half a line.
    const int gaps = (panes - 1) * (charHeight / 2 + 4);
    return std::max(kLiveTrendLeastHeight, (3 * panes + 6) * charHeight + gaps);
}

void LiveTrend::fitMinimumHeight() {
    int panes = 0;
    for (const QCheckBox *b : boxes_)
        panes += b->isChecked() ? 1 : 0;
    chart_->setMinimumHeight(liveTrendMinimumHeight(panes, chart_->fontMetrics().height()));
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

void LiveTrend::follow() {
    ChartViewport &vp = chart_->model().viewport();
    vp.pushView();
    vp.clearUserRanges();
    vp.setFollow(true);
    refresh();
}

void LiveTrend::setSpan(int seconds) {
    span_ = std::clamp(seconds, 10, kAllSpan);
    SeriesChartModel &m = chart_->model();
    ChartViewport &vp = m.viewport();
    TimeWindow extent;
    if (shownExtent(m, &extent)) {
        const TimeWindow w = vp.window();
        const int64_t span = int64_t(span_) * kMs;
        vp.pushView();
        if (span_ >= kAllSpan)
            vp.setWindow(extent);
        else if (vp.following())
            vp.setWindow({w.end - span, w.end});
        else
            vp.setWindow({w.start, w.start + span});
        vp.pan(0); // inside the data; following again when it reaches the newest reading
    } else {
        vp.setWindow(emptyWindow(span_ >= kAllSpan ? kDefaultSpan : span_));
    }
    refresh();
    showSpanChoice();
}

void LiveTrend::showSpanChoice() {
    // A preset when the window is one, otherwise no entry: the user's own zoom.
    spanBox_->setCurrentIndex(spanBox_->findData(span_));
}

void LiveTrend::userMoved() {
    const ChartViewport &vp = chart_->model().viewport();
    if (!vp.hasData())
        return;
    // A window over everything (Fit all) keeps showing everything as readings come in.
    const TimeWindow w = vp.window(), extent = vp.extent();
    span_ = w.span() >= extent.span() ? kAllSpan : static_cast<int>(std::llround(double(w.span()) / kMs));
    // Zoomed spans are whole pixel columns: a wheel turned back to a preset names it again.
    for (const auto &s : kSpans)
        if (span_ != kAllSpan && std::abs(int64_t(span_) - s.seconds) * 100 <= s.seconds)
            span_ = s.seconds;
    showSpanChoice();
}

void LiveTrend::setChartTheme(ChartTheme theme) {
    if (theme == theme_)
        return;
    theme_ = theme;
    applyTheme();
    dressSeries();
    chart_->updateChart();
}

void LiveTrend::applyTheme() {
    chart_->style().theme = theme_;
    // The boxes sit on the window's grey: their names are the curve colours made readable there.
    const uint32_t window = bgr(palette().color(QPalette::Window));
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setStyleSheet(QStringLiteral("QCheckBox { color: %1; font-weight: bold; }")
                                     .arg(fromBgr(readableOn(traceColour(int(i)), window)).name()));
}

} // namespace vl
