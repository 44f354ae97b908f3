/*
 * Drives SetParametersDialog and checks four things: what the dialog reads from a MeterParam,
 * which controls each model number shows, how typed values are checked and how OK writes the block
 * back. Controls are reached by object name through findChild, or through the edit(ParamField),
 * totalRecordsBox, durationLabel and fieldMessage accessors. Most tests never show the window;
 * only focus, painting and typing need a shown dialog. Boxes are read back with lastDialogMessage
 * after clearLastDialogMessage, so each check starts from an empty message. Results come from
 * result(), focusWidget() and block() after accept(), with stored fields read through vlt::field.
 */
#include "../model/fixtures.h"
#include "dialogs/set_parameters_dialog.h"

#include "dialogs/dialog_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QImage>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vl;

namespace {

// Returns the model's default block with settingTime set to 1. Tests use it wherever they build on
// a real block instead of an empty MeterParam{}.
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
    EXPECT_EQ(dlg.findChild<QComboBox *>("IntervalUnitBox")->currentText(), "Sec");
    EXPECT_EQ(dlg.findChild<QComboBox *>("WorkLedBox")->currentText(), "Testing");
    EXPECT_EQ(dlg.edit(ParamField::TempLow)->text(), "0");
    EXPECT_EQ(dlg.edit(ParamField::TempHigh)->text(), "70");
    EXPECT_EQ(dlg.findChild<QLabel *>("TempUnitLowLabel")->text(), QStringLiteral("\u2103"));
    EXPECT_EQ(dlg.edit(ParamField::HumLow)->text(), "10");
    EXPECT_EQ(dlg.edit(ParamField::HumHigh)->text(), "95");
    EXPECT_TRUE(dlg.findChild<QRadioButton *>("ManualRadio")->isChecked());
    // The duration is the record count times the interval: 100 records at 5 seconds each last 500
    // seconds, shown as 8 minutes 20 seconds.
    EXPECT_EQ(dlg.durationLabel()->text(), "8Minutes 20Seconds ");
    // The current time edit is filled at construction, so only that it is not empty is checked.
    EXPECT_FALSE(dlg.findChild<QLineEdit *>("CurrentTimeEdit")->text().isEmpty());
}

TEST(SetParamDlg, ControlsShownPerModel) {
    // Every name here is checked on every listed model. It must be visible exactly when it is in
    // that model's shown set and hidden otherwise.
    const char *const names[] = {"PressureUnitBox", "WorkLedBox",   "AlarmModeBox", "HumLowEdit",
                                 "HumHighEdit",     "K1Edit",       "FlowUnitBox",  "CelsiusRadio",
                                 "TempLowEdit",     "TempHighEdit", "SoundLowEdit", "SoundHighEdit",
                                 "FastRadio",       "WeightARadio", "GasHighEdit",  "CycleRecordCheck",
                                 "DelayEdit"};
    const struct {
        int devType;
        std::set<std::string> shown;
    } cases[] = {
        {1,
         {"WorkLedBox", "AlarmModeBox", "HumLowEdit", "HumHighEdit", "CelsiusRadio", "TempLowEdit",
          "TempHighEdit"}},
        {2, {"HumLowEdit", "HumHighEdit", "CelsiusRadio", "TempLowEdit", "TempHighEdit", "CycleRecordCheck"}},
        {4, {"WorkLedBox", "AlarmModeBox", "CelsiusRadio", "TempLowEdit", "TempHighEdit"}},
        {6,
         {"PressureUnitBox", "HumLowEdit", "HumHighEdit", "K1Edit", "FlowUnitBox", "CelsiusRadio",
          "TempLowEdit", "TempHighEdit"}},
        {7, {"SoundLowEdit", "SoundHighEdit", "FastRadio", "WeightARadio"}},
        {8, {"HumLowEdit", "HumHighEdit", "CelsiusRadio", "TempLowEdit", "TempHighEdit", "GasHighEdit"}},
        {10, {"WorkLedBox", "AlarmModeBox", "CelsiusRadio", "TempLowEdit", "TempHighEdit", "DelayEdit"}},
    };
    for (const auto &c : cases) {
        SetParametersDialog dlg(MeterParam{}, c.devType, 0);
        // isVisibleTo(&dlg) answers whether the control would show together with the dialog, so
        // the dialog never needs to be shown.
        for (const char *name : names)
            EXPECT_EQ(dlg.findChild<QWidget *>(name)->isVisibleTo(&dlg), c.shown.count(name) == 1)
                << "model " << c.devType << " " << name;
    }
    // On model 11 the gas controls show their own unit text.
    SetParametersDialog hcho(MeterParam{}, 11, 0);
    EXPECT_EQ(hcho.findChild<QLabel *>("GasUnitLabel")->text(), "mg/m3");
}

