// WindowPlacement: the main window's size, position and maximised state, as stored in the
// settings and given back at the next start.
#pragma once

class QMainWindow;

namespace vl {
struct AppSettings;
}

class WindowPlacement {
  public:
    WindowPlacement(QMainWindow &window, vl::AppSettings &settings) : window_(window), settings_(settings) {}

    // Before the window is shown: the stored size, and the position when a screen still has it.
    void restore();
    void store();

  private:
    QMainWindow &window_;
    vl::AppSettings &settings_;
};
