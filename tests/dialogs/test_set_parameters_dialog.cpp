/*
 * Checks SetParametersDialog by reaching its controls through control(id), cast with qobject_cast,
 * and through the edit(ParamField), totalRecordsBox and durationLabel accessors. Each test builds
 * the dialog from a MeterParam and a model number and acts on the controls without showing the
 * window. Boxes are read back with lastDialogMessage after clearing it. Results are taken from
 * result(), focusWidget() and block() after accept().
 */
#include "../model/fixtures.h"
#include "set_parameters_dialog.h"

#include "dialog_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace vl;

namespace {

// Returns the model's default block with settingTime set to 1.
MeterParam setBlock(int devType) {
    MeterParam b = defaultBlock(devType);
    b.settingTime = 1;
    return b;
}

} // namespace

TEST(SetParamDlg, OpensModelOneWithDefaults) {
    SetParametersDialog dlg(MeterParam{}, 1, 0);
    EXPECT_EQ(dlg.edit(ParamField::Address)->text(), "1");
    EXPECT_EQ(dlg.totalRecordsBox()->currentText(), "100");
    EXPECT_EQ(dlg.edit(ParamField::Interval)->text(), "5");
    EXPECT_EQ(qobject_cast<QComboBox *>(dlg.control(1024))->currentText(), "Sec");
    EXPECT_EQ(qobject_cast<QComboBox *>(dlg.control(1117))->currentText(), "Testing");
    EXPECT_EQ(dlg.edit(ParamField::TempLow)->text(), "0");
    EXPECT_EQ(dlg.edit(ParamField::TempHigh)->text(), "70");
    EXPECT_EQ(qobject_cast<QLabel *>(dlg.control(1238))->text(), QStringLiteral("\u2103"));
    EXPECT_EQ(dlg.edit(ParamField::HumLow)->text(), "10");
    EXPECT_EQ(dlg.edit(ParamField::HumHigh)->text(), "95");
    EXPECT_TRUE(qobject_cast<QRadioButton *>(dlg.control(1053))->isChecked());
    // 100 records at 5 seconds each last 500 seconds, shown as 8 minutes 20 seconds.
    EXPECT_EQ(dlg.durationLabel()->text(), "8Minutes 20Seconds ");
    EXPECT_FALSE(qobject_cast<QLineEdit *>(dlg.control(1225))->text().isEmpty());
}

TEST(SetParamDlg, ControlsShownPerModel) {
    // Every id is checked on every listed model and must be visible exactly when it is in that
    // model's shown set.
    const int ids[] = {1025, 1117, 1048, 1240, 1241, 1245, 1027, 1243, 1036,
                       1037, 2001, 2002, 2011, 2014, 1092, 1028, 1038};
    const struct {
        int devType;
        std::set<int> shown;
    } cases[] = {
        {1, {1117, 1048, 1240, 1241, 1243, 1036, 1037}},
        {2, {1240, 1241, 1243, 1036, 1037, 1028}},
        {4, {1117, 1048, 1243, 1036, 1037}},
        {6, {1025, 1240, 1241, 1245, 1027, 1243, 1036, 1037}},
        {7, {2001, 2002, 2011, 2014}},
        {8, {1240, 1241, 1243, 1036, 1037, 1092}},
        {10, {1117, 1048, 1243, 1036, 1037, 1038}},
    };
    for (const auto &c : cases) {
        SetParametersDialog dlg(MeterParam{}, c.devType, 0);
        for (int id : ids)
            EXPECT_EQ(dlg.control(id)->isVisibleTo(&dlg), c.shown.count(id) == 1)
                << "model " << c.devType << " id " << id;
    }
    SetParametersDialog hcho(MeterParam{}, 11, 0);
    EXPECT_EQ(qobject_cast<QLabel *>(hcho.control(1093))->text(), "mg/m3");
}

TEST(SetParamDlg, FahrenheitRadioKeepsNumbersAndStoresConvertedLimits) {
    SetParametersDialog dlg(MeterParam{}, 1, 0);
    // Clicking this radio keeps the typed 0 and 70 as they are and changes only the unit label.
    qobject_cast<QRadioButton *>(dlg.control(1244))->click();
    EXPECT_EQ(dlg.edit(ParamField::TempLow)->text(), "0");
    EXPECT_EQ(dlg.edit(ParamField::TempHigh)->text(), "70");
    EXPECT_EQ(qobject_cast<QLabel *>(dlg.control(1239))->text(), QStringLiteral("\u2109"));

    // With Fahrenheit, 100 is within range; back in Celsius it is not.
    clearLastDialogMessage();
    // Appending a 0 gives 700, beyond -40 to 176, so a box appears while the user types.
    QTest::keyClicks(dlg.edit(ParamField::TempHigh), "0"); // "700"
    EXPECT_EQ(lastDialogMessage(), QStringLiteral("The value range \u200B\u200Bshould be between -40-176!"));
    dlg.edit(ParamField::TempHigh)->setText("70");

    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // On the block's scale, 450 is 5 degC and each step is a tenth of a degree. So 222 and 611 are
    // -17.8 and 21.1 degC, the 0 and 70 degF shown on screen.
    EXPECT_EQ(vlt::field(dlg.block().alarmLow), 222);
    EXPECT_EQ(vlt::field(dlg.block().alarmHigh), 611);
}

