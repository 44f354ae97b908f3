/*
 * Turns a device's parameter block and its live status into the UTF-8 texts that pages, lists and
 * exports show. formatParamTexts fills one string per field of ParamTexts, and the model number
 * decides which words and formats apply. paramRows then picks, per model, which of the 27 kItems
 * rows to show, and reads each value through a pointer-to-member into that ParamTexts.
 * formatReadingTexts does the same for a MeterStatus, using the model's channel mask to decide
 * which channels get texts and alarm flags. Both paths share the small helpers: strprintf,
 * rounding, time text and unit words.
 */
#include "model/texts.h"

#include "model/model_table.h"
#include "model/recording_data.h"
#include "model/ui_text.h"
#include "model/utf.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace vl {

// Output is cut to 1023 bytes. vsnprintf returns the length it wanted, so the min keeps the string
// to what was actually written, and a negative result (a format error) gives an empty string.
std::string strprintf(const char *format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n < 0)
        return {};
    return std::string(buf, static_cast<size_t>(std::min(n, static_cast<int>(sizeof buf) - 1)));
}

int nearest(double x) {
    return static_cast<int>(std::floor(x + 0.5));
}

std::string formatFixed(double value, int decimals) {
    return strprintf("%.*f", std::clamp(decimals, 0, 9), value);
}

