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

void WindowPlacement::restore(QMainWindow &window, const vl::AppSettings &s) {
    if (!s.geometry.isEmpty() && window.restoreGeometry(s.geometry))
        return;
    int cx = s.cx, cy = s.cy;
    if (cx < kSmallestWindow || cx > kLargestWindow)
        cx = vl::AppSettings().cx;
    if (cy < kSmallestWindow || cy > kLargestWindow)
        cy = vl::AppSettings().cy;
    // The inner size, as stored: the frame the window manager adds is not counted twice.
    window.resize(cx, cy);
    // A position on a screen that is gone is left to the window manager.
    const QRect stored(s.x, s.y, cx, cy);
    if (s.x != vl::kNoPosition && s.y != vl::kNoPosition) {
        for (const QScreen *screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().intersects(stored)) {
                window.move(s.x, s.y);
                break;
            }
        }
    }
    if (s.maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void WindowPlacement::store(const QMainWindow &window, vl::AppSettings &s) {
    // The normal geometry: a maximised window keeps the size it goes back to.
    const bool full = window.isMaximized() || window.isFullScreen();
    const QRect normal = full ? window.normalGeometry() : window.geometry();
    if (normal.isValid()) {
        s.cx = normal.width();
        s.cy = normal.height();
    }
    if (!window.isVisible())
        return;
    s.geometry = window.saveGeometry();
    // pos() is the frame's corner, which move() takes back; a maximised window's normal
    // corner is its inner one less the frame.
    const QPoint frame = window.geometry().topLeft() - window.pos();
    const QPoint corner = full ? normal.topLeft() - frame : window.pos();
    s.x = corner.x();
    s.y = corner.y();
    s.maximized = window.isMaximized();
}
