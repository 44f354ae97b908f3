/*
 * A zoomable, pannable time-series chart widget that paints its model into an off-screen picture
 * and draws that picture in paintEvent, adding only the cursor line and focus frame on top. Each
 * gesture pushes the viewport's current view, changes the view and calls afterGesture, which
 * updates the model and renders. render tries three things in turn: shifting the current picture
 * by whole columns, reusing a recently shown picture of an identical view, or repainting into a
 * recycled buffer. shown_ records the view the picture depicts, and every reuse check compares
 * against it, so it is refreshed after each render.
 */
#include "controls/series_chart.h"

#include "controls/window_locale.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vl {

namespace {

// A press that moves less than this is a click, not a drag.
constexpr int kDragThreshold = 4;
// One wheel notch (120) zooms in by a fifth; turning it back undoes it exactly.
constexpr double kWheelFactor = 0.8;

} // namespace

// Mouse tracking lets the cursor line follow the pointer without a button held. The scroll bar
// starts hidden until placeScrollBar finds that a view needs it.
SeriesChart::SeriesChart(QWidget *parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel comes from the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    style_.font = font();
    style_.decimalPoint = WindowLocale::decimalPoint();
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setObjectName(QStringLiteral("seriesChartScrollBar"));
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, &SeriesChart::onScrollValue);
}

SeriesChart::~SeriesChart() = default;

// The data changed, so the current picture and every kept one are marked stale and the whole chart
// is repainted.
void SeriesChart::updateChart() {
    pictureCurrent_ = false;
    forgetRecent();
    model_.update();
    render();
}

// Passing since lets render shift the picture and paint only the columns from the first appended
// sample onward.
void SeriesChart::updateAppended(int64_t since) {
    forgetRecent();
    model_.update();
    render(true, &since);
}

// The picture is in device pixels, e.g. a 400x300 widget at ratio 1.5 gives 600x450. An empty
// widget drops the picture, so paintEvent fills with the window colour.
void SeriesChart::render(bool mayShift, const int64_t *appendedSince) {
    const qreal dpr = devicePixelRatioF();
    const QSize size = this->size() * dpr;
    if (size.isEmpty()) {
        picture_ = QImage();
        return;
    }
    // A pan shifts the picture in place; a view shown just before comes back as it was; any
    // other view is painted on a fresh picture, the one before kept for coming back to.
    if (!(mayShift && shiftPicture(appendedSince))) {
        // This is captured before takeRecent may overwrite picture_, so the view being left can
        // still be kept.
        Recent before{shown_, picture_, layout_};
        if (takeRecent()) {
            keepRecent(std::move(before));
        } else {
            // The kept picture stays as it is; the one it pushes out (or the current one, when
            // nothing is kept) is painted over, so no buffer is allocated for a repaint.
            QImage spare = keepRecent(std::move(before));
            if (spare.isNull())
                spare = std::exchange(spare_, QImage());
            // A buffer is reused only when nothing else shares it and its size is right, so
            // painting cannot trigger a copy. A shared current picture is released for the same
            // reason.
            if (!spare.isNull() && spare.isDetached() && spare.size() == size)
                picture_ = std::move(spare);
            else if (!picture_.isDetached())
                picture_ = QImage();
            if (picture_.size() != size || picture_.devicePixelRatio() != dpr) {
                picture_ = QImage(size, QImage::Format_RGB32);
                picture_.setDevicePixelRatio(dpr);
            }
            // A shown scroll bar takes a strip at the bottom, which the chart leaves out and fills
            // with the window colour.
            const int barHeight = model_.viewport().scroll().needed ? scrollBar_->sizeHint().height() : 0;
            const QRect chartRect(0, 0, width(), std::max(height() - barHeight, 0));
            QPainter p(&picture_);
            layout_ = renderChart(p, chartRect, model_, style_);
            if (barHeight > 0)
                p.fillRect(QRect(0, chartRect.height(), width(), barHeight), palette().window());
            shown_.rect = chartRect;
        }
    }
    // These steps run however the picture came about, so shown_ matches the viewport after every
    // render. The plot's column count is handed to the viewport as its span quantum.
    ChartViewport &vp = model_.viewport();
    vp.setSpanQuantum(layout_.plot.width() - 1);
    shown_.window = vp.window();
    shown_.ranges.clear();
    for (size_t a = 0; a < vp.axisCount(); ++a)
        shown_.ranges.push_back(vp.range(a));
    shown_.selection = model_.selection;
    pictureCurrent_ = true;
    placeScrollBar();
    update();
}