// The limits follow the unit box, so L 5 / H 35 degC does not become 5 / 35 degF and put the
// logger in alarm at once; the user may still change them before OK.
TEST(SetParamDlg, UnitRadioConvertsTheLimitsOnScreen) {
    // In the block 450 and 750 stand for 5 and 35 degC, so the edits open on 5 and 35.
    MeterParam b = setBlock(1);
    b.alarmLow = 450;  // 5 degC
    b.alarmHigh = 750; // 35 degC
    SetParametersDialog dlg(b, 1, 0);
    auto *celsius = dlg.findChild<QRadioButton *>("CelsiusRadio");
    auto *fahrenheit = dlg.findChild<QRadioButton *>("FahrenheitRadio");
    QLineEdit *low = dlg.edit(ParamField::TempLow);
    QLineEdit *high = dlg.edit(ParamField::TempHigh);
    ASSERT_EQ(low->text(), "5");
    ASSERT_EQ(high->text(), "35");

    clearLastDialogMessage();
    // 5 degC is 41 degF and 35 degC is 95 degF. The limits are rewritten on screen and no message
    // box appears.
    fahrenheit->click();
    EXPECT_EQ(low->text(), "41");
    EXPECT_EQ(high->text(), "95");
    EXPECT_EQ(dlg.findChild<QLabel *>("TempUnitHighLabel")->text(), QStringLiteral("\u2109"));
    EXPECT_TRUE(lastDialogMessage().isEmpty()) << lastDialogMessage().toStdString();
    fahrenheit->click(); // the unit did not change: nothing converts again
    EXPECT_EQ(low->text(), "41");

    // Back and forth without an edit gives the user's own number back, unrounded.
    high->setText("100");
    // 100 degF is 37.8 degC, shown rounded as 38. The low limit returns to exactly 5 because it
    // was not edited.
    celsius->click();
    EXPECT_EQ(low->text(), "5");
    EXPECT_EQ(high->text(), "38");
    fahrenheit->click();
    // Switching back restores the 100 the user typed, rather than a value converted again from 38.
    EXPECT_EQ(high->text(), "100");

    // With Fahrenheit, the range check is in Fahrenheit.
    QTest::keyClicks(high, "0"); // "1000"
    // Typing one more 0 gives 1000, outside -40 to 176 degF, which is the Celsius range -40 to 80.
    // Only the message line reports it, with no box.
    EXPECT_EQ(dlg.fieldMessage()->text(), QStringLiteral("Temperature high: a whole number from -40 to 176"));
    high->setText("95");

    // OK turns the Fahrenheit limits 41 and 95 back into the block's values 450 and 750. It sets
    // the low four bits of unitFlags to 1 for Fahrenheit.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(vlt::field(dlg.block().alarmLow), 450);
    EXPECT_EQ(vlt::field(dlg.block().alarmHigh), 750);
    EXPECT_EQ(dlg.block().unitFlags & 0x0F, 1);
}

// Whether an edit shows the wrong-value mark: its inside, away from the text, is tinted.
bool marked(QLineEdit *e) {
    const QImage picture = e->grab().toImage();
    // Samples one pixel 6 pixels in from the right edge at mid-height, where the text does not
    // reach. A strongly red pixel with lower green and blue counts as the mark.
    const QColor inside = picture.pixelColor(picture.width() - 6, picture.height() / 2);
    return inside.red() > 240 && inside.green() < 230 && inside.blue() < 230;
}

