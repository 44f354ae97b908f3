// SeriesChart: the widget over a SeriesChartModel. It owns the model and hands it out; callers
// change the model and then call updateChart() once. Events become viewport changes: the wheel
// zooms the time about the cursor (Ctrl+wheel the values), a drag pans, Shift+drag zooms to a
// rectangle, arrows pan, +/- zoom, Home (or 0) fits all, End goes to the newest sample,
// Backspace goes back. The curves are painted once into a picture; the cursor line and read-out
// are drawn over it, so moving the mouse never paints curves again.
#pragma once

#include "controls/series_chart_model.h"
#include "controls/series_chart_render.h"

#include <QImage>
#include <QWidget>

class QRubberBand;
class QScrollBar;

namespace vl {

class SeriesChart : public QWidget {
    Q_OBJECT

  public:
    explicit SeriesChart(QWidget *parent = nullptr);
    ~SeriesChart() override;

    SeriesChartModel &model() { return model_; }
    const SeriesChartModel &model() const { return model_; }
    // Theme and font of the screen picture.
    ChartStyle &style() { return style_; }

    // After the model or the style changed: ranges, scroll bar and picture follow it.
    void updateChart();
    // After samples were appended at `since` (ms) or later and nothing else changed but the
    // window: when the window stayed or moved by whole columns and no range changed, the
    // picture is shifted and only the columns from since's on are painted (a live trend's new
    // reading); otherwise the whole picture, as updateChart().
    void updateAppended(int64_t since);

    // The rendered picture (without the cursor overlay) and the layout it was drawn with.
    const QImage &picture() const { return picture_; }
    const ChartLayout &chartLayout() const { return layout_; }
    // The widget as shown, scroll bar included, without the cursor line and the focus frame:
    // what a copy of the chart should hold.
    QImage snapshot();

    // The gestures the events map to, for owners' commands too; each can be undone with zoomBack.
    void zoomTimeAt(double factor, int x);
    void zoomValuesAt(double factor, int y);
    void panBy(int dx);
    void zoomToRect(const QRect &r);
    void fitAll();
    void goToEnd();
    bool zoomBack();

  signals:
    // A double click selected the sample of that series nearest to it.
    void sampleSelected(int series, qint64 sample);
    // The visible window or a value range changed by a gesture or the scroll bar.
    void viewChanged();
    // The cursor moved to a time (ms since the epoch); -1 when it left the plot.
    void cursorMoved(qint64 time);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    // Paints the picture again; after a pan, when only the window moved and by whole columns, the
    // picture is shifted and only the columns that came into view are painted.
    // With appendedSince, the columns from that time's on are painted too (updateAppended).
    void render(bool mayShift = false, const int64_t *appendedSince = nullptr);
    bool shiftPicture(const int64_t *appendedSince);
    void placeScrollBar();
    void afterGesture();
    void onScrollValue(int value);
    void selectNear(QPoint pos);

    SeriesChartModel model_;
    ChartStyle style_;
    QImage picture_;
    ChartLayout layout_;
    QScrollBar *scrollBar_ = nullptr;
    QRubberBand *rubberBand_ = nullptr;
    bool syncingScrollBar_ = false;
    // What the picture shows, so that a pan can tell whether shifting it gives the same picture.
    struct Shown {
        TimeWindow window;
        std::vector<ValueRange> ranges;
        ChartSelection selection;
        QRect rect;
        bool operator==(const Shown &) const = default;
    };
    Shown shown_;
    // The last pictures before this one: Backspace, Home and a wheel turned back return to a
    // view just shown, and get its picture without painting. Forgotten when the model changes.
    struct Recent {
        Shown shown;
        QImage picture;
        ChartLayout layout;
    };
    static constexpr size_t kRecentPictures = 2;
    std::vector<Recent> recent_;
    QImage spare_;
    void forgetRecent();
    // Keeps r among the recent pictures; returns the picture it pushed out, if any.
    QImage keepRecent(Recent r);
    bool takeRecent();
    bool pictureCurrent_ = false; // false once the model or the style may have changed
    int cursorX_ = -1;
    bool focused_ = false;
    bool bare_ = false; // painting for a snapshot: no overlays

    enum class Drag { None, Pending, Pan, Rect };
    Drag drag_ = Drag::None;
    bool dragShift_ = false;
    QPoint dragStart_;
    TimeWindow dragWindow_;
};

} // namespace vl