// Kept pictures show the old data, so all of them are dropped.
void SeriesChart::forgetRecent() {
    // One buffer is kept to paint into: allocating a picture costs as much as a third of painting it.
    if (!recent_.empty())
        spare_ = std::move(recent_.front().picture);
    recent_.clear();
}

// Stores r as the newest kept picture and replaces any picture of the same view. At
// kRecentPictures the oldest is evicted and its buffer is returned for reuse. A stale or null
// picture is not kept and yields a null image.
QImage SeriesChart::keepRecent(Recent r) {
    if (!pictureCurrent_ || r.picture.isNull())
        return {};
    QImage out;
    std::erase_if(recent_, [&r](const Recent &k) { return k.shown == r.shown; });
    if (recent_.size() >= kRecentPictures) {
        out = std::move(recent_.front().picture);
        recent_.erase(recent_.begin());
    }
    recent_.push_back(std::move(r));
    return out;
}

// Builds the view the viewport now asks for, with the rect computed the same way render does. If a
// kept picture shows exactly that view at the current device size, it becomes current without any
// painting.
bool SeriesChart::takeRecent() {
    const ChartViewport &vp = model_.viewport();
    Shown now;
    now.window = vp.window();
    for (size_t a = 0; a < vp.axisCount(); ++a)
        now.ranges.push_back(vp.range(a));
    now.selection = model_.selection;
    const int barHeight = vp.scroll().needed ? scrollBar_->sizeHint().height() : 0;
    now.rect = QRect(0, 0, width(), std::max(height() - barHeight, 0));
    for (const Recent &r : recent_) {
        if (r.shown == now && r.picture.size() == size() * devicePixelRatioF()) {
            picture_ = r.picture;
            layout_ = r.layout;
            shown_.rect = now.rect;
            return true;
        }
    }
    return false;
}

// Reuses the picture only when the view moved purely in time and nothing else changed. That means
// the same span, axis ranges, selection, layout and tick step, no dashed pens, and unscaled
// pixels. Otherwise it returns false and render repaints.
bool SeriesChart::shiftPicture(const int64_t *appendedSince) {
    const ChartViewport &vp = model_.viewport();
    const TimeWindow w = vp.window(), before = shown_.window;
    const int64_t span = w.span();
    const int cols = layout_.plot.width() - 1;
    if (!pictureCurrent_ || picture_.devicePixelRatio() != 1.0 || picture_.size() != size() || cols < 8 ||
        span != before.span() || span <= 0 || (w.start == before.start && !appendedSince) ||
        model_.selection != shown_.selection)
        return false;
    if (vp.axisCount() != shown_.ranges.size())
        return false;
    // A dashed curve's dashes run along its length, which a shift does not keep.
    for (int i = 0; i < model_.seriesCount(); ++i)
        if (model_.series(i).visible && model_.series(i).penStyle != Qt::SolidLine)
            return false;
    for (size_t a = 0; a < vp.axisCount(); ++a)
        if (!(vp.range(a) == shown_.ranges[a]))
            return false;
    // Every sample must move by the same whole number of columns.
    const int64_t moved = (before.start - w.start) * cols;
    if (moved % span != 0)
        return false;
    const int64_t dx = moved / span;
    const int inner = layout_.plot.width() - 2; // the frame's columns stay
    // A zero move is only worth taking when samples were appended. A move of half the inner width
    // or more leaves too little of the picture worth keeping.
    if ((dx == 0 && !appendedSince) || std::abs(dx) >= inner / 2)
        return false;
    const int barHeight = vp.scroll().needed ? scrollBar_->sizeHint().height() : 0;
    const QRect chartRect(0, 0, width(), std::max(height() - barHeight, 0));
    if (chartRect != shown_.rect || !(chartLayoutFor(&picture_, chartRect, model_, style_) == layout_) ||
        timeAxisTicks(layout_, w, model_.dateFormat).step !=
            timeAxisTicks(layout_, before, model_.dateFormat).step)
        return false;

    const int shift = static_cast<int>(dx);
    const int left = layout_.plot.left() + 1;
    const int keep = inner - std::abs(shift);
    // Each plot row's inner columns are moved in place, and memmove handles the overlap. The
    // pictures created here are Format_RGB32, so each pixel is one QRgb.
    for (int y = layout_.plot.top(); shift != 0 && y < layout_.plot.top() + layout_.plot.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(picture_.scanLine(y)) + left;
        std::memmove(row + std::max(shift, 0), row + std::max(-shift, 0), sizeof(QRgb) * static_cast<size_t>(keep));
    }
    QPainter p(&picture_);
    if (shift != 0) {
        // A positive shift opens columns at the left edge and a negative one at the right. Only
        // those columns are painted.
        const ColumnSpan exposed =
            shift > 0 ? ColumnSpan{left, left + shift} : ColumnSpan{left + keep, left + inner};
        renderChart(p, chartRect, model_, style_, &exposed);
    }
    if (appendedSince) {
        // The new samples, and the line to them from the one before, as wide as the widest pen.
        int pen = 1;
        for (int i = 0; i < model_.seriesCount(); ++i)
            if (model_.series(i).visible)
                pen = std::max(pen, model_.series(i).penWidth);
        // Painting starts a pen width before the first new sample's column, so the joining segment
        // is redrawn at full thickness. The start is clamped to the plot's inner left edge.
        const int from = std::max(columnMap(layout_, w).column(*appendedSince) - pen, left);
        if (from < left + inner) {
            const ColumnSpan fresh{from, left + inner};
            renderChart(p, chartRect, model_, style_, &fresh);
        }
    }
    return true;
}

