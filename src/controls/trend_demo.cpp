// Shows the trend chart with eight channels of a full test. Options:
//   --panes            one pane per series
//   --span N           visible span in samples (scroll bar when below the full range)
//   --pen W            curve pen width (the record browser uses 2)
//   --select N         select sample N (triangle, scroll into view)
//   --cursor X,Y       put the cursor line at a client point
//   --print FILE.png   also render the chart in print mode into a 1600x1000 picture
#include "controls/cell_font.h"
#include "controls/trend_demo_data.h"
#include "controls/trend_render.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTimer>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto value = [&](const QString &opt) {
        const int i = static_cast<int>(args.indexOf(opt));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };

    vl::TrendChart w;
    w.setWindowTitle(QStringLiteral("Trend"));
    w.resize(1200, 700);
    vl::demo::fillDemoTrend(w, vl::demo::kDemoSamples, args.contains(QStringLiteral("--panes")));
    if (!value(QStringLiteral("--span")).isEmpty()) {
        const int span = value(QStringLiteral("--span")).toInt();
        w.setRedraw(false);
        w.setSpan(span);
        w.setXTickStep(static_cast<float>(std::max(1, span / 6)));
        w.setRedraw(true);
    }
    if (!value(QStringLiteral("--pen")).isEmpty()) {
        w.setRedraw(false);
        for (int ch = 0; ch < 8; ++ch) {
            w.selectSeries(ch);
            w.setSeriesPen(value(QStringLiteral("--pen")).toInt(), vl::kPenSolid);
        }
        w.setRedraw(true);
    }
    w.show();
    if (!value(QStringLiteral("--select")).isEmpty())
        w.selectSample(value(QStringLiteral("--select")).toInt());
    const QString cursor = value(QStringLiteral("--cursor"));
    if (!cursor.isEmpty()) {
        const QStringList xy = cursor.split(',');
        QTimer::singleShot(300, &w, [&w, xy] { w.trackCursor(xy.value(0).toInt(), xy.value(1).toInt()); });
    }
    const QString print = value(QStringLiteral("--print"));
    if (!print.isEmpty()) {
        QImage page(1600, 1000, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        const QRect body(0, 0, 1600, 1000);
        w.renderChart(p, vl::makeTrendTitleFont(32),
                      vl::makeCellFont({"Courier New", "Liberation Mono"}, 32, 16, 400), &body);
        p.end();
        page.save(print);
    }
    return app.exec();
}
