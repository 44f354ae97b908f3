// Parameter and reading texts, parameter rows and the small formatters.
#include "fixtures.h"
#include "model/texts.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace vl;

namespace {

// Texts built from device seconds are local times, so each test pins TZ to UTC before it runs.
class Utc : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

// Collects only the row names, so a model's row layout can be compared as one list.
std::vector<std::string> names(const std::vector<ParamRow> &rows) {
    std::vector<std::string> out;
    for (const auto &r : rows)
        out.push_back(r.name);
    return out;
}

} // namespace

using ParamTextsTest = Utc;

// A null block gives empty texts, yet paramRows still gives model 1's 15 named rows with empty
// text, even when passed null itself; model 0 gives no rows at all.
TEST_F(ParamTextsTest, NoBlockGivesEmptyTextsAndRowNamesOnly) {
    const ParamTexts t = formatParamTexts(nullptr, 1);
    EXPECT_TRUE(t.addressText.empty() && t.temperatureAlarmState.empty() && t.settingTimeText.empty());
    const auto rows = paramRows(&t, 1);
    ASSERT_EQ(rows.size(), 15u);
    for (const auto &r : rows)
        EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(paramRows(nullptr, 1).size(), 15u);
    EXPECT_TRUE(paramRows(&t, 0).empty());
}

// Address 255 shows as empty but 0 shows as "0". The 10-byte serial number needs no terminator and
// stops at its first zero byte. Raw limits are tenths of a degree above -40: 0 gives -40 and 1100
// gives 70, which is 158 in Fahrenheit. A setting time of 0 prints the epoch, while a start time
// of 0 prints nothing. The alarm-seen flags give space-ended words, and the noise state follows
// the temperature flags.
TEST_F(ParamTextsTest, FieldTexts) {
    MeterParam p = vlt::basicParam(120);
    p.address = 255;
    std::memcpy(p.serialNumber, "ABCDEFGHIJ", 10);
    ParamTexts t = formatParamTexts(&p, 1);
    EXPECT_EQ(t.addressText, "");
    EXPECT_EQ(t.serialText, "ABCDEFGHIJ");
    EXPECT_EQ(t.testNameText, "Cold room");
    EXPECT_EQ(t.totalRecordsText, "16000");
    EXPECT_EQ(t.testRecordsText, "120");
    EXPECT_EQ(t.intervalText, "60 sec");
    EXPECT_EQ(t.workLedText, "Every 10s");
    EXPECT_EQ(t.temperatureAlarmText, "L:0 H:60 ℃");
    EXPECT_EQ(t.humidityAlarmText, "L:20 H:80 %RH");
    EXPECT_EQ(t.alarmModeText, "Slow flash");
    EXPECT_EQ(t.startModeText, "Immediately");
    EXPECT_EQ(t.settingTimeText, "06-11-2015 04:20:00");
    EXPECT_EQ(t.startTimeText, "06-11-2015 05:20:00");
    EXPECT_EQ(t.temperatureAlarmState, "NONE");
    EXPECT_EQ(t.humidityAlarmState, "NONE");
    EXPECT_EQ(t.noiseAlarmState, "");

    p.address = 0;
    p.serialNumber[0] = 'A';
    p.serialNumber[1] = 'B';
    std::memset(p.serialNumber + 2, 0, 8);
    p.workLedPeriod = 2;
    p.intervalUnit = 4;
    p.alarmLow = 0;
    p.alarmHigh = 1100;
    p.settingTime = 0;
    p.startTime = 0;
    p.lowAlarmSeen = 1;
    p.highAlarmSeen = 1;
    p.humidityHighAlarmSeen = 1;
    p.alarmMode = 3;
    t = formatParamTexts(&p, 1);
    EXPECT_EQ(t.addressText, "0");
    EXPECT_EQ(t.serialText, "AB");
    EXPECT_EQ(t.workLedText, "");
    EXPECT_EQ(t.intervalText, "60 min");
    EXPECT_EQ(t.temperatureAlarmText, "L:-40 H:70 ℃");
    EXPECT_EQ(t.settingTimeText, "01-01-1970 00:00:00");
    EXPECT_EQ(t.startTimeText, "");
    EXPECT_EQ(t.temperatureAlarmState, "Low(T) High(T) ");
    EXPECT_EQ(t.noiseAlarmState, "Low(dB) High(dB) ");
    EXPECT_EQ(t.humidityAlarmState, "High(RH) ");
    EXPECT_EQ(t.alarmModeText, "");
    p.unitFlags = 1;
    EXPECT_EQ(formatParamTexts(&p, 1).temperatureAlarmText, "L:-40 H:158 ℉");
}