void SeriesChart::placeScrollBar() {
    const ScrollMapping s = model_.viewport().scroll();
    if (!s.needed) {
        scrollBar_->hide();
        return;
    }
    // While this flag is set, onScrollValue ignores the setValue below, so placing the bar is not
    // taken as a user scroll.
    syncingScrollBar_ = true;
    scrollBar_->setRange(s.min, s.max);
    scrollBar_->setPageStep(s.page);
    scrollBar_->setSingleStep(s.single);
    scrollBar_->setValue(s.value);
    const int h = scrollBar_->sizeHint().height();
    scrollBar_->setGeometry(layout_.plot.left(), height() - h, layout_.plot.width(), h);
    scrollBar_->show();
    syncingScrollBar_ = false;
}

void SeriesChart::onScrollValue(int value) {
    if (syncingScrollBar_)
        return;
    model_.viewport().setScrollValue(value);
    afterGesture();
}

// render(true) lets a pure pan be done by shifting. viewChanged is emitted only once the picture
// is current.
void SeriesChart::afterGesture() {
    model_.update();
    render(true);
    emit viewChanged();
}

// The time under column x is the zoom centre, and a factor below 1 narrows the span. pushView
// comes first so zoomBack can restore the previous view.
void SeriesChart::zoomTimeAt(double factor, int x) {
    ChartViewport &vp = model_.viewport();
    vp.pushView();
    vp.zoomTime(factor, timeAtColumn(layout_, vp.window(), x));
    afterGesture();
}

// With y inside a pane, only that pane's axes zoom, each about the value at y. Outside every pane,
// all axes zoom, with y clamped into each axis's pane.
void SeriesChart::zoomValuesAt(double factor, int y) {
    ChartViewport &vp = model_.viewport();
    const int pane = paneAt(layout_, y);
    vp.pushView();
    for (int a = 0; a < model_.axisCount() && static_cast<size_t>(a) < vp.axisCount(); ++a) {
        const int k = model_.axis(a).pane;
        if ((pane >= 0 && k != pane) || static_cast<size_t>(k) >= layout_.panes.size())
            continue;
        const QRect &r = layout_.panes[static_cast<size_t>(k)];
        const int row = std::clamp(y, r.top(), r.top() + r.height() - 1);
        vp.zoomValues(static_cast<size_t>(a), factor, valueAtRow(r, vp.range(static_cast<size_t>(a)), row));
    }
    afterGesture();
}

// Pixels become time at span/(columns-1) each. E.g. dx 60 on a 601-wide plot over a span of 3600
// pans by -360, so a positive dx moves the window earlier.
void SeriesChart::panBy(int dx) {
    ChartViewport &vp = model_.viewport();
    const int w = std::max(layout_.plot.width() - 1, 1);
    vp.pushView();
    vp.pan(-std::llround(static_cast<double>(dx) * static_cast<double>(vp.window().span()) / w));
    afterGesture();
}

