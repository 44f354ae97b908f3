// The rules of the Set Parameters dialog as plain functions over the texts and choices its
// controls hold: what each model shows, how a block loads into the controls, the checks while
// typing, the checks on OK in their fixed order, and how OK writes the block. The dialog
// class only moves these values between the functions and its widgets.
#pragma once

#include "model/meter_param.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vl {

// Exchanged controls, in the order OK checks them.
enum class ParamField {
    Address,
    Serial,
    Interval,
    TestName,
    TempLow,
    TempHigh,
    HumLow,
    HumHigh,
    GasHigh,
    SoundLow,
    SoundHigh,
    K1,
    K2,
    K3,
    Delay,
};

// What the controls hold. Selections are -1 when the list has none.
struct SetParamForm {
    QString address = QStringLiteral("0");
    QString serial;
    QString testName;
    QString totalRecords;
    QString interval = QStringLiteral("1");
    int intervalUnit = -1; // 0 Sec, 1 Min, 2 Hour
    bool cycleRecord = false;
    int workLed = -1; // position in the work LED words
    int tempUnit = 0; // 0 Celsius, 1 Fahrenheit
    QString tempLow = QStringLiteral("0"), tempHigh = QStringLiteral("0");
    QString soundLow = QStringLiteral("0"), soundHigh = QStringLiteral("0");
    QString humLow = QStringLiteral("0"), humHigh = QStringLiteral("0");
    QString gasHigh = QStringLiteral("1");
    int alarmMode = -1;
    int pressureUnit = -1;
    int flowUnit = -1;
    QString k1 = QStringLiteral("0"), k2 = QStringLiteral("0"), k3 = QStringLiteral("0");
    int sampleLevel = 0; // 0 Fast, 1 Slow
    int noiseLevel = 0;  // 0 A, 1 C
    int startMode = 0;   // 0 Manual, 1 Immediately
    QString delay = QStringLiteral("10");
};

// The controls' values before anything is loaded (model 11 starts its HCHO limit at 0.1).
SetParamForm initialForm(int devType);

// Values parsed out of the form by the checks.
struct SetParamValues {
    unsigned address = 0, interval = 0;
    QString serial, testName;
    int tempLow = 0, tempHigh = 0, humLow = 0, humHigh = 0, soundLow = 0, soundHigh = 0, delay = 0;
    double gasHigh = 0, k1 = 0, k2 = 0, k3 = 0;
};

struct FieldError {
    ParamField field;
    QString message;
};

// --- lists and visibility ---
QStringList totalRecordsEntries(int devType);
QStringList pressureUnitEntries(int devType);
QStringList flowUnitEntries();
QStringList workLedEntries();
QStringList alarmModeEntries();
QStringList intervalUnitEntries();
// The work LED, alarm mode and interval unit entries as the dialog shows them, in the
// window's language (the lists above stay English).
QStringList translatedEntries(const QStringList &entries);
extern const int kWorkLedValues[7];
// OK's words for a low alarm limit at or above the high one (after the field's name).
extern const QString kLowNotBelowHigh;
// "Default" on a CO2 logger: a limit OK accepts (1..9999 ppm), the common indoor-air alarm.
constexpr int kDefaultCo2Limit = 1000;

enum class ParamGroup {
    PressureUnit,
    WorkLedAndAlarmMode,
    HumidityAlarm,
    Flow,
    Temperature,
    SoundAlarm,
    SampleAndNoiseLevel,
    GasAlarm,
    CycleRecord,
    StartDelay,
};
bool groupShown(ParamGroup group, int devType);

// --- loading ---
// The block "Default" leaves (the dialog's block is replaced by it).
MeterParam defaultBlock(int devType);
// Loads block into form; values the model does not use keep what form held.
void loadForm(SetParamForm &form, const MeterParam &block, int devType);
// Dialog start: "Default" when the block was never set (block is then replaced), otherwise a
// load; model 2 also ticks "Cycle Record" for a cyclic block.
SetParamForm openForm(MeterParam &block, int devType);

// --- texts and checks while typing ---
// Duration of a full test, "%d%s " per nonzero part; empty when zero.
QString durationText(const QString &totalRecordsText, const QString &intervalText, int intervalUnit);
// Each returns the message to show, or nothing when the value is in range.
std::optional<QString> intervalTypingCheck(const QString &intervalText, int intervalUnit);
std::optional<QString> totalRecordsTypingCheck(const QString &text, int devType);
std::optional<QString> temperatureTypingCheck(ParamField field, const QString &text, bool fahrenheit);
// A temperature limit's text in the other unit, rounded to the whole degrees the edits hold
// (5 degC gives 41 degF). A text that is not a number, or is far outside any limit, stays as
// it is for the checks to refuse.
QString convertedTemperatureText(const QString &text, bool toFahrenheit);

// --- OK ---
// A field's name as its messages begin: "Test name: at most 18 characters".
QString fieldName(ParamField field, int devType);
// The fields the model shows, in the order OK checks them.
std::vector<ParamField> exchangedFields(int devType);
// One field as it is typed: what OK refuses in it, then the range the typing checks warn
// about (an interval beyond its unit's limit, a temperature outside -40..80 degC, a low limit
// not below its high one). Nothing when the field holds a good value.
std::optional<FieldError> checkField(ParamField field, const SetParamForm &form, int devType);
// Every exchanged value, in the fixed order; the first failure is returned.
std::optional<FieldError> exchangeOut(const SetParamForm &form, int devType, SetParamValues &values);
// Values that would not survive their way into the block's fields: an interval beyond what
// the interval check allows (the field keeps only a byte) and a temperature limit below
// -40 degC or too high for the 16-bit field.
std::optional<FieldError> checkStorable(const SetParamForm &form, const SetParamValues &values, int devType);
// Writes the checked values into block.
void encodeForm(MeterParam &block, const SetParamForm &form, const SetParamValues &values, int devType,
                int hostZoneMinutes);

struct ApplyResult {
    std::optional<FieldError> error;
    MeterParam block;
};
// All of OK: the checks, then the block written from the form.
ApplyResult applyForm(const SetParamForm &form, const MeterParam &block, int devType, int hostZoneMinutes);

// Parsers with the framework's acceptance rules: surrounding blanks allowed, nothing else.
bool parseIntText(const QString &text, int &out);
bool parseUIntText(const QString &text, unsigned &out);
// A number takes the window's decimal separator or a point.
bool parseNumberText(const QString &text, double &out);
// Leading integer as a C library conversion reads it (0 when there is none).
long long leadingIntegerText(const QString &text);
// An edit's integer value as the window system reads it: 0 unless the whole text is one.
int dlgItemInt(const QString &text);

} // namespace vl
