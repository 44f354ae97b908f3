// The clipboard copy of the chart: the picture the user sees.
#include "controls/demo_series.h"
#include "controls/series_chart.h"
#include "output/clipboard_copy.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vl;

TEST(ClipboardCopy, ClipboardHoldsThePictureTheChartShows) {
    SeriesChart chart;
    chart.resize(640, 360);
    demo::fillDemoSeries(chart.model(), 3000);
    chart.show();
    QApplication::processEvents();
    // A zoom brings the scroll bar, which is part of what the user sees.
    chart.zoomTimeAt(0.2, 320);
    QApplication::processEvents();
    // The chart has the focus and the mouse over it; neither mark goes into the copy.
    chart.setFocus();
    const QPoint over(320, 150);
    QMouseEvent move(QEvent::MouseMove, over, chart.mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&chart, &in);
    ASSERT_NE(chart.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 640, 300),
              chart.picture().convertToFormat(QImage::Format_RGB32).copy(0, 0, 640, 300))
        << "the window shows the cursor line and the focus frame";
    ASSERT_TRUE(copyTrendToClipboard(chart));
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), QSize(640, 360));
    // The chart's drawing is in it, not just a blank window: the part above the scroll bar is
    // the chart's own image.
    const QScrollBar *bar = chart.findChild<QScrollBar *>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const int above = bar->y();
    ASSERT_GT(above, 100);
    EXPECT_EQ(copied.copy(0, 0, 640, above),
              chart.picture().convertToFormat(QImage::Format_RGB32).copy(0, 0, 640, above));
    EXPECT_EQ(copied.copy(0, above, 640, 360 - above),
              chart.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, above, 640, 360 - above))
        << "the scroll bar as shown";
    if (const char *keep = std::getenv("VENTROLOG_KEEP_PICTURES"))
        copied.save(QString::fromLocal8Bit(keep) + QStringLiteral("/clipboard.png"));
}
