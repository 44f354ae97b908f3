// WindowPlacement: the main window's size, position and maximised state, as stored in the
// settings and given back at the next start. The window system's own record (saveGeometry)
// puts it back with its frame, so it neither creeps by a title bar's height nor grows; the
// size and corner numbers stay beside it for a store that has no such record yet, and for
// people who read the settings file.
#pragma once

class QMainWindow;

namespace vl {
struct AppSettings;
}

class WindowPlacement {
  public:
    WindowPlacement(QMainWindow &window, vl::AppSettings &settings) : window_(window), settings_(settings) {}

    // Before the window is shown: the stored geometry, else the stored size, and the position
    // when a screen still has it.
    void restore();
    // At exit, while the window is still shown.
    void store();

  private:
    QMainWindow &window_;
    vl::AppSettings &settings_;
};
