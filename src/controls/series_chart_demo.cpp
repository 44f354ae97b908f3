// Shows the series chart with three loggers of a mapping study: different starts, intervals
// and a gap, on one time axis. Options:
//   --light            the light theme (default dark)
//   --panes            one pane per logger
//   --shot FILE.png    save the window with the cursor at its middle, then quit
//   --print FILE.png   save the chart as paper shows it (legend included), then quit
#include "controls/series_chart.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto value = [&](const QString &opt) {
        const int i = static_cast<int>(args.indexOf(opt));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const vl::ChartTheme theme =
        args.contains(QStringLiteral("--light")) ? vl::ChartTheme::Light : vl::ChartTheme::Dark;
    const bool panes = args.contains(QStringLiteral("--panes"));

    vl::SeriesChart w;
    w.setWindowTitle(QStringLiteral("Series chart"));
    w.resize(900, panes ? 600 : 420);
    w.style().theme = theme;
    vl::SeriesChartModel &m = w.model();
    const int64_t start = 1765872000000; // 2025-12-16 08:00 UTC
    struct Logger {
        const char *name;
        int64_t offset, interval; // s
        double base, swing;
    } loggers[] = {
        {"Shelf top", 0, 60, 6.5, 1.8}, {"Door", 1385, 37, 7.8, 3.2}, {"Shelf bottom", 610, 150, 4.2, 0.9}};
    for (int k = 0; k < 3; ++k) {
        const Logger &l = loggers[k];
        if (panes) {
            vl::ValueAxis a;
            a.pane = k;
            m.addAxis(a);
        }
        vl::ChartSeries s;
        s.name = QString::fromLatin1(l.name);
        s.unit = QStringLiteral("°C");
        s.colour = vl::seriesColour(k, theme);
        s.axis = panes ? k : 0;
        for (int64_t t = l.offset; t < 6 * 3600; t += l.interval) {
            const double h = t / 3600.0;
            float v =
                static_cast<float>(l.base + l.swing * std::sin(h * 1.7 + k) + 0.15 * std::sin(t * 0.37));
            if (k == 1 && h > 3.0 && h < 3.4)
                v = NAN; // the logger was out for a while
            s.append(start + t * 1000, v);
        }
        if (k == 0)
            s.alarms.push_back({8.0, QColor(220, 60, 60), Qt::DashLine, QStringLiteral("High limit 8 °C")});
        if (k == 0)
            s.alarms.push_back({2.0, QColor(60, 120, 230), Qt::DashLine, QStringLiteral("Low limit 2 °C")});
        m.addSeries(std::move(s));
    }
    m.selection = {2, 40};
    w.updateChart();
    m.viewport().fitAll();
    w.updateChart();
    w.show();

    const QString shot = value(QStringLiteral("--shot")), print = value(QStringLiteral("--print"));
    if (!shot.isEmpty()) {
        QTimer::singleShot(100, &w, [&w, shot] {
            const QRect plot = w.chartLayout().plot;
            const QPoint at(plot.left() + plot.width() * 3 / 5, plot.top() + plot.height() / 2);
            QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&w, &move);
            w.grab().save(shot);
            QApplication::quit();
        });
    }
    if (!print.isEmpty()) {
        QImage page(1600, 1000, QImage::Format_RGB32);
        QPainter p(&page);
        vl::ChartStyle paper;
        paper.paper = true;
        paper.legend = true;
        paper.readoutStrip = false;
        paper.font = QFont(QStringLiteral("DejaVu Sans"));
        paper.font.setPixelSize(22);
        vl::renderChart(p, page.rect(), m, paper);
        p.end();
        page.save(print);
        if (shot.isEmpty())
            return 0;
    }
    return app.exec();
}
