// The series chart's one paint routine: its layout, curves of different time bases on one time
// axis, the themes, and the legend of a printed chart read back from the PDF.
#include "controls/series_chart_render.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <set>

using namespace vl;

namespace {

constexpr int64_t kS = 1000;
constexpr int64_t kNoon = 1765886400000; // 2025-12-16 12:00:00 UTC, in ms

QFont labelFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    return f;
}

ChartSeries flatSeries(const QString &name, QColor colour, int64_t start, int64_t interval, int n,
                       float value) {
    ChartSeries s;
    s.name = name;
    s.colour = colour;
    std::vector<int64_t> t;
    for (int i = 0; i < n; ++i)
        t.push_back(start + i * interval);
    EXPECT_TRUE(s.setSamples(t, std::vector<float>(static_cast<size_t>(n), value)));
    return s;
}

// Columns of the topmost row of a pane holding the colour.
std::set<int> topColumns(const QImage &img, const QRect &pane, QColor colour) {
    const QRgb c = colour.rgb();
    for (int y = pane.top(); y < pane.top() + pane.height(); ++y) {
        std::set<int> xs;
        for (int x = pane.left(); x < pane.left() + pane.width(); ++x)
            if (img.pixel(x, y) == c)
                xs.insert(x);
        if (!xs.empty())
            return xs;
    }
    return {};
}

} // namespace

TEST(SeriesChartLayout, PanesStackInsideThePlotAndMarginsFitTheLabels) {
    struct Case {
        int panes, leftLabels, rightLabels, legend;
        bool readout;
    } cases[] = {{1, 30, 0, 0, true}, {2, 40, 40, 0, true}, {6, 25, 0, 0, true}, {8, 60, 10, 48, false}};
    const QRect rect(10, 20, 1000, 700);
    for (const Case &c : cases) {
        ChartMetrics m;
        m.lineHeight = 15;
        m.charWidth = 7;
        m.paneCount = c.panes;
        m.leftLabelWidth = c.leftLabels;
        m.rightLabelWidth = c.rightLabels;
        m.legendHeight = c.legend;
        m.readoutStrip = c.readout;
        const ChartLayout l = layoutChart(rect, m);
        SCOPED_TRACE(c.panes);
        EXPECT_TRUE(rect.contains(l.plot));
        EXPECT_GE(l.plot.left() - rect.left(), c.leftLabels + m.charWidth);
        EXPECT_GE(rect.right() - l.plot.right(), c.rightLabels + m.charWidth);
        ASSERT_EQ(l.panes.size(), static_cast<size_t>(c.panes));
        EXPECT_EQ(l.panes.front().top(), l.plot.top());
        EXPECT_EQ(l.panes.back().bottom(), l.plot.bottom());
        for (size_t k = 0; k < l.panes.size(); ++k) {
            EXPECT_EQ(l.panes[k].left(), l.plot.left());
            EXPECT_EQ(l.panes[k].width(), l.plot.width());
            EXPECT_LE(std::abs(l.panes[k].height() - l.panes[0].height()), 1);
            if (k > 0) { // apart, with room for a label line between them
                EXPECT_GT(l.panes[k].top() - l.panes[k - 1].bottom(), m.lineHeight / 2);
            }
        }
        EXPECT_EQ(l.readout.isEmpty(), !c.readout);
        if (c.readout) {
            EXPECT_LT(l.readout.bottom(), l.plot.top());
        }
        EXPECT_GT(l.timeAxis.top(), l.plot.bottom());
        EXPECT_GE(l.timeAxis.height(), 2 * m.lineHeight);
        if (c.legend > 0) {
            EXPECT_GT(l.legend.top(), l.timeAxis.bottom());
            EXPECT_EQ(l.legend.bottom(), rect.bottom());
        }
    }
}