// A rectangle at least 3 rows high also sets the value ranges of the axes in the pane under its
// centre. The bottom edge becomes the minimum and the top edge the maximum, each clipped to the
// pane.
void SeriesChart::zoomToRect(const QRect &r) {
    ChartViewport &vp = model_.viewport();
    const TimeWindow w = vp.window();
    vp.pushView();
    vp.setWindow({timeAtColumn(layout_, w, r.left()), timeAtColumn(layout_, w, r.right())});
    vp.pan(0); // inside the data, and Follow paused unless it still ends at the newest sample
    const int pane = paneAt(layout_, r.center().y());
    if (pane >= 0 && r.height() >= 3) {
        const QRect &pr = layout_.panes[static_cast<size_t>(pane)];
        for (int a = 0; a < model_.axisCount(); ++a) {
            if (model_.axis(a).pane != pane || static_cast<size_t>(a) >= vp.axisCount())
                continue;
            const ValueRange range = vp.range(static_cast<size_t>(a));
            vp.setUserRange(static_cast<size_t>(a), valueAtRow(pr, range, std::min(r.bottom(), pr.bottom())),
                            valueAtRow(pr, range, std::max(r.top(), pr.top())));
        }
    }
    afterGesture();
}

void SeriesChart::fitAll() {
    model_.viewport().pushView();
    model_.viewport().fitAll();
    afterGesture();
}

void SeriesChart::goToEnd() {
    model_.viewport().pushView();
    model_.viewport().goToEnd();
    afterGesture();
}

// Returns false without repainting when no earlier view was pushed.
bool SeriesChart::zoomBack() {
    if (!model_.viewport().popView())
        return false;
    afterGesture();
    return true;
}

// Samples outside the shown window are ignored, and on equal distance the lower-numbered series
// wins. Nothing changes when no curve qualifies.
void SeriesChart::selectNear(QPoint pos) {
    const int pane = paneAt(layout_, pos.y());
    if (pane < 0 || pos.x() < layout_.plot.left() || pos.x() >= layout_.plot.left() + layout_.plot.width())
        return;
    const ChartViewport &vp = model_.viewport();
    const TimeWindow w = vp.window();
    const int64_t t = timeAtColumn(layout_, w, pos.x());
    const QRect &pr = layout_.panes[static_cast<size_t>(pane)];
    // Of the curves in the pane, the one whose sample nearest in time is nearest the pointer.
    ChartSelection best;
    int bestDistance = 0;
    for (int i = 0; i < model_.seriesCount(); ++i) {
        const ChartSeries &s = model_.series(i);
        const int a = model_.axisOf(i);
        if (!s.visible || model_.axis(a).pane != pane || static_cast<size_t>(a) >= vp.axisCount())
            continue;
        const long k = s.nearestSample(t);
        if (k < 0 || s.times()[static_cast<size_t>(k)] < w.start || s.times()[static_cast<size_t>(k)] > w.end)
            continue;
        const int d = std::abs(
            valueRow(pr, vp.range(static_cast<size_t>(a)), s.values()[static_cast<size_t>(k)]) - pos.y());
        if (best.series < 0 || d < bestDistance) {
            best = {i, k};
            bestDistance = d;
        }
    }
    if (best.series < 0)
        return;
    model_.selection = best;
    render();
    emit sampleSelected(best.series, best.sample);
}

// The cursor line is hidden while dragging. bare_ leaves out both overlays.
void SeriesChart::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (picture_.isNull()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    p.drawImage(0, 0, picture_);
    if (bare_)
        return;
    if (cursorX_ >= 0 && drag_ == Drag::None)
        drawCursorOverlay(p, layout_, model_, style_, cursorX_);
    if (focused_)
        drawFocusFrame(p, layout_, style_);
}

// grab() renders through paintEvent, so bare_ keeps the cursor line and focus frame out of the
// image.
QImage SeriesChart::snapshot() {
    if (width() <= 0 || height() <= 0)
        return {};
    bare_ = true;
    const QImage image = grab().toImage();
    bare_ = false;
    return image;
}

void SeriesChart::focusInEvent(QFocusEvent *event) {
    focused_ = true;
    update();
    QWidget::focusInEvent(event);
}

void SeriesChart::focusOutEvent(QFocusEvent *event) {
    focused_ = false;
    update();
    QWidget::focusOutEvent(event);
}

// Kept pictures have the old size, so all are dropped and the chart is repainted in full.
void SeriesChart::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    pictureCurrent_ = false;
    forgetRecent();
    render();
}

// A press only arms a drag. It becomes a rubber-band zoom (with Shift) or a pan once it has moved
// kDragThreshold pixels. The window at the press is saved so the pan can be measured from it.
void SeriesChart::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && layout_.plot.contains(event->position().toPoint()) &&
        model_.viewport().hasData()) {
        drag_ = Drag::Pending;
        dragStart_ = event->position().toPoint();
        dragShift_ = event->modifiers() & Qt::ShiftModifier;
        dragWindow_ = model_.viewport().window();
    }
    QWidget::mousePressEvent(event);
}

