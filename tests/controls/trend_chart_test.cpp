// Interaction with the chart widget: cursor overlay, double-click notification, scroll bar.
#include "controls/trend_chart.h"
#include "controls/trend_demo_data.h"
#include "controls/trend_render.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace vl;

namespace {

// Copies only the part of the rendered image inside plotRect, so before-and-after comparisons
// cover the plot and ignore anything drawn in the margins.
QImage plotArea(const TrendChart &w) {
    return w.image().copy(toQRect(w.model().st.plotRect));
}

// A 600 by 400 chart filled with n demo samples. With panes true each series gets its own pane,
// which the cross-cursor and pane double-click tests rely on. Tests read the model state through
// st().
struct Fixture {
    TrendChart w;
    explicit Fixture(int n = 200, bool panes = false) {
        w.resize(600, 400);
        demo::fillDemoTrend(w, n, panes);
    }
    const TrendState &st() const { return w.model().st; }
    // A y in the middle of the plot height, well clear of the strip above the scroll bar that hit
    // tests treat as a miss.
    int midY() const { return st().plotRect.top + st().plotHeight / 2; }
};

} // namespace

// The cursor line changes the plot pixels while it is shown, and leaving the plot must give back
// exactly the image from before the first move. Without panes there is only a vertical line, so
// crossY and cursorSeries stay -1.
TEST(TrendCursor, LineIsAnOverlayThatLeavesNoTrace) {
    Fixture f;
    const QImage clean = plotArea(f.w);
    const int L = f.st().plotRect.left;
    f.w.trackCursor(L + 100, f.midY());
    ASSERT_GE(f.st().crossX, L);
    EXPECT_EQ(f.st().crossY, -1); // no panes: vertical line only
    EXPECT_EQ(f.st().cursorSeries, -1);
    EXPECT_NE(plotArea(f.w), clean);
    // The x read-out for the sample under the pointer must match what the model formats for that
    // same sample.
    const int sample = f.st().cursorSample;
    EXPECT_EQ(f.st().xReadoutText, f.w.model().xReadout(sample));

    // A second position comes first, so the restore has to undo a line that moved rather than only
    // the first one drawn.
    f.w.trackCursor(L + 250, f.midY());
    f.w.trackCursor(f.st().plotRect.right + 5, f.midY()); // leaving the plot removes the line
    EXPECT_EQ(f.st().crossX, -1);
    EXPECT_EQ(plotArea(f.w), clean);
}

// With panes, a pointer inside series 2's pane picks that series, and the horizontal line sits on
// the row its value gives at the cursor sample, clamped as clampedRow clamps it.
TEST(TrendCursor, PanesGiveACrossAtTheValueRow) {
    Fixture f(200, true);
    const TrendRect &p2 = f.st().series[2].pane;
    f.w.trackCursor(f.st().plotRect.left + 60, p2.top + 2);
    EXPECT_EQ(f.st().cursorSeries, 2);
    EXPECT_EQ(f.st().crossY, f.w.model().clampedRow(2, f.st().cursorSample));
}

// refresh() renders a fresh image with no line, so the later moves and the exit from the plot must
// restore to that image, not to one that still holds the line at L + 100.
TEST(TrendCursor, ReRenderDropsTheLineSoNoGhostIsLeft) {
    Fixture f;
    const int L = f.st().plotRect.left;
    f.w.trackCursor(L + 100, f.midY());
    f.w.refresh(); // clean image, no line in it
    const QImage clean = plotArea(f.w);
    f.w.trackCursor(L + 300, f.midY());
    f.w.trackCursor(L - 10, f.midY());
    EXPECT_EQ(plotArea(f.w), clean);
}

