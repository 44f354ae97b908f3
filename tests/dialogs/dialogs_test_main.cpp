/*
 * Runs the dialog tests inside one QApplication, with message boxes turned off.
 */
#include "dialogs/dialog_texts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    vl::setDialogMessagesShown(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