TEST(SetParamDlg, TypingIntervalWarnsPerUnit) {
    SetParametersDialog dlg(MeterParam{}, 1, 0);
    auto *unit = qobject_cast<QComboBox *>(dlg.control(1024));
    QLineEdit *interval = dlg.edit(ParamField::Interval);
    // With unit index 2 the interval must lie between 1 and 24, so 25 brings up a box but stays
    // typed.
    unit->setCurrentIndex(2);
    interval->clear();
    clearLastDialogMessage();
    QTest::keyClicks(interval, "25");
    EXPECT_EQ(lastDialogMessage(), QStringLiteral("The value range \u200Bshould be between 1-24!"));
    EXPECT_EQ(interval->text(), "25"); // the typed text stays

    unit->setCurrentIndex(1);
    interval->clear();
    clearLastDialogMessage();
    QTest::keyClicks(interval, "25");
    EXPECT_TRUE(lastDialogMessage().isEmpty());
    // With unit index 1, 25 is taken and the duration becomes 100 × 25 = 2500 minutes, shown as 1
    // day 17 hours 40 minutes.
    EXPECT_EQ(dlg.durationLabel()->text(), "1Days 17Hours 40Minutes ");
}

TEST(SetParamDlg, CycleRecordDisablesTotalRecords) {
    MeterParam b = setBlock(2);
    // With 0xFFFF, model 2 opens with the cycle box ticked and the count box disabled, showing
    // 21000. Ticking it back on before OK writes 0xFFFF again.
    b.totalRecords = 0xFFFF;
    SetParametersDialog dlg(b, 2, 0);
    auto *cycle = qobject_cast<QCheckBox *>(dlg.control(1028));
    EXPECT_TRUE(cycle->isChecked());
    EXPECT_FALSE(dlg.totalRecordsBox()->isEnabled());
    EXPECT_EQ(dlg.totalRecordsBox()->currentText(), "21000");
    cycle->click();
    EXPECT_TRUE(dlg.totalRecordsBox()->isEnabled());
    cycle->click();
    dlg.accept();
    EXPECT_EQ(vlt::field(dlg.block().totalRecords), 0xFFFF);
}

TEST(SetParamDlg, FailingHiddenControlBlocksOkAndTakesFocus) {
    MeterParam b = setBlock(4);
    // Model 4 hides humidity, yet OK still refuses this value against the 0 to 100 range and moves
    // focus to the hidden edit.
    b.humidityAlarmHigh = 1100; // 110 %RH in a block of a model without humidity
    SetParametersDialog dlg(b, 4, 0);
    clearLastDialogMessage();
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(lastDialogMessage(), "Enter an integer between 0 and 100.");
    EXPECT_EQ(dlg.focusWidget(), dlg.edit(ParamField::HumHigh));
    EXPECT_FALSE(dlg.edit(ParamField::HumHigh)->isVisibleTo(&dlg));
}

TEST(SetParamDlg, DefaultReloadsAndModelEightThenNeedsAGasLimit) {
    MeterParam b = setBlock(8);
    b.setGasAlarmLimit(800);
    SetParametersDialog dlg(b, 8, 0);
    EXPECT_EQ(dlg.edit(ParamField::GasHigh)->text(), "800");
    dlg.edit(ParamField::Address)->setText("9");
    dlg.restoreDefaults();
    EXPECT_EQ(dlg.edit(ParamField::Address)->text(), "1");
    // restoreDefaults resets the address and sets the gas limit to 0. OK then refuses that 0 and
    // puts focus on the gas edit.
    EXPECT_EQ(dlg.edit(ParamField::GasHigh)->text(), "0");
    clearLastDialogMessage();
    dlg.accept();
    EXPECT_EQ(lastDialogMessage(), "Enter an integer between 1 and 9999.");
    EXPECT_EQ(dlg.focusWidget(), dlg.edit(ParamField::GasHigh));
}

TEST(SetParamDlg, ModelTenDelayAndModelElevenHcho) {
    MeterParam d = setBlock(10);
    // 600 in modelWord1 shows as 10 and is written back as 600. On model 11, a typed 0.29 reads
    // back as 28.
    d.modelWord1 = 600;
    SetParametersDialog delay(d, 10, 0);
    EXPECT_EQ(delay.edit(ParamField::Delay)->text(), "10");
    delay.accept();
    EXPECT_EQ(vlt::field(delay.block().modelWord1), 600);

    SetParametersDialog hcho(MeterParam{}, 11, 0);
    hcho.edit(ParamField::GasHigh)->setText("0.29");
    hcho.accept();
    EXPECT_EQ(hcho.block().gasAlarmLimit(), 28);
}
