#include "controls/series_chart.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace vl {

namespace {

// A press that moves less than this is a click, not a drag.
constexpr int kDragThreshold = 4;
// One wheel notch (120) zooms in by a fifth; turning it back undoes it exactly.
constexpr double kWheelFactor = 0.8;

} // namespace

SeriesChart::SeriesChart(QWidget *parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel comes from the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    style_.font = font();
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setObjectName(QStringLiteral("seriesChartScrollBar"));
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, &SeriesChart::onScrollValue);
}

SeriesChart::~SeriesChart() = default;

void SeriesChart::updateChart() {
    model_.update();
    render();
}

void SeriesChart::render() {
    const qreal dpr = devicePixelRatioF();
    const QSize size = this->size() * dpr;
    if (size.isEmpty()) {
        picture_ = QImage();
        return;
    }
    if (picture_.size() != size || picture_.devicePixelRatio() != dpr) {
        picture_ = QImage(size, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(dpr);
    }
    const ScrollMapping scroll = model_.viewport().scroll();
    const int barHeight = scroll.needed ? scrollBar_->sizeHint().height() : 0;
    {
        QPainter p(&picture_);
        const QRect chartRect(0, 0, width(), std::max(height() - barHeight, 0));
        layout_ = renderChart(p, chartRect, model_, style_);
        if (barHeight > 0)
            p.fillRect(QRect(0, chartRect.height(), width(), barHeight), palette().window());
    }
    placeScrollBar();
    update();
}

void SeriesChart::placeScrollBar() {
    const ScrollMapping s = model_.viewport().scroll();
    if (!s.needed) {
        scrollBar_->hide();
        return;
    }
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
    model_.update();
    render();
    emit viewChanged();
}

void SeriesChart::afterGesture() {
    model_.update();
    render();
    emit viewChanged();
}

void SeriesChart::zoomTimeAt(double factor, int x) {
    ChartViewport &vp = model_.viewport();
    vp.pushView();
    vp.zoomTime(factor, timeAtColumn(layout_, vp.window(), x));
    afterGesture();
}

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

void SeriesChart::panBy(int dx) {
    ChartViewport &vp = model_.viewport();
    const int w = std::max(layout_.plot.width() - 1, 1);
    vp.pushView();
    vp.pan(-std::llround(static_cast<double>(dx) * static_cast<double>(vp.window().span()) / w));
    afterGesture();
}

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

bool SeriesChart::zoomBack() {
    if (!model_.viewport().popView())
        return false;
    afterGesture();
    return true;
}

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

void SeriesChart::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (picture_.isNull()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    p.drawImage(0, 0, picture_);
    if (cursorX_ >= 0 && drag_ == Drag::None)
        drawCursorOverlay(p, layout_, model_, style_, cursorX_);
}

void SeriesChart::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    render();
}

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
    const int x = layout_.plot.contains(pos) ? pos.x() : -1;
    if (x != cursorX_) {
        cursorX_ = x;
        update();
        emit cursorMoved(x >= 0 ? timeAtColumn(layout_, model_.viewport().window(), x) : -1);
    }
    QWidget::mouseMoveEvent(event);
}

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

void SeriesChart::leaveEvent(QEvent *event) {
    if (cursorX_ >= 0) {
        cursorX_ = -1;
        update();
        emit cursorMoved(-1);
    }
    QWidget::leaveEvent(event);
}

} // namespace vl
