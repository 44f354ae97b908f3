#include "controls/series_chart_render.h"

#include "model/nice_scale.h"
#include "model/time_ticks.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <numeric>
#include <optional>

namespace vl {

namespace {

QColor fromBgr(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

struct Palette {
    QColor margin, plot, grid, text, frame;
};

Palette paletteFor(const ChartStyle &style) {
    const ChartTheme theme = style.paper ? ChartTheme::Light : style.theme;
    const ChartColours c = chartColours(theme);
    Palette p;
    p.plot = fromBgr(c.plot);
    p.grid = fromBgr(c.grid);
    if (theme == ChartTheme::Light) {
        p.margin = style.paper ? Qt::white : QColor(0xF0, 0xF0, 0xF0);
        p.text = Qt::black;
        p.frame = QColor(0x40, 0x40, 0x40);
    } else {
        p.margin = QColor(0x20, 0x20, 0x20);
        p.text = QColor(0xE0, 0xE0, 0xE0);
        p.frame = QColor(0x80, 0x80, 0x80);
    }
    return p;
}

uint32_t bgrOf(const QColor &c) {
    return static_cast<uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// A curve's colour as a text on the margin: the dark theme's dark blue temperature labels would
// not read on its dark grey, so they are lightened there; the curve keeps its own colour.
QColor readableText(const QColor &colour, const QColor &background) {
    return fromBgr(readableOn(bgrOf(colour), bgrOf(background)));
}

// Pens are given in screen pixels; a 1200 dpi page widens them to the same look.
double penScale(const QPainter &p) {
    const QPaintDevice *d = p.device();
    return d ? std::max(1.0, d->logicalDpiX() / 96.0) : 1.0;
}

QPen makePen(const QColor &c, double width, Qt::PenStyle style) {
    QPen pen(c);
    pen.setWidthF(width <= 1.0 ? 0.0 : width); // 0: the raster engine's fast one-pixel line
    pen.setStyle(style);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The widest a time label gets: a date or a clock.
int timeLabelWidth(const QFontMetrics &fm) {
    return std::max(fm.horizontalAdvance(QStringLiteral("0000-00-00")),
                    fm.horizontalAdvance(QStringLiteral("00:00:00")));
}

// The axis of each side of each pane that labels it: the first labelled one.
struct PaneAxes {
    int left = -1, right = -1;
};
std::vector<PaneAxes> paneAxes(const SeriesChartModel &m) {
    std::vector<PaneAxes> out(static_cast<size_t>(m.paneCount()));
    for (int a = 0; a < m.axisCount(); ++a) {
        const ValueAxis &ax = m.axis(a);
        if (!ax.labelled)
            continue;
        int &slot = ax.side == AxisSide::Left ? out[static_cast<size_t>(ax.pane)].left
                                              : out[static_cast<size_t>(ax.pane)].right;
        if (slot < 0)
            slot = a;
    }
    return out;
}

} // namespace

QColor curveColour(const ChartSeries &s, bool paper) {
    return paper && s.paperColour.isValid() ? s.paperColour : s.colour;
}

namespace {

// One colour when every shown series of the axis has it (so a left and a right axis say whose
// scale they are), else the text colour.
QColor axisColour(const SeriesChartModel &m, int axis, const QColor &text, bool paper) {
    QColor c;
    for (int i = 0; i < m.seriesCount(); ++i) {
        if (!m.series(i).visible || m.axisOf(i) != axis)
            continue;
        const QColor own = curveColour(m.series(i), paper);
        if (c.isValid() && c != own)
            return text;
        c = own;
    }
    return c.isValid() ? c : text;
}

// Lays out (and with paint, draws) the legend in rows across width; returns its height.
int drawLegend(QPainter *p, const std::vector<LegendItem> &items, const QFontMetrics &fm, QPoint origin,
               int width, const QColor &text, double scale) {
    if (items.empty())
        return 0;
    const int lineHeight = fm.height() * 5 / 4;
    const int sample = 3 * fm.averageCharWidth(), gap = fm.averageCharWidth();
    int x = 0, y = fm.height() / 4;
    for (const LegendItem &it : items) {
        const int w = sample + gap + fm.horizontalAdvance(it.text);
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineHeight;
        }
        if (p) {
            const int mid = origin.y() + y + lineHeight / 2;
            p->setPen(makePen(it.colour, (it.curve ? 3.0 : 1.0) * scale, it.penStyle));
            p->drawLine(origin.x() + x, mid, origin.x() + x + sample, mid);
            p->setPen(text);
            p->drawText(QRect(origin.x() + x + sample + gap, origin.y() + y, w - sample, lineHeight),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, it.text);
        }
        x += w + 3 * gap;
    }
    return y + lineHeight;
}

// Rows of a pane's values: value `lo` on the pane's last row, `hi` on its first.
struct RowMap {
    double base, scale, lo;
    RowMap(const QRect &pane, const ValueRange &range)
        : base(pane.top() + pane.height() - 1),
          scale(range.hi > range.lo ? (pane.height() - 1) / (range.hi - range.lo) : 0.0), lo(range.lo) {}
    int operator()(double value) const {
        if (!(scale > 0) || !std::isfinite(value))
            return static_cast<int>(base) - 1000000;
        // Far-off values stay far off, and in int range. The floor by hand: std::floor is a
        // library call on the baseline instruction set, and this runs four times a column.
        const double y = std::clamp(base - (value - lo) * scale, -1.0e6, 1.0e6) + 0.5;
        const int t = static_cast<int>(y);
        return t - (t > y ? 1 : 0);
    }
};

// Curves straight into a 32-bit image. A curve is thousands of short, mostly vertical segments:
// writing their pixels directly is several times faster than the painter's general path, with
// the same picture for a solid opaque pen. A wide pen is a square stamp, where the painter's
// stroker would fill a self-overlapping outline of thousands of segments, a hundred times slower.
class ImageStroke {
  public:
    static constexpr int kMaxWidth = 4;

    // The image to write to, when the painter draws plain pixels onto one and the pen allows it.
    static QImage *target(QPainter &p, const QPen &pen) {
        QPaintDevice *d = p.device();
        if (!d || d->devType() != QInternal::Image || p.transform().type() > QTransform::TxTranslate ||
            pen.style() != Qt::SolidLine || pen.color().alpha() != 255 || pen.widthF() > kMaxWidth)
            return nullptr;
        auto *img = static_cast<QImage *>(d);
        const QImage::Format f = img->format();
        if (img->devicePixelRatio() != 1.0 || (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
                                               f != QImage::Format_ARGB32_Premultiplied))
            return nullptr;
        return img;
    }

    // Painter coordinates; the painter's translation is offset.
    ImageStroke(QImage &img, const QRect &clip, QPoint offset, QRgb colour, int width)
        : bits_(reinterpret_cast<QRgb *>(img.bits())), stride_(static_cast<int>(img.bytesPerLine() / 4)),
          colour_(colour), lo_(-(width / 2)), hi_(-(width / 2) + width - 1), dx_(offset.x()),
          dy_(offset.y()) {
        const QRect r = clip.translated(offset).intersected(img.rect());
        left_ = r.left();
        top_ = r.top();
        right_ = r.left() + r.width();
        bottom_ = r.top() + r.height();
    }

    // From a to b, b itself left to what comes next.
    void line(QPoint a, QPoint b) {
        int x0 = a.x() + dx_, y0 = a.y() + dy_;
        int x1 = b.x() + dx_, y1 = b.y() + dy_;
        if (x0 == x1) {
            rawSpan(x0, std::min(y0, y1), std::max(y0, y1));
            return;
        }
        // A value zoomed far out of the pane would take a step a row: the segment is cut to the
        // pane's rows first. Only rows are cut, never columns, so a repaint of some columns
        // steps exactly as the whole picture did.
        const int yMin = top_ - kMaxWidth, yMax = bottom_ + kMaxWidth;
        if ((y0 < yMin && y1 < yMin) || (y0 > yMax && y1 > yMax))
            return;
        auto cut = [&](int &x, int &y, int xo, int yo, int edge) {
            x = static_cast<int>(x + std::lround(static_cast<double>(xo - x) * (edge - y) / (yo - y)));
            y = edge;
        };
        if (y0 < yMin || y0 > yMax)
            cut(x0, y0, x1, y1, y0 < yMin ? yMin : yMax);
        if (y1 < yMin || y1 > yMax)
            cut(x1, y1, x0, y0, y1 < yMin ? yMin : yMax);
        if (x0 == x1) {
            rawSpan(x0, std::min(y0, y1), std::max(y0, y1));
            return;
        }
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        if (dx == 1) {
            // The common case, one column to the next: the steps below keep to the first column
            // for the first half of the rows, then take the rest in the second, so the same
            // pixels come as two spans without stepping.
            const int keep = std::max(0, (-dy - 1) / 2);
            const int turn = y0 + sy * keep;
            rawSpan(x0, std::min(y0, turn), std::max(y0, turn));
            if (-dy >= keep + 2)
                rawSpan(x1, std::min(turn + sy, y1 - sy), std::max(turn + sy, y1 - sy));
            return;
        }
        int err = dx + dy;
        // The steps' pixels go out as runs down a column: the same pixels, one span each.
        int runX = x0, runFrom = y0, runTo = y0;
        while (x0 != x1 || y0 != y1) {
            if (x0 != runX) {
                rawSpan(runX, std::min(runFrom, runTo), std::max(runFrom, runTo));
                runX = x0;
                runFrom = y0;
            }
            runTo = y0;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
        rawSpan(runX, std::min(runFrom, runTo), std::max(runFrom, runTo));
    }

    // Column x from row top to row bottom, both included.
    void span(int x, int top, int bottom) { rawSpan(x + dx_, top + dy_, bottom + dy_); }

  private:
    void rawSpan(int x, int top, int bottom) {
        const int y0 = std::max(top + lo_, top_), y1 = std::min(bottom + hi_, bottom_ - 1);
        if (y0 > y1)
            return;
        for (int ox = lo_; ox <= hi_; ++ox) {
            const int xx = x + ox;
            if (xx < left_ || xx >= right_)
                continue;
            QRgb *px = bits_ + static_cast<ptrdiff_t>(y0) * stride_ + xx;
            for (int y = y0; y <= y1; ++y, px += stride_)
                *px = colour_;
        }
    }

    QRgb *bits_;
    int stride_;
    QRgb colour_;
    int lo_, hi_;
    int dx_, dy_;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// Draws the curve within clip, a part of pane: all of it, or the columns of a repaint, where only
// the samples of those columns are reduced.
// A dot on each sample the columns hold: every sample where they are sparse, the extremes of
// each column where they are dense.
void drawMarkers(QPainter &p, const ChartSeries &s, const std::vector<ColumnPoint> &cols, const RowMap &row,
                 const QColor &colour, const QRect &clip, double scale) {
    const int r = std::max(1, static_cast<int>(std::lround(s.markerRadius * scale)));
    const float *v = s.values().data();
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const ColumnPoint &c : cols) {
        const size_t idx[4] = {c.first, c.lo, c.hi, c.last};
        for (int k = 0; k < 4; ++k) {
            if ((k > 0 && idx[k] == idx[k - 1]) || !std::isfinite(v[idx[k]]))
                continue;
            p.drawEllipse(QPoint(c.x, row(v[idx[k]])), r, r);
        }
    }
    p.restore();
}

void drawCurve(QPainter &p, const ChartSeries &s, const QColor &colour, const ColumnMap &map, const QRect &pane,
               const QRect &clip, const ValueRange &range, double scale, std::vector<ColumnPoint> &cols,
               QPolygon &poly) {
    if (clip.isEmpty())
        return;
    const int64_t windowEnd = map.start + map.span;
    s.reduce(map, cols, std::max(map.start, map.timeOfColumn(clip.left() - map.left)),
             std::min(windowEnd, map.timeOfColumn(clip.left() + clip.width() - map.left) - 1));
    if (cols.empty())
        return;
    const QPen pen = makePen(colour, s.penWidth * scale, s.penStyle);
    const RowMap row(pane, range);
    const float *v = s.values().data();
    if (QImage *image = ImageStroke::target(p, pen)) {
        // Into each column the line from the last one, then the column's whole span once.
        ImageStroke stroke(*image, clip,
                           QPoint(static_cast<int>(p.transform().dx()), static_cast<int>(p.transform().dy())),
                           pen.color().rgb(), std::max(static_cast<int>(std::lround(pen.widthF())), 1));
        QPoint last;
        bool joined = false;
        for (const ColumnPoint &c : cols) {
            if (joined && !c.breakBefore)
                stroke.line(last, QPoint(c.x, row(v[c.first])));
            stroke.span(c.x, row(v[c.hi]), row(v[c.lo]));
            last = QPoint(c.x, row(v[c.last]));
            joined = true;
        }
        if (s.markerRadius > 0)
            drawMarkers(p, s, cols, row, colour, clip, scale);
        return;
    }
    p.save();
    p.setPen(pen);
    p.setClipRect(clip, Qt::IntersectClip);
    auto flush = [&] {
        if (poly.size() == 1)
            p.drawPoint(poly.first());
        else if (poly.size() > 1)
            p.drawPolyline(poly);
        poly.clear();
    };
    poly.clear();
    for (const ColumnPoint &c : cols) {
        if (c.breakBefore)
            flush();
        // First, the extremes in the order they came, last: the line runs through the column
        // as the samples did.
        size_t idx[4] = {c.first, std::min(c.lo, c.hi), std::max(c.lo, c.hi), c.last};
        for (int k = 0; k < 4; ++k) {
            if (k > 0 && idx[k] == idx[k - 1])
                continue;
            poly.append(QPoint(c.x, row(v[idx[k]])));
        }
    }
    flush();
    p.restore();
    if (s.markerRadius > 0)
        drawMarkers(p, s, cols, row, colour, clip, scale);
}

void drawSelection(QPainter &p, const SeriesChartModel &m, const ChartLayout &l, const Palette &pal,
                   double scale) {
    const ChartSelection sel = m.selection;
    if (sel.series < 0 || sel.series >= m.seriesCount() || sel.sample < 0)
        return;
    const ChartSeries &s = m.series(sel.series);
    const auto i = static_cast<size_t>(sel.sample);
    const TimeWindow w = m.viewport().window();
    if (!s.visible || i >= s.size() || s.times()[i] < w.start || s.times()[i] > w.end ||
        !std::isfinite(s.values()[i]))
        return;
    const int axis = m.axisOf(sel.series);
    const QRect &pane = l.panes[static_cast<size_t>(m.axis(axis).pane)];
    const int x = columnMap(l, w).column(s.times()[i]);
    const int y = std::clamp(valueRow(pane, m.viewport().range(static_cast<size_t>(axis)), s.values()[i]),
                             pane.top(), pane.bottom());
    const int r = static_cast<int>(4 * scale);
    const QPoint tri[3] = {{x, y - 1}, {x - r, y - 2 * r}, {x + r, y - 2 * r}};
    p.setPen(Qt::NoPen);
    p.setBrush(pal.text);
    p.drawPolygon(tri, 3);
    p.setBrush(Qt::NoBrush);
}

// The markers' lines through every pane, then their labels at the top of the first pane, each
// on a box of the plot's colour so it reads over the curves and the other markers' lines; a
// label that would run into the one before it goes a line lower.
void drawTimeMarkers(QPainter &p, const SeriesChartModel &m, const ChartLayout &l, const ColumnMap &map,
                     const Palette &pal, const QFontMetrics &fm, double scale) {
    if (m.markers.empty() || l.panes.empty())
        return;
    const TimeWindow w = m.viewport().window();
    auto columnOf = [&](const TimeMarker &mk) {
        if (mk.time < w.start || mk.time > w.end)
            return -1;
        const int x = map.column(mk.time);
        return x >= l.plot.left() && x < l.plot.left() + l.plot.width() ? x : -1;
    };
    for (const TimeMarker &mk : m.markers) {
        const int x = columnOf(mk);
        if (x < 0)
            continue;
        p.setPen(makePen(mk.colour.isValid() ? mk.colour : pal.text, 2.0 * scale, Qt::SolidLine));
        for (const QRect &pane : l.panes)
            p.drawLine(x, pane.top(), x, pane.top() + pane.height() - 1);
    }
    const int pad = std::max(fm.averageCharWidth() / 2, 1);
    const QRect &top = l.panes.front();
    std::vector<int> lineRight; // the right end of the last label on each line
    for (const TimeMarker &mk : m.markers) {
        const int x = columnOf(mk);
        if (x < 0 || mk.label.isEmpty())
            continue;
        const int tw = fm.horizontalAdvance(mk.label) + 2 * pad, th = fm.height();
        // Right of the line, or left of it near the plot's right edge.
        int lx = x + 2 * pad;
        if (lx + tw > top.left() + top.width())
            lx = std::max(top.left() + 1, x - 2 * pad - tw);
        size_t line = 0;
        while (line < lineRight.size() && lx <= lineRight[line])
            ++line;
        if (line == lineRight.size())
            lineRight.push_back(INT_MIN);
        lineRight[line] = lx + tw;
        const QRect box(lx, top.top() + pad + static_cast<int>(line) * (th + pad), tw, th);
        if (box.bottom() >= top.top() + top.height())
            continue;
        p.fillRect(box, pal.plot);
        p.setPen(makePen(mk.colour.isValid() ? mk.colour : pal.frame, scale, Qt::SolidLine));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(pal.text);
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, mk.label);
    }
}

} // namespace

QColor seriesColour(int index, ChartTheme theme) {
    // Built once per theme: the record channels' colours, then hues around the circle at a few
    // strengths, each lifted to read on the plot and taken only if it tells apart from every
    // colour taken before, so that an overlay of loggers never shows two curves alike.
    static const std::array<std::vector<uint32_t>, 2> palettes = [] {
        std::array<std::vector<uint32_t>, 2> out;
        for (ChartTheme t : {ChartTheme::Dark, ChartTheme::Light}) {
            const uint32_t plot = chartColours(t).plot;
            std::vector<uint32_t> &p = out[static_cast<size_t>(t)];
            auto offer = [&](uint32_t bgr) {
                const uint32_t c = readableOn(bgr, plot);
                if (std::all_of(p.begin(), p.end(), [c](uint32_t q) { return coloursApart(c, q); }))
                    p.push_back(c);
            };
            for (int ch = 0; ch < 6; ++ch)
                offer(channelColour(ch, t));
            for (const auto &[sat, val] : {std::pair{230, 230}, std::pair{255, 140}, std::pair{110, 255},
                                           std::pair{255, 90}, std::pair{160, 180}})
                for (int hue = 0; hue < 360; hue += 10) {
                    const QColor c = QColor::fromHsv(hue, sat, val);
                    offer(static_cast<uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16)));
                }
        }
        return out;
    }();
    const std::vector<uint32_t> &p = palettes[static_cast<size_t>(theme == ChartTheme::Light)];
    return fromBgr(p[static_cast<size_t>(std::max(index, 0)) % p.size()]);
}

int distinctSeriesColours(ChartTheme theme) {
    int n = 1;
    while (n < 64 && seriesColour(n, theme) != seriesColour(0, theme))
        ++n;
    return n;
}

ChartLayout layoutChart(const QRect &rect, const ChartMetrics &m) {
    ChartLayout l;
    const int cw = std::max(m.charWidth, 1), lh = std::max(m.lineHeight, 1);
    int top = rect.top() + lh / 2 + 2; // room for the top pane's highest label
    if (m.readoutStrip) {
        l.readout = QRect(rect.left(), rect.top() + 2, rect.width(), lh + 2);
        top = l.readout.bottom() + 1 + lh / 2 + 2;
    }
    // A time label is centred on its tick; the margins keep half of one inside the rectangle.
    const int left = rect.left() + std::max(m.leftLabelWidth + cw, 2 * cw);
    const int right = rect.left() + rect.width() - std::max(m.rightLabelWidth + cw, 2 * cw);
    int bottom = rect.top() + rect.height();
    if (m.legendHeight > 0) {
        l.legend = QRect(rect.left(), bottom - m.legendHeight, rect.width(), m.legendHeight);
        bottom -= m.legendHeight;
    }
    const int axisHeight = std::max(m.timeLabelLines, 1) * lh + cw / 2 + 2;
    l.timeAxis = QRect(rect.left(), bottom - axisHeight, rect.width(), axisHeight);
    bottom -= axisHeight;
    l.plot = QRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    l.timeAxis.setTop(l.plot.top() + l.plot.height());
    l.timeAxis.setHeight(axisHeight);

    const int n = std::max(m.paneCount, 1);
    // Between panes: room for the labels at the bottom of one and the top of the next.
    const int gap = n > 1 ? lh / 2 + 4 : 0;
    const int room = std::max(l.plot.height() - gap * (n - 1), 0);
    // Pane k spans the k-th n-th of the room, so heights differ by a pixel at most.
    for (int k = 0; k < n; ++k) {
        const int t = l.plot.top() + k * room / n + k * gap;
        const int b = l.plot.top() + (k + 1) * room / n + k * gap;
        l.panes.emplace_back(l.plot.left(), t, l.plot.width(), b - t);
    }
    return l;
}

ColumnMap columnMap(const ChartLayout &layout, const TimeWindow &window) {
    return ColumnMap{window.start, std::max<int64_t>(window.span(), 1), layout.plot.left(),
                     std::max(layout.plot.width(), 1)};
}

int64_t timeAtColumn(const ChartLayout &layout, const TimeWindow &window, int x) {
    const int w = layout.plot.width();
    if (w <= 1)
        return window.start;
    const double share = static_cast<double>(x - layout.plot.left()) / (w - 1);
    return window.start + std::llround(share * static_cast<double>(window.span()));
}

int valueRow(const QRect &pane, const ValueRange &range, double value) {
    return RowMap(pane, range)(value);
}

double valueAtRow(const QRect &pane, const ValueRange &range, int y) {
    if (pane.height() <= 1)
        return range.lo;
    return range.lo + static_cast<double>(pane.top() + pane.height() - 1 - y) * (range.hi - range.lo) /
                          (pane.height() - 1);
}

int paneAt(const ChartLayout &layout, int y) {
    for (size_t k = 0; k < layout.panes.size(); ++k)
        if (y >= layout.panes[k].top() && y < layout.panes[k].top() + layout.panes[k].height())
            return static_cast<int>(k);
    return -1;
}

QString formatValue(double value, int decimals, QChar decimalPoint) {
    if (!std::isfinite(value))
        return QStringLiteral("--");
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::clamp(decimals, 0, 9));
    if (res.ec != std::errc())
        return QStringLiteral("--");
    QString s = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
    // "-0.0" reads as a reading below zero.
    if (s.startsWith(QLatin1Char('-')) && std::all_of(s.begin() + 1, s.end(), [](QChar c) {
            return c == QLatin1Char('0') || c == QLatin1Char('.');
        }))
        s.remove(0, 1);
    if (decimalPoint != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), decimalPoint);
    return s;
}

