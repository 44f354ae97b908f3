/*
 * Runs all registered Google Test cases with a `vl::OffscreenApplication` alive for their whole
 * run.
 */
#include "controls/offscreen_application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    vl::OffscreenApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