// On model 2, 0xFFFF total records reads as a cycling record, and modelWord1 shows in the brackets
// next to the record count. On model 10, modelWord1 600 reads as 600 s = 10 minutes, and
// modelWord2 0x0103 prints its high and low bytes as V1.3. The gas limit is whole ppm for model 8
// and hundredths of mg/m3 for model 11. Model 7 rounds 395 tenths to 40 dB.
TEST_F(ParamTextsTest, ModelSpecificTexts) {
    MeterParam p = vlt::basicParam(43);
    p.totalRecords = 0xFFFF;
    p.modelWord1 = 3;
    ParamTexts t = formatParamTexts(&p, 2);
    EXPECT_EQ(t.totalRecordsText, "Cycle Record");
    EXPECT_EQ(t.testRecordsText, "21337(3:43)");

    MeterParam q = vlt::basicParam(10);
    q.startMode = 2;
    q.modelWord1 = 600;
    q.modelWord2 = 0x0103;
    t = formatParamTexts(&q, 10);
    EXPECT_EQ(t.startModeText, "Manual 10 Min.");
    EXPECT_EQ(t.firmwareText, "V1.3");
    q.startMode = 1;
    EXPECT_EQ(formatParamTexts(&q, 10).startModeText, "Immediately 10 Min.");

    MeterParam g = vlt::basicParam(10);
    g.setGasAlarmLimit(1000);
    EXPECT_EQ(formatParamTexts(&g, 8).co2AlarmText, "1000 ppm");
    g.setGasAlarmLimit(10);
    EXPECT_EQ(formatParamTexts(&g, 11).hchoAlarmText, "0.10 mg/m3");

    MeterParam s = vlt::basicParam(10);
    s.alarmLow = 395;
    s.alarmHigh = 1200;
    s.unitFlags = 1;
    s.humidityAlarmLow = 1;
    t = formatParamTexts(&s, 7);
    EXPECT_EQ(t.noiseAlarmText, "L:40 H:120 dB");
    EXPECT_EQ(t.sampleLevelText, "SLOW");
    EXPECT_EQ(t.noiseLevelText, "C");

    MeterParam z = vlt::basicParam(10);
    // Model 2 subtracts the stored offset (-480 min) times -60, i.e. 8 h, before printing; model 7
    // prints the stored seconds as they are.
    z.timeZoneMinutes = -480;               // a UTC+8 host stored local seconds
    z.settingTime = 1434000000u + 480 * 60; // local wall-clock seconds
    EXPECT_EQ(formatParamTexts(&z, 2).settingTimeText, "06-11-2015 05:20:00");
    EXPECT_EQ(formatParamTexts(&z, 7).settingTimeText, "06-11-2015 13:20:00") << "only model 2 shifts";

    MeterParam f = vlt::basicParam(10);
    setFlowCoefficients(f, 1.5, -0.0001, 12.25);
    t = formatParamTexts(&f, 6);
    // Flow coefficients print in their shortest form, with no trailing zeros.
    EXPECT_EQ(t.flowParam1Text, "1.5");
    EXPECT_EQ(t.flowParam2Text, "-0.0001");
    EXPECT_EQ(t.flowParam3Text, "12.25");
}

