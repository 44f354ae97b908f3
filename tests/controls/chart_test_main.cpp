#include "controls/offscreen_application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char **argv) {
    // Time labels are local time; pin the zone so that the texts are known.
    setenv("TZ", "UTC", 1);
    tzset();
    vl::OffscreenApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
