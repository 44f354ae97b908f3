// ProgressDialog: the captionless wait window of long transfers. One or two text lines over a
// white-to-blue gradient and a progress bar; while running it disables its parent and shows the
// wait cursor (it does not take the mouse, which its Cancel button needs), and it gives that
// back on its own timer after the wait is marked finished (or the position reached the total).
// Its Cancel button asks the transfer to stop; the transfer reads that between its steps.
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QString>
#include <QTimer>

#include <atomic>

#include <vector>

class QProgressBar;
class QPushButton;

namespace vl {

// Where the text lines and the two rules under line 0 go, in client pixels.
struct WaitLayout {
    int textBottom = 0;       // E: the text area is [top, E)
    std::vector<QRect> lines; // one per drawn line
    std::vector<int> ruleY;   // y of the dark and the light rule under line 0
};
WaitLayout waitLayout(const QRect &client, int barHeight, int lineCount);

// The bar's range is 16 bits wide: larger totals keep only their low 16 bits.
inline int waitBarMaximum(int total) {
    return total & 0xFFFF;
}

class ProgressDialog : public QDialog {
    Q_OBJECT

  public:
    // Template size 172 x 50 dialog units: a 37-unit text area over a 13-unit bar.
    static constexpr int kWidth = 258;
    static constexpr int kHeight = 81;
    static constexpr int kBarHeight = 21;
    static constexpr int kLineLimit = 127; // UTF-16 units a line keeps

    explicit ProgressDialog(QWidget *parent = nullptr);
    ~ProgressDialog() override;

    // Moves the window, keeping its size, so that its centre is that of window (the screen
    // when null).
    void centerOver(QWidget *window);
    void beginWait(int total);
    void setLine(int k, const QString &text);
    void setLineCount(int count) { lineCount_ = count < 0 ? 0 : (count > 2 ? 2 : count); }
    // Line 1 = text, position = position; repainted at once so a blocking transfer shows it.
    void setProgress(const QString &text, int position);
    void markFinished() { finished_ = true; }
    // While a transfer runs on another thread the wait ends only by markFinished: reaching the
    // total early (the bar runs a page ahead) must not give the frame back mid-transfer.
    void setHeld(bool held) { held_ = held; }
    // Set by the Cancel button until the next wait begins; read from any thread.
    bool cancelRequested() const { return cancelRequested_; }
    QPushButton *cancelButton() const { return cancel_; }

    // The usual start: centred over the frame, title line and empty progress line, shown.
    void startWait(QWidget *over, const QString &title, int total);

    QString line(int k) const { return k == 0 || k == 1 ? lines_[k] : QString(); }
    int lineCount() const { return lineCount_; }
    int position() const { return position_; }
    int total() const { return total_; }
    bool finished() const { return finished_; }
    bool timerRunning() const { return timer_.isActive(); }
    int timerInterval() const { return timer_.interval(); }
    QProgressBar *progressBar() const { return bar_; }

    // The tick of timer 1; public so the closing steps can be driven directly.
    void tick();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void release();

    QString lines_[2];
    int lineCount_ = 0;
    int position_ = 0;
    int total_ = 0;
    bool finished_ = false;
    bool held_ = false;
    bool cursorShown_ = false;
    QFont font_;
    QProgressBar *bar_;
    QPushButton *cancel_;
    std::atomic<bool> cancelRequested_ = false;
    QTimer timer_;
};

} // namespace vl
