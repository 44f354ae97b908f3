// SetParametersDialog: "Set Parameters", the editor of the logger's setting block. It shows the
// fields the model uses, marks a field as soon as what is typed there is wrong and says which
// field it is, checks what it shows on OK and writes the edited values back into its copy of
// the block; it never talks to the logger.
#pragma once

#include "device/device_ui.h"
#include "dialogs/set_param_rules.h"

#include <QDialog>
#include <QHash>
#include <QTimer>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vl {

class SetParametersDialog : public QDialog {
    Q_OBJECT

  public:
    // block is the copy to edit; devType decides the layout.
    SetParametersDialog(const MeterParam &block, int devType, int hostZoneMinutes, QWidget *parent = nullptr);

    // The edited block; valid after the dialog was accepted.
    const MeterParam &block() const { return block_; }

    QLineEdit *edit(ParamField field) const;
    QComboBox *totalRecordsBox() const { return totalRecords_; }
    QLabel *durationLabel() const { return duration_; }
    // The line under the fields that names the field marked wrong; empty when none is.
    QLabel *fieldMessage() const { return fieldMessage_; }
    // Asked on OK once the values hold: KeepEditing leaves the dialog open as it is, Close
    // rejects it.
    void setConfirm(std::function<SettingsVerdict(const MeterParam &)> confirm) { confirm_ = std::move(confirm); }
    SetParamForm readForm() const;

    void accept() override;
    // "Default": a fresh block for the model, loaded into the controls.
    void restoreDefaults();

  private:
    void buildControls();
    void applyVisibility();
    void writeForm(const SetParamForm &form);
    void updateDuration(const QString &totalRecordsText);
    void setTemperatureUnitLabels(bool fahrenheit);
    // Marks every shown field that holds a wrong value and names one in the message line:
    // the one just edited when it is wrong, else the first.
    void refreshMarks(const QLineEdit *edited = nullptr);
    void onUnitRadio();
    // The limit edits follow a change of the unit box, so the logger is not set to the same
    // numbers in the other unit.
    void convertTemperatureLimits(bool toFahrenheit);
    void showClock();

    MeterParam block_;
    const int devType_;
    const int hostZoneMinutes_;
    int lastTempUnit_ = 0;
    std::function<SettingsVerdict(const MeterParam &)> confirm_;
    // Per limit edit: the text the last unit change wrote and the one it replaced, so that
    // switching back without an edit between brings the user's own number back unrounded.
    QHash<const QLineEdit *, std::pair<QString, QString>> convertedFrom_;
    QList<QWidget *> groupWidgets_[10];

    QLineEdit *address_ = nullptr, *serial_ = nullptr, *testName_ = nullptr, *interval_ = nullptr;
    QComboBox *totalRecords_ = nullptr, *intervalUnit_ = nullptr, *workLed_ = nullptr, *alarmMode_ = nullptr,
              *pressureUnit_ = nullptr, *flowUnit_ = nullptr;
    QCheckBox *cycleRecord_ = nullptr;
    QLabel *duration_ = nullptr, *fieldMessage_ = nullptr, *tempUnitLow_ = nullptr, *tempUnitHigh_ = nullptr, *gasLabel_ = nullptr,
           *gasUnit_ = nullptr;
    QRadioButton *celsius_ = nullptr, *fahrenheit_ = nullptr, *fast_ = nullptr, *slow_ = nullptr,
                 *weightA_ = nullptr, *weightC_ = nullptr, *manual_ = nullptr, *immediately_ = nullptr;
    QLineEdit *tempLow_ = nullptr, *tempHigh_ = nullptr, *soundLow_ = nullptr, *soundHigh_ = nullptr,
              *humLow_ = nullptr, *humHigh_ = nullptr, *gasHigh_ = nullptr, *k1_ = nullptr, *k2_ = nullptr,
              *k3_ = nullptr, *delay_ = nullptr, *currentTime_ = nullptr;
    QTimer clock_;
};

// Runs the dialog modally on a copy of block: the edited block, or nothing when cancelled.
// confirm, when given, is asked on OK (see setConfirm).
std::optional<MeterParam> editSettingBlockDialog(QWidget *parent, const MeterParam &block, int devType,
                                                 int hostZoneMinutes,
                                                 std::function<SettingsVerdict(const MeterParam &)> confirm = {});

} // namespace vl
