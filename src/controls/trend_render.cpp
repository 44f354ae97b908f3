/*
 * Paints a TrendModel's chart with a QPainter, either into a screen image or onto a print page.
 * renderTrend first sizes the margins from the font and the widest value labels and lays the chart
 * out. It then fills the margins, frame and plot, draws the axes, alarm lines and titles, then
 * each visible curve, and finally the read-out strip on screen or the legend on paper. Curves go
 * through reduceColumns, which cuts the visible samples down to at most first, minimum, maximum
 * and last per pixel column. drawCurve draws those vertices by writing pixels straight into the
 * image, by painter polylines, or as integer-clipped segments when printing. Printing changes the
 * shared TrendState (colours, pen widths, margins, layout) and puts back a saved copy at the end.
 */
#include "controls/trend_render.h"

#include "controls/cell_font.h"

#include <QFontMetrics>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace vl {

namespace {

// Colours here are in the model's colour form and go through trendColor like every other chart
// colour; kNameBoxFill fills the name boxes of the read-out strip.
constexpr uint32_t kTitleBackground = 0xDCDCDC;
constexpr uint32_t kNameBoxFill = 0xFADCDC;
// Widest pen that is drawn by stamping a square: PixelPen accepts only widths up to this, and the
// polyline path stamps solid pens from 2 up to it; wider or styled pens go to the painter's
// stroker.
constexpr int kMaxStampedWidth = 4;

// Character cell of the label font (lw, lh) and of the title font (tw, th), measured once at the
// start of renderTrend; label widths are estimated as character count times lw.
struct Metrics {
    int lw, lh, tw, th;
};

// If the font reports no usable average width, half the height is used instead, so widths
// estimated as chars * w never collapse to zero.
void fontSize(const QFont &f, QPaintDevice *dev, int *w, int *h) {
    QFontMetrics fm(f, dev);
    *h = fm.height();
    *w = fm.averageCharWidth();
    if (*w <= 0)
        *w = *h / 2;
}

// The width is raised to at least 1, so a zero or negative width from the state still draws one
// pixel. Flat caps keep a line from reaching past its end points.
QPen pen(uint32_t colour, int width = 1, Qt::PenStyle style = Qt::SolidLine) {
    QPen p(trendColor(colour));
    p.setWidth(std::max(width, 1));
    p.setStyle(style);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// Outline of a half-open rectangle: (l,t) -> (r-1,t) -> (r-1,b-1) -> (l,b-1) -> (l,t).
void outline(QPainter &p, int l, int t, int r, int b, uint32_t colour) {
    p.setPen(pen(colour));
    p.setBrush(Qt::NoBrush);
    // Five points close the loop back on (l,t); the right and bottom lines sit on r-1 and b-1
    // because the rectangle is half-open.
    const QPoint pts[5] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}, {l, t}};
    p.drawPolyline(pts, 5);
}

void fill(QPainter &p, int l, int t, int r, int b, uint32_t colour) {
    // An empty or inverted rectangle draws nothing instead of reaching QRect with a negative size.
    if (r > l && b > t)
        p.fillRect(QRect(l, t, r - l, b - t), trendColor(colour));
}

// Every second pixel, starting at the first, as the dotted grid is drawn.
void dottedLine(QPainter &p, int x, int y, int length, bool vertical, uint32_t colour) {
    // For length 5 the points fall at offsets 0, 2 and 4; length / 2 + 1 also covers odd lengths.
    if (length <= 0)
        return;
    QPolygon pts;
    pts.reserve(length / 2 + 1);
    for (int i = 0; i < length; i += 2)
        pts.append(vertical ? QPoint(x, y + i) : QPoint(x + i, y));
    p.setPen(pen(colour));
    p.drawPoints(pts);
}

void gridLine(QPainter &p, const TrendState &st, int x, int y, int length, bool vertical) {
    // The dotted grid ignores gridWidth and is always one pixel wide.
    if (st.style & TWS_DOTGRID) {
        dottedLine(p, x, y, length, vertical, st.gridColor);
        return;
    }
    p.setPen(pen(st.gridColor, st.gridWidth));
    // Flat caps leave out the end point, as the classic line-to does.
    if (vertical)
        p.drawLine(x, y, x, y + length);
    else
        p.drawLine(x, y, x + length, y);
}

// Print-mode segment clipping against a pane (top inclusive, bottom exclusive), in integers,
// so that printers that mishandle clip regions still keep curves inside their panes.
void clippedSegment(QPainter &p, QPoint a, QPoint b, int top, int bottom) {
    // Top inclusive and bottom exclusive, matching the pane's half-open rows.
    auto inside = [&](const QPoint &q) { return q.y() >= top && q.y() < bottom; };
    // x where segment p1-p2 meets row y, in integers; the 64-bit product keeps wide spans from
    // overflowing, and the equal-row test keeps the division from being by zero.
    auto cross = [](const QPoint &p1, const QPoint &p2, int y) {
        if (p1.y() == p2.y())
            return QPoint(p2.x(), y);
        // Example: a=(0,-10), b=(10,10), top 0, bottom 5: at row 0, x = 0 + 10 * 10 / 20 = 5; at
        // the last row 4, x = 0 + 10 * 14 / 20 = 7, so (5,0)-(7,4) is drawn.
        const int64_t x = p1.x() + static_cast<int64_t>(p2.x() - p1.x()) * (y - p1.y()) / (p2.y() - p1.y());
        return QPoint(static_cast<int>(x), y);
    };
    if (inside(a) && inside(b)) {
        p.drawLine(a, b);
        return;
    }
    // Both ends above, or both below, the pane: nothing of the segment is visible.
    if ((a.y() < top && b.y() < top) || (a.y() >= bottom && b.y() >= bottom))
        return;
    // Clipped ends are put on the last row inside, since bottom itself lies outside the pane.
    const int lastRow = bottom - 1;
    if (a.y() < top && b.y() >= bottom) {
        p.drawLine(cross(a, b, top), cross(a, b, lastRow));
    } else if (b.y() < top && a.y() >= bottom) {
        p.drawLine(cross(a, b, lastRow), cross(a, b, top));
    } else if (a.y() < top) {
        p.drawLine(cross(a, b, top), b);
    } else if (b.y() < top) {
        p.drawLine(a, cross(a, b, top));
    } else if (a.y() >= bottom) {
        p.drawLine(cross(a, b, lastRow), b);
    } else if (b.y() >= bottom) {
        p.drawLine(a, cross(a, b, lastRow));
    } else {
        p.drawLine(a, b);
    }
}

// One curve vertex with the sample it came from.
struct Vertex {
    // The sample is kept with each vertex so the selected-sample marker can find its own vertex
    // after the reduction.
    int sample, x, y;
};

