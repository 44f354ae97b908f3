/*
 * Wraps a TrendModel in a Qt widget. Configuration setters forward to the model, then go through
 * afterConfig, which re-places the scroll bar and refreshes when the model asked for it. Drawing
 * goes into an off-screen image through renderTrend, and paintEvent only copies that image to the
 * screen; the cursor line, read-out and focus frame are painted straight into the same image
 * between full redraws. Mouse, wheel and key handlers turn gestures into model zoom and pan calls,
 * each ending in afterGesture, which redraws and emits viewChanged. A refresh lays out the plot
 * before drawing, because the model's pixel mapping reads that layout.
 */
#include "controls/trend_chart.h"

#include "controls/trend_render.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace vl {

TrendChart::TrendChart(QWidget *parent, unsigned controlId) : QWidget(parent), controlId_(controlId) {
    // Mouse tracking delivers moves without a button held, which the cursor line needs.
    setMouseTracking(true);
    // Strong focus lets both a click and Tab give the chart focus, so its zoom and pan keys reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    // Every pixel comes from the off-screen image, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    TrendState &st = model_.st;
    // Fonts and margins come from the model's default cell size. With 7 by 14 cells the margins
    // are 70 left, 26 top and 42 right, and the bottom leaves labelLines rows plus 4 pixels.
    // setLabelFont later changes only the fonts and cell size, not these margins.
    labelFont_ = makeTrendLabelFont(st.charWidth, st.charHeight);
    titleFont_ = makeTrendTitleFont(st.charHeight);
    st.marginLeft = 10 * st.charWidth;
    st.marginTop = 2 * st.charHeight - 2;
    st.marginRight = 6 * st.charWidth;
    st.marginBottom = st.labelLines * st.charHeight + 4;

    // The scroll bar is a child widget laid over the bottom of the plot by placeScrollBar. It
    // starts hidden, with a placeholder geometry, until the model says it is needed.
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setObjectName(QStringLiteral("trendScrollBar%1").arg(kTrendScrollBarId));
    scrollBar_->setGeometry(0, 0, 100, kTrendScrollBarHeight);
    // Without focus of its own, clicking the bar does not take keyboard focus away from the chart.
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->hide();
    // Only actionTriggered is followed, so the chart reacts to user actions on the bar rather than
    // to every value change.
    connect(scrollBar_, &QAbstractSlider::actionTriggered, this, &TrendChart::onScrollAction);
}

TrendChart::~TrendChart() = default;

// ---------------------------------------------------------------- data and configuration

bool TrendChart::setDataSize(int seriesCount, int sampleCount, const int *valueTypes) {
    // A rejected size leaves the bar as it was. An accepted one may have moved the window, so the
    // bar is re-placed. Nothing is redrawn here; the new data shows on the next refresh.
    const bool ok = model_.setDataSize(seriesCount, sampleCount, valueTypes);
    if (ok)
        placeScrollBar();
    return ok;
}

// Shared tail of the configuration setters. The bar is re-placed on every call, but layout and
// redraw happen only when the model flagged a refresh. While redrawing is off, refresh returns
// early, so setters between setRedraw(false) and setRedraw(true) draw once, at the end.
void TrendChart::afterConfig() {
    placeScrollBar();
    if (model_.takeRefresh())
        refresh();
}

// Neither this nor setLabelFont calls afterConfig, so the new axis mode or cell size shows on the
// next refresh. A null format is passed on as an empty string.
void TrendChart::setTimeAxis(bool indexMode, const char *format) {
    model_.setTimeAxis(indexMode, format ? format : "");
}

void TrendChart::setClockAxis(int64_t origin, const char *format) {
    model_.setClockAxis(origin, format ? format : "");
    afterConfig();
}

// The model keeps the cell size for its layout arithmetic; the widget keeps the font used for axis
// labels and the read-out.
void TrendChart::setLabelFont(int charWidth, int charHeight) {
    labelFont_ = makeTrendLabelFont(charWidth, charHeight);
    model_.setLabelSize(charWidth, charHeight);
}

void TrendChart::setSeriesRange(int series, float yMin, float yMax) {
    model_.setSeriesRange(series, yMin, yMax);
    afterConfig();
}

void TrendChart::setDefaultYRange(float yMin, float yMax) {
    model_.setDefaultYRange(yMin, yMax);
    afterConfig();
}

void TrendChart::setXRange(float xMin, float xMax) {
    model_.setXRange(xMin, xMax);
    afterConfig();
}

void TrendChart::setSpan(int span) {
    model_.setSpan(span);
    afterConfig();
}