std::string formatLocalTime(int64_t t, const char *format) {
    const time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    if (!localtime_r(&tt, &tm))
        return {};
    char buf[128];
    // strftime returns 0 when the text does not fit in 128 bytes, so an overlong format also
    // yields an empty string.
    const size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

std::string localTimeText(uint32_t t) {
    return formatLocalTime(t, "%m-%d-%Y %H:%M:%S");
}

// Counts the calendar by hand instead of through the C library, so the seconds are taken as
// wall-clock time with no zone or daylight rule.
std::string deviceDateText(uint32_t seconds) {
    auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    uint32_t days = seconds / 86400;
    int year = 1970;
    // Whole years are peeled off while more than 365 days remain. This leaves day 365, which is
    // the last day of a leap year but the first day of the next year otherwise.
    while (days > 365) {
        days -= leap(year) ? 366 : 365;
        ++year;
    }
    // Example: seconds = 365 * 86400 gives days 365 in 1970, which is not a leap year, so the date
    // becomes 01-01-1971 00:00:00. In 1972 the same day count stays on Dec 31.
    if (days == 365 && !leap(year)) {
        ++year;
        days = 0;
    }
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    for (; month < 12; ++month) {
        const uint32_t len = static_cast<uint32_t>(kMonthDays[month] + (month == 1 && leap(year) ? 1 : 0));
        if (days < len)
            break;
        days -= len;
    }
    const uint32_t tod = seconds % 86400;
    // Keeps the printed year within 1900..2099. For example, 2024 gives 1900 + 24 + 100 = 2024,
    // while 2105 gives 1900 + 5 + 100 = 2005.
    int printedYear = 1900 + (year - 1900) % 100 + (year >= 2000 ? 100 : 0);
    return strprintf("%02d-%02d-%04d %02u:%02u:%02u", month + 1, static_cast<int>(days) + 1, printedYear,
                     tod / 3600, (tod / 60) % 60, tod % 60);
}

// Multi-channel models map the index through a four-entry table, and index & 3 keeps it inside.
// Other models reduce the index modulo 3 and force it non-negative, so -1 gives 2.
int pressureUnitCode(int index, int devType) {
    if (isMultiChannelModel(devType)) {
        static const int kCodes[4] = {3, 2, 4, 1};
        return kCodes[index & 3];
    }
    return ((index % 3) + 3) % 3;
}

int pressureDecimals(int unitCode) {
    switch (unitCode) {
    case 2:
        return 3;
    case 3:
    case 4:
        return 2;
    default:
        return 1;
    }
}

// Reduces the index the same way pressureUnitCode does, so the word and the code are always taken
// for the same index.
const char *pressureUnitWord(int index, int devType) {
    static const char *kModel6[4] = {"kPa", "psi", "mmHg", "hPa"};
    static const char *kOthers[3] = {"mbar", "hPa", "psi"};
    return isMultiChannelModel(devType) ? kModel6[index & 3] : kOthers[((index % 3) + 3) % 3];
}

// Only the lowest bit of the index matters.
const char *flowUnitWord(int index) {
    return (index & 1) ? "l/s" : "m3/s";
}
const char *temperatureUnitWord(bool fahrenheit) {
    return fahrenheit ? "℉" : "℃";
}

// Any text not set below stays empty, and that empty string is what the matching row shows.
ParamTexts formatParamTexts(const MeterParam *block, int devType) {
    ParamTexts t;
    if (!block)
        return t;
    const MeterParam &p = *block;
    const int T = devType;

    // An address of 255 leaves the address text empty.
    if (p.address != 255)
        t.addressText = strprintf("%d", p.address);
    {
        std::string serial;
        // The serial is the bytes up to the first zero. With no zero, the whole array is used. The
        // bytes are read as Latin-1 and converted to UTF-8.
        for (uint8_t b : p.serialNumber) {
            if (b == 0)
                break;
            serial.push_back(static_cast<char>(b));
        }
        t.serialText = latin1ToUtf8(serial);
    }
    t.testNameText = testNameUtf8(p);
    // For model 2, a total of 0xFFFF is shown as the word for cycle recording. In that case, a
    // non-zero modelWord1 makes the test records read as effective count(modelWord1:testRecords).
    t.totalRecordsText = (T == 2 && p.totalRecords == 0xFFFF) ? VL_UI_TEXT("ParamValues", "Cycle Record")
                                                              : strprintf("%d", p.totalRecords);
    if (T == 2 && p.totalRecords == 0xFFFF && p.modelWord1 != 0)
        t.testRecordsText = strprintf("%d(%d:%d)", effectiveRecordCount(p, T), p.modelWord1, p.testRecords);
    else
        t.testRecordsText = strprintf("%d", p.testRecords);

    // The window shows the words of these values in its language (context "ParamValues");
    // files and printouts keep them as they are.
    static const char *kIntervalUnits[3] = {VL_UI_TEXT("ParamValues", "sec"),
                                            VL_UI_TEXT("ParamValues", "min"),
                                            VL_UI_TEXT("ParamValues", "hour")};
    // The modulo keeps the unit index within the three words.
    t.intervalText = strprintf("%d %s", p.intervalValue, kIntervalUnits[p.intervalUnit % 3]);

    static const struct {
        int value;
        const char *word;
    } kLed[] = {{0, VL_UI_TEXT("ParamValues", "No flash")},   {1, VL_UI_TEXT("ParamValues", "Testing")},
                {5, VL_UI_TEXT("ParamValues", "Every 5s")},   {10, VL_UI_TEXT("ParamValues", "Every 10s")},
                {20, VL_UI_TEXT("ParamValues", "Every 20s")}, {30, VL_UI_TEXT("ParamValues", "Every 30s")},
                {60, VL_UI_TEXT("ParamValues", "Every 60s")}};
    // The LED text stays empty when the period matches none of the seven listed values.
    for (const auto &led : kLed)
        if (led.value == p.workLedPeriod)
            t.workLedText = led.word;

    const AlarmLimits lim = alarmLimitsInDisplayUnit(p);
    t.temperatureAlarmText =
        strprintf("L:%d H:%d %s", nearest(lim.low), nearest(lim.high), temperatureUnitWord(lim.fahrenheit));
    // Humidity limits are stored in tenths. For example, 655 becomes nearest(65.5) = 66.
    t.humidityAlarmText = strprintf("L:%d H:%d %s", nearest(p.humidityAlarmLow / 10.0f),
                                    nearest(p.humidityAlarmHigh / 10.0f), "%RH");
    t.noiseAlarmText = strprintf("L:%d H:%d dB", nearest(p.alarmLow / 10.0f), nearest(p.alarmHigh / 10.0f));
    t.sampleLevelText = p.unitFlags != 0 ? "SLOW" : "FAST";
    t.noiseLevelText = (p.humidityAlarmLow & 0xFF) != 0 ? "C" : "A";
    // Model 11 keeps its formaldehyde limit in hundredths, so 8 prints "0.08 mg/m3". Model 8
    // prints the CO2 limit as whole ppm.
    if (T == 11)
        t.hchoAlarmText = strprintf("%.2f %s", p.gasAlarmLimit() / 100.0f, "mg/m3");
    if (T == 8)
        t.co2AlarmText = strprintf("%d ppm", p.gasAlarmLimit());

    static const char *kAlarmModes[3] = {"No flash", VL_UI_TEXT("ParamValues", "Slow flash"),
                                         VL_UI_TEXT("ParamValues", "Fast flash")};
    // Alarm modes of 3 and above leave the text empty.
    if (p.alarmMode < 3)
        t.alarmModeText = kAlarmModes[p.alarmMode];

    // Only model 2 adds its time-zone offset, converted from minutes to seconds, before the
    // local-time conversion. A start time of 0 leaves the start text empty.
    const uint32_t z = T == 2 ? static_cast<uint32_t>(p.timeZoneMinutes * 60) : 0;
    t.settingTimeText = localTimeText(p.settingTime + z);
    if (p.startTime != 0)
        t.startTimeText = localTimeText(p.startTime + z);

    if (T == 10) {
        // The firmware version is taken from the two bytes of modelWord2, so 0x0103 prints "V1.3".
        // The delay is stored in seconds and printed as whole minutes, so 90 gives "1 Min.".
        t.firmwareText = strprintf("V%d.%d", p.modelWord2 >> 8, p.modelWord2 & 0xFF);
        t.startDelayText = strprintf("%d %s", p.modelWord1 / 60, VL_UI_TEXT("ParamValues", "Min."));
        t.startModeText = strprintf("%s %s",
                                    p.startMode == 1 ? VL_UI_TEXT("ParamValues", "Immediately")
                                                     : VL_UI_TEXT("ParamValues", "Manual"),
                                    t.startDelayText.c_str());
    } else {
        t.startModeText = p.startMode != 0 ? "Immediately" : "Manual";
    }

    // The noise and temperature states read the same two seen-flags. When neither is set, the
    // noise state stays empty while the temperature state falls back to NONE.
    if (p.lowAlarmSeen)
        t.noiseAlarmState += VL_UI_TEXT("ParamValues", "Low(dB)") " ";
    if (p.highAlarmSeen)
        t.noiseAlarmState += VL_UI_TEXT("ParamValues", "High(dB)") " ";
    if (p.lowAlarmSeen)
        t.temperatureAlarmState += VL_UI_TEXT("ParamValues", "Low(T)") " ";
    if (p.highAlarmSeen)
        t.temperatureAlarmState += VL_UI_TEXT("ParamValues", "High(T)") " ";
    if (t.temperatureAlarmState.empty())
        t.temperatureAlarmState = VL_UI_TEXT("ParamValues", "NONE");
    // Models 8 and 11 keep their gas limit in bytes 79-80, where the others keep the humidity
    // flags: read as flags, a limit of 1500 ppm would claim both humidity alarms. Their block
    // holds no humidity alarm state, so the row stays empty.
    if (!isGasModel(T)) {
        if (p.humidityLowAlarmSeen)
            t.humidityAlarmState += VL_UI_TEXT("ParamValues", "Low(RH)") " ";
        if (p.humidityHighAlarmSeen)
            t.humidityAlarmState += VL_UI_TEXT("ParamValues", "High(RH)") " ";
        if (t.humidityAlarmState.empty())
            t.humidityAlarmState = "NONE";
    }

    // %g prints each coefficient in its shortest form, with no trailing zeros.
    const FlowCoefficients k = flowCoefficients(p);
    t.flowParam1Text = strprintf("%g", k.k1);
    t.flowParam2Text = strprintf("%g", k.k2);
    t.flowParam3Text = strprintf("%g", k.k3);
    return t;
}

namespace {
// Pairs a row name with the ParamTexts member that holds its value, so one table serves both the
// names and the values.
struct ParamItem {
    const char *name;
    std::string ParamTexts::*text;
    // The value is in the program's words (a unit, a mode, an alarm state), not a number
    // or the user's own text.
    bool worded = false;
};
// paramRows refers to these entries by position, so inserting or reordering an item shifts every
// index in its lists.
const ParamItem kItems[27] = {
    {VL_UI_TEXT("ParamTexts", "Address"), &ParamTexts::addressText},
    {VL_UI_TEXT("ParamTexts", "Serial Number"), &ParamTexts::serialText},
    {VL_UI_TEXT("ParamTexts", "Test Name"), &ParamTexts::testNameText},
    {VL_UI_TEXT("ParamTexts", "Firmware Version"), &ParamTexts::firmwareText},
    {VL_UI_TEXT("ParamTexts", "Setting Time"), &ParamTexts::settingTimeText},
    {VL_UI_TEXT("ParamTexts", "Total Records"), &ParamTexts::totalRecordsText, true},
    {VL_UI_TEXT("ParamTexts", "Record Interval"), &ParamTexts::intervalText, true},
    {VL_UI_TEXT("ParamTexts", "Work LED"), &ParamTexts::workLedText, true},
    {VL_UI_TEXT("ParamTexts", "Immediately/Manual"), &ParamTexts::startModeText, true},
    {VL_UI_TEXT("ParamTexts", "Temperature Alarm"), &ParamTexts::temperatureAlarmText},
    {VL_UI_TEXT("ParamTexts", "Humidity Alarm"), &ParamTexts::humidityAlarmText},
    {VL_UI_TEXT("ParamTexts", "Noise Alarm"), &ParamTexts::noiseAlarmText},
    {VL_UI_TEXT("ParamTexts", "CO2 Alarm"), &ParamTexts::co2AlarmText},
    {VL_UI_TEXT("ParamTexts", "HCHO Alarm"), &ParamTexts::hchoAlarmText},
    {VL_UI_TEXT("ParamTexts", "Alarm Mode"), &ParamTexts::alarmModeText, true},
    {VL_UI_TEXT("ParamTexts", "Sample Level"), &ParamTexts::sampleLevelText},
    {VL_UI_TEXT("ParamTexts", "Noise Level"), &ParamTexts::noiseLevelText},
    {VL_UI_TEXT("ParamTexts", "Start Time"), &ParamTexts::startTimeText},
    {VL_UI_TEXT("ParamTexts", "Test Records"), &ParamTexts::testRecordsText},
    {VL_UI_TEXT("ParamTexts", "TEMP Alarm"), &ParamTexts::temperatureAlarmState, true},
    {VL_UI_TEXT("ParamTexts", "HUMI Alarm"), &ParamTexts::humidityAlarmState, true},
    {VL_UI_TEXT("ParamTexts", "Noise Alarm"), &ParamTexts::noiseAlarmState, true},
    {VL_UI_TEXT("ParamTexts", "CO2 Alarm"), &ParamTexts::co2AlarmState},
    {VL_UI_TEXT("ParamTexts", "HCHO Alarm"), &ParamTexts::hchoAlarmState},
    {VL_UI_TEXT("ParamTexts", "Flow Param1"), &ParamTexts::flowParam1Text},
    {VL_UI_TEXT("ParamTexts", "Flow Param2"), &ParamTexts::flowParam2Text},
    {VL_UI_TEXT("ParamTexts", "Flow Param3"), &ParamTexts::flowParam3Text},
};
} // namespace

// Matches by name text alone. "Noise Alarm" appears twice, once unworded and once worded, so that
// name counts as worded.
bool paramValueWorded(std::string_view name) {
    return std::any_of(std::begin(kItems), std::end(kItems),
                       [&](const ParamItem &item) { return item.worded && name == item.name; });
}

std::vector<ParamRow> paramRows(const ParamTexts *texts, int devType) {
    static const std::vector<int> kDefault = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 14, 17, 18, 19, 20};
    // kRows has twelve entries and is indexed directly by the model number. Entry 0 is empty, and
    // unknown models fall back to kDefault.
    static const std::vector<int> kRows[12] = {
        {},
        kDefault,
        kDefault,
        {0, 1, 2, 4, 5, 6, 8, 9, 10, 17, 18, 19, 20},
        {0, 1, 2, 4, 5, 6, 7, 8, 9, 14, 17, 18, 19},
        {0, 1, 2, 4, 5, 6, 8, 9, 10, 17, 18, 19, 20},
        {0, 1, 2, 4, 5, 6, 8, 9, 10, 17, 18, 19, 20, 24, 25, 26},
        {0, 1, 2, 4, 5, 6, 8, 11, 15, 16, 17, 18, 21},
        {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 17, 18, 19, 20, 22},
        {0, 1, 2, 4, 5, 6, 7, 8, 11, 14, 17, 18, 21},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 17, 18, 19},
        {0, 1, 2, 4, 5, 6, 8, 9, 10, 13, 17, 18, 19, 20, 23},
    };
    // kNoModel gets no rows at all, not even names.
    if (devType == kNoModel)
        return {};
    const std::vector<int> &items = isKnownModel(devType) ? kRows[devType] : kDefault;
    std::vector<ParamRow> rows;
    rows.reserve(items.size());
    for (int i : items)
        rows.push_back({kItems[i].name, texts ? texts->*(kItems[i].text) : std::string()});
    return rows;
}

