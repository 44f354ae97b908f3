/*
 * Wraps a TrendModel in a widget. Every configuration setter forwards to the model and then runs
 * afterConfig, which repositions the scroll bar and refreshes if the model asks for it. All
 * drawing goes into the off-screen image_ through Redraw and Render, and paintEvent only copies
 * that image to the screen. The mouse cursor line and the focus frame are painted straight into
 * image_ and then shown with update(). The horizontal scroll bar mirrors the model's scroll state
 * through placeScrollBar, and syncingScrollBar_ keeps those programmatic changes from coming back
 * in through onScrollAction.
 */
#include "trend_wave.h"

#include "trend_render.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace vl {

// Mouse tracking makes mouseMoveEvent fire with no button held, which the cursor line needs.
CTrendWave::CTrendWave(QWidget *parent, unsigned controlId) : QWidget(parent), controlId_(controlId) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ArrowCursor);
    // Every pixel comes from the off-screen image, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The margins are derived from the character cell. For example, with charWidth 8, charHeight
    // 16 and labelLines 2, the margins are left 80, top 30, right 48 and bottom 36.
    TrendState &st = model_.st;
    labelFont_ = makeTrendLabelFont(st.charWidth, st.charHeight);
    titleFont_ = makeTrendTitleFont(st.charHeight);
    st.marginLeft = 10 * st.charWidth;
    st.marginTop = 2 * st.charHeight - 2;
    st.marginRight = 6 * st.charWidth;
    st.marginBottom = st.labelLines * st.charHeight + 4;

    // The geometry here is a placeholder that only fixes the bar's height. placeScrollBar later
    // keeps that height and takes the position and width from the plot rectangle.
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setObjectName(QStringLiteral("trendScrollBar%1").arg(kTrendScrollBarId));
    scrollBar_->setGeometry(0, 0, 100, kTrendScrollBarHeight);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->hide();
    connect(scrollBar_, &QAbstractSlider::actionTriggered, this, &CTrendWave::onScrollAction);
}

CTrendWave::~CTrendWave() = default;

// ---------------------------------------------------------------- data and configuration

bool CTrendWave::SetDataSize(int seriesCount, int sampleCount, const int *valueTypes) {
    // Only a successful resize of the data moves the scroll bar. Nothing is refreshed here.
    const bool ok = model_.SetDataSize(seriesCount, sampleCount, valueTypes);
    if (ok)
        placeScrollBar();
    return ok;
}

// This is the common tail of the configuration setters. The scroll bar is placed first, and
// Refresh only runs when TakeRefresh returns true.
void CTrendWave::afterConfig() {
    placeScrollBar();
    if (model_.TakeRefresh())
        Refresh();
}

void CTrendWave::SetTimeAxis(bool indexMode, const char *format) {
    // A null format reaches the model as an empty string.
    model_.SetTimeAxis(indexMode, format ? format : "");
}

// Unlike the other setters, this one does not run afterConfig, so the new font shows only at the
// next refresh or redraw.
void CTrendWave::SetLabelFont(int charWidth, int charHeight) {
    labelFont_ = makeTrendLabelFont(charWidth, charHeight);
    model_.SetLabelSize(charWidth, charHeight);
}

void CTrendWave::SetSeriesRange(int series, float yMin, float yMax) {
    model_.SetSeriesRange(series, yMin, yMax);
    afterConfig();
}

void CTrendWave::SetDefaultYRange(float yMin, float yMax) {
    model_.SetDefaultYRange(yMin, yMax);
    afterConfig();
}

void CTrendWave::SetXRange(float xMin, float xMax) {
    model_.SetXRange(xMin, xMax);
    afterConfig();
}

void CTrendWave::SetSpan(int span) {
    model_.SetSpan(span);
    afterConfig();
}

// This and the other bool, float or int setters return whatever the model hands back, after
// afterConfig has run.
float CTrendWave::SetXTickStep(float step) {
    const float prev = model_.SetXTickStep(step);
    afterConfig();
    return prev;
}

float CTrendWave::SetTickStep(int series, float step) {
    const float prev = model_.SetTickStep(series, step);
    afterConfig();
    return prev;
}

void CTrendWave::SetColour(int slot, uint32_t colour) {
    model_.SetColour(slot, colour);
    afterConfig();
}

void CTrendWave::SetPaneBk(int slot, uint32_t colour) {
    model_.SetPaneBk(slot, colour);
    afterConfig();
}

void CTrendWave::SetPlotBk(uint32_t colour) {
    model_.SetPlotBk(colour);
    afterConfig();
}

bool CTrendWave::SetVisible(int series, bool flag) {
    const bool prev = model_.SetVisible(series, flag);
    afterConfig();
    return prev;
}

void CTrendWave::SetNames(int series, const char *name, const char *unit) {
    model_.SetNames(series, name, unit);
    afterConfig();
}

void CTrendWave::SetReadoutDecimals(int series, int decimals) {
    model_.SetReadoutDecimals(series, decimals);
    afterConfig();
}

