// CTrendWave: the trend chart widget. Up to eight series against one shared x axis, with a
// horizontal scroll bar, a read-out strip above the plot, alarm lines, a selected-sample marker
// and a cursor line that follows the mouse. Data, scaling and geometry live in TrendModel;
// drawing in trend_render; this class is the window around them.
#pragma once

#include "trend_model.h"

#include <QFont>
#include <QImage>
#include <QWidget>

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

class CTrendWave : public QWidget {
    Q_OBJECT

  public:
    explicit CTrendWave(QWidget *parent = nullptr, unsigned controlId = 1001);
    ~CTrendWave() override;

    // --- storage and data (no refresh) ---
    bool SetDataSize(int seriesCount, int sampleCount, const int *valueTypes = nullptr);
    int SelectSeries(int series) { return model_.SelectSeries(series); }
    void SetValue(int index, float value) { model_.SetValue(index, value); }
    void SetXPos(int index, int32_t x) { model_.SetXPos(index, x); }
    void SetSeriesPen(int width, int style) { model_.SetSeriesPen(width, style); }
    double GetValue(int series, int sample) const { return model_.GetValue(series, sample); }

    // --- configuration (each refreshes as its rules say) ---
    void SetTimeAxis(bool indexMode, const char *format);
    void SetLabelFont(int charWidth, int charHeight);
    void SetSeriesRange(int series, float yMin, float yMax);
    void SetDefaultYRange(float yMin, float yMax);
    void SetXRange(float xMin, float xMax);
    void SetSpan(int span);
    float SetXTickStep(float step);
    float SetTickStep(int series, float step);
    void SetColour(int slot, uint32_t colour);
    void SetPaneBk(int slot, uint32_t colour);
    void SetPlotBk(uint32_t colour);
    bool SetVisible(int series, bool flag);
    void SetNames(int series, const char *name, const char *unit);
    void SetReadoutDecimals(int series, int decimals);
    void SetLabelDecimals(int series, int decimals);
    void SetReadoutWidths(int count, const int *widths);
    void FixedWidths(bool flag);
    bool SetMultiPane(bool flag);
    bool DualAxis(bool flag);
    void SetAxisSeries(int side, int series);
    bool ShowTitles(bool flag);
    void SetMarkerRadius(int radius);
    void EnableAlarms(int series, bool on0, bool on1);
    void SetAlarms(int series, const float values[2], const uint32_t colours[2], const int styles[2]);
    float SetMinYSpan(int series, float span) { return model_.SetMinYSpan(series, span); }
    bool SetRedraw(bool flag);
    int SelectSample(int sample);
    void Refresh();

    // --- drawing ---
    void Layout(const QRect *rect = nullptr);
    // Screen mode (printRect null) draws into the off-screen image; print mode draws onto any
    // painter inside printRect and leaves every screen setting as it was.
    void Render(QPainter &painter, const QFont &titleFont, const QFont &labelFont,
                const QRect *printRect = nullptr);
    void Redraw(const QRect *rect = nullptr);
    bool ScrollBy(int delta);

    // --- interaction entry points (the event handlers call these) ---
    void TrackCursor(int x, int y);
    void SelectByDoubleClick(int x, int y);
    void OnScroll(TrendScrollCode code, int position);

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

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    void afterConfig();
    void placeScrollBar();
    void onScrollAction(int action);
    void drawFocus(bool focused);

    TrendModel model_;
    QImage image_;
    QFont labelFont_, titleFont_;
    QScrollBar *scrollBar_ = nullptr;
    unsigned controlId_;
    bool syncingScrollBar_ = false;
};

} // namespace vl

Q_DECLARE_METATYPE(vl::TrendNotify)