// Reduces the visible samples of one series to at most first, minimum, maximum and last per
// pixel column (plus the selected sample), in sample order. The cost is one pass over the
// samples; the output is bounded by the plot width, and a one-sample spike survives any zoom.
template <class T>
void reduceColumns(const TrendModel &m, int series, const T *data, std::vector<Vertex> &out) {
    const TrendState &st = m.st;
    const TrendSeries &s = st.series[series];
    const double xs = m.xScale();
    const double ys = m.yScale(series);
    // Row of a value: base - (v - yMin) * ys, with base the pane's last row. Example: pane bottom
    // 101, yMin -200, ys 0.25: the value 0 goes to 100 - 200 * 0.25 = row 50.
    const double base = s.pane.bottom - 1;
    const double yMin = s.yMin;
    const int32_t *xpos = m.xPositions();
    const int left = st.plotRect.left;
    const int firstX = st.firstX;
    // The window is the half-open sample range [first, end).
    const int first = st.firstVisible, end = st.firstVisible + st.visibleCount;
    const int selected = st.selectedSample;

    // Extremes are found on values and turned into rows once per column.
    auto push = [&](int x, int iFirst, int iLo, int iHi, int iLast) {
        int v[5] = {iFirst, iLo, iHi, iLast, -1};
        int n = 4;
        if (selected >= iFirst && selected <= iLast && data[selected] == data[selected])
            v[n++] = selected;
        std::sort(v, v + n);
        for (int i = 0; i < n; ++i)
            if (i == 0 || v[i] != v[i - 1])
                out.push_back(
                    Vertex{v[i], x, truncPixel(base - (static_cast<double>(data[v[i]]) - yMin) * ys)});
    };

    // Sorted x positions (always so in index mode) let each column's samples be found by a jump
    // and a short correction instead of a test per sample.
    if (st.indexMode || m.xSorted()) {
        // Block extremes apply only to float data that is the model's own buffer, not to the zero
        // line seriesVertices builds for types without a reading.
        const TrendModel::BlockExtremes *blocks =
            std::is_same_v<T, float> && data == m.seriesData(series) ? m.blockExtremes(series) : nullptr;
        // Sample i sits in column trunc((x(i) - firstX) * xs), and x never decreases: walk the
        // columns and scan each one's samples in a tight loop.
        const bool index = st.indexMode;
        // Index mode uses the sample number as x; position mode subtracts in 64 bits and
        // truncPixel keeps far-off columns in int range.
        auto colOf = [&](int i) {
            return index ? static_cast<int>((i - firstX) * xs)
                         : truncPixel((static_cast<int64_t>(xpos[i]) - firstX) * xs);
        };
        int i = first;
        while (i < end) {
            const int c = colOf(i);
            int j = end;
            if (xs > 0) {
                // The first x that falls into column c + 1. Example: xs 0.5, firstX 0, c 3: next =
                // ceil(4 / 0.5) = 8, so samples 6 and 7 (columns 3.0 and 3.5, truncated to 3) end
                // the column. Position mode finds that x by bisection in xpos.
                const double next = firstX + std::ceil((c + 1) / xs);
                if (index)
                    j = static_cast<int>(next);
                else if (next < INT32_MAX)
                    j = static_cast<int>(
                        std::lower_bound(xpos + i + 1, xpos + end, static_cast<int32_t>(next)) - xpos);
            }
            // Clamping guarantees the loop advances by at least one sample, even if the estimate
            // fell behind i.
            j = std::clamp(j, i + 1, end);
            // The estimate can be off by rounding: step back while the sample before j is not in
            // column c, then forward while j still is, so [i, j) is exactly column c's samples.
            while (j > i + 1 && colOf(j - 1) != c)
                --j;
            while (j < end && colOf(j) == c)
                ++j;
            // NaN samples at the column's ends are trimmed. A column of NaN only adds no vertex,
            // and the polyline then joins its neighbouring columns directly; NaNs inside fail both
            // comparisons in scan and are ignored.
            int a = i, b = j - 1;
            while (a <= b && data[a] != data[a])
                ++a;
            while (b >= a && data[b] != data[b])
                --b;
            if (a <= b) {
                T lo = data[a], hi = data[a];
                int iLo = a, iHi = a;
                auto scan = [&](int from, int to) {
                    for (int k = from; k <= to; ++k) {
                        const T v = data[k];
                        if (v < lo) {
                            lo = v;
                            iLo = k;
                        }
                        if (v > hi) {
                            hi = v;
                            iHi = k;
                        }
                    }
                };
                // Whole blocks inside the column come from their stored extremes; in sample
                // order with strict comparisons, the earliest extreme still wins.
                const int k0 = (a + kTrendBlock) / kTrendBlock, k1 = (b + 1) / kTrendBlock;
                if (blocks && k0 < k1) {
                    scan(a + 1, k0 * kTrendBlock - 1);
                    for (int k = k0; k < k1; ++k) {
                        const int bl = blocks->lo[static_cast<size_t>(k)],
                                  bh = blocks->hi[static_cast<size_t>(k)];
                        // A block holding only NaN stores -1 and adds nothing.
                        if (bl < 0)
                            continue;
                        if (data[bl] < lo) {
                            lo = data[bl];
                            iLo = bl;
                        }
                        if (data[bh] > hi) {
                            hi = data[bh];
                            iHi = bh;
                        }
                    }
                    scan(k1 * kTrendBlock, b);
                } else {
                    scan(a + 1, b);
                }
                // The column number is relative to the plot, so the plot's left edge is added
                // here.
                push(left + c, a, iLo, iHi, b);
            }
            // The next column starts at the first sample not in this one.
            i = j;
        }
        return;
    }

    // Unsorted positions: a single pass that groups runs of consecutive samples in the same pixel
    // column. A column visited again later gets a further group, so the vertices stay in sample
    // order and the curve follows the data back and forth. NaN samples are skipped without ending
    // a run.
    int cx = 0, iFirst = -1, iLo = -1, iHi = -1, iLast = -1;
    for (int i = first; i < end; ++i) {
        const T value = data[i];
        if (value != value) // NaN: no point to draw
            continue;
        const int x = left + truncPixel((static_cast<int64_t>(xpos[i]) - firstX) * xs);
        if (iFirst < 0 || x != cx) {
            if (iFirst >= 0)
                push(cx, iFirst, iLo, iHi, iLast);
            cx = x;
            iFirst = iLo = iHi = iLast = i;
        } else {
            if (value < data[iLo])
                iLo = i;
            if (value > data[iHi])
                iHi = i;
            iLast = i;
        }
    }
    if (iFirst >= 0)
        push(cx, iFirst, iLo, iHi, iLast);
}

// Dispatches on the series' element type; a series without data gives no vertices.
void seriesVertices(const TrendModel &m, int series, std::vector<Vertex> &out) {
    out.clear();
    const void *data = m.seriesData(series);
    if (!data)
        return;
    switch (m.st.series[series].valueType) {
    case kTypeInt16:
        reduceColumns(m, series, static_cast<const int16_t *>(data), out);
        break;
    case kTypeInt32:
        reduceColumns(m, series, static_cast<const int32_t *>(data), out);
        break;
    case kTypeFloat:
        reduceColumns(m, series, static_cast<const float *>(data), out);
        break;
    // The zero buffer reaches to the window's end so reduceColumns can index every visible sample;
    // as it is not the model's buffer, no block extremes are used for it.
    default: {
        // Types without a reading draw as a line at zero.
        std::vector<float> zeros(static_cast<size_t>(m.st.firstVisible + m.st.visibleCount), 0.0f);
        reduceColumns(m, series, zeros.data(), out);
        break;
    }
    }
}