// One series a sample every 10 s from 12:00:00, one every 37 s from 12:03:05, on one axis:
// each sample is drawn at the pixel column of its own time. A window of one second a column
// makes the expected column plain arithmetic.
// Value labels: round steps about three lines apart, and two labels at least in a short pane
// (a live trend's six channels), never closer than their digits need.
TEST(SeriesChartLayout, ValueTicksGiveAScaleInShortPanes) {
    const int line = 17;
    struct Case {
        ValueRange range;
        int height;
        size_t least, most;
    } cases[] = {
        {{101.255, 101.385}, 42, 2, 3}, // pressure: one step of 0.1 would leave one label
        {{-1.6, 41.6}, 42, 2, 3},       // temperature with its alarm lines
        {{-1.6, 41.6}, 300, 4, 9},      // a tall pane: the usual steps
        {{0.0, 1.0}, 20, 1, 2},         // no room for two labels a line apart
        {{-72.4, 30.0}, 100, 2, 3},
    };
    for (const Case &c : cases) {
        const std::vector<ValueTick> ticks = valueTicks(c.range, c.height, line, 0);
        EXPECT_GE(ticks.size(), c.least) << c.range.lo << ".." << c.range.hi << " in " << c.height;
        EXPECT_LE(ticks.size(), c.most) << c.range.lo << ".." << c.range.hi << " in " << c.height;
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_GE((ticks[i].value - ticks[i - 1].value) / (c.range.hi - c.range.lo) * c.height, 0.75 * line);
    }
}

TEST(SeriesChartRender, OverlayPutsEverySampleAtTheColumnOfItsTime) {
    const QColor red(255, 0, 0), blue(0, 0, 255);
    SeriesChartModel m;
    ValueAxis axis;
    axis.autoRange = false;
    axis.fixedLo = 0;
    axis.fixedHi = 100;
    m.addAxis(axis);
    m.addSeries(flatSeries(QStringLiteral("A"), red, kNoon, 10 * kS, 100, 10.0f));
    m.addSeries(flatSeries(QStringLiteral("B"), blue, kNoon + 185 * kS, 37 * kS, 25, 30.0f));
    m.update();

    ChartStyle style;
    style.theme = ChartTheme::Light;
    style.font = labelFont();
    QImage img(800, 400, QImage::Format_RGB32);
    ChartLayout layout;
    {
        QPainter p(&img);
        layout = renderChart(p, img.rect(), m, style);
    }
    ASSERT_GT(layout.plot.width(), 700);
    const int64_t start = kNoon - 60 * kS;
    m.viewport().setWindow({start, start + (layout.plot.width() - 1) * kS});

    struct Case {
        int spikeA, spikeB; // sample numbers raised above the rest
    } cases[] = {{3, 0}, {17, 4}, {40, 9}, {61, 12}};
    for (const Case &c : cases) {
        std::vector<float> a(100, 10.0f), b(25, 30.0f);
        a[static_cast<size_t>(c.spikeA)] = 90.0f;
        b[static_cast<size_t>(c.spikeB)] = 70.0f;
        m.series(0).setSamples(m.series(0).times(), a);
        m.series(1).setSamples(m.series(1).times(), b);
        m.update();
        img.fill(Qt::gray);
        QPainter p(&img);
        const ChartLayout l = renderChart(p, img.rect(), m, style);
        p.end();
        ASSERT_EQ(l.plot, layout.plot);
        const int64_t ta = m.series(0).times()[static_cast<size_t>(c.spikeA)];
        const int64_t tb = m.series(1).times()[static_cast<size_t>(c.spikeB)];
        const int xa = l.plot.left() + static_cast<int>((ta - start) / kS);
        const int xb = l.plot.left() + static_cast<int>((tb - start) / kS);
        EXPECT_EQ(topColumns(img, l.panes[0], red), std::set<int>{xa}) << "A sample " << c.spikeA;
        EXPECT_EQ(topColumns(img, l.panes[0], blue), std::set<int>{xb}) << "B sample " << c.spikeB;
        EXPECT_EQ(img.pixel(xa, valueRow(l.panes[0], m.viewport().range(0), 90.0)), red.rgb());
        EXPECT_EQ(img.pixel(xb, valueRow(l.panes[0], m.viewport().range(0), 70.0)), blue.rgb());
    }
}