QString formatTime(int64_t t, const std::string &format) {
    // Floor to the second, also before 1970.
    const std::time_t secs = static_cast<std::time_t>(t >= 0 ? t / 1000 : -((-t + 999) / 1000));
    std::tm tmv{};
    if (!localtime_r(&secs, &tmv))
        return {};
    char buf[128];
    const size_t n = std::strftime(buf, sizeof buf, format.c_str(), &tmv);
    return QString::fromLocal8Bit(buf, static_cast<int>(n));
}

std::vector<ValueTick> valueTicks(const ValueRange &range, int height, int lineHeight, int minDecimals,
                                  QChar decimalPoint) {
    std::vector<ValueTick> out;
    if (!(range.hi > range.lo) || height <= 0)
        return out;
    const double span = range.hi - range.lo;
    const int divisions = std::clamp(height / std::max(3 * lineHeight, 1), 1, 20);
    double step = niceStep(span / divisions);
    std::vector<double> ticks = axisTicks(range.lo, range.hi, step);
    // Two labels at least where their digits fit apart (three quarters of a line: a line's
    // height includes room above and below them): one label gives no scale (the short panes
    // of a live trend with many channels).
    while (ticks.size() < 2) {
        const double finer = niceStep(step * 0.499);
        if (!(finer < step) || finer / span * height < 0.75 * lineHeight)
            break;
        step = finer;
        ticks = axisTicks(range.lo, range.hi, step);
    }
    const int decimals = std::max(stepDecimals(step), minDecimals);
    for (double v : ticks)
        out.push_back({v, formatValue(v, decimals, decimalPoint)});
    return out;
}