// Direct pixel writer for the screen image. Curves are thousands of short, mostly vertical
// segments; writing their pixels straight into the image is several times faster than the
// painter's per-pixel blending, and the picture is the same for solid opaque pens.
class PixelPen {
  public:
    // The fast path needs a 32-bit image at device pixel ratio 1, an identity transform and a
    // solid pen at most kMaxStampedWidth wide; anything else is left to the painter.
    static bool usable(const QPainter &p, const TrendSeries &s) {
        const QImage *img = dynamic_cast<const QImage *>(p.device());
        return img && !img->isNull() && img->devicePixelRatio() == 1.0 && p.transform().isIdentity() &&
               (img->format() == QImage::Format_RGB32 ||
                img->format() == QImage::Format_ARGB32_Premultiplied ||
                img->format() == QImage::Format_ARGB32) &&
               s.penStyle == kPenSolid && s.penWidth >= 1 && s.penWidth <= kMaxStampedWidth;
    }

    // The stride is counted in pixels. lo_ and hi_ are the offsets of the square stamp: width 1
    // gives 0..0, width 3 gives -1..1, width 4 gives -2..1. The clip is cut to the image so no
    // write falls outside its bits.
    PixelPen(QImage &img, const TrendRect &clip, uint32_t colour, int width)
        : bits_(reinterpret_cast<QRgb *>(img.bits())), stride_(static_cast<int>(img.bytesPerLine() / 4)),
          colour_(trendColor(colour).rgb()), lo_(-(width / 2)), hi_(-(width / 2) + width - 1) {
        clip_ = TrendRect{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, img.width()),
                          std::min(clip.bottom, img.height())};
    }

    // From a to b; the end point is left out, as with a flat-capped painter line.
    void line(int x0, int y0, int x1, int y1) {
        // Integer Bresenham with dy kept negative. Example: (0,0) to (3,1) stamps (0,0), (1,0) and
        // (2,1) and stops on (3,1) without stamping it.
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        // A vertical line just steps the rows; equal end points draw nothing.
        if (dx == 0) {
            for (int y = y0; y != y1; y += sy)
                stamp(x0, y);
            return;
        }
        int err = dx + dy;
        while (x0 != x1 || y0 != y1) {
            stamp(x0, y0);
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
    }

    // Column x from row top to row bottom, both included.
    void span(int x, int top, int bottom) {
        // One-pixel pen: the rows are clamped to the clip once and the column is written directly;
        // wider pens stamp every row.
        if (lo_ == hi_) {
            if (x < clip_.left || x >= clip_.right)
                return;
            top = std::max(top, clip_.top);
            bottom = std::min(bottom, clip_.bottom - 1);
            QRgb *px = bits_ + static_cast<ptrdiff_t>(top) * stride_ + x;
            for (int y = top; y <= bottom; ++y, px += stride_)
                *px = colour_;
            return;
        }
        for (int y = top; y <= bottom; ++y)
            stamp(x, y);
    }

  private:
    // Writes the width x width square around (x, y), pixel by pixel inside the clip.
    void stamp(int x, int y) {
        if (lo_ == hi_) {
            if (x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom)
                bits_[static_cast<ptrdiff_t>(y) * stride_ + x] = colour_;
            return;
        }
        for (int oy = lo_; oy <= hi_; ++oy) {
            const int yy = y + oy;
            if (yy < clip_.top || yy >= clip_.bottom)
                continue;
            QRgb *row = bits_ + static_cast<ptrdiff_t>(yy) * stride_;
            for (int ox = lo_; ox <= hi_; ++ox) {
                const int xx = x + ox;
                if (xx >= clip_.left && xx < clip_.right)
                    row[xx] = colour_;
            }
        }
    }

    QRgb *bits_;
    int stride_;
    QRgb colour_;
    int lo_, hi_;
    TrendRect clip_;
};

void drawCurve(TrendModel &m, QPainter &p, int series, bool print, std::vector<Vertex> &verts) {
    const TrendState &st = m.st;
    const TrendSeries &s = st.series[series];
    seriesVertices(m, series, verts);
    if (verts.empty())
        return;
    // On screen the painter clips to the pane; on paper clippedSegment clips each segment itself.
    if (!print)
        p.setClipRect(toQRect(s.pane));
    p.setPen(pen(s.color, s.penWidth, trendPenStyle(s.penStyle)));
    p.setBrush(Qt::NoBrush);

    if (print) {
        for (size_t i = 1; i < verts.size(); ++i)
            clippedSegment(p, QPoint(verts[i - 1].x, verts[i - 1].y), QPoint(verts[i].x, verts[i].y),
                           s.pane.top, s.pane.bottom);
    } else if (verts.size() > 1 && PixelPen::usable(p, s)) {
        // All vertices of one column lie on one vertical line: draw the line into the column,
        // then the column's whole span once.
        PixelPen pp(*static_cast<QImage *>(p.device()), s.pane, s.color, s.penWidth);
        size_t i = 0;
        while (i < verts.size()) {
            size_t j = i;
            int top = verts[i].y, bottom = verts[i].y;
            while (j + 1 < verts.size() && verts[j + 1].x == verts[i].x) {
                ++j;
                top = std::min(top, verts[j].y);
                bottom = std::max(bottom, verts[j].y);
            }
            if (i > 0)
                pp.line(verts[i - 1].x, verts[i - 1].y, verts[i].x, verts[i].y);
            pp.span(verts[i].x, top, bottom);
            i = j + 1;
        }
    } else if (verts.size() > 1) {
        // A single vertex draws no line in either painter path; it can still get a marker below.
        QPolygon poly(static_cast<int>(verts.size()));
        for (size_t i = 0; i < verts.size(); ++i)
            poly.setPoint(static_cast<int>(i), verts[i].x, verts[i].y);
        // Width 3, for example, draws nine one-pixel polylines offset by -1..1 in each direction.
        if (s.penWidth > 1 && s.penWidth <= kMaxStampedWidth && s.penStyle == kPenSolid) {
            // A wide pen stamped as a square of one-pixel polylines: the stroker's wide path
            // fills a self-overlapping outline of thousands of segments and is a hundred times
            // slower, for a picture that differs only at the joins.
            p.setPen(pen(s.color));
            const int lo = -(s.penWidth / 2);
            for (int dy = lo; dy < lo + s.penWidth; ++dy)
                for (int dx = lo; dx < lo + s.penWidth; ++dx) {
                    p.translate(dx, dy);
                    p.drawPolyline(poly);
                    p.translate(-dx, -dy);
                }
            // The series pen comes back for the markers that follow.
            p.setPen(pen(s.color, s.penWidth, trendPenStyle(s.penStyle)));
        } else {
            p.drawPolyline(poly);
        }
    }

    // A circle goes on a vertex more than r pixels to the right or left of the previous one, or in
    // the same column and more than r rows away, so dense vertices do not pile up circles. The
    // first vertex never gets one.
    const int r = st.markerRadius;
    if (r > 0) {
        for (size_t i = 1; i < verts.size(); ++i) {
            const Vertex &a = verts[i - 1], &b = verts[i];
            if (std::abs(a.x - b.x) > r || (a.x == b.x && std::abs(a.y - b.y) > r))
                p.drawEllipse(QPoint(b.x, b.y), r, r);
        }
    }

    if (st.selectedSample >= 0) {
        for (const Vertex &v : verts) {
            if (v.sample != st.selectedSample)
                continue;
            // Black on a light plot, white on a dark one: the half-bright curve colour the
            // marker once had disappears on black.
            const uint32_t bg = (st.style & TWS_PANES) ? s.paneColor : st.plotColor;
            // Weighted brightness with the low byte as red, as in the model's colour form: 3R + 6G
            // + B runs from 0 to 2550, and 1280 is its middle. Example: a black plot gives 0 and a
            // white marker.
            const int lum = (bg & 0xFF) * 3 + ((bg >> 8) & 0xFF) * 6 + ((bg >> 16) & 0xFF);
            p.setPen(pen(lum < 128 * 10 ? 0xFFFFFF : 0x000000));
            // Four nested outlines fill a downward triangle whose tip is on the vertex and whose
            // base lies 8 rows above it.
            for (int t = 0; t < 4; ++t) {
                const QPoint tri[4] = {
                    {v.x, v.y - t}, {v.x - 4 + t, v.y - 8 + t}, {v.x + 4 - t, v.y - 8 + t}, {v.x, v.y - t}};
                p.drawPolyline(tri, 4);
            }
            break;
        }
    }
    if (!print)
        p.setClipping(false);
}