// 2000 samples with a span of 100 show the scroll bar. A pointer 17 rows above the plot bottom
// still draws the line; 8 rows above lies in the strip over the bar and removes it.
TEST(TrendCursor, BottomStripAboveTheScrollBarRemovesTheLine) {
    Fixture f(2000);
    f.w.setSpan(100);
    ASSERT_TRUE(f.st().scroll.shown);
    const int L = f.st().plotRect.left;
    const int bottom = f.st().plotRect.top + f.st().plotHeight;
    f.w.trackCursor(L + 50, bottom - 17);
    EXPECT_GE(f.st().crossX, 0);
    f.w.trackCursor(L + 50, bottom - 8);
    EXPECT_EQ(f.st().crossX, -1);
}

// One double-click in pane 1 gives one notification; a second one a pixel to the right lands on
// the same sample of the same pane, so it gives none.
TEST(TrendSelect, DoubleClickNotifiesOncePerSample) {
    Fixture f(50, true);
    f.w.show();
    std::vector<TrendNotify> got;
    // Every emitted notification is kept in order so both the count and the contents can be
    // checked.
    QObject::connect(&f.w, &TrendChart::trendNotify, [&](const TrendNotify &n) { got.push_back(n); });
    const TrendRect &p1 = f.st().series[1].pane;
    const QPoint at(f.st().plotRect.left + 200, p1.top + 5);
    QTest::mouseDClick(&f.w, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(got.size(), 1u);
    QTest::mouseDClick(&f.w, Qt::LeftButton, Qt::NoModifier, at + QPoint(1, 0));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, -101);
    EXPECT_EQ(got[0].series, 1);
    EXPECT_EQ(got[0].controlId, 1001u);
    EXPECT_EQ(got[0].sender, &f.w);
    // The notified sample is the one the chart now holds as selected.
    const int sample = got[0].sample;
    EXPECT_EQ(f.st().selectedSample, sample);
    // Selection neither scrolls nor recentres.
    EXPECT_EQ(f.st().firstX, 0);

    // The cursor line is drawn first so the test can see that the redraw after a selection removes
    // it.
    f.w.trackCursor(at.x() + 60, at.y());
    ASSERT_GE(f.st().crossX, 0);
    // Sixty pixels to the right lies on a later sample, so this selection notifies again.
    f.w.selectByDoubleClick(at.x() + 60, at.y());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(f.st().crossX, -1); // the redraw after selecting drops the cursor line
    EXPECT_GT(got[1].sample, sample);
}

// With dblClickSelect cleared, a double-click inside the plot emits nothing.
TEST(TrendSelect, DoubleClickDoesNothingUnlessEnabled) {
    Fixture f(50, true);
    f.w.state().dblClickSelect = false;
    f.w.show();
    int count = 0;
    QObject::connect(&f.w, &TrendChart::trendNotify, [&](const TrendNotify &) { ++count; });
    QTest::mouseDClick(&f.w, Qt::LeftButton, Qt::NoModifier, QPoint(f.st().plotRect.left + 40, f.midY()));
    EXPECT_EQ(count, 0);
}

// 101 samples on the range 0..100 with a span of 20 need the bar, which sits flush with the plot's
// left edge and ends on the plot's bottom row. Each bar action is checked to move firstX and the
// bar value together, with firstVisible equal to firstX at each step.
TEST(TrendScroll, ScrollBarActionsDriveTheWindow) {
    Fixture f(101);
    f.w.setXRange(0, 100);
    f.w.setSpan(20);
    QScrollBar *bar = f.w.scrollBar();
    ASSERT_TRUE(f.st().scroll.shown);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->geometry().left(), f.st().plotRect.left);
    EXPECT_EQ(bar->geometry().bottom() + 1, f.st().plotRect.bottom);

    ASSERT_TRUE(f.w.scrollBy(70));
    EXPECT_EQ(bar->value(), 70);
    // From 70 a page step of 20 would reach 90, but the window stops at xMax - span = 80; a single
    // step left then moves by one, to 79.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(f.st().firstX, 80);
    EXPECT_EQ(bar->value(), 80);
    EXPECT_EQ(f.st().firstVisible, 80);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(f.st().firstX, 79);
    EXPECT_EQ(bar->value(), 79);
    // Setting the slider position as a drag would moves the window straight to 33.
    bar->setSliderPosition(33); // dragging the thumb
    EXPECT_EQ(f.st().firstX, 33);
    EXPECT_EQ(f.st().firstVisible, 33);

    // A wider span than the range hides the bar.
    f.w.setSpan(500);
    EXPECT_TRUE(bar->isHidden());
}