// The row layout depends on the model. Model 7 has two rows named "Noise Alarm", and model 42 gets
// the same 15 rows ending in "HUMI Alarm" as model 1.
TEST(ParamRowsTest, RowsPerModel) {
    const ParamTexts t;
    const std::vector<std::string> m7 = {
        "Address",         "Serial Number",      "Test Name",   "Setting Time", "Total Records",
        "Record Interval", "Immediately/Manual", "Noise Alarm", "Sample Level", "Noise Level",
        "Start Time",      "Test Records",       "Noise Alarm"};
    EXPECT_EQ(names(paramRows(&t, 7)), m7);
    const struct {
        int model;
        size_t rows;
        const char *last;
    } cases[] = {{1, 15, "HUMI Alarm"},  {3, 13, "HUMI Alarm"},  {4, 13, "TEMP Alarm"},
                 {6, 16, "Flow Param3"}, {8, 15, "CO2 Alarm"},   {9, 13, "Noise Alarm"},
                 {10, 14, "TEMP Alarm"}, {11, 15, "HCHO Alarm"}, {42, 15, "HUMI Alarm"}};
    for (auto c : cases) {
        const auto rows = paramRows(&t, c.model);
        EXPECT_EQ(rows.size(), c.rows) << c.model;
        EXPECT_EQ(rows.back().name, c.last) << c.model;
    }
    EXPECT_EQ(paramRows(&t, 10)[3].name, "Firmware Version");
}

// A negative digit count rounds to an integer (14.6954 gives "15"), and asking for 12 decimals of
// 1/3 prints nine. nearest rounds halves upward: -39.5 gives -39 and 25.5 gives 26.
TEST(Formatters, FixedDateAndPressureCodes) {
    EXPECT_EQ(formatFixed(14.6954, -1), "15");
    EXPECT_EQ(formatFixed(1.0 / 3, 12), "0.333333333");
    EXPECT_EQ(formatFixed(2.5, 1), "2.5");
    EXPECT_EQ(nearest(-39.5), -39);
    EXPECT_EQ(nearest(-40.0), -40);
    EXPECT_EQ(nearest(25.5), 26);

    // Device dates print as month-day-year, including the 2000 leap day and the last second of
    // 1999.
    EXPECT_EQ(deviceDateText(0), "01-01-1970 00:00:00");
    EXPECT_EQ(deviceDateText(951782400u), "02-29-2000 00:00:00");
    EXPECT_EQ(deviceDateText(946684799u), "12-31-1999 23:59:59");
    EXPECT_EQ(deviceDateText(31536000u), "01-01-1971 00:00:00");
    EXPECT_EQ(deviceDateText(1434000000u), "06-11-2015 05:20:00");
    EXPECT_EQ(deviceDateText(4102444800u), "01-01-2000 00:00:00") << "2100 prints as 2000";

    // Model 6 maps unit indexes 0 to 3 onto codes 3, 2, 4, 1; model 5 wraps index 3 back to code
    // 0.
    const int model6[4] = {3, 2, 4, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pressureUnitCode(i, 6), model6[i]);
        EXPECT_EQ(pressureUnitCode(i, 5), i % 3);
    }
    EXPECT_STREQ(pressureUnitWord(3, 5), "mbar");
    EXPECT_STREQ(pressureUnitWord(2, 6), "mmHg");
}

using ReadingTextsTest = Utc;