float TrendChart::setXTickStep(float step) {
    const float prev = model_.setXTickStep(step);
    afterConfig();
    return prev;
}

float TrendChart::setTickStep(int series, float step) {
    const float prev = model_.setTickStep(series, step);
    afterConfig();
    return prev;
}

void TrendChart::setColour(int slot, uint32_t colour) {
    model_.setColour(slot, colour);
    afterConfig();
}

void TrendChart::setPaneBackground(int slot, uint32_t colour) {
    model_.setPaneBackground(slot, colour);
    afterConfig();
}

void TrendChart::setPlotBackground(uint32_t colour) {
    model_.setPlotBackground(colour);
    afterConfig();
}

bool TrendChart::setSeriesVisible(int series, bool flag) {
    const bool prev = model_.setSeriesVisible(series, flag);
    afterConfig();
    return prev;
}

void TrendChart::setNames(int series, const char *name, const char *unit) {
    model_.setNames(series, name, unit);
    afterConfig();
}

void TrendChart::setShownName(int series, const QString &name) {
    model_.setShownName(series, name.toStdString());
    afterConfig();
}

void TrendChart::setReadoutDecimals(int series, int decimals) {
    model_.setReadoutDecimals(series, decimals);
    afterConfig();
}

void TrendChart::setLabelDecimals(int series, int decimals) {
    model_.setLabelDecimals(series, decimals);
    afterConfig();
}

void TrendChart::setReadoutWidths(int count, const int *widths) {
    model_.setReadoutWidths(count, widths);
    afterConfig();
}

void TrendChart::setFixedWidths(bool flag) {
    model_.setFixedWidths(flag);
    afterConfig();
}

bool TrendChart::setMultiPane(bool flag) {
    const bool prev = model_.setMultiPane(flag);
    afterConfig();
    return prev;
}

bool TrendChart::setDualAxis(bool flag) {
    const bool prev = model_.setDualAxis(flag);
    afterConfig();
    return prev;
}

void TrendChart::setAxisSeries(int side, int series) {
    model_.setAxisSeries(side, series);
    afterConfig();
}

bool TrendChart::setShowTitles(bool flag) {
    const bool prev = model_.setShowTitles(flag);
    afterConfig();
    return prev;
}

void TrendChart::setMarkerRadius(int radius) {
    model_.setMarkerRadius(radius);
    afterConfig();
}

void TrendChart::enableAlarms(int series, bool on0, bool on1) {
    model_.enableAlarms(series, on0, on1);
    afterConfig();
}

void TrendChart::setAlarms(int series, const float values[2], const uint32_t colours[2], const int styles[2],
                           const std::string *names) {
    model_.setAlarms(series, values, colours, styles, names);
    afterConfig();
}

bool TrendChart::setRedraw(bool flag) {
    const bool prev = model_.setRedraw(flag);
    afterConfig();
    return prev;
}

// Returns the previous selection. The model may scroll the window and shift value ranges to bring
// the sample into view; afterConfig then redraws.
int TrendChart::selectSample(int sample) {
    const int prev = model_.selectSample(sample);
    afterConfig();
    return prev;
}

// The model's pending request is taken first, even when redrawing is off. The plot is then laid
// out against the widget rectangle before the image is drawn.
void TrendChart::refresh() {
    model_.takeRefresh();
    if (!model_.st.redrawEnabled)
        return;
    layoutChart();
    redraw();
}

// ---------------------------------------------------------------- drawing

void TrendChart::layoutChart(const QRect *rect) {
    // Without a rectangle, the widget's own client area is used.
    model_.layoutChart(toTrendRect(rect ? *rect : this->rect()));
}

void TrendChart::renderChart(QPainter &painter, const QFont &titleFont, const QFont &labelFont,
                             const QRect *printRect) {
    // renderTrend reports whether the scroll bar needs repainting. In print mode the bar is left
    // alone, so printing does not move it on screen.
    TrendRenderTarget target{rect(), printRect, hasFocus()};
    const bool repaintBar = renderTrend(model_, painter, titleFont, labelFont, target);
    if (!printRect) {
        placeScrollBar();
        if (repaintBar)
            scrollBar_->update();
    }
}

// The image is reallocated only when the widget size changes; otherwise it is drawn over in place.
// An empty widget skips drawing but still schedules a repaint. With a rectangle, only that part is
// repainted.
void TrendChart::redraw(const QRect *rect) {
    const QSize size = this->size();
    if (!size.isEmpty()) {
        if (image_.size() != size)
            image_ = QImage(size, QImage::Format_RGB32);
        QPainter p(&image_);
        renderChart(p, titleFont_, labelFont_, nullptr);
    }
    if (rect)
        update(*rect);
    else
        update();
}

