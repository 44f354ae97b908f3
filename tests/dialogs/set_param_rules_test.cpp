/*
 * Tests the Set Parameters rules. openForm turns a stored parameter block into edit texts and
 * selections for a model, and exchangeOut checks the form in a fixed field order. applyForm checks
 * and encodes the form back into a block, the last argument being the time zone in minutes. Stored
 * temperatures, as the cases work out, are tenths of a degree plus 400 (-10 to 300, 70 to 1100).
 * Helpers for duration text, total-record lists, unit conversion and locale-aware parsing are
 * covered too.
 */
#include "../model/fixtures.h"
#include "controls/window_locale.h"
#include "dialogs/set_param_rules.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

// From an empty block: DefaultsPerModel shows this gives the model's defaults, which pass
// exchangeOut.
SetParamForm validForm(int devType) {
    MeterParam block;
    return openForm(block, devType);
}

} // namespace

TEST(SetParamRules, DurationText) {
    // Units 0, 1 and 2 are seconds, minutes and hours: 100 × 5 s = 500 s = 8 min 20 s; 21000 × 60
    // min = 875 days; 32512 × 24 h = 32512 days; 90061 s = 86400 + 3600 + 60 + 1. A zero total
    // gives empty text, and "20abc" counts as 20.
    const struct {
        const char *total, *interval;
        int unit;
        const char *text;
    } cases[] = {
        {"100", "5", 0, "8Minutes 20Seconds "},
        {"32512", "24", 2, "32512Days "},
        {"21000", "60", 1, "875Days "},
        {"90061", "1", 0, "1Days 1Hours 1Minutes 1Seconds "},
        {"0", "5", 0, ""},
        {"100", "x", 0, ""}, // an interval that is not a number counts as 0
        {"20abc", "1", 1, "20Minutes "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(durationText(c.total, c.interval, c.unit), QString::fromUtf8(c.text))
            << c.total << " " << c.interval;
}

TEST(SetParamRules, TypingChecks) {
    // The largest interval depends on the unit: 24 for hours, 60 for seconds, and 25 minutes
    // passes.
    EXPECT_EQ(intervalTypingCheck("25", 2), QStringLiteral("Interval: a whole number from 1 to 24"));
    EXPECT_EQ(intervalTypingCheck("25", 1), std::nullopt);
    EXPECT_EQ(intervalTypingCheck("0", 0), QStringLiteral("Interval: a whole number from 1 to 60"));
    EXPECT_EQ(intervalTypingCheck("", 0), QStringLiteral("Interval: a whole number from 1 to 60"));

    // The largest total depends on the model and is allowed: 21000 for model 1, 32512 for model 4.
    EXPECT_EQ(totalRecordsTypingCheck("0", 1), QStringLiteral("Total records: a whole number from 1 to 21000"));
    EXPECT_EQ(totalRecordsTypingCheck("32513", 4), QStringLiteral("Total records: a whole number from 1 to 32512"));
    EXPECT_EQ(totalRecordsTypingCheck("32512", 4), std::nullopt);

    // The last argument picks Fahrenheit: -40 to 80 °C or -40 to 176 °F, 80 °C being 176 °F.
    EXPECT_EQ(temperatureTypingCheck(ParamField::TempHigh, "100", false),
              QStringLiteral("Temperature high: a whole number from -40 to 80"));
    EXPECT_EQ(temperatureTypingCheck(ParamField::TempHigh, "100", true), std::nullopt);
    EXPECT_EQ(temperatureTypingCheck(ParamField::TempLow, "-41", true),
              QStringLiteral("Temperature low: a whole number from -40 to 176"));
    EXPECT_EQ(temperatureTypingCheck(ParamField::TempLow, "-", false), std::nullopt); // not yet a number: 0
}

TEST(SetParamRules, TotalRecordsEntriesPerModel) {
    // Each model's list ends at its largest total; model 8 has ten entries ending at 12700.
    EXPECT_EQ(totalRecordsEntries(1).last(), "21000");
    EXPECT_EQ(totalRecordsEntries(1).size(), 11);
    EXPECT_EQ(totalRecordsEntries(9).last(), "32512");
    EXPECT_EQ(totalRecordsEntries(8),
              (QStringList{"20", "50", "100", "200", "500", "1000", "2000", "5000", "10000", "12700"}));
    EXPECT_EQ(totalRecordsEntries(6).last(), "14224");
}

// Each case breaks one or two fields; the first in the fixed order is reported.
TEST(SetParamRules, ValidationOrderAndMessages) {
    // Captureless lambdas convert to the plain function pointer edit.
    struct Case {
        int devType;
        void (*edit)(SetParamForm &);
        ParamField field;
        const char *message;
    };
    const Case cases[] = {
        {1,
         [](SetParamForm &f) {
             f.address = "-1";
             f.serial = "12345678901";
         },
         ParamField::Address, "Address: a positive whole number"},
        {1, [](SetParamForm &f) { f.address = "255"; }, ParamField::Address,
         "Address: a whole number from 1 to 254"},
        {1,
         [](SetParamForm &f) {
             f.serial = "12345678901";
             f.interval = "x";
         },
         ParamField::Serial, "Serial number: at most 10 characters"},
        {1,
         [](SetParamForm &f) {
             f.interval = "-5";
             f.testName = QString(19, u'n');
         },
         ParamField::Interval, "Interval: a positive whole number"},
        {1, [](SetParamForm &f) { f.testName = QString(19, u'n'); }, ParamField::TestName,
         "Test name: at most 18 characters"},
        {1, [](SetParamForm &f) { f.tempLow = "1.5"; }, ParamField::TempLow, "Temperature low: a whole number"},
        {1,
         [](SetParamForm &f) {
             f.tempHigh = "";
             f.humLow = "x";
         },
         ParamField::TempHigh, "Temperature high: a whole number"},
        {1, [](SetParamForm &f) { f.humHigh = "101"; }, ParamField::HumHigh,
         "Humidity high: a whole number from 0 to 100"},
        {8, [](SetParamForm &f) { f.gasHigh = "0"; }, ParamField::GasHigh,
         "CO2 high: a whole number from 1 to 9999"},
        {11, [](SetParamForm &f) { f.gasHigh = "abc"; }, ParamField::GasHigh, "HCHO high: a number"},
        {11,
         [](SetParamForm &f) {
             f.gasHigh = "20";
             f.soundLow = "-1";
         },
         ParamField::GasHigh, "HCHO high: a number from 0.01 to 10"},
        {7, [](SetParamForm &f) { f.soundHigh = "151"; }, ParamField::SoundHigh,
         "Sound high: a whole number from 0 to 150"},
        {6, [](SetParamForm &f) { f.k1 = "10"; }, ParamField::K1, "Flow k1: a number from -9.999 to 9.999"},
        {6, [](SetParamForm &f) { f.k2 = "-10"; }, ParamField::K2,
         "Flow k2: a number from -9.9999 to 9.9999"},
        {6, [](SetParamForm &f) { f.k3 = "1e3"; }, ParamField::K3,
         "Flow k3: a number from -99.999 to 99.999"},
        {10, [](SetParamForm &f) { f.delay = "1001"; }, ParamField::Delay,
         "Delay: a whole number from 0 to 1000"},
    };
    for (const Case &c : cases) {
        SetParamForm form = validForm(c.devType);
        // The CO2 default of 1000, so only the case's own edit breaks the form.
        if (c.devType == 8)
            form.gasHigh = "1000";
        c.edit(form);
        SetParamValues values;
        // Only the first failing field in the order is reported, so the second edit of a case
        // stays unreported.
        const auto error = exchangeOut(form, c.devType, values);
        ASSERT_TRUE(error.has_value()) << c.message;
        EXPECT_EQ(error->field, c.field) << c.message;
        EXPECT_EQ(error->message, QString::fromUtf8(c.message));
    }
    SetParamValues values;
    EXPECT_FALSE(exchangeOut(validForm(1), 1, values).has_value());
    // The values are plain numbers: 70 degrees, not the stored 1100.
    EXPECT_EQ(values.address, 1u);
    EXPECT_EQ(values.tempHigh, 70);
}

TEST(SetParamRules, DefaultsPerModel) {
    const SetParamForm m1 = validForm(1);
    EXPECT_EQ(m1.address, "1");
    EXPECT_EQ(m1.totalRecords, "100");
    EXPECT_EQ(m1.interval, "5");
    EXPECT_EQ(m1.intervalUnit, 0);
    EXPECT_EQ(workLedEntries()[m1.workLed], "Testing");
    EXPECT_EQ(m1.tempLow, "0");
    EXPECT_EQ(m1.tempHigh, "70");
    EXPECT_EQ(m1.humLow, "10");
    EXPECT_EQ(m1.humHigh, "95");
    EXPECT_EQ(m1.startMode, 0);
    EXPECT_EQ(m1.alarmMode, 0);

    const SetParamForm m7 = validForm(7);
    EXPECT_EQ(m7.soundLow, "30");
    EXPECT_EQ(m7.soundHigh, "130");
    // -1 is no selection.
    EXPECT_EQ(m7.alarmMode, -1); // model 7 does not load the alarm mode
    EXPECT_EQ(validForm(11).gasHigh, "0.1");
    EXPECT_EQ(validForm(8).gasHigh, "1000"); // a limit the next OK accepts
    EXPECT_EQ(validForm(10).delay, "0");
}

TEST(SetParamRules, LoadClampsAndSelections) {
    MeterParam b = defaultBlock(6);
    b.settingTime = 1;
    b.address = 0;
    // Above model 6's largest total, so it shows 14224, the last entry of its list.
    b.totalRecords = 60000;
    // 7 is no unit index, so nothing is selected.
    b.intervalUnit = 7;
    b.workLedPeriod = 3;       // not one of the LED values: first entry
    b.unitFlags = 0x30 | 0x40; // pressure index 3 (hPa), flow l/s
    b.alarmLow = 300;          // -10 degC
    // Only k1 and k3 are checked after loading.
    setFlowCoefficients(b, 1.234, -0.5, 12.5);
    const SetParamForm f = openForm(b, 6);
    EXPECT_EQ(f.address, "1");
    EXPECT_EQ(f.totalRecords, "14224");
    EXPECT_EQ(f.intervalUnit, -1);
    EXPECT_EQ(f.workLed, 0);
    EXPECT_EQ(f.pressureUnit, 3);
    EXPECT_EQ(f.flowUnit, 1);
    EXPECT_EQ(f.tempLow, "-10");
    EXPECT_EQ(f.k1, "1.234");
    EXPECT_EQ(f.k3, "12.5");

    b.unitFlags = 0x30;
    // Index 3 is out of range for a model with three pressure units.
    EXPECT_EQ(openForm(b, 5).pressureUnit, -1); // model 5 has three pressure units
}

TEST(SetParamRules, OkEncodesPerModel) {
    // -10 degC stored as 300 loads as -10 and goes back as 300.
    MeterParam b = defaultBlock(1);
    b.settingTime = 1;
    b.alarmLow = 300;
    ApplyResult r = applyForm(openForm(b, 1), b, 1, -60);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(vlt::field(r.block.alarmLow), 300);
    // The default high of 70 stores as 700 + 400 = 1100.
    EXPECT_EQ(vlt::field(r.block.alarmHigh), 1100);
    // Humidity is in tenths with no offset: 95 to 950.
    EXPECT_EQ(vlt::field(r.block.humidityAlarmHigh), 950);
    EXPECT_EQ(vlt::field(r.block.timeZoneMinutes), 0); // model 1 keeps no zone

    // Model 2 with a cyclic block: the box is ticked and 0xFFFF survives.
    MeterParam cyc = defaultBlock(2);
    cyc.settingTime = 1;
    // 0xFFFF marks a cyclic block: the form shows the box ticked and the model's largest total,
    // and OK with the box ticked stores 0xFFFF again.
    cyc.totalRecords = 0xFFFF;
    cyc.unitFlags = 0x30;
    SetParamForm f2 = openForm(cyc, 2);
    EXPECT_TRUE(f2.cycleRecord);
    EXPECT_EQ(f2.totalRecords, "21000");
    r = applyForm(f2, cyc, 2, -60);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(vlt::field(r.block.totalRecords), 0xFFFF);
    EXPECT_EQ(r.block.unitFlags, 0); // model 2 keeps no pressure or flow bits
    EXPECT_EQ(vlt::field(r.block.timeZoneMinutes), -60);

    // Model 10: the start delay in minutes.
    MeterParam d = defaultBlock(10);
    d.settingTime = 1;
    // 600 s shows as a 10-minute delay and goes back as 600.
    d.modelWord1 = 600;
    SetParamForm f10 = openForm(d, 10);
    EXPECT_EQ(f10.delay, "10");
    EXPECT_EQ(vlt::field(applyForm(f10, d, 10, 0).block.modelWord1), 600);

    // Model 11: HCHO is truncated, not rounded.
    MeterParam h = defaultBlock(11);
    SetParamForm f11 = openForm(h, 11);
    f11.gasHigh = "0.29";
    r = applyForm(f11, h, 11, 120);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.block.gasAlarmLimit(), 28);
    EXPECT_EQ(vlt::field(r.block.timeZoneMinutes), 120);

    // Model 7: sound limits, sample level in byte 56, weighting in byte 61.
    MeterParam s = defaultBlock(7);
    s.settingTime = 1;
    s.humidityAlarmHigh = 0x1234;
    SetParamForm f7 = openForm(s, 7);
    // The sample level lands in the low byte of humidityAlarmLow and the noise level in unitFlags.
    f7.sampleLevel = 1;
    f7.noiseLevel = 1;
    f7.soundLow = "45";
    f7.startMode = 1;
    r = applyForm(f7, s, 7, 30);
    ASSERT_FALSE(r.error);
    // Sound limits are tenths with no offset: 45 to 450, the default 130 to 1300.
    EXPECT_EQ(vlt::field(r.block.alarmLow), 450);
    EXPECT_EQ(vlt::field(r.block.alarmHigh), 1300);
    EXPECT_EQ(r.block.unitFlags, 1);
    EXPECT_EQ(r.block.humidityAlarmLow & 0xFF, 1);
    // The rest of humidityAlarmHigh is kept from the block.
    EXPECT_EQ(vlt::field(r.block.humidityAlarmHigh), 0x1234);
    EXPECT_EQ(r.block.startMode, 1);
    EXPECT_EQ(vlt::field(r.block.timeZoneMinutes), 30);

    // Model 6: units and the flow coefficients.
    MeterParam fl = defaultBlock(6);
    SetParamForm f6 = openForm(fl, 6);
    f6.pressureUnit = 2;
    f6.flowUnit = 1;
    f6.k1 = "1.5";
    r = applyForm(f6, fl, 6, 0);
    ASSERT_FALSE(r.error);
    // Pressure index 2 goes to bits 4 and 5 as 0x20, as 0x30 loads as 3; flow unit 1 is 0x40.
    EXPECT_EQ(r.block.unitFlags, 0x20 | 0x40);
    EXPECT_NEAR(flowCoefficients(r.block).k1, 1.5, 1e-9);
}

TEST(SetParamRules, FahrenheitLimitsRoundTrip) {
    MeterParam b = defaultBlock(1);
    SetParamForm f = openForm(b, 1);
    f.tempUnit = 1; // the edits' numbers taken as Fahrenheit
    ApplyResult r = applyForm(f, b, 1, 0);
    ASSERT_FALSE(r.error);
    // 0 °F is -17.8 °C, so -178 + 400 = 222; 70 °F is 21.1 °C, so 211 + 400 = 611.
    EXPECT_EQ(vlt::field(r.block.alarmLow), 222);
    EXPECT_EQ(vlt::field(r.block.alarmHigh), 611);
    // The low four bits keep the temperature unit, 1 for Fahrenheit.
    EXPECT_EQ(r.block.unitFlags & 0x0F, 1);
    r.block.settingTime = 1;
    const SetParamForm back = openForm(r.block, 1);
    EXPECT_EQ(back.tempUnit, 1);
    // Read back in Fahrenheit, the same whole degrees the form sent.
    EXPECT_EQ(back.tempLow, "0");
    EXPECT_EQ(back.tempHigh, "70");
}

// What the limit edits show when the unit box changes: whole degrees, as the edits hold them.
TEST(SetParamRules, TemperatureTextsConvertToTheOtherUnit) {
    // Whole degrees, rounded: 1 °C is 33.8 °F and shows 34; 100 °F is 37.8 °C and shows 38; -3 °F
    // is -19.4 °C and shows -19. Spaces are trimmed, and texts that are not converted stay as
    // typed.
    const struct {
        const char *text;
        bool toFahrenheit;
        const char *shown;
    } cases[] = {
        {"5", true, "41"},        {"35", true, "95"},   {"41", false, "5"},   {"-40", true, "-40"},
        {"80", true, "176"},      {"176", false, "80"}, {"100", false, "38"}, {" 0 ", true, "32"},
        {"1", true, "34"},        {"-3", false, "-19"}, {"abc", true, "abc"}, {"", false, ""},
        {"1e300", true, "1e300"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convertedTemperatureText(QString::fromLatin1(c.text), c.toFahrenheit), c.shown)
            << c.text << (c.toFahrenheit ? " C" : " F");
}

// Values whose fields cannot hold them are refused instead of being cut to a byte or wrapped.
TEST(SetParamRules, OkRefusesValuesTheBlockCannotHold) {
    MeterParam b = defaultBlock(1);
    SetParamForm f = openForm(b, 1);
    // 300 in the default unit, seconds, is above 60.
    f.interval = "300";
    ApplyResult r = applyForm(f, b, 1, 0);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->field, ParamField::Interval);
    EXPECT_EQ(r.error->message, QStringLiteral("Interval: a whole number from 1 to 60"));

    f = openForm(b, 1);
    // -50 would store as -500 + 400 = -100, below zero.
    f.tempLow = "-50";
    r = applyForm(f, b, 1, 0);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->field, ParamField::TempLow);

    // Above the typing range but storable: accepted as before.
    f = openForm(b, 1);
    f.tempHigh = "100";
    r = applyForm(f, b, 1, 0);
    ASSERT_FALSE(r.error);
    // 100 stores as 1000 + 400 = 1400.
    EXPECT_EQ(vlt::field(r.block.alarmHigh), 1400);

    // Sound models do not store temperatures, so their hidden edits do not matter here.
    MeterParam s = defaultBlock(9);
    f = openForm(s, 9);
    f.tempLow = "-50";
    EXPECT_FALSE(applyForm(f, s, 9, 0).error);
}