// The series whose ranges the two axes show: the chosen ones while they are shown, else the
// first shown series (left) and the first shown one after it (right, none when there is none),
// so that no axis describes a curve that is not drawn.
std::pair<int, int> shownAxisSeries(const TrendState &st) {
    auto shown = [&](int i) { return i >= 0 && i < kTrendSlots && st.series[i].visible; };
    auto firstShownBut = [&](int skip) {
        for (int i = 0; i < kTrendSlots; ++i)
            if (shown(i) && i != skip)
                return i;
        return -1;
    };
    const int l = shown(st.leftAxisSeries) ? st.leftAxisSeries : firstShownBut(-1);
    // If both sides name the same series (or none), both axes describe that one scale.
    if (st.rightAxisSeries == st.leftAxisSeries)
        return {l, l}; // one channel: both sides show its scale
    // Example: series 0 and 5 shown, left choice 2 hidden, right choice 5: left becomes 0 and
    // right stays 5; with right choice 0 as well, right becomes the first shown series other than
    // 0.
    const int r =
        shown(st.rightAxisSeries) && st.rightAxisSeries != l ? st.rightAxisSeries : firstShownBut(l);
    return {l, r};
}

// Texts of one y axis: ticks start + k * step in double, each labelled with the decimals its
// step needs.
std::vector<std::pair<double, QString>> yAxisLabels(float yMin, float yMax, float step, int decimals) {
    std::vector<std::pair<double, QString>> out;
    for (double v : axisTicks(yMin, yMax, step))
        out.emplace_back(v, QString::fromStdString(TrendModel::tickLabel(v, step, decimals)));
    return out;
}

// Width the widest label of an axis takes, in pixels.
int yAxisLabelWidth(const QFontMetrics &fm, int lw, float yMin, float yMax, float step, int decimals) {
    int w = 0;
    for (const auto &l : yAxisLabels(yMin, yMax, step, decimals))
        w = std::max(w, std::max(static_cast<int>(l.second.size()) * lw, fm.horizontalAdvance(l.second)));
    return w;
}

// One y axis by the axis rule: ticks, optional grid, labels left or right of the pane.
void drawYAxis(QPainter &p, const TrendState &st, const TrendRect &pane, float yMin, float yMax, float step,
               int decimals, bool right, bool grid, uint32_t labelColour, const Metrics &mt,
               const TrendModel &) {
    const double range = static_cast<double>(yMax) - yMin;
    // A zero, negative or NaN range draws no axis.
    if (!(range > 0))
        return;
    const QFontMetrics fm(p.font(), p.device());
    // yMax maps onto pane.top and yMin onto bottom - 1. Example: a pane 0..101 with -200..200
    // gives ys 0.25, and the tick 100 lands on row 100 - 300 * 0.25 = 25.
    const double ys = (pane.bottom - pane.top - 1) / range;
    int lastGrid = INT32_MIN;
    for (const auto &[v, text] : yAxisLabels(yMin, yMax, step, decimals)) {
        const int y = truncPixel((pane.bottom - 1) - (v - yMin) * ys);
        // No grid on the frame rows, on a row already drawn, or at yMax.
        if (grid && pane.top < y && y < pane.bottom - 1 && y != lastGrid && v != yMax) {
            gridLine(p, st, pane.left, y, pane.width(), false);
            lastGrid = y;
        }
        const int w = std::max(static_cast<int>(text.size()) * mt.lw, fm.horizontalAdvance(text));
        int l, r;
        int align;
        if (!right) {
            // Left labels end half a character plus the border left of the pane and are
            // right-aligned; right labels start as far to the right of it.
            r = pane.left - mt.lw / 2 - st.borderWidth;
            l = r - w;
            align = Qt::AlignRight;
        } else {
            l = pane.right + st.borderWidth + mt.lw / 2;
            r = l + w;
            align = Qt::AlignLeft;
        }
        int top = y - mt.lh / 2, bottom = top + mt.lh;
        int valign = Qt::AlignVCenter;
        // With stacked panes, a label that would cross its pane's top or bottom is aligned to that
        // edge instead of centred on it, overhanging it by at most half a character width.
        if (st.visibleSeriesCount > 1) {
            if (top < pane.top) {
                top = pane.top - mt.lw / 2;
                bottom = top + mt.lh;
                valign = Qt::AlignTop;
            } else if (bottom >= pane.bottom) {
                bottom = pane.bottom + mt.lw / 2;
                top = bottom - mt.lh;
                valign = Qt::AlignBottom;
            }
        }
        p.setPen(trendColor(labelColour));
        p.drawText(QRect(l, top, r - l, bottom - top), align | valign | Qt::TextDontClip, text);
    }
}

