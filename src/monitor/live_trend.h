// LiveTrend: the live trend of the Communication page. A TrendChart fed from the session's
// reading trace, one pane per channel with the alarm lines in force, a check box per channel,
// and a time axis that follows the newest reading until the user scrolls back.
#pragma once

#include "reading_trace.h"
#include "trend_chart.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPushButton;

namespace vl {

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
    // The chart holds at most this many samples; older readings stay in the trace (and in a
    // saved file) but leave the chart in chunks of kDropChunk.
    static constexpr int kChartLimit = kTrendMaxSamples;
    static constexpr int kDropChunk = 4096;
    // Visible spans offered, in readings (seconds at the one-second interval).
    static constexpr int kDefaultSpan = 600;

    explicit LiveTrend(QWidget *parent = nullptr);

    // Takes what is new in the trace: a new trace is loaded whole, a grown one appends.
    void sync(const ReadingTrace &trace);
    // Whether the time axis follows the newest reading.
    bool following() const { return following_; }
    // "Follow": back to the newest reading.
    void follow();
    // Visible span in readings.
    void setSpan(int readings);

    LiveTrendChart *chart() const { return chart_; }
    QCheckBox *channelBox(int channel) const;
    QPushButton *followButton() const { return followButton_; }
    QPushButton *saveButton() const { return saveButton_; }
    QComboBox *spanBox() const { return spanBox_; }
    int sampleCount() const { return static_cast<int>(xs_.size()); }

  signals:
    void saveRequested();

  private:
    void rebuild(const ReadingTrace &trace);
    void add(const ReadingTrace &trace, size_t i);
    void setupChannels(const ReadingTrace &trace);
    void updateAlarms(const ReadingTrace &trace);
    // Hands the buffers to the chart; values from sample `from` on are written.
    void push(int from, int dropped);
    void fitRanges();
    void userScrolled();

    LiveTrendChart *chart_;
    QHBoxLayout *boxRow_;
    std::vector<QCheckBox *> boxes_;
    QComboBox *spanBox_;
    QPushButton *followButton_;
    QPushButton *saveButton_;

    std::vector<int32_t> xs_;
    std::vector<uint8_t> gaps_;
    std::vector<std::vector<float>> values_;
    std::vector<TraceChannel> channels_;
    uint64_t generation_ = UINT64_MAX;
    uint64_t appended_ = 0;
    int chartCapacity_ = 0; // sample slots the chart holds; the readings fill the first ones
    int span_ = kDefaultSpan;
    bool following_ = true;
};

} // namespace vl