void TrendChart::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const TrendState &st = model_.st;
    // A plot under 32 pixels either way, or an image under 2 by 2, is not shown. The window colour
    // is filled instead, which the opaque-paint attribute needs because Qt no longer erases first.
    if (st.plotHeight >= 32 && st.plotWidth >= 32 && image_.width() >= 2 && image_.height() >= 2)
        p.drawImage(0, 0, image_);
    else
        p.fillRect(rect(), palette().window());
}

void TrendChart::placeScrollBar() {
    const TrendState &st = model_.st;
    // The bar is hidden whenever the model's setupScrollBar found that the visible span already
    // covers the x range.
    if (!st.scroll.shown) {
        scrollBar_->hide();
        return;
    }
    // While this flag is set, onScrollAction ignores every action, so setting range, steps and
    // value here is not taken for a user scroll.
    syncingScrollBar_ = true;
    scrollBar_->setRange(st.scroll.min, st.scroll.lastPos());
    scrollBar_->setPageStep(std::max(st.scroll.page, 1));
    // The single step is the model's lineStep in scroll units, at least 1. A span of 200 at scale
    // 1 gives lineStep 10, so one arrow click moves 10.
    scrollBar_->setSingleStep(std::max(static_cast<int>(st.lineStep / st.scrollScale), 1));
    scrollBar_->setValue(st.scroll.pos);
    const int h = scrollBar_->height();
    // The bar spans the plot's width along its bottom edge and keeps its own height.
    scrollBar_->setGeometry(st.plotRect.left, st.plotRect.bottom - h, std::max(st.plotWidth, 0), h);
    scrollBar_->show();
    syncingScrollBar_ = false;
}

bool TrendChart::scrollBy(int delta) {
    // Only a real move re-places the bar; the caller does the redraw.
    const bool moved = model_.scrollBy(delta);
    if (moved)
        placeScrollBar();
    return moved;
}

void TrendChart::setWindow(int64_t first, int span) {
    model_.setWindow(first, span);
    afterConfig();
}

// ---------------------------------------------------------------- interaction

void TrendChart::onScrollAction(int action) {
    if (syncingScrollBar_)
        return;
    // Qt slider actions map onto the model's scroll codes. Anything unmapped goes through as
    // Other, which applyScroll ignores.
    TrendScrollCode code = TrendScrollCode::Other;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = TrendScrollCode::LineLeft;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = TrendScrollCode::LineRight;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = TrendScrollCode::PageLeft;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = TrendScrollCode::PageRight;
        break;
    case QAbstractSlider::SliderMove:
        code = TrendScrollCode::ThumbTrack;
        break;
    case QAbstractSlider::SliderToMinimum:
    // setWindow clamps the start, so asking for xMax shows the last full span. With xMin 0, xMax
    // 1000 and a span of 300, the window starts at 700.
    case QAbstractSlider::SliderToMaximum: {
        // The scroll bar's "Left edge" and "Right edge".
        const TrendState &st = model_.st;
        const int64_t first = action == QAbstractSlider::SliderToMinimum ? static_cast<int64_t>(st.xMin)
                                                                         : static_cast<int64_t>(st.xMax);
        // This path bypasses applyScroll and does its own refresh, bar placement and redraw, then
        // reports the view change.
        model_.setWindow(first, st.visibleSpan);
        model_.takeRefresh();
        placeScrollBar();
        redraw();
        scrollBar_->setSliderPosition(model_.st.scroll.pos);
        emit viewChanged();
        return;
    }
    default:
        break;
    }
    onScroll(code, scrollBar_->sliderPosition());
    // The slider applies this position once the action returns; it must be ours, not its own.
    scrollBar_->setSliderPosition(model_.st.scroll.pos);
}

// Redraws only when the model reports that the window moved. Unlike the gestures, this emits no
// viewChanged.
void TrendChart::onScroll(TrendScrollCode code, int position) {
    if (model_.applyScroll(code, position))
        redraw();
}

