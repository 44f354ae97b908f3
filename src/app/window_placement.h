// Where the main window stands and how large it is, from one start to the next. The window
// system's own record (saveGeometry) puts it back with its frame, so it neither creeps by a
// title bar's height nor grows; the size and corner numbers stay beside it for a store that
// has no such record yet, and for people who read the settings file.
#pragma once

class QMainWindow;
namespace vl {
struct AppSettings;
}

class WindowPlacement {
  public:
    // Before the window is first shown.
    static void restore(QMainWindow &window, const vl::AppSettings &settings);
    // At exit, while the window is still shown.
    static void store(const QMainWindow &window, vl::AppSettings &settings);
};