// The read-out gives the samples' times, not the cursor's: the strip opens with the time of the
// first value it shows, and a curve whose nearest sample is of another time says its own.
TEST(SeriesChartRender, CursorReadoutShowsEachSamplesOwnTime) {
    SeriesChartModel m;
    m.timeFormat = "%H:%M:%S";
    // A every minute from noon, B every minute from 18 s past; C shares A's times.
    m.addSeries(flatSeries(QStringLiteral("A"), Qt::red, kNoon, 60 * kS, 20, 32.2f));
    m.addSeries(flatSeries(QStringLiteral("B"), Qt::blue, kNoon + 18 * kS, 60 * kS, 20, 45.0f));
    m.addSeries(flatSeries(QStringLiteral("C"), Qt::green, kNoon, 60 * kS, 20, 7.0f));
    m.update();
    m.viewport().fitAll();
    m.update();
    auto at = [&](int64_t t) { return formatTime(t, m.timeFormat); };
    struct Case {
        int64_t cursor;
        bool othersShown; // A and C
        QStringList texts;
    } cases[] = {
        // 9:13 past noon: A and C at 9:00, B at 9:18.
        {kNoon + 553 * kS, true,
         {at(kNoon + 540 * kS), "A 32.2", "B 45.0 (" + at(kNoon + 558 * kS) + ")", "C 7.0"}},
        // 9:40: A and C at 10:00, B at 9:18.
        {kNoon + 580 * kS, true,
         {at(kNoon + 600 * kS), "A 32.2", "B 45.0 (" + at(kNoon + 558 * kS) + ")", "C 7.0"}},
        // Only B shown: its own time opens the strip.
        {kNoon + 553 * kS, false, {at(kNoon + 558 * kS), "B 45.0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texts.join(' ').toStdString());
        m.series(0).visible = m.series(2).visible = c.othersShown;
        QStringList texts;
        for (const ReadoutItem &it : cursorReadout(m, c.cursor))
            texts << it.text;
        EXPECT_EQ(texts, c.texts);
    }
    // A German window writes the values with its decimal comma.
    m.series(0).visible = m.series(2).visible = true;
    QStringList german;
    for (const ReadoutItem &it : cursorReadout(m, kNoon + 553 * kS, QLatin1Char(',')))
        german << it.text;
    EXPECT_EQ(german, QStringList({at(kNoon + 540 * kS), "A 32,2", "B 45,0 (" + at(kNoon + 558 * kS) + ")", "C 7,0"}));
}

TEST(SeriesChartRender, PlotTakesTheThemeAndPaperIsWhite) {
    SeriesChartModel m;
    ChartSeries a = flatSeries(QStringLiteral("A"), Qt::red, kNoon, 60 * kS, 30, 5.0f);
    a.paperColour = Qt::darkRed; // what a dark screen's curve prints in
    m.addSeries(a);
    m.update();
    m.viewport().fitAll();
    m.update();
    struct Case {
        ChartTheme theme;
        bool paper;
        QRgb plot;
    } cases[] = {{ChartTheme::Dark, false, qRgb(0, 0, 0)},
                 {ChartTheme::Light, false, qRgb(255, 255, 255)},
                 {ChartTheme::Dark, true, qRgb(255, 255, 255)}};
    for (const Case &c : cases) {
        ChartStyle style;
        style.theme = c.theme;
        style.paper = c.paper;
        style.font = labelFont();
        QImage img(600, 300, QImage::Format_RGB32);
        QPainter p(&img);
        const ChartLayout l = renderChart(p, img.rect(), m, style);
        p.end();
        // Just inside the frame, between grid lines.
        EXPECT_EQ(img.pixel(l.plot.left() + 2, l.plot.top() + 2), c.plot) << int(c.theme) << c.paper;
        EXPECT_FALSE(topColumns(img, l.panes[0], c.paper ? QColor(Qt::darkRed) : QColor(Qt::red)).empty());
        EXPECT_TRUE(topColumns(img, l.panes[0], c.paper ? QColor(Qt::red) : QColor(Qt::darkRed)).empty());
    }
}

TEST(SeriesChartRender, PrintedLegendNamesEveryCurveAndAlarmLine) {
    SeriesChartModel m;
    ChartSeries temp = flatSeries(QStringLiteral("Temp"), Qt::red, kNoon, 60 * kS, 100, 21.0f);
    temp.unit = QStringLiteral("C");
    temp.alarms.push_back({30.0, Qt::red, Qt::DashLine, QStringLiteral("Temp high alarm")});
    temp.alarms.push_back({5.0, Qt::blue, Qt::DashLine, QStringLiteral("Temp low alarm")});
    ChartSeries rh =
        flatSeries(QStringLiteral("Humidity"), Qt::darkGreen, kNoon + 7 * kS, 37 * kS, 150, 55.0f);
    rh.unit = QStringLiteral("%RH");
    rh.legendText = QStringLiteral("Humi(%RH)"); // as a record's list heads its column
    rh.alarms.push_back({80.0, Qt::darkMagenta, Qt::DotLine, QStringLiteral("Humidity high alarm")});
    ChartSeries dew = flatSeries(QStringLiteral("DewPoint"), Qt::darkCyan, kNoon, 60 * kS, 100, -72.4f);
    dew.decimals = 1;
    dew.alarms.push_back({-5.0, Qt::darkYellow, Qt::DashDotLine, QString()}); // unnamed: named for its series
    ChartSeries hidden = flatSeries(QStringLiteral("Switchedoff"), Qt::gray, kNoon, 60 * kS, 10, 1.0f);
    hidden.visible = false;
    hidden.alarms.push_back({2.0, Qt::gray, Qt::DashLine, QStringLiteral("Switchedoff alarm")});
    m.addSeries(temp);
    m.addSeries(rh);
    m.addSeries(dew);
    m.addSeries(hidden);
    m.update();
    m.viewport().fitAll();
    m.update();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        QPainter p(&writer);
        ChartStyle style;
        style.paper = true;
        style.legend = true;
        style.readoutStrip = false;
        style.font = QFont(QStringLiteral("DejaVu Sans"), 9);
        renderChart(p, QRect(0, 0, writer.width(), writer.height()), m, style);
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const char *name : {"Temp (C)", "Humi(%RH)", "DewPoint", "Temp high alarm", "Temp low alarm",
                             "Humidity high alarm", "DewPoint -5.0"})
        EXPECT_TRUE(out.contains(QLatin1String(name))) << name << "\nin: " << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("Switchedoff"))) << "a hidden curve is not in the legend";
}

