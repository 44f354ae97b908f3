// Interaction with the chart widget: cursor overlay, double-click notification, scroll bar.
#include "trend_chart.h"
#include "trend_demo_data.h"
#include "trend_render.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

using namespace vl;

namespace {

// Only the plot rectangle is compared, so axes, labels and readouts outside it do not take part.
QImage plotArea(const TrendChart &w) {
    return w.image().copy(toQRect(w.model().st.plotRect));
}

// A 600 by 400 chart filled with n demo samples; with panes set, each series gets its own pane.
struct Fixture {
    TrendChart w;
    explicit Fixture(int n = 200, bool panes = false) {
        w.resize(600, 400);
        demo::fillDemoTrend(w, n, panes);
    }
    const TrendState &st() const { return w.model().st; }
    int midY() const { return st().plotRect.top + st().plotHeight / 2; }
};

} // namespace

TEST(TrendCursor, LineIsAnOverlayThatLeavesNoTrace) {
    Fixture f;
    const QImage clean = plotArea(f.w);
    const int L = f.st().plotRect.left;
    // A column 100 pixels into the plot, halfway down, is inside the plot.
    f.w.trackCursor(L + 100, f.midY());
    ASSERT_GE(f.st().crossX, L);
    EXPECT_EQ(f.st().crossY, -1); // no panes: vertical line only
    EXPECT_EQ(f.st().cursorSeries, -1);
    EXPECT_NE(plotArea(f.w), clean);
    const int sample = f.st().cursorSample;
    // The x readout is the model's text for the sample the cursor snapped to.
    EXPECT_EQ(f.st().xReadoutText, f.w.model().xReadout(sample));

    f.w.trackCursor(L + 250, f.midY());
    // Five pixels past the right edge is outside the plot, so the line goes and the clean picture
    // must come back.
    f.w.trackCursor(f.st().plotRect.right + 5, f.midY()); // leaving the plot removes the line
    EXPECT_EQ(f.st().crossX, -1);
    EXPECT_EQ(plotArea(f.w), clean);
}

TEST(TrendCursor, PanesGiveACrossAtTheValueRow) {
    Fixture f(200, true);
    const TrendRect &p2 = f.st().series[2].pane;
    f.w.trackCursor(f.st().plotRect.left + 60, p2.top + 2);
    EXPECT_EQ(f.st().cursorSeries, 2);
    EXPECT_EQ(f.st().crossY, f.w.model().clampedRow(2, f.st().cursorSample));
}

TEST(TrendCursor, ReRenderDropsTheLineSoNoGhostIsLeft) {
    Fixture f;
    const int L = f.st().plotRect.left;
    f.w.trackCursor(L + 100, f.midY());
    // Redrawing takes the line out of the image, so the baseline taken next is line-free.
    f.w.refresh(); // clean image, no line in it
    const QImage clean = plotArea(f.w);
    f.w.trackCursor(L + 300, f.midY());
    // Ten pixels left of the plot, which takes away the line drawn at column 300.
    f.w.trackCursor(L - 10, f.midY());
    EXPECT_EQ(plotArea(f.w), clean);
}

TEST(TrendCursor, BottomStripAboveTheScrollBarRemovesTheLine) {
    Fixture f(2000);
    // 2000 samples with a span of 100 make the window narrower than the range, so the scroll bar
    // shows.
    f.w.setSpan(100);
    ASSERT_TRUE(f.st().scroll.shown);
    const int L = f.st().plotRect.left;
    const int bottom = f.st().plotRect.top + f.st().plotHeight;
    // 17 pixels above the bottom of the panes still hits; 8 above lies in the strip kept clear
    // above the scroll bar.
    f.w.trackCursor(L + 50, bottom - 17);
    EXPECT_GE(f.st().crossX, 0);
    f.w.trackCursor(L + 50, bottom - 8);
    EXPECT_EQ(f.st().crossX, -1);
}

