// DevicePickerDialog: "Select Device", opened by Connect when several loggers answer. Lists each
// logger with its serial, test name and state, so that loggers of one model can be told
// apart, and returns the position of the chosen one.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QTreeWidget;

namespace vl {

class DevicePickerDialog : public QDialog {
    Q_OBJECT

  public:
    // One logger as the list shows it; the fields a logger did not tell stay empty.
    struct Entry {
        QString product, serial, testName, state;
    };

    explicit DevicePickerDialog(const QList<Entry> &loggers, QWidget *parent = nullptr);

    QStringList deviceNames; // the product strings, in order
    int selectedIndex = -1;

    QTreeWidget *deviceList() const { return list_; }
    void accept() override;

  private:
    QTreeWidget *list_;
};

// Runs the dialog modally: the chosen position, or -1 for Cancel or no choice.
int chooseDeviceDialog(QWidget *parent, const QList<DevicePickerDialog::Entry> &loggers);
int chooseDeviceDialog(QWidget *parent, const std::vector<std::string> &names);

} // namespace vl
