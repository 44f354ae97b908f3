// LiveTrend: the live trend of the Communication page. A series chart fed from the session's
// reading trace, one pane per channel with the alarm lines in force, a check box per channel,
// and a time axis by time that follows the newest reading until the user scrolls back.
#pragma once

#include "controls/chart_theme.h"
#include "controls/series_chart.h"
#include "model/reading_trace.h"

#include <QWidget>

#include <cstdint>
#include <deque>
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
// The chart's least height for `panes` panes: three label lines a pane, so that a pane shows
// two labelled ticks apart, and the read-out, the time labels and the scroll bar.
int liveTrendMinimumHeight(int panes, int charHeight);

class LiveTrend : public QWidget {
    Q_OBJECT

  public:
    // Readings the trace drops leave the chart this many at once: dropping moves every sample
    // that stays, so it is done rarely. A multiple of the series' block keeps their extremes.
    static constexpr uint64_t kDropChunk = 64 * ChartSeries::kBlock;
    // Visible spans offered, in seconds.
    static constexpr int kDefaultSpan = 600;
    // The span that shows every reading however long ago it came (a full ring at the slowest
    // poll spans five days).
    static constexpr int kAllSpan = 1 << 30;

    explicit LiveTrend(QWidget *parent = nullptr);

    // Takes what is new in the trace: a new trace is loaded whole, a grown one appends.
    void sync(const ReadingTrace &trace);
    // Whether the time axis follows the newest reading.
    bool following() const;
    // "Follow": back to the newest reading, the values fitted again.
    void follow();
    // Visible span in seconds.
    void setSpan(int seconds);
    int span() const { return span_; }
    // Plot, grid and curve colours of the chart theme the Data View uses.
    void setChartTheme(ChartTheme theme);
    ChartTheme chartTheme() const { return theme_; }

    SeriesChart *chart() const { return chart_; }
    QCheckBox *channelBox(int channel) const;
    QPushButton *followButton() const { return followButton_; }
    QPushButton *saveButton() const { return saveButton_; }
    QComboBox *spanBox() const { return spanBox_; }
    // Chart samples per channel: the readings kept, and a gap (NaN) before each pause.
    int sampleCount() const;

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
    void dropOldest(uint64_t traceFirst);
    void setupChannels(const ReadingTrace &trace);
    // Names, colours, alarm lines and panes of the series from the channels and the boxes.
    void dressSeries();
    // The window for the span, then the chart painted again: only from appendedSince (ms) on
    // when given and nothing but new readings changed.
    void refresh(const int64_t *appendedSince = nullptr);
    // After a gesture on the chart (wheel, drag, keys, scroll bar): the user's window becomes
    // the span.
    void userMoved();
    void applyTheme();
    void showSpanChoice();

    SeriesChart *chart_;
    QScrollArea *scroll_ = nullptr;
    QHBoxLayout *boxRow_;
    std::vector<QCheckBox *> boxes_;
    int boxLabelsWidth_ = 0; // the boxes' width with their units
    QComboBox *spanBox_;
    QPushButton *followButton_;
    QPushButton *saveButton_;

    std::vector<TraceChannel> channels_;
    // Trace counts of the readings with a gap sample before them, oldest first.
    std::deque<uint64_t> breaks_;
    uint64_t generation_ = UINT64_MAX;
    uint64_t appended_ = 0;
    uint64_t firstSerial_ = 0; // the trace's count of the chart's first reading
    int span_ = kDefaultSpan;
    ChartTheme theme_ = ChartTheme::Dark;
};

} // namespace vl