void drawXAxis(QPainter &p, const TrendModel &m, const Metrics &mt) {
    const TrendState &st = m.st;
    const TrendRect &pr = st.plotRect;
    // The label band starts one pixel below the frame and is marginBottom - 2 tall.
    const int bandTop = pr.bottom + st.borderWidth + 1;
    const int bandBottom = bandTop + st.marginBottom - 2;
    const double xs = m.xScale();
    // On a time axis the ticks fall on round clock times: in index mode wherever those lie
    // between the samples, on a clock where the time is.
    std::vector<TrendModel::TimeAxisTick> ticks;
    // Time axes get ticks on round clock times from the model; plain axes get numeric ticks
    // labelled by xLabel.
    if (st.indexMode || st.clockAxis) {
        ticks = m.timeAxisTicks();
    } else {
        for (float v : m.xTicks())
            ticks.push_back({v, m.xLabel(v)});
    }
    std::vector<TrendLabelBox> boxes;
    boxes.reserve(ticks.size());
    int lastGrid = INT32_MIN;
    // The tick at the window's right end sits on the frame and gets no grid line.
    const double end = static_cast<double>(st.firstX) + st.visibleSpan;
    for (TrendModel::TimeAxisTick &tick : ticks) {
        const double v = tick.x;
        const int x = truncPixel((v - st.firstX) * xs + pr.left);
        if (pr.left < x && x < pr.right && x != lastGrid && v != end) {
            gridLine(p, st, x, pr.top, st.plotHeight, true);
            lastGrid = x;
        }
        TrendLabelBox lb;
        lb.text = std::move(tick.text);
        int n;
        if (st.labelLines == 2) {
            std::string up, low;
            splitTwoLine(lb.text, &up, &low);
            n = static_cast<int>(
                std::max(QString::fromStdString(up).size(), QString::fromStdString(low).size()));
        } else {
            n = static_cast<int>(QString::fromStdString(lb.text).size());
        }
        // Boxes are estimated as characters times lw, using the longer line of a two-line label,
        // and centred on the tick. Example: "12:30" with lw 7 at column 200 spans 183..218.
        const int w = n * mt.lw;
        lb.left = x - w / 2;
        lb.right = lb.left + w;
        boxes.push_back(std::move(lb));
    }

    p.setPen(Qt::black);
    const std::vector<bool> draw = chooseXLabels(boxes);
    const int count = static_cast<int>(boxes.size());
    for (int j = 0; j < count; ++j) {
        if (!draw[j])
            continue;
        const TrendLabelBox &lb = boxes[j];
        const int w = lb.right - lb.left;
        const int flags = Qt::AlignHCenter | Qt::TextDontClip;
        if (st.labelLines == 2) {
            std::string up, low;
            splitTwoLine(lb.text, &up, &low);
            p.drawText(QRect(lb.left, bandTop, w, mt.lh), flags | Qt::AlignTop, QString::fromStdString(up));
            p.drawText(QRect(lb.left, bandBottom - mt.lh, w, mt.lh), flags | Qt::AlignBottom,
                       QString::fromStdString(low));
        } else {
            p.drawText(QRect(lb.left, bandTop, w, mt.lh), flags | Qt::AlignTop,
                       QString::fromStdString(lb.text));
        }
    }
    // The unit follows the last label box whether or not that label was drawn, up to the chart's
    // right edge.
    if (!st.xUnit.empty() && count > 0) {
        const int l = boxes.back().right + 2;
        const int r = pr.right + st.marginRight;
        p.drawText(QRect(l, bandTop, std::max(r - l, 0), mt.lh), Qt::AlignLeft | Qt::AlignTop,
                   QString("(%1)").arg(QString::fromStdString(st.xUnit)));
    }
}

// The series' name as the window shows it; printouts keep the name the files use.
const std::string &drawnName(const TrendSeries &s, bool print) {
    return !print && !s.shownName.empty() ? s.shownName : s.name;
}

// The read-out's name box (drawn on screen only): the slot's number for a series without a name.
QString readoutName(const TrendSeries &s, int index) {
    const std::string &name = drawnName(s, false);
    return name.empty() ? QString::number(index + 1) : QString::fromStdString(name);
}

void drawAxesAlarmsTitles(QPainter &p, const TrendModel &m, const QFont &titleFont, const Metrics &mt,
                          bool print) {
    const TrendState &st = m.st;
    if (st.style & TWS_XAXIS)
        drawXAxis(p, m, mt);

    const bool panes = st.style & TWS_PANES;
    if (panes) {
        // The last shown series gets no separator under it, since the frame closes its pane.
        int last = -1;
        for (int i = 0; i < kTrendSlots; ++i)
            if (st.series[i].visible)
                last = i;
        for (int i = 0; i < kTrendSlots; ++i) {
            const TrendSeries &s = st.series[i];
            if (!s.visible)
                continue;
            if (st.style & TWS_YLABELS)
                drawYAxis(p, st, s.pane, s.yMin, s.yMax, s.yTickStep, s.labelDecimals, false, true, 0x000000,
                          mt, m);
            // The separator is two lines thick: on the pane's bottom row and the row below it.
            if (st.visibleSeriesCount > 1 && i != last) {
                p.setPen(pen(st.separatorColor));
                p.drawLine(s.pane.left, s.pane.bottom, s.pane.right, s.pane.bottom);
                p.drawLine(s.pane.left, s.pane.bottom + 1, s.pane.right + 1, s.pane.bottom + 1);
            }
        }
    } else if (st.style & TWS_YLABELS) {
        // Two axes only when both axis series are set: the left one draws the grid, the right one
        // only labels, each in its curve's colour.
        if (st.dualAxis && st.leftAxisSeries >= 0 && st.rightAxisSeries >= 0) {
            const auto [li, ri] = shownAxisSeries(st);
            if (li >= 0) {
                const TrendSeries &l = st.series[li];
                drawYAxis(p, st, l.pane, l.yMin, l.yMax, l.yTickStep, l.labelDecimals, false, true, l.color,
                          mt, m);
            }
            if (ri >= 0) {
                const TrendSeries &r = st.series[ri];
                drawYAxis(p, st, r.pane, r.yMin, r.yMax, r.yTickStep, r.labelDecimals, true, false, r.color,
                          mt, m);
            }
        } else {
            // The shared axis spans the area the curves are drawn in, above the scroll bar.
            const TrendRect area{st.plotRect.left, st.plotRect.top, st.plotRect.right,
                                 st.plotRect.top + st.plotHeight};
            drawYAxis(p, st, area, st.defaultYMin, st.defaultYMax, st.defaultYTick, 0, false, true, 0x000000,
                      mt, m);
        }
    }

    for (int i = 0; i < kTrendSlots; ++i) {
        const TrendSeries &s = st.series[i];
        if (!s.visible)
            continue;
        const double ys = m.yScale(i);
        for (int a = 0; a < 2; ++a) {
            const float v = s.alarmValue[a];
            // Only alarms inside the series' range are drawn. Example: with range -200..200 an
            // alarm at 250 draws nothing.
            if (!s.alarmOn[a] || v < s.yMin || v > s.yMax)
                continue;
            const int y = truncPixel((s.pane.bottom - 1) - (v - s.yMin) * ys);
            p.setPen(pen(s.alarmColor[a], 1, trendPenStyle(s.alarmStyle[a])));
            p.drawLine(s.pane.left, y, s.pane.right, y);
        }
    }

    // Titles need a pane each, so they are drawn only with panes on or a single shown series.
    if (st.visibleSeriesCount > 0 && (st.visibleSeriesCount <= 1 || panes) && st.showTitles) {
        p.save();
        p.setFont(titleFont);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(trendColor(kTitleBackground));
        for (int i = 0; i < kTrendSlots; ++i) {
            const TrendSeries &s = st.series[i];
            if (!s.visible)
                continue;
            const QString name = QString::fromStdString(drawnName(s, print));
            const QString text = QString("%1(%2)").arg(name, QString::fromStdString(s.unit));
            // Rotated by -90 degrees, the text runs upwards from y; starting half its estimated
            // length below the pane's middle centres it. Example: 10 characters at tw 10 in pane
            // 100..300 start at row 250 and reach up to 150.
            const int y = (static_cast<int>(text.size()) * mt.tw) / 2 + (s.pane.top + s.pane.bottom) / 2;
            p.save();
            p.translate(2, y);
            p.rotate(-90);
            p.setPen(trendColor(s.color));
            p.drawText(QRect(0, 0, 10000, mt.th), Qt::AlignLeft | Qt::AlignTop, text);
            p.restore();
        }
        p.restore();
    }
}