// Node tags: a dot on every sample in view, where the samples are sparser than the columns, and
// none between them.
TEST(SeriesChartRender, MarkersDotEverySample) {
    SeriesChartModel m;
    ChartSeries s = flatSeries(QStringLiteral("A"), Qt::red, kNoon, 60 * kS, 5, 5.0f);
    m.addSeries(s);
    m.update();
    m.viewport().fitAll();
    m.update();
    ChartStyle style;
    style.font = labelFont();
    auto thickness = [&](int radius, int x) {
        m.series(0).markerRadius = radius;
        QImage img(600, 300, QImage::Format_RGB32);
        QPainter p(&img);
        const ChartLayout l = renderChart(p, img.rect(), m, style);
        p.end();
        const int col = x < 0 ? columnMap(l, m.viewport().window()).column(kNoon + 2 * 60 * kS) : x;
        int rows = 0;
        for (int y = l.panes[0].top(); y <= l.panes[0].bottom(); ++y)
            rows += img.pixel(col, y) == QColor(Qt::red).rgb();
        return rows;
    };
    const int line = thickness(0, -1);
    EXPECT_GE(thickness(3, -1), line + 3) << "a dot on the third sample";
    // Halfway between the third and fourth sample only the line.
    QImage probe(600, 300, QImage::Format_RGB32);
    QPainter pp(&probe);
    const ChartLayout l = renderChart(pp, probe.rect(), m, style);
    pp.end();
    const int between = columnMap(l, m.viewport().window()).column(kNoon + 150 * kS);
    EXPECT_EQ(thickness(3, between), thickness(0, between));
}

