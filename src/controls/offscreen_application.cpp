/*
 * Selects Qt's offscreen platform unless QT_QPA_PLATFORM is already set, and gives callers without
 * a command line a one-entry argv.
 */
#include "controls/offscreen_application.h"

#include <cstdlib>

namespace vl {

namespace {
int gArgc = 1;
char gName[] = "ventrolog-cli";
char *gArgv[] = {gName, nullptr};
} // namespace

// Runs before QApplication's constructor, which picks the platform.
int &OffscreenApplication::choosePlatform(int &argc) {
    // A platform the user already named is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return argc;
}

OffscreenApplication::OffscreenApplication(int &argc, char **argv) : QApplication(choosePlatform(argc), argv) {}

OffscreenApplication::OffscreenApplication() : QApplication(choosePlatform(gArgc), gArgv) {}

} // namespace vl