void CTrendWave::SetLabelDecimals(int series, int decimals) {
    model_.SetLabelDecimals(series, decimals);
    afterConfig();
}

void CTrendWave::SetReadoutWidths(int count, const int *widths) {
    model_.SetReadoutWidths(count, widths);
    afterConfig();
}

void CTrendWave::FixedWidths(bool flag) {
    model_.FixedWidths(flag);
    afterConfig();
}

bool CTrendWave::SetMultiPane(bool flag) {
    const bool prev = model_.SetMultiPane(flag);
    afterConfig();
    return prev;
}

bool CTrendWave::DualAxis(bool flag) {
    const bool prev = model_.DualAxis(flag);
    afterConfig();
    return prev;
}

void CTrendWave::SetAxisSeries(int side, int series) {
    model_.SetAxisSeries(side, series);
    afterConfig();
}

bool CTrendWave::ShowTitles(bool flag) {
    const bool prev = model_.ShowTitles(flag);
    afterConfig();
    return prev;
}

void CTrendWave::SetMarkerRadius(int radius) {
    model_.SetMarkerRadius(radius);
    afterConfig();
}

void CTrendWave::EnableAlarms(int series, bool on0, bool on1) {
    model_.EnableAlarms(series, on0, on1);
    afterConfig();
}

void CTrendWave::SetAlarms(int series, const float values[2], const uint32_t colours[2],
                           const int styles[2]) {
    model_.SetAlarms(series, values, colours, styles);
    afterConfig();
}

bool CTrendWave::SetRedraw(bool flag) {
    const bool prev = model_.SetRedraw(flag);
    afterConfig();
    return prev;
}

int CTrendWave::SelectSample(int sample) {
    const int prev = model_.SelectSample(sample);
    afterConfig();
    return prev;
}

void CTrendWave::Refresh() {
    // TakeRefresh is called even when redrawing is off. Its result is not used here.
    model_.TakeRefresh();
    if (!model_.st.redrawEnabled)
        return;
    // Layout must come first, because Render draws with the geometry that Layout stores in the
    // model.
    Layout();
    Redraw();
}

// ---------------------------------------------------------------- drawing

void CTrendWave::Layout(const QRect *rect) {
    // A null rect lays out over the whole widget. A caller rect lets the same model be laid out
    // for another area.
    model_.Layout(toTrendRect(rect ? *rect : this->rect()));
}

void CTrendWave::Render(QPainter &painter, const QFont &titleFont, const QFont &labelFont,
                        const QRect *printRect) {
    // The focus state travels with the target, so the focus frame matches the widget's focus at
    // the moment of drawing.
    TrendRenderTarget target{rect(), printRect, hasFocus()};
    const bool repaintBar = renderTrend(model_, painter, titleFont, labelFont, target);
    // In print mode the on-screen scroll bar is left alone.
    if (!printRect) {
        placeScrollBar();
        if (repaintBar)
            scrollBar_->update();
    }
}

void CTrendWave::Redraw(const QRect *rect) {
    const QSize size = this->size();
    // An empty widget renders nothing but still schedules a repaint. The image is reallocated only
    // when the size changes, and RGB32 has no alpha, which fits the opaque-paint attribute.
    if (!size.isEmpty()) {
        if (image_.size() != size)
            image_ = QImage(size, QImage::Format_RGB32);
        QPainter p(&image_);
        Render(p, titleFont_, labelFont_, nullptr);
    }
    if (rect)
        update(*rect);
    else
        update();
}

void CTrendWave::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const TrendState &st = model_.st;
    // Below 32 px of plot height or width, or with an image smaller than 2x2, the window
    // background is filled instead. For example, a plot 20 px high shows only the palette colour.
    if (st.plotHeight >= 32 && st.plotWidth >= 32 && image_.width() >= 2 && image_.height() >= 2)
        p.drawImage(0, 0, image_);
    else
        p.fillRect(rect(), palette().window());
}

void CTrendWave::placeScrollBar() {
    const TrendState &st = model_.st;
    if (!st.scroll.shown) {
        scrollBar_->hide();
        return;
    }
    // While this flag is set, onScrollAction ignores anything the bar emits. This keeps the range
    // and value updates below from feeding back into the model.
    syncingScrollBar_ = true;
    scrollBar_->setRange(st.scroll.min, st.scroll.lastPos());
    scrollBar_->setPageStep(std::max(st.scroll.page, 1));
    // The single step is lineStep scaled into bar units and kept at least 1. For example, lineStep
    // 10 with scrollScale 4 truncates to 2, and a result of 0 becomes 1.
    scrollBar_->setSingleStep(std::max(static_cast<int>(st.lineStep / st.scrollScale), 1));
    scrollBar_->setValue(st.scroll.pos);
    const int h = scrollBar_->height();
    // The bar sits inside the plot, with its bottom edge on the plot's bottom and its width equal
    // to the plot width, clamped at 0.
    scrollBar_->setGeometry(st.plotRect.left, st.plotRect.bottom - h, std::max(st.plotWidth, 0), h);
    scrollBar_->show();
    syncingScrollBar_ = false;
}