// An event marker: its line through every pane at the column of its time, and its label at the
// top of the first pane in a colour that stands out from the plot, on both themes and on paper;
// a marker outside the window leaves the picture as it was.
TEST(SeriesChartRender, TimeMarkersCrossEveryPaneWithAReadableLabel) {
    SeriesChartModel m;
    m.addAxis(ValueAxis{});
    ValueAxis lower;
    lower.pane = 1;
    m.addAxis(lower);
    m.addSeries(flatSeries(QStringLiteral("A"), Qt::red, kNoon, 60 * kS, 60, 5.0f));
    ChartSeries b = flatSeries(QStringLiteral("B"), Qt::blue, kNoon, 60 * kS, 60, 50.0f);
    b.axis = 1;
    m.addSeries(b);
    m.update();
    m.viewport().fitAll();
    m.update();
    const QColor orange(255, 128, 0);
    const int64_t at = kNoon + 20 * 60 * kS;

    struct Case {
        ChartTheme theme;
        bool paper;
    } cases[] = {{ChartTheme::Dark, false}, {ChartTheme::Light, false}, {ChartTheme::Dark, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.theme) << c.paper);
        ChartStyle style;
        style.theme = c.theme;
        style.paper = c.paper;
        style.font = labelFont();
        auto picture = [&](std::vector<TimeMarker> markers, ChartLayout *layout = nullptr) {
            m.markers = std::move(markers);
            QImage img(600, 400, QImage::Format_RGB32);
            QPainter p(&img);
            const ChartLayout l = renderChart(p, img.rect(), m, style);
            if (layout)
                *layout = l;
            return img;
        };
        ChartLayout l;
        const QImage plain = picture({});
        const QImage marked = picture({{at, QStringLiteral("Door open"), orange}}, &l);
        ASSERT_EQ(l.panes.size(), 2u);
        const int x = columnMap(l, m.viewport().window()).column(at);
        for (const QRect &pane : l.panes)
            EXPECT_EQ(marked.pixel(x, pane.center().y()), orange.rgb());
        // The label's box right of the line: its text differs from the plot by far.
        const QRgb plot = plain.pixel(x + 20, l.panes[0].top() + 5);
        int strong = 0;
        for (int y = l.panes[0].top(); y < l.panes[0].top() + 30; ++y)
            for (int xx = x + 2; xx < x + 100; ++xx) {
                const QRgb px = marked.pixel(xx, y);
                if (px != orange.rgb() && std::abs(qGray(px) - qGray(plot)) > 150)
                    ++strong;
            }
        EXPECT_GT(strong, 40) << "label text";
        EXPECT_EQ(picture({{kNoon - 3600 * kS, QStringLiteral("Before"), orange}}), plain);
    }
}

// An overlay of loggers: every curve colour offered reads on the plot and tells apart from every
// other, on both themes, and there are enough for the Data View's eight channels at least.
TEST(SeriesChartColours, ReadableAndApartOnBothThemes) {
    auto bgr = [](QColor c) { return static_cast<uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16)); };
    for (ChartTheme theme : {ChartTheme::Dark, ChartTheme::Light}) {
        const int n = distinctSeriesColours(theme);
        EXPECT_GE(n, 8) << int(theme);
        for (int i = 0; i < n; ++i) {
            const uint32_t c = bgr(seriesColour(i, theme));
            EXPECT_GE(contrastRatio(c, chartColours(theme).plot), 3.0) << int(theme) << " colour " << i;
            for (int j = 0; j < i; ++j)
                EXPECT_TRUE(coloursApart(c, bgr(seriesColour(j, theme))))
                    << int(theme) << ": " << i << " ~ " << j;
        }
        EXPECT_EQ(seriesColour(n, theme), seriesColour(0, theme)); // then they repeat
    }
}

