// The texts in which parameters and live readings are shown, built once here so that
// every page, list, export and printout agrees to the character. Texts are UTF-8.
#pragma once

#include "model/meter_param.h"
#include "model/meter_status.h"
#include "model/ui_text.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vl {

struct ParamTexts {
    std::string addressText, serialText, testNameText, totalRecordsText, testRecordsText, intervalText,
        workLedText, temperatureAlarmText, humidityAlarmText, noiseAlarmText, sampleLevelText, noiseLevelText,
        co2AlarmText, hchoAlarmText, alarmModeText, settingTimeText, startTimeText, startModeText,
        temperatureAlarmState, humidityAlarmState, noiseAlarmState, co2AlarmState, hchoAlarmState,
        flowParam1Text, flowParam2Text, flowParam3Text, startDelayText, firmwareText;
};

// With no block every text is empty.
ParamTexts formatParamTexts(const MeterParam *block, int devType);

struct ParamRow {
    std::string name;
    std::string text;
};
// The rows a two-column parameter list shows for the model (none for 0); with no
// texts the rows carry their names only.
std::vector<ParamRow> paramRows(const ParamTexts *texts, int devType);
// Whether the value of the row with this name is in the program's words (a unit, a mode, an
// alarm state) rather than a number or the user's own text: the window may translate it.
bool paramValueWorded(std::string_view name);
// Column titles of the parameter list.
inline const char *kParamListHeaders[2] = {VL_UI_TEXT("ListHeaders", "Record Parameters"),
                                           VL_UI_TEXT("ListHeaders", "Content")};

struct ReadingTexts {
    std::string dateText, recordText, temperatureText, humidityText, pressureText, diffPressureText,
        soundText, flowText, co2Text, hchoText, temperatureLowText, temperatureHighText, humidityLowText,
        humidityHighText, co2LimitText, hchoLimitText;
    uint8_t unitFlags = 0;
    int32_t externalFlag = 0;
    int32_t temperatureLowAlarm = 0, temperatureHighAlarm = 0, humidityLowAlarm = 0, humidityHighAlarm = 0;
    int32_t co2Alarm = 0, hchoAlarm = 0;
    std::string soundLowText, soundHighText;
    int32_t soundLowAlarm = 0, soundHighAlarm = 0;
    uint8_t sampleLevel = 0, weighting = 0;
};
ReadingTexts formatReadingTexts(const MeterStatus &status, int devType);

// floor(x + 0.5): halves go up, also for negative values.
int nearest(double x);
// Fixed-point text with the decimals clamped to 0..9.
std::string formatFixed(double value, int decimals);
// Calendar text of the models that keep local wall-clock seconds; no zone rule applied.
std::string deviceDateText(uint32_t seconds);
// Pressure unit index (0..3) to the code convertPressure takes.
int pressureUnitCode(int index, int devType);
int pressureDecimals(int unitCode);
const char *pressureUnitWord(int index, int devType);
const char *flowUnitWord(int index);
const char *temperatureUnitWord(bool fahrenheit);
// Local time of t as "%m-%d-%Y %H:%M:%S"; empty when the conversion fails.
std::string localTimeText(uint32_t t);
// Local time of t with a strftime format; empty when the conversion fails.
std::string formatLocalTime(int64_t t, const char *format);
// printf-style formatting into a std::string.
std::string strprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vl