// Temperature is tenths above -40 (654 gives 25.4), and the limit 650 prints as 25; reaching it
// raises the high alarm. Humidity 553 is 55.3 and its limit prints as 55, which is the value
// compared, so there is no low alarm. In Fahrenheit 25.4 becomes 77.7 and 0 becomes 32.
TEST_F(ReadingTextsTest, ReadingsLimitsAndAlarms) {
    MeterStatus s;
    s.clock = 1434000000u;
    s.recordCount = 17;
    s.primaryReading = 654; // 25.4 degC
    s.humidityReading = 553;
    s.alarmLow = 400;
    s.alarmHigh = 650; // 25 degC: 25.4 is at or beyond it
    s.humidityAlarmLow = 553;
    s.humidityAlarmHigh = 800;
    ReadingTexts r = formatReadingTexts(s, 1);
    EXPECT_EQ(r.dateText, "06-11-2015 05:20:00");
    EXPECT_EQ(r.recordText, "17");
    EXPECT_EQ(r.temperatureText, "25.4");
    EXPECT_EQ(r.temperatureLowText, "0");
    EXPECT_EQ(r.temperatureHighText, "25");
    EXPECT_TRUE(r.temperatureHighAlarm);
    EXPECT_FALSE(r.temperatureLowAlarm);
    EXPECT_EQ(r.humidityText, "55.3");
    EXPECT_EQ(r.humidityLowText, "55");
    EXPECT_FALSE(r.humidityLowAlarm) << "55.3 is above the rounded limit 55";

    s.unitFlags = 1;
    r = formatReadingTexts(s, 1);
    EXPECT_EQ(r.temperatureText, "77.7");
    EXPECT_EQ(r.temperatureLowText, "32");

    // The same raw 10132 reads as 14.695 under flag 0x20, 1013.2 under 0x30, and 101.32 on model 6
    // with no flag.
    MeterStatus p;
    p.extraReading = 10132;
    p.unitFlags = 0x20;
    EXPECT_EQ(formatReadingTexts(p, 5).pressureText, "14.695");
    p.unitFlags = 0x30;
    EXPECT_EQ(formatReadingTexts(p, 5).pressureText, "1013.2");
    p.unitFlags = 0x00;
    EXPECT_EQ(formatReadingTexts(p, 6).pressureText, "101.32");

    MeterStatus c;
    c.clock = 951782400u;
    c.extraReading = 1200;
    c.gasAlarmLimit = 1000;
    r = formatReadingTexts(c, 8);
    EXPECT_EQ(r.dateText, "02-29-2000 00:00:00");
    EXPECT_EQ(r.co2Text, "1200");
    EXPECT_TRUE(r.co2Alarm);
    c.extraReading = 8;
    c.gasAlarmLimit = 10;
    r = formatReadingTexts(c, 11);
    EXPECT_EQ(r.hchoText, "0.08");
    EXPECT_EQ(r.hchoLimitText, "0.10");
    EXPECT_FALSE(r.hchoAlarm);

    MeterStatus m2;
    m2.modelWord = 2;
    m2.recordCount = 5;
    EXPECT_EQ(formatReadingTexts(m2, 2).recordText, "2:5");

    // Model 6 reads the gas limit 655 as 65.5 of sound and the model word as signed thousandths
    // (-1234 gives -1.234); flag 0x40 shows the raw integer instead.
    MeterStatus six;
    six.diffPressureReading = -250; // -2.50 hPa
    six.gasAlarmLimit = 655;
    six.modelWord = static_cast<uint16_t>(-1234);
    r = formatReadingTexts(six, 6);
    EXPECT_EQ(r.diffPressureText, "-2.50"); // kPa: -25 / 10 with two decimals
    EXPECT_EQ(r.soundText, "65.5");
    EXPECT_EQ(r.flowText, "-1.234");
    six.unitFlags = 0x40;
    EXPECT_EQ(formatReadingTexts(six, 6).flowText, "-1234");

    // Sound 855 is 85.5, over the 85 limit, so the high alarm is set. The two equal bytes of
    // 0x0101 give the sample level and the weighting, each 1.
    MeterStatus snd;
    snd.primaryReading = 855;
    snd.alarmLow = 400;
    snd.alarmHigh = 850;
    snd.humidityAlarmLow = 0x0101;
    r = formatReadingTexts(snd, 7);
    EXPECT_EQ(r.soundText, "85.5");
    EXPECT_TRUE(r.soundHighAlarm);
    EXPECT_EQ(r.sampleLevel, 1);
    EXPECT_EQ(r.weighting, 1);
}
