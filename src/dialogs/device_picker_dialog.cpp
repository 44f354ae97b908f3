/*
 * Builds the Select Device list from the entries, one row each in the given order, so a row's
 * position is the index chooseDeviceDialog returns. accept records the current row before closing.
 * The vector overload shows product names only.
 */
#include "dialogs/device_picker_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vl {

DevicePickerDialog::DevicePickerDialog(const QList<Entry> &loggers, QWidget *parent)
    : QDialog(parent), list_(new QTreeWidget(this)) {
    setWindowTitle(tr("Select Device"));
    list_->setObjectName(QStringLiteral("DeviceList"));
    list_->setHeaderLabels({tr("Device"), tr("Serial"), tr("Test name"), tr("State")});
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const Entry &e : loggers) {
        deviceNames.append(e.product);
        list_->addTopLevelItem(new QTreeWidgetItem({e.product, e.serial, e.testName, e.state}));
    }
    // Room for every column and row without a scroll bar, for the few loggers a desk holds.
    for (int c = 0; c < list_->columnCount(); ++c)
        list_->resizeColumnToContents(c);
    // The width is the total of the columns plus both frames and 24 pixels of slack, and never
    // less than 420.
    const int width = list_->header()->length() + list_->frameWidth() * 2 + 24;
    const int rowHeight = std::max(list_->fontMetrics().height() + 6, 18);
    // Room is made for 3 to 8 rows: one logger still leaves room for 3, and twelve loggers get 8
    // rows and a scroll bar.
    const int rows = std::clamp(int(list_->topLevelItemCount()), 3, 8);
    list_->setMinimumSize(std::max(width, 420),
                          list_->header()->sizeHint().height() + rows * rowHeight + list_->frameWidth() * 2 + 4);
    // The last column is stretched only after the sizes above are measured.
    list_->header()->setStretchLastSection(true);
    // The last logger found is offered first.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
    // A double-click chooses, as OK does.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &DevicePickerDialog::accept);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // OK is the default button, so Enter chooses the current row.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &DevicePickerDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DevicePickerDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Device:"), this));
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
}

void DevicePickerDialog::accept() {
    QTreeWidgetItem *item = list_->currentItem();
    // With no current row the result is -1, the same as for Cancel.
    selectedIndex = item ? list_->indexOfTopLevelItem(item) : -1;
    QDialog::accept();
}

int chooseDeviceDialog(QWidget *parent, const QList<DevicePickerDialog::Entry> &loggers) {
    DevicePickerDialog dialog(loggers, parent);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.selectedIndex;
}

int chooseDeviceDialog(QWidget *parent, const std::vector<std::string> &names) {
    QList<DevicePickerDialog::Entry> loggers;
    // Only the product column is filled; serial, test name and state stay empty.
    for (const std::string &name : names)
        loggers.append({QString::fromStdString(name), {}, {}, {}});
    return chooseDeviceDialog(parent, loggers);
}

} // namespace vl