// Every field is checked as it is typed, without a box: the field is marked and the line under
// the fields names it; a good value clears both. OK refuses what it cannot write.
TEST(SetParamDlg, FieldsAreMarkedAsTypedAndTheMessageNamesThem) {
    // Each case types into one field of a fresh, shown dialog and expects the given message line
    // text. An empty message means the value is taken, and okRefuses tells whether OK must then
    // keep the dialog open.
    const struct {
        int devType;
        ParamField field;
        int intervalUnit;
        const char *typed;
        const char *message; // empty: accepted
        bool okRefuses = true;
    } cases[] = {
        {1, ParamField::TestName, 0, "Cold room north wall", "Test name: at most 18 characters"},
        {1, ParamField::TestName, 0, "Cold room north", ""},
        {1, ParamField::Interval, 2, "25", "Interval: a whole number from 1 to 24"},
        {1, ParamField::Interval, 1, "25", ""},
        {1, ParamField::Interval, 0, "", "Interval: a positive whole number"},
        {1, ParamField::Address, 0, "255", "Address: a whole number from 1 to 254"},
        {1, ParamField::TempHigh, 0, "33.5", "Temperature high: a whole number"},
        // Beyond the logger's range but a value the block holds: a warning OK lets pass.
        {1, ParamField::TempHigh, 0, "100", "Temperature high: a whole number from -40 to 80", false},
        {1, ParamField::HumLow, 0, "96", "Humidity low: below the high limit"},
        {6, ParamField::K1, 0, "1.5", ""},
        {6, ParamField::K1, 0, "12", "Flow k1: a number from -9.999 to 9.999"},
        {11, ParamField::GasHigh, 0, "x", "HCHO high: a number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        SetParametersDialog dlg(MeterParam{}, c.devType, 0);
        // The dialog is shown and exposed so that grab() paints real pixels and key clicks reach a
        // focused edit.
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // The interval unit is set before typing because the interval's allowed range follows it:
        // 25 fails with unit index 2 (1 to 24) and passes with unit index 1.
        dlg.findChild<QComboBox *>("IntervalUnitBox")->setCurrentIndex(c.intervalUnit);
        QLineEdit *e = dlg.edit(c.field);
        EXPECT_FALSE(marked(e)) << "the defaults hold";
        EXPECT_TRUE(dlg.fieldMessage()->text().isEmpty());
        clearLastDialogMessage();
        // Select all and then Backspace clears the field through the keyboard, so every typed key
        // passes through the same checks a user's keys would.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, c.typed);
        EXPECT_EQ(dlg.fieldMessage()->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(marked(e), *c.message != 0);
        EXPECT_TRUE(lastDialogMessage().isEmpty()) << "no box while typing";
        EXPECT_EQ(e->text(), QString::fromUtf8(c.typed)) << "the typed text stays";
        // OK is tried only for a flagged value. The TempHigh 100 case is a warning that OK still
        // lets through.
        if (*c.message) {
            dlg.accept();
            EXPECT_EQ(dlg.result() != QDialog::Accepted, c.okRefuses);
        }
    }
}

TEST(SetParamDlg, EnterInTotalRecordsAddsNoEntry) {
    SetParametersDialog dlg(MeterParam{}, 1, 0);
    QComboBox *total = dlg.totalRecordsBox();
    const int entries = total->count();
    // By default an editable QComboBox inserts the text as a new entry when Return is pressed.
    // Here the list stays as it was, while the typed 777 remains the current text.
    total->lineEdit()->clear();
    QTest::keyClicks(total->lineEdit(), "777");
    QTest::keyClick(total->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(total->count(), entries);
    EXPECT_EQ(total->findText("777"), -1);
    EXPECT_EQ(total->currentText(), "777");
}

TEST(SetParamDlg, SoundLimitsHaveTheirOwnCaption) {
    // Model 1 has no sound limits. Models 7 and 9 show both the Sound Alarm caption and the low
    // sound edit.
    for (int devType : {1, 7, 9}) {
        SetParametersDialog dlg(MeterParam{}, devType, 0);
        QLabel *caption = nullptr;
        // The caption is found by its text; if several labels match, the last one is kept.
        for (QLabel *l : dlg.findChildren<QLabel *>())
            if (l->text() == "Sound Alarm:")
                caption = l;
        ASSERT_NE(caption, nullptr);
        const bool sound = devType != 1;
        EXPECT_EQ(caption->isVisibleTo(&dlg), sound) << devType;
        EXPECT_EQ(dlg.edit(ParamField::SoundLow)->isVisibleTo(&dlg), sound) << devType;
    }
}

TEST(SetParamDlg, CycleRecordDisablesTotalRecords) {
    MeterParam b = setBlock(2);
    // With 0xFFFF in totalRecords, model 2 opens with cycle recording ticked and the count box
    // disabled, showing 21000.
    b.totalRecords = 0xFFFF;
    SetParametersDialog dlg(b, 2, 0);
    auto *cycle = dlg.findChild<QCheckBox *>("CycleRecordCheck");
    EXPECT_TRUE(cycle->isChecked());
    EXPECT_FALSE(dlg.totalRecordsBox()->isEnabled());
    EXPECT_EQ(dlg.totalRecordsBox()->currentText(), "21000");
    cycle->click();
    EXPECT_TRUE(dlg.totalRecordsBox()->isEnabled());
    // Ticking cycle again before OK puts 0xFFFF back in the block, whatever the count box shows.
    cycle->click();
    dlg.accept();
    EXPECT_EQ(vlt::field(dlg.block().totalRecords), 0xFFFF);
}

// A hidden control neither blocks OK nor changes its bytes.
TEST(SetParamDlg, HiddenControlsKeepTheirBytesAndDoNotBlockOk) {
    MeterParam b = setBlock(4);
    b.humidityAlarmLow = 0xFFFF; // no humidity on model 4: bytes the dialog does not show
    b.humidityAlarmHigh = 0xFFFF;
    SetParametersDialog dlg(b, 4, 0);
    clearLastDialogMessage();
    // The dialog is never shown; accept() alone runs the checks and writes the block.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << lastDialogMessage().toStdString();
    EXPECT_TRUE(lastDialogMessage().isEmpty());
    // The hidden humidity fields keep their 0xFFFF instead of taking values from the unseen edits.
    EXPECT_EQ(vlt::field(dlg.block().humidityAlarmLow), 0xFFFF);
    EXPECT_EQ(vlt::field(dlg.block().humidityAlarmHigh), 0xFFFF);
}

TEST(SetParamDlg, DefaultGivesABlockOkAcceptsOnEveryModel) {
    // On every model from 1 to 11, restoreDefaults must replace both the edited address and the
    // 800 gas limit with values that OK accepts.
    for (int devType = 1; devType <= 11; ++devType) {
        MeterParam b = setBlock(devType);
        b.setGasAlarmLimit(800);
        SetParametersDialog dlg(b, devType, 0);
        dlg.edit(ParamField::Address)->setText("9");
        dlg.restoreDefaults();
        EXPECT_EQ(dlg.edit(ParamField::Address)->text(), "1");
        clearLastDialogMessage();
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << devType << " " << lastDialogMessage().toStdString();
    }
    // Model 8's default gas high limit is 1000.
    SetParametersDialog co2(setBlock(8), 8, 0);
    co2.restoreDefaults();
    EXPECT_EQ(co2.edit(ParamField::GasHigh)->text(), "1000");
}

TEST(SetParamDlg, LowLimitAtOrAboveHighIsRefusedWithFocusOnLow) {
    // Each case sets the low limit at or above the high one, equal values included. OK must refuse
    // with the low field's name followed by kLowNotBelowHigh, and focus must land on the low edit.
    const struct {
        int devType;
        ParamField low, high;
        const char *lowText, *highText;
    } cases[] = {
        {1, ParamField::TempLow, ParamField::TempHigh, "70", "70"},
        {1, ParamField::TempLow, ParamField::TempHigh, "71", "-5"},
        {1, ParamField::HumLow, ParamField::HumHigh, "95", "10"},
        {7, ParamField::SoundLow, ParamField::SoundHigh, "130", "30"},
        {9, ParamField::SoundLow, ParamField::SoundHigh, "60", "60"},
    };
    for (const auto &c : cases) {
        SetParametersDialog dlg(MeterParam{}, c.devType, 0);
        dlg.show();
        dlg.edit(c.low)->setText(c.lowText);
        dlg.edit(c.high)->setText(c.highText);
        clearLastDialogMessage();
        dlg.accept();
        EXPECT_NE(dlg.result(), QDialog::Accepted) << c.devType << " " << c.lowText;
        EXPECT_EQ(lastDialogMessage(), fieldName(c.low, c.devType) + QStringLiteral(": ") + kLowNotBelowHigh);
        EXPECT_EQ(dlg.focusWidget(), dlg.edit(c.low)) << c.devType << " " << c.lowText;
    }
}

TEST(SetParamDlg, ModelTenDelayAndModelElevenHcho) {
    MeterParam d = setBlock(10);
    d.modelWord1 = 600;
    SetParametersDialog delay(d, 10, 0);
    // 600 in modelWord1 shows as 10 in the delay edit, one sixtieth of it, and OK writes 600 back
    // unchanged.
    EXPECT_EQ(delay.edit(ParamField::Delay)->text(), "10");
    delay.accept();
    EXPECT_EQ(vlt::field(delay.block().modelWord1), 600);

    SetParametersDialog hcho(MeterParam{}, 11, 0);
    hcho.edit(ParamField::GasHigh)->setText("0.29");
    hcho.accept();
    // On model 11 the gas limit is typed as a decimal, and a typed 0.29 reads back from the block
    // as 28.
    EXPECT_EQ(hcho.block().gasAlarmLimit(), 28);
}
