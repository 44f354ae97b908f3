#include "dialogs/device_picker_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vl {

DevicePickerDialog::DevicePickerDialog(const QStringList &names, QWidget *parent)
    : QDialog(parent), deviceNames(names), list_(new QComboBox(this)) {
    setWindowTitle(tr("Select Device"));
    list_->setEditable(false);
    list_->setMinimumContentsLength(24);
    list_->addItems(deviceNames);
    // The last logger found is offered first.
    list_->setCurrentIndex(int(deviceNames.size()) - 1);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Device:"), this));
    row->addWidget(list_, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &DevicePickerDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DevicePickerDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void DevicePickerDialog::accept() {
    selectedIndex = list_->currentIndex();
    QDialog::accept();
}

int chooseDeviceDialog(QWidget *parent, const std::vector<std::string> &names) {
    QStringList list;
    for (const std::string &name : names)
        list.append(QString::fromStdString(name));
    DevicePickerDialog dialog(list, parent);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.selectedIndex;
}

} // namespace vl