void TrendChart::trackCursor(int x, int y) {
    TrendState &st = model_.st;
    // Nothing is tracked while no samples are visible, or before the first redraw has made an
    // image.
    if (st.visibleSpan <= 0 || st.sampleCount == 0 || image_.isNull())
        return;
    const TrendHit hit = model_.hitTest(x, y);
    // Off the plot, the old line is removed from the image and every cursor field goes back to -1.
    if (!hit.hit) {
        if (st.crossX >= 0) {
            xorTrendCursor(model_, image_, st.crossX, st.crossY);
            update();
        }
        st.crossX = st.crossY = st.cursorSeries = -1;
        return;
    }
    // Same column and row as before: nothing changes, so there is no repaint.
    if (hit.column == st.crossX && hit.row == st.crossY)
        return;
    // The old line is passed back to xorTrendCursor before the new one is drawn, so the image
    // follows the mouse without a full redraw.
    if (st.crossX >= 0)
        xorTrendCursor(model_, image_, st.crossX, st.crossY);
    xorTrendCursor(model_, image_, hit.column, hit.row);
    st.crossX = hit.column;
    st.crossY = hit.row;
    {
        QPainter p(&image_);
        // The read-out strip for the sample under the pointer is painted into the image too. The
        // painter is scoped so it ends before update.
        drawTrendReadout(model_, p, labelFont_, hit.sample);
    }
    update();
    st.cursorSample = hit.sample;
    st.cursorSeries = hit.pane;
}

void TrendChart::selectByDoubleClick(int x, int y) {
    TrendNotify n;
    // The model refuses a repeated double click on the same pane and sample, so one spot sends one
    // notification.
    if (!model_.doubleClickSelect(x, y, &n.series, &n.sample))
        return;
    n.sender = this;
    n.controlId = controlId_;
    n.code = kTrendNotifySelect;
    emit trendNotify(n);
    redraw(); // draws the selected-sample triangle; the cursor line is gone
}