// Widest label of the left and the right value axes as renderTrend will draw them.
std::pair<int, int> yLabelWidths(const TrendModel &m, const QFontMetrics &fm, int lw) {
    const TrendState &st = m.st;
    int left = 0, right = 0;
    if (!(st.style & TWS_YLABELS))
        return {0, 0};
    auto axis = [&](const TrendSeries &s) {
        return yAxisLabelWidth(fm, lw, s.yMin, s.yMax, s.yTickStep, s.labelDecimals);
    };
    if (st.style & TWS_PANES) {
        for (const TrendSeries &s : st.series)
            if (s.visible)
                left = std::max(left, axis(s));
    } else if (st.dualAxis && st.leftAxisSeries >= 0 && st.rightAxisSeries >= 0) {
        const auto [l, r] = shownAxisSeries(st);
        if (l >= 0)
            left = axis(st.series[l]);
        if (r >= 0)
            right = axis(st.series[r]);
    } else {
        left = yAxisLabelWidth(fm, lw, st.defaultYMin, st.defaultYMax, st.defaultYTick, 0);
    }
    return {left, right};
}

void layoutReadout(TrendModel &m, const QFontMetrics &fm) {
    TrendState &st = m.st;
    // The strip sits 4 pixels above the frame and is one character cell plus 2 pixels tall.
    const int bottom = st.plotRect.top - st.borderWidth - 4;
    const int top = bottom - st.charHeight - 2;
    auto box = [&](int left, int width) { return TrendRect{left, top, left + width, bottom}; };
    // A value box is as wide as its text, and at least its fixed width while the strip fits.
    auto valueWidth = [&](int fixed, const std::string &text, bool useFixed) {
        const QString t = QString::fromStdString(text);
        int chars = static_cast<int>(t.size());
        if (useFixed && st.fixedReadoutWidths)
            chars = std::max(chars, fixed);
        // Empty text still gets one character cell; 4 pixels pad the box.
        return std::max(std::max(chars, 1) * st.charWidth, fm.horizontalAdvance(t)) + 4;
    };
    // Lays the boxes out left to right from the plot's right edge, one pixel apart, and returns
    // the strip's right end; hidden series keep their old boxes.
    auto lay = [&](bool useFixed) {
        st.xNameBox = box(st.plotRect.right, fm.horizontalAdvance(QString::fromStdString(st.xName)) + 4);
        st.xValueBox = box(st.xNameBox.right + 1, valueWidth(st.readoutWidths[0], st.xReadoutText, useFixed));
        int right = st.xValueBox.right;
        for (int i = 0; i < kTrendSlots; ++i) {
            TrendSeries &s = st.series[i];
            if (!s.visible)
                continue;
            const QString name = readoutName(s, i);
            s.nameBox = box(right + 1, fm.horizontalAdvance(name) + 4);
            s.valueBox = box(s.nameBox.right + 1,
                             valueWidth(st.readoutWidths[1 + i], st.seriesReadoutText[i], useFixed));
            right = s.valueBox.right;
        }
        return right;
    };
    int right = lay(true);
    // The strip ends at the plot's right edge; when that would push it past the chart's left
    // edge the fixed widths give way, and a strip still too wide starts at the left edge.
    const int leftLimit = 2;
    // Example: plot right 500 and a strip 400 wide: 400 is not over 498, so the fixed widths stay,
    // and the shift of 400 moves the strip to 100..500.
    if (right - st.plotRect.right > st.plotRect.right - leftLimit)
        right = lay(false);
    int shift = right - st.plotRect.right;
    // If even that start lies left of leftLimit, the shift shrinks so the strip starts at 2 and
    // reaches past the plot's right edge.
    if (st.xNameBox.left - shift < leftLimit)
        shift = st.xNameBox.left - leftLimit;
    auto move = [shift](TrendRect &r) {
        r.left -= shift;
        r.right -= shift;
    };
    move(st.xNameBox);
    move(st.xValueBox);
    for (TrendSeries &s : st.series)
        if (s.visible) {
            move(s.nameBox);
            move(s.valueBox);
        }
}

void drawBox(QPainter &p, const TrendRect &b, uint32_t fillColour, bool grow) {
    // The outline lies one pixel outside b, so b's own pixels hold the fill and the text; grow
    // extends the fill under the outline as well.
    const TrendRect r = grow ? TrendRect{b.left - 1, b.top - 1, b.right + 1, b.bottom + 1} : b;
    fill(p, r.left, r.top, r.right, r.bottom, fillColour);
    outline(p, b.left - 1, b.top - 1, b.right + 1, b.bottom + 1, 0x000000);
}

} // namespace