TEST(SetParamRules, Parsers) {
    int i = 0;
    unsigned u = 0;
    double d = 0;
    // Spaces round the number are allowed, trailing letters are not, and 99999999999 is out of int
    // range.
    EXPECT_TRUE(parseIntText(" -12 ", i));
    EXPECT_EQ(i, -12);
    EXPECT_FALSE(parseIntText("12a", i));
    EXPECT_FALSE(parseIntText("99999999999", i));
    EXPECT_FALSE(parseUIntText("-1", u));
    // 4294967295 is the largest unsigned 32-bit value; one more is refused.
    EXPECT_TRUE(parseUIntText("4294967295", u));
    EXPECT_FALSE(parseUIntText("4294967296", u));
    EXPECT_TRUE(parseNumberText("0.29", d));
    EXPECT_FALSE(parseNumberText("0.2.9", d));
    // Not-a-number is refused although it parses as a double.
    EXPECT_FALSE(parseNumberText("nan", d));
}

// Under a language that writes a decimal comma, typed numbers take it (a point too), and the
// numbers the dialog loads show it; the block gets the same values either way.
TEST(SetParamRules, DecimalCommaOfTheWindowsLanguage) {
    // The language is process-wide, so English is set back at the end for the tests after this
    // one.
    WindowLocale::setLanguage(QStringLiteral("de"));
    double d = 0;
    EXPECT_TRUE(parseNumberText("0,5", d));
    EXPECT_EQ(d, 0.5);
    EXPECT_TRUE(parseNumberText("0.5", d)) << "a point is accepted too";
    EXPECT_FALSE(parseNumberText("0,5,1", d));

    MeterParam hcho = defaultBlock(11);
    SetParamForm f = openForm(hcho, 11);
    // A loaded number is shown with the comma.
    EXPECT_EQ(f.gasHigh, QStringLiteral("0,1"));
    f.gasHigh = QStringLiteral("0,29");
    ApplyResult r = applyForm(f, hcho, 11, 0);
    ASSERT_FALSE(r.error) << r.error->message.toStdString();
    // The comma text gives the same 28 as "0.29" with a point.
    EXPECT_EQ(r.block.gasAlarmLimit(), 28);

    MeterParam flow = defaultBlock(6);
    f = openForm(flow, 6);
    f.k1 = QStringLiteral("0,5");
    f.k2 = QStringLiteral("-1.25");
    r = applyForm(f, flow, 6, 0);
    ASSERT_FALSE(r.error) << r.error->message.toStdString();
    EXPECT_NEAR(flowCoefficients(r.block).k1, 0.5, 1e-6);
    EXPECT_NEAR(flowCoefficients(r.block).k2, -1.25, 1e-6);
    WindowLocale::setLanguage(QStringLiteral("en"));
    EXPECT_FALSE(parseNumberText("0,5", d)) << "English has no decimal comma";
}