std::vector<LegendItem> legendItems(const SeriesChartModel &m, bool paper) {
    std::vector<LegendItem> items;
    auto shownName = [&](int i) {
        const ChartSeries &s = m.series(i);
        return s.name.isEmpty() ? QStringLiteral("%1").arg(i + 1) : s.name;
    };
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries &s = m.series(i);
        if (!s.visible)
            continue;
        const QString name = shownName(i);
        items.push_back({!s.legendText.isEmpty() ? s.legendText
                         : s.unit.isEmpty()      ? name
                                                 : name + QStringLiteral(" (") + s.unit + QLatin1Char(')'),
                         curveColour(s, paper), s.penStyle, true});
    }
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries &s = m.series(i);
        if (!s.visible)
            continue;
        for (const AlarmLine &a : s.alarms) {
            const QString text = a.name.isEmpty()
                                     ? shownName(i) + QLatin1Char(' ') + formatValue(a.value, s.decimals)
                                     : a.name;
            items.push_back({text, a.colour, a.penStyle, false});
        }
    }
    return items;
}

ChartLayout chartLayoutFor(const QPaintDevice *device, const QRect &rect, const SeriesChartModel &m,
                           const ChartStyle &style) {
    const QFontMetrics fm(style.font, const_cast<QPaintDevice *>(device));
    const int lh = fm.height(), cw = std::max(fm.averageCharWidth(), 1);
    const ChartViewport &vp = m.viewport();

    // The labels' widths set the margins; their count depends on the panes' heights, which a
    // first guess gives closely enough.
    ChartMetrics mt;
    mt.lineHeight = lh;
    mt.charWidth = cw;
    mt.paneCount = m.paneCount();
    mt.readoutStrip = style.readoutStrip;
    const int guess = std::max((rect.height() - 5 * lh) / mt.paneCount, 1);
    auto widest = [&](int axis) {
        int w = 0;
        if (axis >= 0 && static_cast<size_t>(axis) < vp.axisCount())
            for (const ValueTick &t :
                 valueTicks(vp.range(static_cast<size_t>(axis)), guess, lh, m.axis(axis).minDecimals,
                            style.decimalPoint))
                w = std::max(w, fm.horizontalAdvance(t.text));
        return w;
    };
    // Room for the usual labels at least, so that the plot does not jump sideways while the
    // values are zoomed or their automatic range follows the window.
    const int usual = fm.horizontalAdvance(QStringLiteral("-000.0"));
    for (const PaneAxes &pa : paneAxes(m)) {
        if (pa.left >= 0)
            mt.leftLabelWidth = std::max({mt.leftLabelWidth, usual, widest(pa.left)});
        if (pa.right >= 0)
            mt.rightLabelWidth = std::max({mt.rightLabelWidth, usual, widest(pa.right)});
    }
    if (style.legend) {
        // The legend starts under the plot; the plot's left edge is about the label width in.
        mt.legendHeight = drawLegend(nullptr, legendItems(m, style.paper), fm, rect.topLeft(),
                                     rect.width() - 2 * cw - mt.leftLabelWidth, QColor(), 1.0);
    }
    ChartLayout l = layoutChart(rect, mt);
    l.maxTimeTicks = std::max(l.plot.width() / (timeLabelWidth(fm) + 2 * cw), 2);
    return l;
}

