/*
 * Runs every monitor test under one offscreen Qt application, with dialog messages turned off
 * before the tests start.
 */
#include "controls/offscreen_application.h"
#include "dialogs/dialog_texts.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    vl::OffscreenApplication app(argc, argv);
    vl::setDialogMessagesShown(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
