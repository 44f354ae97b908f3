// The clipboard copy of the chart: the picture the user sees.
#include "controls/trend_demo_data.h"
#include "output/clipboard_copy.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vl;

TEST(ClipboardCopy, ClipboardHoldsThePictureTheChartShows) {
    TrendChart chart;
    chart.resize(640, 360);
    demo::fillDemoTrend(chart, 3000);
    chart.setSpan(500); // brings the scroll bar, which is part of what the user sees
    chart.show();
    QApplication::processEvents();
    ASSERT_TRUE(copyTrendToClipboard(chart));
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    const QImage own = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), QSize(640, 360));
    EXPECT_EQ(copied, own);
    // The chart's drawing is in it, not just a blank window: the part above the scroll bar is
    // the chart's own image.
    const int above = chart.scrollBar()->isVisible() ? chart.scrollBar()->y() : chart.height();
    ASSERT_GT(above, 100);
    EXPECT_EQ(copied.copy(0, 0, 640, above),
              chart.image().convertToFormat(QImage::Format_RGB32).copy(0, 0, 640, above));
    if (const char *keep = std::getenv("VENTROLOG_KEEP_PICTURES"))
        copied.save(QString::fromLocal8Bit(keep) + QStringLiteral("/clipboard.png"));
}