// 900 lies right of the window 0..100, so firstX becomes 900 - 100 + 100 / 10 = 810, leaving the
// selected sample a tenth of the span from the right edge; the bar value follows.
TEST(TrendScroll, SelectSampleMovesTheScrollBox) {
    Fixture f(1000);
    f.w.setSpan(100);
    f.w.selectSample(900);
    EXPECT_EQ(f.st().firstX, 810);
    EXPECT_EQ(f.w.scrollBar()->value(), 810);
}

TEST(TrendWidget, ResizeRelaysOutAndRedraws) {
    Fixture f;
    f.w.resize(800, 500);
    // The widget is not shown, so Qt defers the resize event that resize() would send; sending one
    // by hand makes the chart lay out and render at 800 by 500 now.
    QResizeEvent ev(QSize(800, 500), QSize(600, 400));
    QCoreApplication::sendEvent(&f.w, &ev);
    EXPECT_EQ(f.w.image().size(), QSize(800, 500));
    // The plot's right edge is the client width less the right margin and the border.
    EXPECT_EQ(f.st().plotRect.right, 800 - f.st().marginRight - f.st().borderWidth);
}

// ------------------------------------------------------------------------- direct zoom and pan

namespace {

// Sends a vertical wheel event of delta angle units at the local point, with its global position
// from mapToGlobal; 120 is one standard notch. No buttons, no scroll phase and no inverted
// direction.
void wheel(QWidget *w, QPoint at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(TrendGestures, WheelZoomsTimeAboutThePointerAndCtrlWheelZoomsValues) {
    Fixture f(1001);
    f.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.w));
    ASSERT_EQ(f.st().visibleSpan, 1000);
    const int L = f.st().plotRect.left;
    const QPoint at(L + f.st().plotWidth / 4, f.midY());
    // Data x under the pointer: firstX plus the pixel offset from the plot's left edge divided by
    // pixels per unit.
    const double before = f.st().firstX + (at.x() - L) / f.w.model().xScale();
    int changes = 0;
    // viewChanged must fire exactly once for the single zoom notch.
    QObject::connect(&f.w, &TrendChart::viewChanged, [&] { ++changes; });
    wheel(&f.w, at, 120);
    EXPECT_EQ(f.st().visibleSpan, 800);
    EXPECT_NEAR(f.st().firstX + (at.x() - L) / f.w.model().xScale(), before, 1.5);
    EXPECT_TRUE(f.w.scrollBar()->isVisible());
    EXPECT_EQ(changes, 1);
    wheel(&f.w, at, -120); // back out
    EXPECT_EQ(f.st().visibleSpan, 1000);

    const float lo = f.st().series[0].yMin, hi = f.st().series[0].yMax;
    wheel(&f.w, at, 240, Qt::ControlModifier);
    EXPECT_NEAR(f.st().series[0].yMax - f.st().series[0].yMin, (hi - lo) * 0.64, 0.01 * (hi - lo));
    EXPECT_EQ(f.st().visibleSpan, 1000); // time untouched
}

