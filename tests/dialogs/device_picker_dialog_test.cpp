#include "dialogs/device_picker_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vl;

TEST(SelectDialog, OffersNamesInOrderWithTheLastSelected) {
    DevicePickerDialog dialog({"QD310 A", "QD310 B", "QD320 C"});
    ASSERT_EQ(dialog.deviceList()->count(), 3);
    EXPECT_EQ(dialog.deviceList()->itemText(0), "QD310 A");
    EXPECT_EQ(dialog.deviceList()->itemText(2), "QD320 C");
    EXPECT_EQ(dialog.deviceList()->currentIndex(), 2);
    EXPECT_EQ(dialog.selectedIndex, -1); // nothing moved before OK
    dialog.accept();
    EXPECT_EQ(dialog.selectedIndex, 2);
}

TEST(SelectDialog, EmptyListAndCancelGiveNoChoice) {
    DevicePickerDialog empty({});
    EXPECT_EQ(empty.deviceList()->currentIndex(), -1);
    empty.accept();
    EXPECT_EQ(empty.selectedIndex, -1);

    // The modal run: picking the first entry, then cancelling instead.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<DevicePickerDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->deviceList()->setCurrentIndex(0);
        d->accept();
    });
    EXPECT_EQ(chooseDeviceDialog(nullptr, {"QD310 A", "QD310 B"}), 0);
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(chooseDeviceDialog(nullptr, {"QD310 A", "QD310 B"}), -1);
}