ReadingTexts formatReadingTexts(const MeterStatus &s, int devType) {
    ReadingTexts r;
    const int T = devType;
    const int M = channelMask(T);
    // Models with a time-zone field keep wall-clock seconds and go through deviceDateText. The
    // others are converted as epoch seconds to local time.
    r.dateText = hasTimeZoneField(T) ? deviceDateText(s.clock) : localTimeText(s.clock);
    r.recordText = (T == 2 && s.modelWord != 0) ? strprintf("%d:%d", s.modelWord, s.recordCount)
                                                : strprintf("%d", s.recordCount);
    r.externalFlag = s.externalFlag;
    r.unitFlags = s.unitFlags;
    // Fahrenheit applies when the low nibble of unitFlags is 1. For example, 25 °C becomes 77 °F.
    const bool F = (s.unitFlags & 0x0F) == 1;
    auto toUnit = [F](float c) { return F ? c * 1.8f + 32.0f : c; };

    const float t = toUnit(temperatureFromRaw(s.primaryReading));
    r.temperatureText = strprintf("%.1f", t);
    const int lo = nearest(toUnit(temperatureFromRaw(s.alarmLow)));
    const int hi = nearest(toUnit(temperatureFromRaw(s.alarmHigh)));
    r.temperatureLowText = strprintf("%d", lo);
    r.temperatureHighText = strprintf("%d", hi);
    // The limits are rounded after conversion, and both comparisons are inclusive, so a reading
    // equal to a rounded limit counts as an alarm.
    r.temperatureLowAlarm = t <= static_cast<float>(lo);
    r.temperatureHighAlarm = t >= static_cast<float>(hi);

    if (M & kChHumidity) {
        const float h = s.humidityReading / 10.0f;
        r.humidityText = strprintf("%.1f", h);
        const int hlo = nearest(s.humidityAlarmLow / 10.0f);
        const int hhi = nearest(s.humidityAlarmHigh / 10.0f);
        r.humidityLowText = strprintf("%d", hlo);
        r.humidityHighText = strprintf("%d", hhi);
        r.humidityLowAlarm = h <= static_cast<float>(hlo);
        r.humidityHighAlarm = h >= static_cast<float>(hhi);
    }
    // The pressure unit index sits in bits 4 and 5 of unitFlags.
    const int code = pressureUnitCode((s.unitFlags >> 4) & 3, T);
    if (M & kChAirPressure)
        r.pressureText = formatFixed(convertPressure(code, s.extraReading / 10.0f), pressureDecimals(code));
    if (M & kChCo2) {
        r.co2Text = strprintf("%d", s.extraReading);
        r.co2LimitText = strprintf("%d", s.gasAlarmLimit);
        // The gas alarms fire only when the reading is strictly above the limit, unlike the
        // inclusive temperature and humidity checks.
        r.co2Alarm = s.gasAlarmLimit < s.extraReading;
    }
    if (M & kChHcho) {
        r.hchoText = strprintf("%.2f", s.extraReading / 100.0f);
        r.hchoLimitText = strprintf("%.2f", s.gasAlarmLimit / 100.0f);
        r.hchoAlarm = s.gasAlarmLimit < s.extraReading;
    }
    // A mask of 0x3F takes the differential pressure from hundredths scaled by ten, the sound
    // level from gasAlarmLimit in tenths, and the flow from modelWord read as a signed 16-bit
    // value.
    if (M == 0x3F) {
        r.diffPressureText = formatFixed(convertPressure(code, s.diffPressureReading / 100.0f * 10.0f),
                                         pressureDecimals(code));
        r.soundText = strprintf("%.1f", s.gasAlarmLimit / 10.0f);
        const int16_t flow = static_cast<int16_t>(s.modelWord);
        r.flowText =
            (s.unitFlags >> 6) == 0 ? strprintf("%.3f", flow / 1000.0f) : strprintf("%.0f", float(flow));
    }
    // Sound models keep the sound level in primaryReading, in tenths, and this overwrites any
    // sound text set above. Model 7 also reports bytes 14 and 15.
    if (isSoundModel(T)) {
        const float snd = s.primaryReading / 10.0f;
        r.soundText = strprintf("%.1f", snd);
        if (T == 7) {
            r.sampleLevel = s.byteAt(14);
            r.weighting = s.byteAt(15);
        }
        const int slo = nearest(s.alarmLow / 10.0f);
        const int shi = nearest(s.alarmHigh / 10.0f);
        r.soundLowText = strprintf("%d", slo);
        r.soundHighText = strprintf("%d", shi);
        r.soundLowAlarm = snd <= static_cast<float>(slo);
        r.soundHighAlarm = snd >= static_cast<float>(shi);
    }
    return r;
}

} // namespace vl