TimeTicks timeAxisTicks(const ChartLayout &layout, const TimeWindow &w, const std::string &dateFormat) {
    // Whole seconds inside the window.
    const int64_t fromS = w.start >= 0 ? (w.start + 999) / 1000 : -((-w.start) / 1000);
    const int64_t toS = w.end >= 0 ? w.end / 1000 : -((-w.end + 999) / 1000);
    return toS >= fromS ? timeTicks(fromS, toS, layout.maxTimeTicks, dateFormat) : TimeTicks{};
}

ChartLayout renderChart(QPainter &p, const QRect &rect, const SeriesChartModel &m, const ChartStyle &style,
                        const ColumnSpan *columns) {
    const Palette pal = paletteFor(style);
    const double scale = penScale(p);
    const QFontMetrics fm(style.font, p.device());
    const int lh = fm.height(), cw = std::max(fm.averageCharWidth(), 1);
    const ChartViewport &vp = m.viewport();
    const std::vector<PaneAxes> sides = paneAxes(m);
    auto rangeOf = [&](int axis) {
        return axis >= 0 && static_cast<size_t>(axis) < vp.axisCount() ? vp.range(static_cast<size_t>(axis))
                                                                       : ValueRange{};
    };
    const std::vector<LegendItem> legend = style.legend ? legendItems(m, style.paper) : std::vector<LegendItem>{};
    const ChartLayout l = chartLayoutFor(p.device(), rect, m, style);

    p.save();
    // A repaint of some columns: every layer is drawn again, but only there and on the time axis.
    QRect strip = l.plot;
    if (columns) {
        strip = QRect(QPoint(std::max(columns->first, l.plot.left()), l.plot.top()),
                      QPoint(std::min(columns->last, l.plot.left() + l.plot.width()) - 1, l.plot.bottom()));
        p.setClipRegion(QRegion(strip) +
                        QRegion(l.timeAxis.adjusted(0, 0, 0, rect.bottom() - l.timeAxis.bottom())));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(style.font);
    if (l.plot.width() < 2 || l.plot.height() < 2) {
        p.fillRect(rect, pal.margin);
        p.restore();
        return l;
    }
    // Each pixel once: the margins around the panes, then the panes (a day's live trend is
    // painted every second; a second fill of the whole picture is a tenth of it).
    const QRegion margins = QRegion(rect) - QRegion(l.plot) +
                            (QRegion(l.plot) - std::accumulate(l.panes.begin(), l.panes.end(), QRegion()));
    for (const QRect &r : margins)
        p.fillRect(r, pal.margin);
    for (const QRect &pane : l.panes)
        p.fillRect(pane, pal.plot);

    const TimeWindow w = vp.window();
    const ColumnMap map = columnMap(l, w);
    // The window's first column counted from the epoch, in whole columns.
    int64_t firstColumn = 0;
    if (map.width > 1) {
        const int64_t scaled = map.start * (map.width - 1);
        firstColumn = scaled / map.span - (scaled % map.span < 0 ? 1 : 0);
    }
    // Solid lines in a shade between the theme's grid and plot colours: as light as the dotted
    // grid of old, and the same at every column, so a picture shifted by a pan stays exact.
    const QColor gridShade = QColor::fromRgbF(0.4f * pal.grid.redF() + 0.6f * pal.plot.redF(),
                                              0.4f * pal.grid.greenF() + 0.6f * pal.plot.greenF(),
                                              0.4f * pal.grid.blueF() + 0.6f * pal.plot.blueF());
    const QPen gridPen = makePen(gridShade, scale, Qt::SolidLine);

    // Time grid and labels: round clock steps, labels saying what changes.
    const TimeTicks ticks = timeAxisTicks(l, w, m.dateFormat);
    int lastLabelRight = INT_MIN;
    for (const TimeTick &t : ticks.ticks) {
        const int x = map.column(t.time * 1000);
        // Also under the frame's columns: a picture shifted after a pan brings them inside.
        if (x >= l.plot.left() && x < l.plot.left() + l.plot.width()) {
            p.setPen(gridPen);
            for (const QRect &pane : l.panes)
                p.drawLine(x, pane.top(), x, pane.top() + pane.height() - 1);
        }
        const QString upper = QString::fromStdString(t.clock.empty() ? t.date : t.clock);
        const QString lower = QString::fromStdString(t.clock.empty() ? std::string() : t.date);
        const int tw = std::max(fm.horizontalAdvance(upper), fm.horizontalAdvance(lower));
        // Centred on the tick, but kept inside the chart's rectangle.
        const int lx = std::clamp(x - tw / 2, rect.left(), rect.left() + rect.width() - tw);
        if (lx <= lastLabelRight)
            continue;
        lastLabelRight = lx + tw + cw;
        p.setPen(pal.text);
        const int y0 = l.timeAxis.top() + cw / 2;
        p.drawText(QRect(lx, y0, tw, lh), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, upper);
        if (!lower.isEmpty())
            p.drawText(QRect(lx, y0 + lh, tw, lh), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                       lower);
    }

    // Value grid (of the left axis, else the right one) and labels.
    for (size_t k = 0; k < l.panes.size() && k < sides.size(); ++k) {
        const QRect &pane = l.panes[k];
        const int paneBottom = pane.top() + pane.height() - 1;
        bool grid = true;
        for (int axis : {sides[k].left, sides[k].right}) {
            if (axis < 0)
                continue;
            const ValueRange r = rangeOf(axis);
            const bool right = m.axis(axis).side == AxisSide::Right;
            const QColor colour = readableText(axisColour(m, axis, pal.text, style.paper), pal.margin);
            for (const ValueTick &t : valueTicks(r, pane.height(), lh, m.axis(axis).minDecimals, style.decimalPoint)) {
                const int y = valueRow(pane, r, t.value);
                if (grid && y > pane.top() && y < paneBottom) {
                    p.setPen(gridPen);
                    p.drawLine(pane.left(), y, pane.left() + pane.width() - 1, y);
                }
                const int tw = fm.horizontalAdvance(t.text);
                const int x = right ? pane.left() + pane.width() + cw / 2 : pane.left() - cw / 2 - tw;
                p.setPen(colour);
                p.drawText(QRect(x, y - lh / 2, tw, lh),
                           Qt::AlignVCenter | Qt::TextSingleLine | (right ? Qt::AlignLeft : Qt::AlignRight),
                           t.text);
            }
            grid = false;
        }
    }

    // Alarm lines, then the curves over them.
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries &s = m.series(i);
        if (!s.visible)
            continue;
        const int axis = m.axisOf(i);
        const QRect &pane = l.panes[static_cast<size_t>(m.axis(axis).pane)];
        for (const AlarmLine &a : s.alarms) {
            const int y = valueRow(pane, rangeOf(axis), a.value);
            if (y < pane.top() || y >= pane.top() + pane.height())
                continue;
            QPen pen = makePen(a.colour, scale, a.penStyle);
            if (a.penStyle != Qt::SolidLine && a.penStyle != Qt::NoPen) {
                // Dashes keep their place on the time axis, so that a picture shifted after a pan
                // by whole columns continues them exactly.
                const QList<qreal> pattern = pen.dashPattern();
                const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
                if (period > 0)
                    pen.setDashOffset(
                        std::fmod(std::fmod(static_cast<double>(firstColumn), period) + period, period));
            }
            p.setPen(pen);
            p.drawLine(pane.left(), y, pane.left() + pane.width() - 1, y);
        }
    }
    std::vector<ColumnPoint> cols;
    cols.reserve(static_cast<size_t>(l.plot.width()) + 4);
    QPolygon poly;
    poly.reserve(4 * l.plot.width() + 16);
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries &s = m.series(i);
        if (!s.visible || s.empty())
            continue;
        const int axis = m.axisOf(i);
        const QRect &pane = l.panes[static_cast<size_t>(m.axis(axis).pane)];
        drawCurve(p, s, curveColour(s, style.paper), map, pane, pane.intersected(strip), rangeOf(axis), scale,
                  cols, poly);
    }
    drawTimeMarkers(p, m, l, map, pal, fm, scale);
    drawSelection(p, m, l, pal, scale);

    p.setBrush(Qt::NoBrush);
    p.setPen(makePen(pal.frame, scale, Qt::SolidLine));
    for (const QRect &pane : l.panes)
        p.drawRect(pane.adjusted(0, 0, -1, -1));

    if (!legend.empty())
        drawLegend(&p, legend, fm, QPoint(l.plot.left(), l.legend.top()),
                   l.legend.left() + l.legend.width() - l.plot.left(), pal.text, scale);
    p.restore();
    return l;
}