void TrendChart::mouseMoveEvent(QMouseEvent *event) {
    const TrendState &st = model_.st;
    // A drag continues only while the left button is held; otherwise the move falls through to
    // cursor tracking.
    if (drag_ != Drag::None && (event->buttons() & Qt::LeftButton)) {
        const QPoint pos = event->position().toPoint();
        // A press becomes a gesture only after 4 pixels of Manhattan movement, so a shaky click
        // stays a click. Shift held at the press chooses a rectangle zoom; otherwise it is a pan.
        if (drag_ == Drag::Pending && (pos - dragStart_).manhattanLength() >= 4) {
            drag_ = dragShift_ ? Drag::Rect : Drag::Pan;
            if (drag_ == Drag::Pan) {
                // A pan saves the view once, at its start, so one Backspace undoes the whole drag.
                // The per-move panPixels calls add no history.
                model_.pushView();
                setCursor(Qt::ClosedHandCursor);
            }
        }
        if (drag_ == Drag::Pan) {
            // The window moves by the pixels since the last move, and every move redraws and emits
            // viewChanged.
            model_.panPixels(pos.x() - dragLast_.x());
            dragLast_ = pos;
            afterGesture();
            return;
        }
        if (drag_ == Drag::Rect) {
            // The rubber band is created on first use and reused afterwards.
            if (!rubberBand_)
                rubberBand_ = new QRubberBand(QRubberBand::Rectangle, this);
            rubberBand_->setGeometry(QRect(dragStart_, pos).normalized());
            rubberBand_->show();
            return;
        }
    }
    // Cursor tracking needs the same 32-pixel plot that paintEvent shows, plus visible samples. A
    // leftover closed hand from a pan is turned back into the arrow here.
    if (st.plotHeight >= 32 && st.plotWidth >= 32 && st.visibleSpan > 0 && st.sampleCount != 0) {
        const QPoint pos = event->position().toPoint();
        trackCursor(pos.x(), pos.y());
        if (cursor().shape() != Qt::ArrowCursor)
            setCursor(Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(event);
}

void TrendChart::mousePressEvent(QMouseEvent *event) {
    // A click takes focus, so the zoom and pan keys work afterwards.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        // A press draws the cursor at once. A drag can only be armed inside the plot, and only
        // when there is data.
        trackCursor(pos.x(), pos.y());
        if (model_.st.plotRect.contains(pos.x(), pos.y()) && model_.st.sampleCount > 0) {
            drag_ = Drag::Pending;
            dragStart_ = dragLast_ = pos;
            dragShift_ = event->modifiers() & Qt::ShiftModifier;
        }
    }
    QWidget::mousePressEvent(event);
}

void TrendChart::mouseDoubleClickEvent(QMouseEvent *event) {
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // Selection by double click works only when the owner has set dblClickSelect in the state.
    if (event->button() == Qt::LeftButton && model_.st.dblClickSelect) {
        const QPoint pos = event->position().toPoint();
        selectByDoubleClick(pos.x(), pos.y());
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TrendChart::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        if (drag_ == Drag::Rect) {
            const QRect r = QRect(dragStart_, event->position().toPoint()).normalized();
            if (rubberBand_)
                rubberBand_->hide();
            // A box narrower than 3 pixels is dropped, so a bare Shift click does not zoom to
            // nothing. Its height is not checked.
            if (r.width() >= 3)
                zoomToRect(r);
        } else if (drag_ == Drag::Pan) {
            setCursor(Qt::ArrowCursor);
        }
        // Any left release ends the gesture, including a press that never moved far enough to
        // start one.
        drag_ = Drag::None;
    }
    QWidget::mouseReleaseEvent(event);
}

void TrendChart::wheelEvent(QWheelEvent *event) {
    const int steps = event->angleDelta().y();
    // With no vertical wheel turn, or no data, the event goes to the base class.
    if (steps == 0 || model_.st.sampleCount == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // One notch (120) zooms in by a quarter; turning it back undoes it exactly.
    const double factor = std::pow(0.8, steps / 120.0);
    const QPoint pos = event->position().toPoint();
    // One notch away from the user gives a factor of 0.8, the opposite notch 1.25. With Ctrl the
    // value axes zoom at the pointer row; otherwise the time axis zooms at its column.
    if (event->modifiers() & Qt::ControlModifier)
        zoomValuesAt(factor, pos.y());
    else
        zoomTimeAt(factor, pos.x());
    event->accept();
}

void TrendChart::keyPressEvent(QKeyEvent *event) {
    const TrendState &st = model_.st;
    // Keyboard zooms are centred on the middle of the plot.
    const int centreX = st.plotRect.left + st.plotWidth / 2;
    if (st.sampleCount == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The arrows move the window by a tenth of the span, at least one x unit, so a span of 600
        // moves by 60. These keys, like Home and End, do not save the view for Backspace.
        const int step = std::max(st.visibleSpan / 10, 1);
        model_.setWindow(static_cast<int64_t>(st.firstX) + (event->key() == Qt::Key_Left ? -step : step),
                         st.visibleSpan);
        afterGesture();
        break;
    }
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // Plus or Equal halves the span and Minus doubles it. Both go through zoomTimeAt, so they
        // are recorded.
        zoomTimeAt(0.5, centreX);
        break;
    case Qt::Key_Minus:
        zoomTimeAt(2.0, centreX);
        break;
    case Qt::Key_Home:
        // setWindow clamps, so Home shows the first span and End the last.
        model_.setWindow(static_cast<int64_t>(st.xMin), st.visibleSpan);
        afterGesture();
        break;
    case Qt::Key_End:
        model_.setWindow(static_cast<int64_t>(st.xMax), st.visibleSpan);
        afterGesture();
        break;
    case Qt::Key_Backspace:
        zoomBack();
        break;
    case Qt::Key_0:
        fitAll();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TrendChart::afterGesture() {
    // Common end of every gesture: take the refresh request, sync the bar, redraw the image on the
    // existing layout, then tell the owner.
    model_.takeRefresh();
    placeScrollBar();
    redraw();
    emit viewChanged();
}

void TrendChart::fitAll() {
    model_.pushView();
    model_.fitAll();
    afterGesture();
}

void TrendChart::zoomTimeAt(double factor, int x) {
    model_.pushView();
    model_.zoomXAt(factor, x);
    afterGesture();
}

void TrendChart::zoomValuesAt(double factor, int y) {
    model_.pushView();
    model_.zoomYAt(factor, y);
    afterGesture();
}

void TrendChart::panBy(int dx) {
    model_.pushView();
    model_.panPixels(dx);
    afterGesture();
}

void TrendChart::zoomToRect(const QRect &r) {
    model_.pushView();
    model_.zoomToRect(r.left(), r.top(), r.right(), r.bottom());
    afterGesture();
}

bool TrendChart::zoomBack() {
    if (!model_.popView())
        return false;
    afterGesture();
    return true;
}

void TrendChart::drawFocus(bool focused) {
    // Before the first redraw there is no image to frame.
    if (image_.isNull())
        return;
    QPainter p(&image_);
    // Only the frame is painted into the cached image, without a full redraw.
    drawTrendFocusFrame(model_, p, focused);
    p.end();
    update();
}

void TrendChart::focusInEvent(QFocusEvent *event) {
    drawFocus(true);
    QWidget::focusInEvent(event);
}

void TrendChart::focusOutEvent(QFocusEvent *event) {
    drawFocus(false);
    QWidget::focusOutEvent(event);
}

void TrendChart::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The layout is redone first, then the scroll bar, then the visible range. setupScrollBar
    // resets the window start from the scroll position, and computeVisibleRange reads that start.
    // redraw then reallocates the image at the new size.
    layoutChart();
    model_.setupScrollBar();
    model_.computeVisibleRange();
    redraw();
}

} // namespace vl
