#include "app/window_placement.h"

#include "app/app_settings.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace {
// A stored window size outside these bounds (a damaged store) falls back to the default.
constexpr int kSmallestWindow = 320;
constexpr int kLargestWindow = 16384;
} // namespace

void WindowPlacement::restore() {
    const vl::AppSettings &s = settings_;
    if (!s.geometry.isEmpty() && window_.restoreGeometry(s.geometry))
        return;
    int cx = s.cx, cy = s.cy;
    if (cx < kSmallestWindow || cx > kLargestWindow)
        cx = vl::AppSettings().cx;
    if (cy < kSmallestWindow || cy > kLargestWindow)
        cy = vl::AppSettings().cy;
    // The inner size, as stored: the frame the window manager adds is not counted twice.
    window_.resize(cx, cy);
    // A position on a screen that is gone is left to the window manager.
    const QRect stored(s.x, s.y, cx, cy);
    if (s.x != vl::kNoPosition && s.y != vl::kNoPosition) {
        for (const QScreen *screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().intersects(stored)) {
                window_.move(s.x, s.y);
                break;
            }
        }
    }
    if (s.maximized)
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
}

void WindowPlacement::store() {
    const QMainWindow &w = window_;
    // The normal geometry: a maximised window keeps the size it goes back to.
    const bool full = w.isMaximized() || w.isFullScreen();
    const QRect normal = full ? w.normalGeometry() : w.geometry();
    if (normal.isValid()) {
        settings_.cx = normal.width();
        settings_.cy = normal.height();
    }
    if (!w.isVisible())
        return;
    settings_.geometry = w.saveGeometry();
    // pos() is the frame's corner, which move() takes back; a maximised window's normal
    // corner is its inner one less the frame.
    const QPoint frame = w.geometry().topLeft() - w.pos();
    const QPoint corner = full ? normal.topLeft() - frame : w.pos();
    settings_.x = corner.x();
    settings_.y = corner.y();
    settings_.maximized = w.isMaximized();
}