std::vector<ReadoutItem> cursorReadout(const SeriesChartModel &m, int64_t time, QChar decimalPoint) {
    std::vector<ReadoutItem> items;
    items.push_back({QString(), QColor()});
    const TimeWindow w = m.viewport().window();
    // The values are samples, not the cursor's moment: the strip opens with the time of the
    // first value shown, and a curve whose sample is of another time says its own.
    std::optional<QString> leadTime;
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries &s = m.series(i);
        if (!s.visible)
            continue;
        // The sample nearest the cursor, if the window shows one.
        double value = NAN;
        const long k = s.nearestSample(time);
        const bool shown = k >= 0 && s.times()[static_cast<size_t>(k)] >= w.start &&
                           s.times()[static_cast<size_t>(k)] <= w.end;
        if (shown)
            value = s.values()[static_cast<size_t>(k)];
        QString text = s.name + QLatin1Char(' ') + formatValue(value, s.decimals, decimalPoint);
        if (!s.unit.isEmpty())
            text += QLatin1Char(' ') + s.unit;
        if (shown) {
            const QString own = formatTime(s.times()[static_cast<size_t>(k)], m.timeFormat);
            if (!leadTime)
                leadTime = own;
            else if (own != *leadTime)
                text += QStringLiteral(" (") + own + QLatin1Char(')');
        }
        items.push_back({text, s.colour});
    }
    items.front().text = leadTime ? *leadTime : formatTime(time, m.timeFormat);
    return items;
}