// Maps the GDI pen numbering of TrendPenStyle to Qt; an unknown number draws solid.
Qt::PenStyle trendPenStyle(int style) {
    switch (style) {
    case kPenDash:
        return Qt::DashLine;
    case kPenDot:
        return Qt::DotLine;
    case kPenDashDot:
        return Qt::DashDotLine;
    case kPenDashDotDot:
        return Qt::DashDotDotLine;
    case kPenNull:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

QFont makeTrendLabelFont(int charWidth, int charHeight) {
    return makeCellFont({"SimSun", "Liberation Sans", "Arial"}, charHeight, charWidth, 500);
}

QFont makeTrendTitleFont(int charHeight) {
    return makeCellFont({"SimSun", "Liberation Sans", "Arial"}, charHeight + 4, (charHeight + 4) / 2, 600);
}

bool renderTrend(TrendModel &m, QPainter &p, const QFont &titleFont, const QFont &labelFont,
                 const TrendRenderTarget &target) {
    // A print rectangle in the target is what selects print mode.
    const bool print = target.printRect != nullptr;
    Metrics mt;
    fontSize(labelFont, p.device(), &mt.lw, &mt.lh);
    fontSize(titleFont, p.device(), &mt.tw, &mt.th);

    // Saved before anything changes, so that even the margins come back after printing.
    TrendState saved;
    if (print)
        saved = m.st;
    TrendState &st = m.st;

    // Example: lw 7 and th 18 give a left margin of 8 * 7 + 18 = 74 and a right one of 5 * 7 + 18
    // = 53.
    const int titleWidth = st.showTitles ? mt.th : 0;
    const int oldLeft = st.marginLeft, oldRight = st.marginRight;
    if (st.showTitles) {
        st.marginLeft = 8 * mt.lw + titleWidth;
        st.marginRight = 5 * mt.lw + titleWidth;
    } else {
        st.marginLeft = st.marginRight = 6 * mt.lw;
    }
    {
        // Each side is at least as wide as its widest label, so no sign or tens are cut off.
        const auto [left, right] = yLabelWidths(m, QFontMetrics(labelFont, p.device()), mt.lw);
        // Example: widest left label 42, lw 7, border 1: gap 3 + 1 + 3 = 7, so the left margin
        // stays max(74, 42 + 7 + 18) = 74.
        const int gap = mt.lw / 2 + st.borderWidth + 3;
        st.marginLeft = std::max(st.marginLeft, left + gap + titleWidth);
        st.marginRight = std::max(st.marginRight, right + gap);
    }

    QRect r;
    std::vector<TrendLegendItem> legend;
    int legendHeight = 0;
    // On paper the print colours replace the screen colours before the legend is built, so the
    // legend shows the colours printed. The legend is only measured here (paint false), and the
    // chart shrinks by its height; it is drawn below the chart at the end.
    if (print) {
        r = *target.printRect;
        // Paper has no read-out strip and no check boxes: the legend under the chart says which
        // curve and which alarm line is which.
        for (TrendSeries &s : st.series)
            if (s.printColor != kTrendSameColour)
                s.color = s.printColor;
        legend = trendLegendItems(m);
        if (!legend.empty()) {
            legendHeight = drawTrendLegend(p, legend, labelFont, r.topLeft(), r.width(), false);
            r.setHeight(std::max(r.height() - legendHeight, 0));
        }
        st.marginColor = 0xFFFFFF;
        st.borderColor = 0x000000;
        st.plotColor = 0xFFFFFF;
        for (TrendSeries &s : st.series) {
            s.paneColor = 0xFFFFFF;
            s.penWidth = 3;
        }
        // Paper gets a plain frame and a solid grid, one text line of top margin and one more
        // bottom line than the labels take.
        st.style &= ~(TWS_3DFRAME | TWS_DOTGRID);
        st.gridWidth = 2;
        st.borderWidth = 2;
        st.marginTop = mt.lh;
        st.marginBottom = mt.lh * (st.labelLines + 1);
        m.layoutChart(toTrendRect(r));
    } else {
        r = target.client;
        // On screen the chart is laid out again only when the margins changed; otherwise the
        // geometry of the last layout is kept.
        if (st.marginLeft != oldLeft || st.marginRight != oldRight)
            m.layoutChart(toTrendRect(r));
    }

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // rr and rb are one past the last pixel.
    const int rl = r.left(), rt = r.top(), rr = r.left() + r.width(), rb = r.top() + r.height();
    // The margins are four strips: left and right between the top and bottom margins, then the
    // full-width top and bottom.
    fill(p, rl, rt + st.marginTop, rl + st.marginLeft, rb - st.marginBottom, st.marginColor);
    fill(p, rr - st.marginRight, rt + st.marginTop, rr, rb - st.marginBottom, st.marginColor);
    fill(p, rl, rt, rr, rt + st.marginTop, st.marginColor);
    fill(p, rl, rb - st.marginBottom, rr, rb, st.marginColor);

    p.setBackgroundMode(Qt::TransparentMode);
    p.setFont(labelFont);

    const TrendRect &pr = st.plotRect;
    // The 3D frame style is a single black line; otherwise borderWidth nested outlines in the
    // border colour.
    if (st.style & TWS_3DFRAME) {
        outline(p, pr.left - 1, pr.top - 1, pr.right + 1, pr.bottom + 1, 0x000000);
    } else {
        for (int i = 1; i <= st.borderWidth; ++i)
            outline(p, pr.left - i, pr.top - i, pr.right + i, pr.bottom + i, st.borderColor);
    }
    if (!print && target.hasFocus)
        drawTrendFocusFrame(m, p, true);

    if (st.style & TWS_PANES) {
        for (const TrendSeries &s : st.series)
            if (s.visible)
                fill(p, s.pane.left, s.pane.top, s.pane.right, s.pane.bottom, s.paneColor);
    } else {
        fill(p, pr.left, pr.top, pr.right, pr.bottom, st.plotColor);
    }

    drawAxesAlarmsTitles(p, m, titleFont, mt, print);

    bool scrollBarRepaint = false;
    if (st.visibleSeriesCount > 0 && st.sampleCount > 0) {
        std::vector<Vertex> verts;
        // One vertex buffer serves every series; up to four vertices per column plus the selected
        // sample fit without growing.
        verts.reserve(static_cast<size_t>(std::max(st.plotWidth, 0)) * 4 + 8);
        for (int i = 0; i < kTrendSlots; ++i)
            if (st.series[i].visible)
                drawCurve(m, p, i, print, verts);
        if (!print) {
            // The cursor is kept inside the visible window before the read-out shows its sample.
            if (st.visibleCount > 0)
                st.cursorSample =
                    std::clamp(st.cursorSample, st.firstVisible, st.firstVisible + st.visibleCount - 1);
            drawTrendReadout(m, p, labelFont, st.cursorSample);
            // The caller learns whether the scroll bar needs repainting; on paper this stays
            // false.
            scrollBarRepaint = m.scrollBarNeeded();
        }
    }
    if (print && !legend.empty()) {
        fill(p, rl, rb, rr, rb + legendHeight, st.marginColor);
        drawTrendLegend(p, legend, labelFont, QPoint(rl, rb), r.width(), true);
    }
    p.restore();

    // On paper every setting, including the margins and the layout, goes back to the screen state.
    if (print)
        m.st = saved;
    else
        st.crossX = st.crossY = -1; // a fresh image carries no cursor line
    return scrollBarRepaint;
}

std::vector<TrendLegendItem> trendLegendItems(const TrendModel &m) {
    std::vector<TrendLegendItem> items;
    const TrendState &st = m.st;
    // Only slots below seriesCount that are shown; curves come first and alarm lines after them.
    for (int i = 0; i < kTrendSlots && i < st.seriesCount; ++i) {
        const TrendSeries &s = st.series[i];
        if (!s.visible)
            continue;
        const std::string &name = drawnName(s, true);
        const std::string shown = name.empty() ? std::to_string(i + 1) : name;
        items.push_back({QString::fromStdString(s.unit.empty() ? shown : shown + "(" + s.unit + ")"), s.color,
                         trendPenStyle(s.penStyle), true});
    }
    for (int i = 0; i < kTrendSlots && i < st.seriesCount; ++i) {
        const TrendSeries &s = st.series[i];
        if (!s.visible)
            continue;
        for (int k = 0; k < 2; ++k) {
            if (!s.alarmOn[k])
                continue;
            std::string text = s.alarmName[k];
            // The default alarm text uses the series' own name, never the window's translated one.
            if (text.empty())
                text = (s.name.empty() ? std::to_string(i + 1) : s.name) +
                       (k == 0 ? " low alarm" : " high alarm");
            items.push_back(
                {QString::fromStdString(text), s.alarmColor[k], trendPenStyle(s.alarmStyle[k]), false});
        }
    }
    return items;
}

int drawTrendLegend(QPainter &painter, const std::vector<TrendLegendItem> &items, const QFont &font,
                    QPoint origin, int width, bool paint) {
    // With paint false the legend is only measured and its height returned, which renderTrend uses
    // to reserve room.
    if (items.empty())
        return 0;
    const QFontMetrics fm(font, painter.device());
    QPainter *p = paint ? &painter : nullptr;
    const int lineHeight = fm.height() * 5 / 4;
    // Each item is a 3-character line sample, a one-character gap and the text.
    const int sample = 3 * fm.averageCharWidth(), gap = fm.averageCharWidth();
    if (p) {
        p->save();
        p->setFont(font);
        p->setBackgroundMode(Qt::TransparentMode);
    }
    int x = 0, y = fm.height() / 4;
    for (const TrendLegendItem &it : items) {
        const int w = sample + gap + fm.horizontalAdvance(it.text);
        // An item wraps when it would pass width, unless it is first on its line, so an item wider
        // than width gets a line of its own. Example: width 300, gap 8, items 120 and 150 wide:
        // the second starts at 144 and ends at 294 and fits.
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineHeight;
        }
        if (p) {
            const int mid = origin.y() + y + lineHeight / 2;
            // Curve lines are drawn thicker (at least 2) than alarm lines (at least 1).
            QPen pen(trendColor(it.colour),
                     it.curve ? std::max(fm.height() / 6, 2) : std::max(fm.height() / 12, 1), it.pen);
            p->setPen(pen);
            p->drawLine(origin.x() + x, mid, origin.x() + x + sample, mid);
            p->setPen(Qt::black);
            p->drawText(
                QRect(origin.x() + x + sample + gap, origin.y() + y, w - sample - gap + gap, lineHeight),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, it.text);
        }
        // Items are separated by three gaps.
        x += w + 3 * gap;
    }
    if (p)
        p->restore();
    // The height used: the top offset plus every line started.
    return y + lineHeight;
}

void drawTrendReadout(TrendModel &m, QPainter &p, const QFont &labelFont, int sample) {
    // The texts are formatted first because layoutReadout sizes the boxes by them.
    m.formatReadout(sample);
    TrendState &st = m.st;
    p.save();
    p.setFont(labelFont);
    p.setBackgroundMode(Qt::TransparentMode);
    layoutReadout(m, QFontMetrics(labelFont, p.device()));

    int top = st.xNameBox.top, bottom = st.xNameBox.bottom;
    // Clears the old strip across the plot's width, frame included, before the boxes are drawn
    // again.
    fill(p, st.plotRect.left - st.borderWidth, top - 1, st.plotRect.right + st.borderWidth, bottom + 1,
         st.marginColor);

    const int flagsCentre = Qt::AlignCenter | Qt::TextSingleLine;
    drawBox(p, st.xNameBox, kNameBoxFill, false);
    p.setPen(Qt::black);
    p.drawText(toQRect(st.xNameBox), flagsCentre, QString::fromStdString(st.xName));
    drawBox(p, st.xValueBox, 0xFFFFFF, true);
    for (int i = 0; i < kTrendSlots; ++i) {
        const TrendSeries &s = st.series[i];
        if (!s.visible)
            continue;
        drawBox(p, s.nameBox, kNameBoxFill, false);
        p.setPen(trendColor(s.color));
        const QString name = readoutName(s, i);
        p.drawText(toQRect(s.nameBox), flagsCentre, name);
        drawBox(p, s.valueBox, 0xFFFFFF, true);
    }
    p.setPen(Qt::black);
    p.drawText(toQRect(st.xValueBox), flagsCentre, QString::fromStdString(st.xReadoutText));
    for (int i = 0; i < kTrendSlots; ++i) {
        const TrendSeries &s = st.series[i];
        if (!s.visible)
            continue;
        // Series values are left-aligned with 2 pixels of padding; the x value is centred.
        QRect b = toQRect(s.valueBox).adjusted(2, 0, 0, 0);
        p.drawText(b, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromStdString(st.seriesReadoutText[i]));
    }
    p.restore();
}

void drawTrendFocusFrame(const TrendModel &m, QPainter &p, bool focused) {
    const TrendState &st = m.st;
    const TrendRect &pr = st.plotRect;
    // Sets the high byte of the border colour, which is blue in the model's colour form.
    const uint32_t focus = st.borderColor | 0xFF0000;
    if (focused) {
        // The outermost frame line and one more outside it.
        const int n = (st.style & TWS_3DFRAME) ? 1 : std::max(st.borderWidth, 1);
        outline(p, pr.left - n, pr.top - n, pr.right + n, pr.bottom + n, focus);
        outline(p, pr.left - n - 1, pr.top - n - 1, pr.right + n + 1, pr.bottom + n + 1, focus);
    } else {
        // Without focus, the first frame line is drawn again and the ring outside it goes back to
        // the margin colour.
        outline(p, pr.left - 1, pr.top - 1, pr.right + 1, pr.bottom + 1, st.borderColor);
        outline(p, pr.left - 2, pr.top - 2, pr.right + 2, pr.bottom + 2, st.marginColor);
    }
}

void xorTrendCursor(const TrendModel &m, QImage &image, int column, int row) {
    const TrendState &st = m.st;
    if (image.isNull() || image.depth() != 32)
        return;
    // Only the colour bits flip and alpha stays, so a second call with the same column and row
    // puts the pixels back. Example: mask 0x00FFFFFF turns 0xFFFFFFFF into 0xFF000000.
    const QRgb mask = trendColor(kTrendCursorColour).rgb() & 0x00FFFFFF; // colour bits only
    const int w = image.width(), h = image.height();
    if (column >= 0 && column < w) {
        // The vertical line covers only the curve area, plotHeight rows from the top, and stops
        // above the scroll bar.
        const int y0 = std::max(st.plotRect.top, 0), y1 = std::min(st.plotRect.top + st.plotHeight, h);
        for (int y = y0; y < y1; ++y)
            reinterpret_cast<QRgb *>(image.scanLine(y))[column] ^= mask;
    }
    if (row >= 0 && row < h) {
        const int x0 = std::max(st.plotRect.left, 0), x1 = std::min(st.plotRect.right, w);
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int x = x0; x < x1; ++x)
            line[x] ^= mask;
    }
}

} // namespace vl
