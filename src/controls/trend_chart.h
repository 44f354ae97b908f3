// TrendChart: the trend chart widget. Up to eight series against one shared x axis, with a
// horizontal scroll bar, a read-out strip above the plot, alarm lines, a selected-sample marker
// and a cursor line that follows the mouse. Data, scaling and geometry live in TrendModel;
// drawing in trend_render; this class is the window around them.
#pragma once

#include "controls/trend_model.h"

#include <QFont>
#include <QImage>
#include <QWidget>

class QRubberBand;
class QScrollBar;

namespace vl {

// What the chart tells its owner when a sample is selected by double click.
struct TrendNotify {
    QWidget *sender = nullptr;
    unsigned controlId = 0;
    int code = kTrendNotifySelect;
    int series = -1; // pane under the click, -1 without panes or outside every pane
    int sample = -1; // -1 when the click lay outside every sample's column band
};

class TrendChart : public QWidget {
    Q_OBJECT

  public:
    explicit TrendChart(QWidget *parent = nullptr, unsigned controlId = 1001);
    ~TrendChart() override;

    // --- storage and data (no refresh) ---
    bool setDataSize(int seriesCount, int sampleCount, const int *valueTypes = nullptr);
    int selectSeries(int series) { return model_.selectSeries(series); }
    void setValue(int index, float value) { model_.setValue(index, value); }
    void setXPos(int index, int32_t x) { model_.setXPos(index, x); }
    void setSeriesPen(int width, int style) { model_.setSeriesPen(width, style); }
    double sampleValue(int series, int sample) const { return model_.sampleValue(series, sample); }

    // --- configuration (each refreshes as its rules say) ---
    void setTimeAxis(bool indexMode, const char *format);
    void setClockAxis(int64_t origin, const char *format);
    void setLabelFont(int charWidth, int charHeight);
    void setSeriesRange(int series, float yMin, float yMax);
    void setDefaultYRange(float yMin, float yMax);
    void setXRange(float xMin, float xMax);
    void setSpan(int span);
    float setXTickStep(float step);
    float setTickStep(int series, float step);
    void setColour(int slot, uint32_t colour);
    void setPaneBackground(int slot, uint32_t colour);
    void setPlotBackground(uint32_t colour);
    bool setSeriesVisible(int series, bool flag);
    void setNames(int series, const char *name, const char *unit);
    void setShownName(int series, const QString &name);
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
    float setMinYSpan(int series, float span) { return model_.setMinYSpan(series, span); }
    bool setRedraw(bool flag);
    int selectSample(int sample);
    void refresh();

    // --- drawing ---
    void layoutChart(const QRect *rect = nullptr);
    // Screen mode (printRect null) draws into the off-screen image; print mode draws onto any
    // painter inside printRect and leaves every screen setting as it was.
    void renderChart(QPainter &painter, const QFont &titleFont, const QFont &labelFont,
                     const QRect *printRect = nullptr);
    void redraw(const QRect *rect = nullptr);
    bool scrollBy(int delta);
    // Shows span x units from first exactly (kept inside the data), without the scroll bar's
    // rounding and without a gesture's history entry; refreshes.
    void setWindow(int64_t first, int span);

    // --- interaction entry points (the event handlers call these) ---
    void trackCursor(int x, int y);
    void selectByDoubleClick(int x, int y);
    void onScroll(TrendScrollCode code, int position);

    // --- direct zoom and pan; each remembers the view before it for Backspace ---
    void fitAll();
    void zoomTimeAt(double factor, int x);
    void zoomValuesAt(double factor, int y);
    void panBy(int dx);
    void zoomToRect(const QRect &pixels);
    bool zoomBack();

    // Plain fields set directly by the owner (labelLines, marginBottom, dblClickSelect).
    TrendState &state() { return model_.st; }
    const TrendModel &model() const { return model_; }
    const QImage &image() const { return image_; }
    const QFont &labelFont() const { return labelFont_; }
    const QFont &titleFont() const { return titleFont_; }
    QScrollBar *scrollBar() const { return scrollBar_; }
    unsigned controlId() const { return controlId_; }

  signals:
    void trendNotify(const vl::TrendNotify &notify);
    // The window or a value range was changed by a gesture or key on the chart itself.
    void viewChanged();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    void afterConfig();
    void placeScrollBar();
    void onScrollAction(int action);
    void drawFocus(bool focused);
    void afterGesture();

    // Drag state: a press starts a pan, or with Shift a rectangle zoom, once it moves.
    enum class Drag { None, Pending, Pan, Rect };
    Drag drag_ = Drag::None;
    QPoint dragStart_, dragLast_;
    bool dragShift_ = false;
    QRubberBand *rubberBand_ = nullptr;

    TrendModel model_;
    QImage image_;
    QFont labelFont_, titleFont_;
    QScrollBar *scrollBar_ = nullptr;
    unsigned controlId_;
    bool syncingScrollBar_ = false;
};

} // namespace vl

Q_DECLARE_METATYPE(vl::TrendNotify)