bool CTrendWave::ScrollBy(int delta) {
    // The bar follows only when the model reports movement. No redraw happens here.
    const bool moved = model_.ScrollBy(delta);
    if (moved)
        placeScrollBar();
    return moved;
}

// ---------------------------------------------------------------- interaction

void CTrendWave::onScrollAction(int action) {
    if (syncingScrollBar_)
        return;
    // Slider actions not listed below, such as jumps to the ends, reach the model as Other.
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
    default:
        break;
    }
    // The position passed is the one the slider proposes for this action.
    OnScroll(code, scrollBar_->sliderPosition());
    // The slider applies this position once the action returns; it must be ours, not its own.
    scrollBar_->setSliderPosition(model_.st.scroll.pos);
}

void CTrendWave::OnScroll(TrendScrollCode code, int position) {
    // The image is redrawn only when the model says the scroll changed something.
    if (model_.Scroll(code, position))
        Redraw();
}

void CTrendWave::TrackCursor(int x, int y) {
    TrendState &st = model_.st;
    // With no visible span, no samples or no image yet, the cursor is not tracked at all.
    if (st.visibleSpan <= 0 || st.sampleCount == 0 || image_.isNull())
        return;
    const TrendHit hit = model_.HitTest(x, y);
    // When the mouse leaves every hit area, the old line is XOR-drawn again, which removes it. All
    // three markers then reset to -1.
    if (!hit.hit) {
        if (st.crossX >= 0) {
            xorTrendCursor(model_, image_, st.crossX, st.crossY);
            update();
        }
        st.crossX = st.crossY = st.cursorSeries = -1;
        return;
    }
    // If the mouse is still in the same cell, nothing is redrawn.
    if (hit.column == st.crossX && hit.row == st.crossY)
        return;
    // Because the cursor is XOR-drawn, the old line must be drawn a second time to restore the
    // image before the new one is added.
    if (st.crossX >= 0)
        xorTrendCursor(model_, image_, st.crossX, st.crossY);
    xorTrendCursor(model_, image_, hit.column, hit.row);
    st.crossX = hit.column;
    st.crossY = hit.row;
    {
        QPainter p(&image_);
        drawTrendReadout(model_, p, labelFont_, hit.sample);
    }
    update();
    st.cursorSample = hit.sample;
    st.cursorSeries = hit.pane;
}

void CTrendWave::SelectByDoubleClick(int x, int y) {
    TrendNotify n;
    // If the model finds no selection, no signal is emitted.
    if (!model_.DoubleClickSelect(x, y, &n.series, &n.sample))
        return;
    n.sender = this;
    n.controlId = controlId_;
    n.code = kTrendNotifySelect;
    emit trendNotify(n);
    Redraw(); // draws the selected-sample triangle; the cursor line is gone
}

void CTrendWave::mouseMoveEvent(QMouseEvent *event) {
    const TrendState &st = model_.st;
    // These are the same size limits paintEvent uses, so the cursor is tracked only when the image
    // is actually shown.
    if (st.plotHeight >= 32 && st.plotWidth >= 32 && st.visibleSpan > 0 && st.sampleCount != 0) {
        const QPoint pos = event->position().toPoint();
        TrackCursor(pos.x(), pos.y());
        if (cursor().shape() != Qt::ArrowCursor)
            setCursor(Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(event);
}

void CTrendWave::mousePressEvent(QMouseEvent *event) {
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // A left click places the cursor line just as a mouse move would.
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        TrackCursor(pos.x(), pos.y());
    }
    QWidget::mousePressEvent(event);
}

void CTrendWave::mouseDoubleClickEvent(QMouseEvent *event) {
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // Double-click selection works only when the owner has set dblClickSelect.
    if (event->button() == Qt::LeftButton && model_.st.dblClickSelect) {
        const QPoint pos = event->position().toPoint();
        SelectByDoubleClick(pos.x(), pos.y());
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CTrendWave::drawFocus(bool focused) {
    // The frame is painted into the image. With no image yet there is nothing to frame.
    if (image_.isNull())
        return;
    QPainter p(&image_);
    drawTrendFocusFrame(model_, p, focused);
    // The painter is ended before the repaint so the frame is complete in image_.
    p.end();
    update();
}

void CTrendWave::focusInEvent(QFocusEvent *event) {
    drawFocus(true);
    QWidget::focusInEvent(event);
}

void CTrendWave::focusOutEvent(QFocusEvent *event) {
    drawFocus(false);
    QWidget::focusOutEvent(event);
}

void CTrendWave::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Order matters here: lay out for the new size, rebuild the scroll range, compute the visible
    // samples from it, then redraw.
    Layout();
    model_.SetupScrollBar();
    model_.ComputeVisibleRange();
    Redraw();
}

} // namespace vl