// Five notches (600) at the left edge cut the span to about 1000 x 0.8^5 = 328. A plain drag then
// pans by pixels over xScale, and Shift+drag takes its rectangle as the new window and value
// range; Backspace steps back through the view history.
TEST(TrendGestures, DragPansAndShiftDragZoomsToTheRectangle) {
    Fixture f(1001);
    f.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.w));
    const int L = f.st().plotRect.left;
    wheel(&f.w, QPoint(L + 10, f.midY()), 600); // zoom in far at the left edge
    ASSERT_LT(f.st().visibleSpan, 400);
    const int first = f.st().firstX;
    const double xs = f.w.model().xScale();

    // Dragging left by 100 pixels brings later samples in.
    const QPoint a(L + 300, f.midY());
    QTest::mousePress(&f.w, Qt::LeftButton, Qt::NoModifier, a);
    // An intermediate move before the release, so the drag arrives in steps as it would from a
    // real pointer.
    QTest::mouseMove(&f.w, a - QPoint(50, 0));
    QTest::mouseMove(&f.w, a - QPoint(100, 0));
    QTest::mouseRelease(&f.w, Qt::LeftButton, Qt::NoModifier, a - QPoint(100, 0));
    // Dragging 100 pixels left advances firstX by 100 / xs units, within 2 for rounding.
    EXPECT_NEAR(f.st().firstX, first + 100 / xs, 2);
    EXPECT_EQ(f.w.scrollBar()->value(), f.st().scroll.pos);

    // Shift+drag over a rectangle: its columns become the window, its rows the ranges.
    QTest::keyClick(&f.w, Qt::Key_0);
    ASSERT_EQ(f.st().visibleSpan, 1000);
    const TrendSeries &s0 = f.st().series[0];
    const double ys = f.w.model().yScale(0);
    const int top = s0.pane.top + 40, bottom = s0.pane.top + 140;
    // The value at row top under the current scale, inverting Row, where a row is pane.bottom - 1
    // less (value - yMin) times yScale. It is the yMax the rectangle should give.
    const double wantHi = s0.yMin + ((s0.pane.bottom - 1) - top) / ys;
    const QPoint p0(L + 100, top), p1(L + 300, bottom);
    QTest::mousePress(&f.w, Qt::LeftButton, Qt::ShiftModifier, p0);
    QTest::mouseMove(&f.w, QPoint(L + 200, (top + bottom) / 2));
    QTest::mouseMove(&f.w, p1);
    QTest::mouseRelease(&f.w, Qt::LeftButton, Qt::ShiftModifier, p1);
    // Pixels per unit after the fit: (plotWidth - 1) / 1000. Columns 100..300 of the rectangle
    // then give firstX 100 / xs1 and a span of 200 / xs1.
    const double xs1 = (f.st().plotWidth - 1) / 1000.0;
    EXPECT_NEAR(f.st().firstX, 100 / xs1, 2);
    EXPECT_NEAR(f.st().visibleSpan, 200 / xs1, 3);
    EXPECT_NEAR(f.st().series[0].yMax, wantHi, 0.5);
    // Backspace goes back through the history.
    QTest::keyClick(&f.w, Qt::Key_Backspace);
    EXPECT_EQ(f.st().visibleSpan, 1000);
}

// Plus halves the span about the middle: centre 500 stays, so firstX = 500 - 250. Right and Left
// move by 50, a tenth of the 500 span; End puts firstX at xMax - span = 500 with the last sample
// in view; Home returns to 0. Minus doubles back to 1000, two Plus reach 250, Backspace restores
// the earlier 500 and 0 shows all 1001 samples.
TEST(TrendGestures, KeysScrollZoomAndFit) {
    Fixture f(1001);
    f.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.w));
    f.w.setFocus();
    QTest::keyClick(&f.w, Qt::Key_Plus);
    EXPECT_EQ(f.st().visibleSpan, 500);
    EXPECT_EQ(f.st().firstX, 250); // about the middle
    QTest::keyClick(&f.w, Qt::Key_Right);
    EXPECT_EQ(f.st().firstX, 300);
    QTest::keyClick(&f.w, Qt::Key_Left);
    QTest::keyClick(&f.w, Qt::Key_Left);
    EXPECT_EQ(f.st().firstX, 200);
    QTest::keyClick(&f.w, Qt::Key_End);
    EXPECT_EQ(f.st().firstX, 500);
    EXPECT_EQ(f.st().firstVisible + f.st().visibleCount, 1001);
    QTest::keyClick(&f.w, Qt::Key_Home);
    EXPECT_EQ(f.st().firstX, 0);
    QTest::keyClick(&f.w, Qt::Key_Minus);
    EXPECT_EQ(f.st().visibleSpan, 1000);
    QTest::keyClick(&f.w, Qt::Key_Plus);
    QTest::keyClick(&f.w, Qt::Key_Plus);
    EXPECT_EQ(f.st().visibleSpan, 250);
    QTest::keyClick(&f.w, Qt::Key_Backspace);
    EXPECT_EQ(f.st().visibleSpan, 500);
    QTest::keyClick(&f.w, Qt::Key_0);
    EXPECT_EQ(f.st().visibleSpan, 1000);
    EXPECT_EQ(f.st().visibleCount, 1001);
}

