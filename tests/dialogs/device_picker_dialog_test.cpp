/*
 * Checks the logger picker: one row per logger from its four fields, the last row current on
 * opening, and selectedIndex set only by accept. The modal chooseDeviceDialog is driven from a
 * zero-delay timer that runs inside its event loop and returns the accepted row, or -1 when
 * closed.
 */
#include "dialogs/device_picker_dialog.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vl;

namespace {

// Each row's columns joined by " | ".
QStringList rows(const DevicePickerDialog &dialog) {
    QStringList out;
    QTreeWidget *list = dialog.deviceList();
    // Empty fields leave empty cells, hence the double spaces in the expected rows.
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(r)->text(c);
        out << cells.join(QStringLiteral(" | "));
    }
    return out;
}

} // namespace

TEST(SelectDialog, OffersLoggersInOrderWithTheLastSelected) {
    DevicePickerDialog dialog({{"QD310", "EM1", "Warehouse", "recording"},
                               {"QD310", "EM2", "Cold room", "stopped"},
                               {"QD320", "", "", "not answering"}});
    EXPECT_EQ(rows(dialog), (QStringList{"QD310 | EM1 | Warehouse | recording", "QD310 | EM2 | Cold room | stopped",
                                         "QD320 |  |  | not answering"}));
    // The last row is current even when that logger is not answering.
    EXPECT_EQ(dialog.deviceList()->indexOfTopLevelItem(dialog.deviceList()->currentItem()), 2);
    EXPECT_EQ(dialog.selectedIndex, -1); // nothing moved before OK
    dialog.accept();
    EXPECT_EQ(dialog.selectedIndex, 2);
}

TEST(SelectDialog, EmptyListAndCancelGiveNoChoice) {
    DevicePickerDialog empty({});
    EXPECT_EQ(empty.deviceList()->currentItem(), nullptr);
    empty.accept();
    EXPECT_EQ(empty.selectedIndex, -1);

    // The modal run: picking the first entry, then cancelling instead.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<DevicePickerDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->deviceList()->setCurrentItem(d->deviceList()->topLevelItem(0));
        d->accept();
    });
    EXPECT_EQ(chooseDeviceDialog(nullptr, std::vector<std::string>{"QD310 A", "QD310 B"}), 0);
    // Closing the window counts as cancel.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(chooseDeviceDialog(nullptr, std::vector<std::string>{"QD310 A", "QD310 B"}), -1);
}
