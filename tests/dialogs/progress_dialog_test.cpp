/*
 * Tests ProgressDialog: the line rectangles waitLayout computes, the colours it paints, the bar
 * range and the centring over a window. A wait runs startWait (window disabled, override cursor,
 * 1000 ms timer), then setProgress and tick. Reaching the total, or markFinished, finishes it on
 * one tick, and the next tick closes it and gives the window and cursor back.
 */
#include "dialogs/progress_dialog.h"

#include <QApplication>
#include <QImage>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vl;

TEST(WaitDialog, LineLayoutOfOneAndTwoLines) {
    // The client area is the whole dialog, 258 by 81 as the centring test measures.
    const QRect client(0, 0, ProgressDialog::kWidth, ProgressDialog::kHeight);
    const WaitLayout two = waitLayout(client, ProgressDialog::kBarHeight, 2);
    EXPECT_EQ(two.textBottom, 61);
    ASSERT_EQ(two.lines.size(), 2u);
    // (61 - 10) / 2 = 25 per line, remainder 1, so the first line starts at 4.
    EXPECT_EQ(two.lines[0], QRect(0, 4, 258, 25));
    // The first line ends at 4 + 25 = 29; the two one-pixel rules follow at 31 and 32, and the
    // second line starts at 35.
    EXPECT_EQ(two.ruleY, (std::vector<int>{31, 32}));
    EXPECT_EQ(two.lines[1], QRect(0, 35, 258, 25));

    const WaitLayout one = waitLayout(client, ProgressDialog::kBarHeight, 1);
    ASSERT_EQ(one.lines.size(), 1u);
    // A single line takes all 61 - 10 = 51 rows.
    EXPECT_EQ(one.lines[0], QRect(0, 4, 258, 51));
    EXPECT_TRUE(waitLayout(client, ProgressDialog::kBarHeight, 0).lines.empty());
}

TEST(WaitDialog, PaintsTitleRulesAndGradient) {
    ProgressDialog dialog;
    dialog.beginWait(600);
    dialog.setLine(0, "Downloading, please wait...");
    dialog.setLineCount(2);
    dialog.setProgress("50%(300/600)", 300);
    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 0), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(200, 20), QColor(215, 235, 255));
    // The two rows at x 100 are the rules of ruleY.
    EXPECT_EQ(image.pixelColor(100, 31), QColor(110, 0, 255));
    EXPECT_EQ(image.pixelColor(100, 32), QColor(155, 155, 255));
    // Some title ink above the rules, some progress ink below them.
    bool purple = false, blue = false;
    // The first line's rows, 4 to 28; the second loop covers the second line, 35 to 59.
    for (int y = 4; y < 29; ++y)
        for (int x = 0; x < image.width(); ++x)
            purple |= image.pixelColor(x, y) == QColor(200, 0, 220);
    for (int y = 35; y < 60; ++y)
        for (int x = 0; x < image.width(); ++x)
            blue |= image.pixelColor(x, y) == QColor(0, 0, 220);
    EXPECT_TRUE(purple);
    EXPECT_TRUE(blue);
    // Finished, then one tick, ends the wait as the timer would.
    dialog.markFinished();
    dialog.tick();
}

TEST(WaitDialog, BarRangeKeepsLowSixteenBits) {
    ProgressDialog dialog;
    dialog.beginWait(70000);
    // 70000 - 65536 = 4464: the bar keeps the low 16 bits while total() keeps the full count.
    EXPECT_EQ(dialog.progressBar()->maximum(), 4464);
    EXPECT_EQ(dialog.total(), 70000);
    EXPECT_EQ(dialog.progressBar()->value(), 0);
    dialog.markFinished();
    dialog.tick();
}

TEST(WaitDialog, EndsOnTheTickAfterFinishOrCompletion) {
    QWidget frame;
    frame.resize(600, 400);
    // The frame owns the dialog and deletes it.
    auto *dialog = new ProgressDialog(&frame);

    // Zero total: never completes by itself.
    dialog->startWait(&frame, "Downloading, please wait...", 0);
    EXPECT_FALSE(frame.isEnabled());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->timerInterval(), 1000);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    dialog->setProgress("x", 5);
    // With a total of 0 no position completes the wait, however many ticks come.
    dialog->tick();
    dialog->tick();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->finished());
    dialog->markFinished();
    dialog->tick();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(frame.isEnabled());
    EXPECT_FALSE(dialog->timerRunning());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Ending the wait sets the total back to 0.
    EXPECT_EQ(dialog->total(), 0);

    // Position reaching the total: finished on one tick, closed on the next, 300 ms later.
    dialog->startWait(&frame, "Downloading, please wait...", 600);
    dialog->setProgress("100%(600/600)", 600);
    // The first tick sees 600 of 600, marks it finished and shortens the timer; the second tick
    // closes it.
    dialog->tick();
    EXPECT_TRUE(dialog->finished());
    EXPECT_EQ(dialog->timerInterval(), 300);
    EXPECT_TRUE(dialog->isVisible());
    dialog->tick();
    EXPECT_FALSE(dialog->isVisible());

    // markFinished short of the total still ends the wait on the next tick.
    dialog->startWait(&frame, "t", 600);
    dialog->setProgress("1%", 6);
    dialog->markFinished();
    dialog->tick();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(frame.isEnabled());
}

TEST(WaitDialog, CentresOverItsWindow) {
    QWidget frame;
    frame.setGeometry(100, 100, 600, 400);
    ProgressDialog dialog(&frame);
    dialog.centerOver(&frame);
    const QRect f = frame.frameGeometry();
    // Half the frame less half the dialog: 129 = 258 / 2 and 40 = 81 / 2, rounded down.
    EXPECT_EQ(dialog.pos(), f.topLeft() + QPoint(f.width() / 2 - 129, f.height() / 2 - 40));
    EXPECT_EQ(dialog.size(), QSize(258, 81));
}
