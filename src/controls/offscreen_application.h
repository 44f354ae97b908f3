// OffscreenApplication: the QApplication of work that shows no window of its own (the command
// line's printouts and reports, the tests, the benchmarks). It starts on the offscreen platform
// unless one is named in QT_QPA_PLATFORM, so that no display is needed.
#pragma once

#include <QApplication>

namespace vl {

class OffscreenApplication : public QApplication {
  public:
    OffscreenApplication(int &argc, char **argv);
    // For callers without a command line of their own to hand Qt (the CLI's subcommands).
    OffscreenApplication();

  private:
    static int &choosePlatform(int &argc);
};

} // namespace vl