void SeriesChart::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    if (drag_ != Drag::None && (event->buttons() & Qt::LeftButton)) {
        // This is the Manhattan distance, so moving 2 right and 2 down already reaches the
        // threshold of 4.
        if (drag_ == Drag::Pending && (pos - dragStart_).manhattanLength() >= kDragThreshold) {
            drag_ = dragShift_ ? Drag::Rect : Drag::Pan;
            if (drag_ == Drag::Pan) {
                model_.viewport().pushView();
                setCursor(Qt::ClosedHandCursor);
            }
        }
        if (drag_ == Drag::Pan) {
            // Measured from the press, so a long drag gathers no rounding.
            ChartViewport &vp = model_.viewport();
            const int w = std::max(layout_.plot.width() - 1, 1);
            vp.setWindow(dragWindow_);
            vp.pan(-std::llround(static_cast<double>(pos.x() - dragStart_.x()) *
                                 static_cast<double>(dragWindow_.span()) / w));
            afterGesture();
            return;
        }
        if (drag_ == Drag::Rect) {
            if (!rubberBand_)
                rubberBand_ = new QRubberBand(QRubberBand::Rectangle, this);
            rubberBand_->setGeometry(QRect(dragStart_, pos).normalized());
            rubberBand_->show();
            return;
        }
    }
    // Outside the plot the cursor is -1 and cursorMoved reports -1 instead of a time. The signal
    // fires only when the column changes.
    const int x = layout_.plot.contains(pos) ? pos.x() : -1;
    if (x != cursorX_) {
        cursorX_ = x;
        update();
        emit cursorMoved(x >= 0 ? timeAtColumn(layout_, model_.viewport().window(), x) : -1);
    }
    QWidget::mouseMoveEvent(event);
}

// A rubber band narrower than 3 pixels is discarded instead of zooming into an almost empty
// window.
void SeriesChart::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        if (drag_ == Drag::Rect) {
            if (rubberBand_)
                rubberBand_->hide();
            const QRect r = QRect(dragStart_, event->position().toPoint()).normalized();
            if (r.width() >= 3)
                zoomToRect(r);
        } else if (drag_ == Drag::Pan) {
            unsetCursor();
        }
        drag_ = Drag::None;
    }
    QWidget::mouseReleaseEvent(event);
}

void SeriesChart::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        selectNear(event->position().toPoint());
    QWidget::mouseDoubleClickEvent(event);
}

// angleDelta gives 120 per notch. One notch up gives a factor of 0.8 and one notch down gives
// 1/0.8 = 1.25, so the two cancel. Ctrl zooms the values instead of time.
void SeriesChart::wheelEvent(QWheelEvent *event) {
    const int steps = event->angleDelta().y();
    if (steps == 0 || !model_.viewport().hasData()) {
        QWidget::wheelEvent(event);
        return;
    }
    const double factor = std::pow(kWheelFactor, steps / 120.0);
    const QPoint pos = event->position().toPoint();
    if (event->modifiers() & Qt::ControlModifier)
        zoomValuesAt(factor, pos.y());
    else
        zoomTimeAt(factor, pos.x());
    event->accept();
}

// The arrow keys pan by a tenth of the plot width, and Left passes a positive dx just as dragging
// right does. Plus and minus zoom by 0.5 and 2.0 about the plot centre.
void SeriesChart::keyPressEvent(QKeyEvent *event) {
    if (!model_.viewport().hasData()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int centre = layout_.plot.left() + layout_.plot.width() / 2;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        panBy((event->key() == Qt::Key_Left ? 1 : -1) * std::max(layout_.plot.width() / 10, 1));
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomTimeAt(0.5, centre);
        break;
    case Qt::Key_Minus:
        zoomTimeAt(2.0, centre);
        break;
    case Qt::Key_Home:
    case Qt::Key_0:
        fitAll();
        break;
    case Qt::Key_End:
        goToEnd();
        break;
    case Qt::Key_Backspace:
        zoomBack();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Clears the cursor and reports -1, just as moving off the plot does.
void SeriesChart::leaveEvent(QEvent *event) {
    if (cursorX_ >= 0) {
        cursorX_ = -1;
        update();
        emit cursorMoved(-1);
    }
    QWidget::leaveEvent(event);
}

} // namespace vl