TEST(TrendSelect, DoubleClickNotifiesOncePerSample) {
    Fixture f(50, true);
    // The widget is shown so the QTest mouse events reach it.
    f.w.show();
    std::vector<TrendNotify> got;
    QObject::connect(&f.w, &TrendChart::trendNotify, [&](const TrendNotify &n) { got.push_back(n); });
    const TrendRect &p1 = f.st().series[1].pane;
    const QPoint at(f.st().plotRect.left + 200, p1.top + 5);
    QTest::mouseDClick(&f.w, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(got.size(), 1u);
    // One pixel further right snaps to the same sample, so no second notification is sent.
    QTest::mouseDClick(&f.w, Qt::LeftButton, Qt::NoModifier, at + QPoint(1, 0));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, -101);
    EXPECT_EQ(got[0].series, 1);
    EXPECT_EQ(got[0].controlId, 1001u);
    EXPECT_EQ(got[0].sender, &f.w);
    const int sample = got[0].sample;
    EXPECT_EQ(f.st().selectedSample, sample);
    // Selection neither scrolls nor recentres.
    EXPECT_EQ(f.st().firstX, 0);

    f.w.trackCursor(at.x() + 60, at.y());
    ASSERT_GE(f.st().crossX, 0);
    // Sixty pixels to the right snaps to a later sample, which is a new selection and notifies
    // again.
    f.w.selectByDoubleClick(at.x() + 60, at.y());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(f.st().crossX, -1); // the redraw after selecting drops the cursor line
    EXPECT_GT(got[1].sample, sample);
}

TEST(TrendSelect, DoubleClickDoesNothingUnlessEnabled) {
    Fixture f(50, true);
    // With this flag cleared a double click selects and notifies nothing.
    f.w.state().dblClickSelect = false;
    f.w.show();
    int count = 0;
    QObject::connect(&f.w, &TrendChart::trendNotify, [&](const TrendNotify &) { ++count; });
    QTest::mouseDClick(&f.w, Qt::LeftButton, Qt::NoModifier, QPoint(f.st().plotRect.left + 40, f.midY()));
    EXPECT_EQ(count, 0);
}

TEST(TrendScroll, ScrollBarActionsDriveTheWindow) {
    Fixture f(101);
    // 101 samples over x 0 to 100 with a span of 20, so the bar can move the window from 0 to 80.
    f.w.setXRange(0, 100);
    f.w.setSpan(20);
    QScrollBar *bar = f.w.scrollBar();
    ASSERT_TRUE(f.st().scroll.shown);
    EXPECT_FALSE(bar->isHidden());
    // The bar lies along the plot's left edge, and its last row is the row just above
    // plotRect.bottom.
    EXPECT_EQ(bar->geometry().left(), f.st().plotRect.left);
    EXPECT_EQ(bar->geometry().bottom() + 1, f.st().plotRect.bottom);

    ASSERT_TRUE(f.w.scrollBy(70));
    EXPECT_EQ(bar->value(), 70);
    // A page from 70 would reach 90, but the window stops at 100 − 20 = 80.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(f.st().firstX, 80);
    EXPECT_EQ(bar->value(), 80);
    EXPECT_EQ(f.st().firstVisible, 80);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(f.st().firstX, 79);
    EXPECT_EQ(bar->value(), 79);
    // Moving the slider position, as dragging the thumb does, moves the window too.
    bar->setSliderPosition(33); // dragging the thumb
    EXPECT_EQ(f.st().firstX, 33);
    EXPECT_EQ(f.st().firstVisible, 33);

    // A wider span than the range hides the bar.
    f.w.setSpan(500);
    EXPECT_TRUE(bar->isHidden());
}

TEST(TrendScroll, SelectSampleMovesTheScrollBox) {
    Fixture f(1000);
    f.w.setSpan(100);
    // Sample 900 lies right of the window 0 to 100, so the window is placed with the sample a
    // tenth of the span from its right end: 900 − 100 + 10 = 810.
    f.w.selectSample(900);
    EXPECT_EQ(f.st().firstX, 810);
    EXPECT_EQ(f.w.scrollBar()->value(), 810);
}

TEST(TrendWidget, ResizeRelaysOutAndRedraws) {
    Fixture f;
    f.w.resize(800, 500);
    // The widget is not shown, so the resize event is sent by hand to make it lay out and draw
    // again.
    QResizeEvent ev(QSize(800, 500), QSize(600, 400));
    QCoreApplication::sendEvent(&f.w, &ev);
    EXPECT_EQ(f.w.image().size(), QSize(800, 500));
    EXPECT_EQ(f.st().plotRect.right, 800 - f.st().marginRight - f.st().borderWidth);
}