// A zigzag drawn straight into the image: from one column to the next (a sample a column), and
// steep lines across a few columns (a sample every three), the curve is one unbroken trace from
// its first column to its last, and every column between its lowest and highest row holds ink.
TEST(SeriesChartRender, ZigzagLinesStayUnbroken) {
    for (const int every : {1, 3}) {
        SCOPED_TRACE(every);
        SeriesChartModel m;
        ValueAxis axis;
        axis.autoRange = false;
        axis.fixedLo = 0;
        axis.fixedHi = 100;
        m.addAxis(axis);
        ChartStyle style;
        style.font = labelFont();
        style.readoutStrip = false;
        QImage img(400, 300, QImage::Format_RGB32);
        // A first pass for the plot's width, so that a sample falls every `every` columns.
        m.addSeries(flatSeries(QStringLiteral("Z"), Qt::red, kNoon, kS, 2, 50.0f));
        m.update();
        m.viewport().fitAll();
        m.update();
        QPainter first(&img);
        const int columns = renderChart(first, img.rect(), m, style).plot.width();
        first.end();
        ChartSeries z;
        z.name = QStringLiteral("Z");
        z.colour = Qt::red;
        std::vector<int64_t> t;
        std::vector<float> v;
        // A few samples fewer than columns: never two samples in one column, so each column holds
        // only its sample and the lines into and out of it.
        const int n = columns / every - 10;
        for (int i = 0; i < n; ++i) {
            t.push_back(kNoon + int64_t(i) * every * kS);
            v.push_back(i % 2 ? 95.0f : 5.0f);
        }
        ASSERT_TRUE(z.setSamples(t, v));
        m.series(0) = z;
        m.update();
        m.viewport().setWindow({t.front(), t.back()});
        m.update();
        QPainter p(&img);
        const ChartLayout l = renderChart(p, img.rect(), m, style);
        p.end();
        const QRgb red = QColor(Qt::red).rgb();
        const QRect &pane = l.panes.at(0);
        // Flood the curve's pixels from the first inked one of the leftmost column.
        std::vector<QPoint> todo;
        std::set<std::pair<int, int>> seen;
        int left = -1, right = -1;
        for (int x = pane.left(); x <= pane.right() && left < 0; ++x)
            for (int y = pane.top(); y <= pane.bottom(); ++y)
                if (img.pixel(x, y) == red) {
                    left = x;
                    todo.push_back({x, y});
                    seen.insert({x, y});
                    break;
                }
        for (int x = pane.right(); x >= pane.left() && right < 0; --x)
            for (int y = pane.top(); y <= pane.bottom(); ++y)
                if (img.pixel(x, y) == red)
                    right = x;
        ASSERT_GE(left, 0);
        ASSERT_GT(right - left, pane.width() / 2);
        int reached = left;
        while (!todo.empty()) {
            const QPoint q = todo.back();
            todo.pop_back();
            reached = std::max(reached, q.x());
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const QPoint n(q.x() + dx, q.y() + dy);
                    if (pane.contains(n) && img.pixel(n) == red && seen.insert({n.x(), n.y()}).second)
                        todo.push_back(n);
                }
        }
        EXPECT_EQ(reached, right) << "the trace breaks";
        int empty = 0;
        for (int x = left; x <= right; ++x) {
            bool ink = false;
            for (int y = pane.top(); y <= pane.bottom() && !ink; ++y)
                ink = img.pixel(x, y) == red;
            empty += !ink;
        }
        EXPECT_EQ(empty, 0);
    }
}
