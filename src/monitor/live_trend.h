// LiveTrend: the live trend of the Communication page. A TrendChart fed from the session's
// reading trace, one pane per channel with the alarm lines in force, a check box per channel,
// and a time axis that follows the newest reading until the user scrolls back.
#pragma once

#include "controls/chart_theme.h"
#include "controls/trend_chart.h"
#include "model/reading_trace.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace vl {

// The live chart is never lower than this; its view may be, down to the second figure, when
// a dock below leaves the page short: the panes then scroll.
constexpr int kLiveTrendLeastHeight = 120;
constexpr int kLiveTrendLeastView = 72;
// The chart's least height for `panes` panes: three label lines a pane, so two labelled ticks
// never overlap, and the time labels below them.
int liveTrendMinimumHeight(int panes, int charHeight);

// The chart with the trace's gaps drawn as breaks: the chart joins the points on either side
// of a missing reading, so the columns between them are painted over as "no data".
class LiveTrendChart : public TrendChart {
    Q_OBJECT

  public:
    using TrendChart::TrendChart;
    // One flag per chart sample, nonzero where the sample stands for a gap.
    void setGapFlags(const std::vector<uint8_t> *flags) { gaps_ = flags; }
    // The pixel columns (left, right inclusive) painted over for the visible gaps.
    std::vector<std::pair<int, int>> gapBands() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    const std::vector<uint8_t> *gaps_ = nullptr;
};

class LiveTrend : public QWidget {
    Q_OBJECT

  public:
    // Readings the trace drops leave the chart in chunks of kDropChunk, so that the chart is
    // rebuilt rarely; it holds the whole day, a gap sample before every reading included.
    static constexpr int kDropChunk = 4096;
    static constexpr int kChartLimit = 2 * (static_cast<int>(ReadingTrace::kDayCapacity) + kDropChunk);
    // Visible spans offered, in seconds.
    static constexpr int kDefaultSpan = 600;
    // The span that shows every reading however long ago it came (a full ring at the slowest
    // poll spans five days).
    static constexpr int kAllSpan = 1 << 30;

    explicit LiveTrend(QWidget *parent = nullptr);

    // Takes what is new in the trace: a new trace is loaded whole, a grown one appends.
    void sync(const ReadingTrace &trace);
    // Whether the time axis follows the newest reading.
    bool following() const { return following_; }
    // "Follow": back to the newest reading.
    void follow();
    // Visible span in seconds.
    void setSpan(int readings);
    int span() const { return span_; }
    // Plot, grid and curve colours of the chart theme the Data View uses.
    void setChartTheme(ChartTheme theme);
    ChartTheme chartTheme() const { return theme_; }

    LiveTrendChart *chart() const { return chart_; }
    QCheckBox *channelBox(int channel) const;
    QPushButton *followButton() const { return followButton_; }
    QPushButton *saveButton() const { return saveButton_; }
    QComboBox *spanBox() const { return spanBox_; }
    int sampleCount() const { return static_cast<int>(xs_.size()); }

  signals:
    void saveRequested();

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    // The channel boxes read "name(unit)" while the row has room, else the name alone.
    void fitBoxTexts();
    // The chart's least height follows the panes shown.
    void fitMinimumHeight();
    void rebuild(const ReadingTrace &trace);
    void add(const ReadingTrace &trace, size_t i);
    void setupChannels(const ReadingTrace &trace);
    void updateAlarms(const ReadingTrace &trace);
    // Hands the buffers to the chart; values from sample `from` on are written.
    void push(int from);
    // The newest reading's x: seconds after the origin.
    int32_t newestX() const;
    void fitRanges();
    void userScrolled();
    // After a gesture on the chart (wheel, drag, keys): the user's window becomes the span.
    void userZoomed();
    void applyTheme();
    void noteRanges();
    void showSpanChoice();

    LiveTrendChart *chart_;
    QScrollArea *scroll_ = nullptr;
    QHBoxLayout *boxRow_;
    std::vector<QCheckBox *> boxes_;
    int boxLabelsWidth_ = 0; // the boxes' width with their units
    QComboBox *spanBox_;
    QPushButton *followButton_;
    QPushButton *saveButton_;

    std::vector<int32_t> xs_; // reading times, seconds since 1970
    int64_t origin_ = 0;      // the time at x = 0
    std::vector<uint8_t> gaps_;
    std::vector<std::vector<float>> values_;
    std::vector<TraceChannel> channels_;
    uint64_t generation_ = UINT64_MAX;
    uint64_t appended_ = 0;
    uint64_t firstSerial_ = 0; // the trace's count of the chart's first reading
    int chartCapacity_ = 0;    // sample slots the chart holds; the readings fill the first ones
    int span_ = kDefaultSpan;
    bool following_ = true;
    // The user zoomed the values: the panes keep their ranges until Follow or Fit all.
    bool valuesZoomed_ = false;
    std::vector<std::pair<float, float>> shown_; // the value ranges as the trend last left them
    ChartTheme theme_ = ChartTheme::Dark;
};

} // namespace vl