// At span 100 the maximum action puts firstX at 1000 - 100 = 900 with sample 1000 the last one
// visible; the minimum action returns to 0.
TEST(TrendScroll, LeftAndRightEdgeOfTheScrollBar) {
    Fixture f(1001);
    f.w.show();
    f.w.setSpan(100);
    ASSERT_TRUE(f.w.scrollBar()->isVisible());
    f.w.scrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(f.st().firstX, 900);
    EXPECT_EQ(f.st().firstVisible + f.st().visibleCount, 1001);
    f.w.scrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(f.st().firstX, 0);
}

// A double-click that repeats a selection is suppressed only while that selection stands: once
// selectSample moves it to 3, the same spot notifies again and picks the same sample as before,
// and a new demo fill lets it notify a third time.
TEST(TrendSelect, TheSameSpotSelectsAgainAfterAListSelectionOrNewData) {
    Fixture f(50);
    f.w.show();
    int count = 0;
    QObject::connect(&f.w, &TrendChart::trendNotify, [&](const TrendNotify &) { ++count; });
    const QPoint at(f.st().plotRect.left + 200, f.midY());
    QTest::mouseDClick(&f.w, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(count, 1);
    const int sample = f.st().selectedSample;
    f.w.selectSample(3); // the list picked another row
    QTest::mouseDClick(&f.w, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(f.st().selectedSample, sample);
    demo::fillDemoTrend(f.w, 50, false); // a new fill
    QTest::mouseDClick(&f.w, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(count, 3);
}

// A dual axis puts series 0 on the left and series 3 on the right. Each margin must fit its widest
// tick label, checked here as -1000000 and -0.00010, plus 4 pixels.
TEST(TrendRender, MarginsHoldTheWidestLabelAndTheReadoutStaysOnTheChart) {
    Fixture f(200);
    f.w.setDualAxis(true);
    f.w.setAxisSeries(0, 0);
    f.w.setAxisSeries(1, 3);
    f.w.setSeriesRange(0, -1000000, 1000000);
    f.w.setTickStep(0, 250000);
    f.w.setSeriesRange(3, -0.0001f, 0.0004f);
    f.w.setTickStep(3, 0.00005f);
    f.w.redraw();
    // Text is measured with the rendered image as paint device, so widths come from the same font
    // and resolution the labels are drawn with.
    const QFontMetrics fm(f.w.labelFont(), const_cast<QImage *>(&f.w.image()));
    EXPECT_GE(f.st().marginLeft, fm.horizontalAdvance(QStringLiteral("-1000000")) + 4);
    EXPECT_GE(f.st().marginRight, fm.horizontalAdvance(QStringLiteral("-0.00010")) + 4);

    // Long read-outs on a narrow chart: every box holds its text and none leaves the chart.
    f.w.resize(420, 300);
    // At 420 by 300 with three read-out decimals, the x name box must start inside the chart and
    // each visible series' value box must fit its read-out text; i names the slot on failure.
    f.w.setReadoutDecimals(0, 3);
    f.w.redraw();
    EXPECT_GE(f.st().xNameBox.left, 0);
    for (int i = 0; i < kTrendSlots; ++i) {
        const TrendSeries &s = f.st().series[i];
        if (!s.visible)
            continue;
        EXPECT_GE(s.valueBox.width(),
                  fm.horizontalAdvance(QString::fromStdString(f.st().seriesReadoutText[i])))
            << i;
    }
}