void drawCursorOverlay(QPainter &p, const ChartLayout &l, const SeriesChartModel &m, const ChartStyle &style,
                       int x) {
    if (x < l.plot.left() || x >= l.plot.left() + l.plot.width())
        return;
    const Palette pal = paletteFor(style);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(makePen(pal.text, 1, Qt::SolidLine));
    for (const QRect &pane : l.panes)
        p.drawLine(x, pane.top(), x, pane.top() + pane.height() - 1);
    if (!l.readout.isEmpty()) {
        p.setFont(style.font);
        const QFontMetrics fm(style.font, p.device());
        p.fillRect(l.readout, pal.margin);
        int at = l.plot.left();
        const int gap = 2 * fm.averageCharWidth();
        for (const ReadoutItem &it : cursorReadout(m, timeAtColumn(l, m.viewport().window(), x), style.decimalPoint)) {
            p.setPen(it.colour.isValid() ? readableText(it.colour, pal.margin) : pal.text);
            const int tw = fm.horizontalAdvance(it.text);
            p.drawText(QRect(at, l.readout.top(), tw, l.readout.height()),
                       Qt::AlignVCenter | Qt::TextSingleLine, it.text);
            at += tw + gap;
        }
    }
    p.restore();
}

QColor focusFrameColour(const ChartStyle &style) {
    QColor c = paletteFor(style).frame;
    c.setBlue(0xFF);
    return c;
}

void drawFocusFrame(QPainter &p, const ChartLayout &layout, const ChartStyle &style) {
    if (layout.plot.isEmpty())
        return;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(focusFrameColour(style), 1));
    p.drawRect(layout.plot.adjusted(-1, -1, 0, 0));
    p.drawRect(layout.plot.adjusted(-2, -2, 1, 1));
    p.restore();
}

} // namespace vl
