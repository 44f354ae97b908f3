// DevicePickerDialog: "Select Device", opened by Connect when several loggers answer. Offers the
// loggers' product strings and returns the position of the chosen one.
#pragma once

#include <QDialog>
#include <QStringList>

#include <string>
#include <vector>

class QComboBox;

namespace vl {

class DevicePickerDialog : public QDialog {
    Q_OBJECT

  public:
    explicit DevicePickerDialog(const QStringList &deviceNames, QWidget *parent = nullptr);

    QStringList deviceNames;
    int selectedIndex = -1;

    QComboBox *deviceList() const { return list_; }
    void accept() override;

  private:
    QComboBox *list_;
};

// Runs the dialog modally: the chosen position, or -1 for Cancel or no choice.
int chooseDeviceDialog(QWidget *parent, const std::vector<std::string> &names);

} // namespace vl
