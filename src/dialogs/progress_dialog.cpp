#include "dialogs/progress_dialog.h"

#include "controls/cell_font.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vl {

WaitLayout waitLayout(const QRect &client, int barHeight, int lineCount) {
    WaitLayout out;
    const int left = client.left(), top = client.top();
    const int right = client.left() + client.width(), bottom = client.top() + client.height();
    out.textBottom = bottom - barHeight + 1;
    if (lineCount <= 0)
        return out;
    const int room = out.textBottom - top - 10;
    const int h = room / lineCount;
    int y = (room % lineCount) / 2 + 4;
    for (int k = 0; k < lineCount && k < 2; ++k) {
        out.lines.push_back(QRect(QPoint(left, y), QPoint(right - 1, y + h - 1)));
        if (k == 0) {
            out.ruleY = {y + h + 2, y + h + 3};
            y += h + 6;
        } else {
            y += h;
        }
    }
    return out;
}

ProgressDialog::ProgressDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), bar_(new QProgressBar(this)),
      cancel_(new QPushButton(tr("Cancel"), this)) {
    setModal(false);
    setFixedSize(kWidth, kHeight);
    // The paint covers the whole text area; nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    font_ = makeCellFont({"SimSun", "宋体", "WenQuanYi Micro Hei", "Liberation Sans"}, 16, 8, 400);
    // The text lines are painted above the bar, which runs along the bottom edge.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(bar_, 1);
    row->addWidget(cancel_);
    column->addLayout(row);
    bar_->setFixedHeight(kBarHeight);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setFixedHeight(kBarHeight);
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancelRequested_ = true;
        cancel_->setEnabled(false);
    });
    bar_->setTextVisible(false);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    QPalette pal = bar_->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Highlight, QColor(192, 192, 210));
    bar_->setPalette(pal);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &ProgressDialog::tick);
}

ProgressDialog::~ProgressDialog() {
    if (cursorShown_)
        QApplication::restoreOverrideCursor();
}

void ProgressDialog::centerOver(QWidget *window) {
    QRect r;
    if (window)
        r = window->isWindow() ? window->frameGeometry()
                               : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    else if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        r = s->geometry();
    const QPoint centre = r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
    move(centre - QPoint(width() / 2, height() / 2));
}

void ProgressDialog::beginWait(int total) {
    if (QWidget *p = parentWidget())
        p->setEnabled(false);
    // A window of its own stays usable while its parent is disabled, so Cancel can be clicked.
    setEnabled(true);
    cancelRequested_ = false;
    cancel_->setEnabled(true);
    timer_.stop();
    if (!cursorShown_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorShown_ = true;
    }
    position_ = 0;
    total_ = total;
    finished_ = false;
    timer_.start(1000);
    // An empty range would make the bar a busy indicator; an empty bar is what is meant.
    const int maximum = waitBarMaximum(total);
    bar_->setRange(0, maximum > 0 ? maximum : 1);
    bar_->setValue(0);
}

void ProgressDialog::setLine(int k, const QString &text) {
    if (k == 0 || k == 1)
        lines_[k] = text.left(kLineLimit);
}

void ProgressDialog::setProgress(const QString &text, int position) {
    setLine(1, text);
    position_ = position;
    if (isVisible())
        repaint(0, 0, width(), height() - kBarHeight + 1);
    // The bar's position is clamped to its range, as the platform bar does.
    bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
    // The bar's own repaint on setValue did not reach the screen under a window manager while
    // the frame was disabled; a queued update does.
    bar_->update();
}

void ProgressDialog::startWait(QWidget *over, const QString &title, int total) {
    centerOver(over);
    beginWait(total);
    setLine(0, title);
    setLine(1, QString());
    setLineCount(2);
    show();
    raise();
    activateWindow();
}

void ProgressDialog::tick() {
    if (!finished_) {
        if (!cursorShown_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            cursorShown_ = true;
        }
        if (total_ != 0 && position_ >= total_ && !held_) {
            finished_ = true;
            timer_.start(300);
        }
        return;
    }
    release();
}

void ProgressDialog::release() {
    hide();
    timer_.stop();
    if (cursorShown_) {
        QApplication::restoreOverrideCursor();
        cursorShown_ = false;
    }
    if (QWidget *p = parentWidget()) {
        p->setEnabled(true);
        p->activateWindow();
        p->setFocus();
    }
    position_ = total_ = 0;
    finished_ = false;
}

void ProgressDialog::paintEvent(QPaintEvent *) {
    if (lineCount_ == 0)
        return;
    QPainter p(this);
    const QRect client = rect();
    const WaitLayout layout = waitLayout(client, kBarHeight, lineCount_);
    // White at the top, shading to blue downwards.
    for (int i = 0; client.top() + i < layout.textBottom; ++i)
        p.fillRect(QRect(client.left(), client.top() + i, client.width(), 1),
                   QColor((255 - 2 * i) & 0xFF, (255 - i) & 0xFF, 255));
    p.setFont(font_);
    for (int k = 0; k < int(layout.lines.size()); ++k) {
        p.setPen(k == 0 ? QColor(200, 0, 220) : QColor(0, 0, 220));
        p.drawText(layout.lines[size_t(k)], Qt::AlignHCenter | Qt::AlignTop, lines_[k]);
        if (k == 0) {
            p.fillRect(QRect(client.left(), layout.ruleY[0], client.width(), 1), QColor(110, 0, 255));
            p.fillRect(QRect(client.left(), layout.ruleY[1], client.width(), 1), QColor(155, 155, 255));
        }
    }
}

void ProgressDialog::keyPressEvent(QKeyEvent *event) {
    // Escape would close a dialog; the wait ends only on its own timer.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace vl
