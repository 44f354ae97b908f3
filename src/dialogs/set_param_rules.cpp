/*
 * Converts a logger's parameter block to the text and selections of a settings form and back, and
 * checks what the user types. openForm fills the block with defaults when its settingTime is 0,
 * then loadForm turns raw fields (tenths, offset temperatures, bit-packed unit flags, hundredths)
 * into strings and list indices. On OK, applyForm runs exchangeOut, which parses each field the
 * model shows and stops at the first error, then checkStorable, which applies cross-field and
 * 16-bit limits, and only then encodeForm writes into a copy of the block. checkField and the
 * typing checks give the same kind of per-field message while the user edits. Every message is
 * translated in the "SetParamRules" context and names its field.
 */
#include "dialogs/set_param_rules.h"

#include "controls/window_locale.h"

#include "model/model_table.h"
#include "model/recording_data.h"
#include "model/texts.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vl {

// Stored workLedPeriod values, in the order of workLedEntries: list index i writes
// kWorkLedValues[i]. loadForm searches this table for the block's value, and encodeForm clamps the
// index to 0..6 before it reads the table.
const int kWorkLedValues[7] = {0, 1, 5, 10, 20, 30, 60};
// Kept as untranslated source text and translated through ruleText at each use, so the message
// follows the window's language at the time it is shown.
const QString kLowNotBelowHigh =
    QString::fromLatin1(QT_TRANSLATE_NOOP("SetParamRules", "below the high limit"));

namespace {

// The messages and words of the dialog in the window's language.
QString ruleText(const char *text) {
    // Uses the same context as every QT_TRANSLATE_NOOP marker in this file, so each marked text
    // finds its translation here. A text with no translation comes back unchanged.
    return QCoreApplication::translate("SetParamRules", text);
}

// Only space and tab count. leadingIntegerText also skips CR and LF, but the strict parsers do
// not.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Trims only spaces and tabs from both ends: "  \t12 " gives "12", and an all-blank text gives an
// empty string.
QString trimmedBlanks(const QString &text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

// Sign and digits only; false on anything else or on overflow.
bool parseWhole(const QString &text, bool allowMinus, long long limit, long long &out) {
    const QString t = trimmedBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    // Takes at most one sign. '+' is always accepted; '-' only when allowMinus is set, so "-0"
    // fails for unsigned fields.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-' && !allowMinus)
            return false;
        negative = t[i] == u'-';
        ++i;
    }
    // An empty text or a lone sign has no digits and fails.
    if (i == t.size())
        return false;
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
        value = value * 10 + (t[i].unicode() - u'0');
        // Stops once the magnitude passes limit + 1, so value * 10 never overflows. The extra 1
        // admits the most negative value: with INT_MAX, "-2147483648" has magnitude limit + 1 and
        // continues.
        if (value > limit + 1)
            return false;
    }
    value = negative ? -value : value;
    // With limit INT_MAX, "2147483648" fails here while "-2147483648" passes. With allowMinus
    // false, no value is negative.
    if (value > limit || (negative && value < -limit - 1))
        return false;
    out = value;
    return true;
}

QString intRangeMessage(long long low, long long high) {
    return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "a whole number from %1 to %2")).arg(low).arg(high);
}

// Bounds are shown with 6 significant digits in the window's number form, e.g. -9.9999 and 99.999.
QString numberRangeMessage(double low, double high) {
    return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "a number from %1 to %2"))
        .arg(WindowLocale::shownNumber(QString::number(low, 'g', 6)), WindowLocale::shownNumber(QString::number(high, 'g', 6)));
}

QString tooLongMessage(int n) {
    return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "at most %1 characters")).arg(n);
}

// "Test name: at most 18 characters": the message says which field it is about, since the
// marked field may be out of sight when it is read.
QString named(const QString &field, const QString &problem) {
    // The pattern is translatable so a language can reorder or re-punctuate field and problem.
    return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "%1: %2")).arg(field, problem);
}

// Indices follow intervalUnitEntries. Unit 2 ("Hour") allows 1..24; seconds, minutes and no
// selection (-1) allow 1..60.
int intervalLimit(int intervalUnit) {
    return intervalUnit == 2 ? 24 : 60;
}

// A model whose largest record count is not positive falls back to 10000.
int largestEntry(int devType) {
    const int largest = largestRecordCount(devType);
    return largest > 0 ? largest : 10000;
}

// 15 significant digits keeps stored coefficients and limits such as 0.05 readable without binary
// noise.
QString numberText(double v) {
    return WindowLocale::shownNumber(QString::number(v, 'g', 15));
}

// An out-of-range stored value becomes -1, no selection. encodeForm writes that back as 0xFF for
// the interval unit and the alarm mode.
int selectionOrNone(int value, int count) {
    return value >= 0 && value < count ? value : -1;
}

} // namespace

// Accepts the whole int range, sign included.
bool parseIntText(const QString &text, int &out) {
    long long v = 0;
    if (!parseWhole(text, true, INT_MAX, v))
        return false;
    out = int(v);
    return true;
}

// No minus sign; "+5" is accepted. The bound is UINT_MAX.
bool parseUIntText(const QString &text, unsigned &out) {
    long long v = 0;
    if (!parseWhole(text, false, UINT_MAX, v))
        return false;
    out = unsigned(v);
    return true;
}

// toLatin1 turns characters outside Latin-1 into '?', which then fails the full-consumption test
// below.
bool parseNumberText(const QString &text, double &out) {
    // The window's decimal separator or a point.
    const QByteArray t = trimmedBlanks(WindowLocale::typedNumber(text)).toLatin1();
    if (t.isEmpty())
        return false;
    char *end = nullptr;
    const double v = std::strtod(t.constData(), &end);
    // The whole text must be consumed and the value finite: "1e400" overflows to infinity and
    // "nan" is rejected.
    if (end != t.constData() + t.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// A lenient reader that skips leading blanks, CR and LF, takes one sign, then reads digits up to
// the first non-digit and ignores the rest. The magnitude is capped at INT_MAX. "  500 rec" gives
// 500, "abc" gives 0, and "-99999999999" gives -2147483647.
long long leadingIntegerText(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && (isBlank(text[i]) || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), INT_MAX);
    return negative ? -value : value;
}

// Strict parse in which any invalid text reads as 0, which range checks starting at 1 then reject.
int dlgItemInt(const QString &text) {
    int v = 0;
    return parseIntText(text, v) ? v : 0;
}

// HCHO models start with "0.1"; loadForm overwrites it when it reaches its HCHO branch.
SetParamForm initialForm(int devType) {
    SetParamForm form;
    if (measuresHcho(devType))
        form.gasHigh = QStringLiteral("0.1");
    return form;
}

// The fixed list ends at 10000. A larger model adds 20000 when its largest count exceeds that,
// then the largest count itself. For example, 65535 appends "20000" and "65535", 15000 appends
// "15000", and the fallback 10000 appends nothing.
QStringList totalRecordsEntries(int devType) {
    QStringList entries;
    for (int n : {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000})
        entries.append(QString::number(n));
    const int largest = largestEntry(devType);
    if (largest > 20000)
        entries.append(QStringLiteral("20000"));
    if (largest > 10000)
        entries.append(QString::number(largest));
    return entries;
}

// The index is stored in bits 4–5 of unitFlags. Models with no list give an empty list, so
// loadForm's selection becomes -1.
QStringList pressureUnitEntries(int devType) {
    if (isMultiChannelModel(devType))
        return {"kPa", "psi", "mmHg", "hPa"};
    if (devType == kQD313)
        return {"mbar", "hPa", "psi"};
    return {};
}

QStringList flowUnitEntries() {
    return {"m3/s", "l/s"};
}
// Untranslated source texts: translatedEntries produces the shown list. Index i is paired with
// kWorkLedValues[i].
QStringList workLedEntries() {
    return {QT_TRANSLATE_NOOP("SetParamRules", "No flash"),  QT_TRANSLATE_NOOP("SetParamRules", "Testing"),
            QT_TRANSLATE_NOOP("SetParamRules", "Every 5s"),  QT_TRANSLATE_NOOP("SetParamRules", "Every 10s"),
            QT_TRANSLATE_NOOP("SetParamRules", "Every 20s"), QT_TRANSLATE_NOOP("SetParamRules", "Every 30s"),
            QT_TRANSLATE_NOOP("SetParamRules", "Every 60s")};
}
// The selected index is stored directly in block.alarmMode.
QStringList alarmModeEntries() {
    return {QT_TRANSLATE_NOOP("SetParamRules", "No flash"), QT_TRANSLATE_NOOP("SetParamRules", "Slow flash"),
            QT_TRANSLATE_NOOP("SetParamRules", "Fast flash")};
}
// Each entry is looked up as source text, so the entries must be the exact marked strings from the
// lists above.
QStringList translatedEntries(const QStringList &entries) {
    QStringList shown;
    for (const QString &e : entries)
        shown.append(ruleText(e.toUtf8().constData()));
    return shown;
}

// Index 0..2 is stored in intervalUnit. durationText multiplies by 60 for index 1 and 3600 for
// index 2.
QStringList intervalUnitEntries() {
    return {QT_TRANSLATE_NOOP("SetParamRules", "Sec"), QT_TRANSLATE_NOOP("SetParamRules", "Min"),
            QT_TRANSLATE_NOOP("SetParamRules", "Hour")};
}

bool groupShown(ParamGroup group, int devType) {
    // Membership test of devType in a short model list.
    const auto in = [devType](std::initializer_list<int> models) {
        return std::find(models.begin(), models.end(), devType) != models.end();
    };
    switch (group) {
    case ParamGroup::PressureUnit:
        // Shown when the model's channel mask has the air-pressure bit.
        return (channelMask(devType) & kChAirPressure) != 0;
    case ParamGroup::WorkLedAndAlarmMode:
        return !in({kQD315, kQD311, kQD313, kQD4899, kQD708, kQD4000, kQD520});
    case ParamGroup::HumidityAlarm:
        return !in({kQD310B, kQD708, kQD308, kQD318});
    case ParamGroup::Flow:
        return isMultiChannelModel(devType);
    case ParamGroup::Temperature:
        return !isSoundModel(devType);
    case ParamGroup::SoundAlarm:
        return isSoundModel(devType);
    case ParamGroup::SampleAndNoiseLevel:
        return hasSoundWeighting(devType);
    case ParamGroup::GasAlarm:
        return isGasModel(devType);
    case ParamGroup::CycleRecord:
        return hasCycleRecording(devType);
    case ParamGroup::StartDelay:
        return hasStartDelay(devType);
    }
    // Reached only for a value outside the named groups, which is then shown.
    return true;
}

// Used by openForm for a block never set (settingTime 0). Sound limits are tenths: 300 and 1300
// show as 30 and 130. Humidity 100 and 950 show as 10 and 95. Under encodeForm's (t + 40) × 10
// temperature encoding, 400 and 1100 correspond to 0 and 70 °C.
MeterParam defaultBlock(int devType) {
    MeterParam b;
    b.address = 1;
    b.totalRecords = 100;
    b.intervalValue = 5;
    b.intervalUnit = 0;
    b.workLedPeriod = 1;
    if (isSoundModel(devType)) {
        b.alarmLow = 300;
        b.alarmHigh = 1300;
    } else {
        b.alarmLow = 400;
        b.alarmHigh = 1100;
        b.humidityAlarmLow = 100;
        b.humidityAlarmHigh = 950;
    }
    if (measuresCo2(devType))
        b.setGasAlarmLimit(kDefaultCo2Limit);
    // The HCHO limit is kept in hundredths: 10 shows as 0.1.
    if (measuresHcho(devType))
        b.setGasAlarmLimit(10);
    return b;
}

void loadForm(SetParamForm &form, const MeterParam &block, int devType) {
    // Shown clamped to 1..254, the range exchangeField accepts.
    form.address = QString::number(std::clamp<int>(block.address, 1, 254));
    int serialLength = 0;
    // Reads up to 10 bytes, stopping at the first zero, so a full 10-byte serial has no
    // terminator.
    while (serialLength < 10 && block.serialNumber[serialLength] != 0)
        ++serialLength;
    form.serial = QString::fromLatin1(reinterpret_cast<const char *>(block.serialNumber), serialLength);
    // Cut to 18 UTF-16 units, the length exchangeField allows.
    form.testName = QString::fromStdString(testNameUtf8(block)).left(18);
    // Shown between 1 and the largest entry: 0 shows as "1", and the cycle marker 0xFFFF shows as
    // the largest entry.
    form.totalRecords =
        QString::number(std::min(largestEntry(devType), std::max<int>(block.totalRecords, 1)));

    form.interval = QString::number(block.intervalValue);
    // Interval unit 0..2 kept; anything else becomes no selection.
    form.intervalUnit = selectionOrNone(block.intervalUnit, 3);
    // Bits 4–5 are checked against this model's own list, so value 3 on a three-unit model becomes
    // -1.
    form.pressureUnit = selectionOrNone((block.unitFlags >> 4) & 3, int(pressureUnitEntries(devType).size()));
    // Bits 6–7; only 0 and 1 match the two flow units.
    form.flowUnit = selectionOrNone(block.unitFlags >> 6, 2);
    form.workLed = 0;
    // The last match wins. A period not in the table leaves selection 0.
    for (int i = 0; i < 7; ++i)
        if (kWorkLedValues[i] == block.workLedPeriod)
            form.workLed = i;

    if (isSoundModel(devType)) {
        // Stored in tenths, divided by 10 and passed through nearest to give whole-unit text.
        form.soundLow = QString::number(nearest(block.alarmLow / 10.0));
        form.soundHigh = QString::number(nearest(block.alarmHigh / 10.0));
        if (hasSoundWeighting(devType)) {
            // On weighting models unitFlags holds the sample level; anything above 1 shows as 1.
            form.sampleLevel = block.unitFlags > 1 ? 1 : block.unitFlags;
            // The low byte of humidityAlarmLow holds the noise weighting. encodeForm keeps the
            // high byte.
            const int weighting = block.humidityAlarmLow & 0xFF;
            form.noiseLevel = weighting > 1 ? 1 : weighting;
        }
    } else {
        // Any nonzero low nibble of unitFlags means Fahrenheit.
        const bool fahrenheit = (block.unitFlags & 0x0F) != 0;
        form.tempUnit = fahrenheit ? 1 : 0;
        // Raw value to Celsius, then to Fahrenheit when that unit is set, then passed through
        // nearest.
        const auto shown = [fahrenheit](uint16_t raw) {
            double t = temperatureFromRaw(raw);
            if (fahrenheit)
                t = t * 1.8 + 32;
            return QString::number(nearest(t));
        };
        form.tempLow = shown(block.alarmLow);
        form.tempHigh = shown(block.alarmHigh);
        form.humLow = QString::number(nearest(block.humidityAlarmLow / 10.0));
        form.humHigh = QString::number(nearest(block.humidityAlarmHigh / 10.0));
        // Only the first matching branch runs: multi-channel, then CO2, start delay, HCHO.
        // encodeForm uses the same order.
        if (isMultiChannelModel(devType)) {
            const FlowCoefficients k = flowCoefficients(block);
            form.k1 = numberText(k.k1);
            form.k2 = numberText(k.k2);
            form.k3 = numberText(k.k3);
        } else if (measuresCo2(devType)) {
            form.gasHigh = QString::number(block.gasAlarmLimit());
        } else if (hasStartDelay(devType)) {
            // encodeForm stores delay × 60, so 300 reads back as "5".
            form.delay = QString::number(block.modelWord1 / 60);
        } else if (measuresHcho(devType)) {
            form.gasHigh = numberText(block.gasAlarmLimit() / 100.0);
        }
    }
    // Weighting models use unitFlags and the humidity byte instead, so their alarm mode keeps the
    // form's default.
    if (!hasSoundWeighting(devType))
        form.alarmMode = selectionOrNone(block.alarmMode, 3);
    // Any nonzero start mode shows as 1.
    form.startMode = block.startMode != 0 ? 1 : 0;
}

// Replaces an unset block in place, so the caller keeps the defaults the form shows.
SetParamForm openForm(MeterParam &block, int devType) {
    SetParamForm form = initialForm(devType);
    if (block.settingTime == 0)
        block = defaultBlock(devType);
    loadForm(form, block, devType);
    // 0xFFFF is the cycle-recording marker that encodeForm writes.
    if (devType == kQD315)
        form.cycleRecord = block.totalRecords == 0xFFFF;
    return form;
}

// The interval is strict-parsed (invalid gives 0) and the record count lenient. 100 records × 5
// minutes = 30000 s: 8 hours, 500 − 480 = 20 minutes, 0 seconds, giving "8Hours 20Minutes " under
// the untranslated pattern. Zero parts are skipped, so a zero product gives an empty string. Each
// part ends with a space.
QString durationText(const QString &totalRecordsText, const QString &intervalText, int intervalUnit) {
    int64_t s = dlgItemInt(intervalText);
    if (intervalUnit == 1)
        s *= 60;
    else if (intervalUnit == 2)
        s *= 3600;
    // Worked in 64 bits, so a large record count times an hour interval does not overflow.
    const int64_t t = leadingIntegerText(totalRecordsText) * s;
    const int64_t days = t / 86400, hours = t / 3600 - days * 24, minutes = t / 60 - (t / 3600) * 60,
                  seconds = t - (t / 60) * 60;
    QString text;
    const std::pair<int64_t, const char *> parts[] = {
        {days, QT_TRANSLATE_NOOP("SetParamRules", "Days")},
        {hours, QT_TRANSLATE_NOOP("SetParamRules", "Hours")},
        {minutes, QT_TRANSLATE_NOOP("SetParamRules", "Minutes")},
        {seconds, QT_TRANSLATE_NOOP("SetParamRules", "Seconds")}};
    // A number and its unit word; languages that part them with a space say so here.
    const QString pattern = ruleText(QT_TRANSLATE_NOOP("SetParamRules", "%1%2"));
    for (const auto &[value, word] : parts)
        if (value != 0)
            text += pattern.arg(value).arg(ruleText(word)) + QLatin1Char(' ');
    return text;
}

// Called while typing. Invalid text reads as 0 and fails the 1..limit range.
std::optional<QString> intervalTypingCheck(const QString &intervalText, int intervalUnit) {
    const int n = dlgItemInt(intervalText);
    const int limit = intervalLimit(intervalUnit);
    if (n < 1 || n > limit)
        return named(fieldName(ParamField::Interval, 0), intRangeMessage(1, limit));
    return std::nullopt;
}

// Lenient: "150abc" passes as 150.
std::optional<QString> totalRecordsTypingCheck(const QString &text, int devType) {
    const long long n = leadingIntegerText(text);
    const int m = largestEntry(devType);
    if (n <= 0 || n > m)
        return named(ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Total records")), intRangeMessage(1, m));
    return std::nullopt;
}

// 176 °F is the Fahrenheit form of 80 °C.
std::optional<QString> temperatureTypingCheck(ParamField field, const QString &text, bool fahrenheit) {
    const int n = dlgItemInt(text);
    const int upper = fahrenheit ? 176 : 80;
    if (n < -40 || n > upper)
        return named(fieldName(field, 0), intRangeMessage(-40, upper));
    return std::nullopt;
}

// Used when the temperature unit changes: 25 becomes 77 (25 × 1.8 + 32). Text that does not parse,
// or lies beyond ±1e6, is returned unchanged.
QString convertedTemperatureText(const QString &text, bool toFahrenheit) {
    // Far beyond any limit a logger takes, and small enough to round without overflow.
    constexpr double kLargest = 1e6;
    double v = 0;
    if (!parseNumberText(text, v) || std::abs(v) > kLargest)
        return text;
    return QString::number(nearest(toFahrenheit ? v * 1.8 + 32 : (v - 32) / 1.8));
}

// devType matters only for GasHigh.
QString fieldName(ParamField field, int devType) {
    switch (field) {
    case ParamField::Address:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Address"));
    case ParamField::Serial:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Serial number"));
    case ParamField::Interval:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Interval"));
    case ParamField::TestName:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Test name"));
    case ParamField::TempLow:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Temperature low"));
    case ParamField::TempHigh:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Temperature high"));
    case ParamField::HumLow:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Humidity low"));
    case ParamField::HumHigh:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Humidity high"));
    case ParamField::GasHigh:
        return measuresHcho(devType) ? ruleText(QT_TRANSLATE_NOOP("SetParamRules", "HCHO high"))
                                     : ruleText(QT_TRANSLATE_NOOP("SetParamRules", "CO2 high"));
    case ParamField::SoundLow:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Sound low"));
    case ParamField::SoundHigh:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Sound high"));
    case ParamField::K1:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Flow k1"));
    case ParamField::K2:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Flow k2"));
    case ParamField::K3:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Flow k3"));
    case ParamField::Delay:
        return ruleText(QT_TRANSLATE_NOOP("SetParamRules", "Delay"));
    }
    // Reached only for a value outside the named fields, which gets an empty name.
    return {};
}

// The order matters: exchangeOut reports the first failing field in this list.
std::vector<ParamField> exchangedFields(int devType) {
    // Only what the model shows is checked: a hidden edit that fails would block OK with
    // the focus on a control the user cannot see.
    const auto shown = [devType](ParamGroup g) { return groupShown(g, devType); };
    std::vector<ParamField> fields{ParamField::Address, ParamField::Serial, ParamField::Interval,
                                   ParamField::TestName};
    if (shown(ParamGroup::Temperature))
        fields.insert(fields.end(), {ParamField::TempLow, ParamField::TempHigh});
    if (shown(ParamGroup::HumidityAlarm))
        fields.insert(fields.end(), {ParamField::HumLow, ParamField::HumHigh});
    // HCHO models exchange their gas limit even where the gas alarm group is not shown.
    if (measuresHcho(devType) || shown(ParamGroup::GasAlarm))
        fields.push_back(ParamField::GasHigh);
    if (shown(ParamGroup::SoundAlarm))
        fields.insert(fields.end(), {ParamField::SoundLow, ParamField::SoundHigh});
    if (shown(ParamGroup::Flow))
        fields.insert(fields.end(), {ParamField::K1, ParamField::K2, ParamField::K3});
    if (shown(ParamGroup::StartDelay))
        fields.push_back(ParamField::Delay);
    return fields;
}

namespace {

// Parses one field into v and returns its named error. The interval gets only an unsigned parse
// here, with its range checked by intervalTypingCheck. Temperatures take any int, and their range
// is enforced through the raw 16-bit test in checkStorable. Lengths count UTF-16 units.
std::optional<FieldError> exchangeField(ParamField f, const SetParamForm &form, int devType, SetParamValues &v) {
    const auto fail = [f, devType](const QString &problem) {
        return std::optional<FieldError>(FieldError{f, named(fieldName(f, devType), problem)});
    };
    // The parse error comes first, then the range. out is written even when it is out of range.
    const auto intIn = [&](const QString &text, int low, int high, int &out) -> std::optional<FieldError> {
        if (!parseIntText(text, out))
            return fail(ruleText(QT_TRANSLATE_NOOP("SetParamRules", "a whole number")));
        if (out < low || out > high)
            return fail(intRangeMessage(low, high));
        return std::nullopt;
    };
    const auto numberIn = [&](const QString &text, double low, double high, double &out) -> std::optional<FieldError> {
        if (!parseNumberText(text, out))
            return fail(ruleText(QT_TRANSLATE_NOOP("SetParamRules", "a number")));
        if (out < low || out > high)
            return fail(numberRangeMessage(low, high));
        return std::nullopt;
    };
    const QString positive = ruleText(QT_TRANSLATE_NOOP("SetParamRules", "a positive whole number"));
    switch (f) {
    case ParamField::Address:
        if (!parseUIntText(form.address, v.address))
            return fail(positive);
        if (v.address < 1 || v.address > 254)
            return fail(intRangeMessage(1, 254));
        return std::nullopt;
    case ParamField::Serial:
        if (form.serial.size() > 10)
            return fail(tooLongMessage(10));
        v.serial = form.serial;
        return std::nullopt;
    case ParamField::Interval:
        if (!parseUIntText(form.interval, v.interval))
            return fail(positive);
        return std::nullopt;
    case ParamField::TestName:
        if (form.testName.size() > 18)
            return fail(tooLongMessage(18));
        v.testName = form.testName;
        return std::nullopt;
    case ParamField::TempLow:
        return intIn(form.tempLow, INT_MIN, INT_MAX, v.tempLow);
    case ParamField::TempHigh:
        return intIn(form.tempHigh, INT_MIN, INT_MAX, v.tempHigh);
    case ParamField::HumLow:
        return intIn(form.humLow, 0, 100, v.humLow);
    case ParamField::HumHigh:
        return intIn(form.humHigh, 0, 100, v.humHigh);
    case ParamField::GasHigh:
        // HCHO limits are decimal, 0.01..10. Other gases take a whole number 1..9999, stored as a
        // double.
        if (measuresHcho(devType))
            return numberIn(form.gasHigh, 0.01, 10, v.gasHigh);
        {
            int gas = 0;
            if (auto e = intIn(form.gasHigh, 1, 9999, gas))
                return e;
            v.gasHigh = gas;
        }
        return std::nullopt;
    case ParamField::SoundLow:
        return intIn(form.soundLow, 0, 150, v.soundLow);
    case ParamField::SoundHigh:
        return intIn(form.soundHigh, 0, 150, v.soundHigh);
    case ParamField::K1:
        return numberIn(form.k1, -9.999, 9.999, v.k1);
    case ParamField::K2:
        return numberIn(form.k2, -9.9999, 9.9999, v.k2);
    case ParamField::K3:
        return numberIn(form.k3, -99.999, 99.999, v.k3);
    case ParamField::Delay:
        return intIn(form.delay, 0, 1000, v.delay);
    }
    return std::nullopt;
}

} // namespace

// Stops at the first failure, so v may be only partly filled when an error returns.
std::optional<FieldError> exchangeOut(const SetParamForm &form, int devType, SetParamValues &v) {
    for (ParamField f : exchangedFields(devType))
        if (auto e = exchangeField(f, form, devType, v))
            return e;
    return std::nullopt;
}

namespace {

// 176 °F gives (176 − 32) × 5 / 9 = 80 °C.
double celsiusOf(int value, bool fahrenheit) {
    return fahrenheit ? (value - 32) * 5.0 / 9.0 : value;
}

// (t + 40) x 10 + 0.5, truncated: the field's raw value, before it is cut to 16 bits.
double rawTemperature(double celsius) {
    // 25 °C gives trunc(650.5) = 650. −40 °C gives trunc(0.5) = 0. −41 °C gives trunc(−9.5) = −9,
    // below 0.
    return std::trunc((celsius + 40.0) * 10.0 + 0.5);
}

} // namespace

// The per-field check when the user leaves a field: exchange first, then the typing range and the
// low-below-high rule.
std::optional<FieldError> checkField(ParamField field, const SetParamForm &form, int devType) {
    SetParamValues v;
    if (auto e = exchangeField(field, form, devType, v))
        return e;
    const auto error = [field](const std::optional<QString> &message) {
        return message ? std::optional<FieldError>(FieldError{field, *message}) : std::nullopt;
    };
    // low and highValue are references into v, so highValue is read after exchangeField has parsed
    // the high field. If the high field fails to parse, the comparison is skipped and that field
    // reports its own error.
    const auto lowBelowHigh = [&](ParamField high, const int &low, const int &highValue) -> std::optional<FieldError> {
        if (exchangeField(high, form, devType, v) || low < highValue)
            return std::nullopt;
        return FieldError{field, named(fieldName(field, devType), ruleText(kLowNotBelowHigh.toLatin1().constData()))};
    };
    switch (field) {
    case ParamField::Interval:
        return error(intervalTypingCheck(form.interval, form.intervalUnit));
    case ParamField::TempLow:
        // For the low temperature, the range comes first, then the order against the high one.
        if (auto e = error(temperatureTypingCheck(field, form.tempLow, form.tempUnit != 0)))
            return e;
        return lowBelowHigh(ParamField::TempHigh, v.tempLow, v.tempHigh);
    case ParamField::TempHigh:
        return error(temperatureTypingCheck(field, form.tempHigh, form.tempUnit != 0));
    case ParamField::HumLow:
        // Humidity and sound ranges are already enforced by exchangeField, so only the order is
        // checked here.
        return lowBelowHigh(ParamField::HumHigh, v.humLow, v.humHigh);
    case ParamField::SoundLow:
        return lowBelowHigh(ParamField::SoundHigh, v.soundLow, v.soundHigh);
    // Other fields rely on exchangeField's result alone.
    default:
        return std::nullopt;
    }
}

// Expects v filled by exchangeOut. It checks the interval range, then low below high for each
// shown group, then that each temperature fits the 16-bit raw field.
std::optional<FieldError> checkStorable(const SetParamForm &form, const SetParamValues &v, int devType) {
    if (auto message = intervalTypingCheck(form.interval, form.intervalUnit))
        return FieldError{ParamField::Interval, *message};
    // A low limit at or above its high limit would never let the logger leave its alarm.
    const struct {
        ParamGroup group;
        ParamField low;
        int lowValue, highValue;
    } limits[] = {{ParamGroup::Temperature, ParamField::TempLow, v.tempLow, v.tempHigh},
                  {ParamGroup::HumidityAlarm, ParamField::HumLow, v.humLow, v.humHigh},
                  {ParamGroup::SoundAlarm, ParamField::SoundLow, v.soundLow, v.soundHigh}};
    for (const auto &l : limits)
        if (groupShown(l.group, devType) && l.lowValue >= l.highValue)
            return FieldError{l.low, named(fieldName(l.low, devType), ruleText(kLowNotBelowHigh.toLatin1().constData()))};
    if (!isSoundModel(devType)) {
        const bool fahrenheit = form.tempUnit != 0;
        for (const auto &[field, value] :
             {std::pair{ParamField::TempLow, v.tempLow}, std::pair{ParamField::TempHigh, v.tempHigh}}) {
            // The limits are converted exactly as encodeForm converts them, so a value passing
            // here cannot wrap in its uint16_t cast.
            const double raw = rawTemperature(celsiusOf(value, fahrenheit));
            if (raw < 0 || raw > 0xFFFF)
                return FieldError{field, named(fieldName(field, devType), intRangeMessage(-40, fahrenheit ? 176 : 80))};
        }
    }
    return std::nullopt;
}

// Call only after exchangeOut and checkStorable succeed. Bytes of the block that this code does
// not assign keep their loaded values.
void encodeForm(MeterParam &block, const SetParamForm &form, const SetParamValues &v, int devType,
                int hostZoneMinutes) {
    block.address = static_cast<uint8_t>(v.address);
    std::string serial;
    // Keeps the low byte of each UTF-16 unit.
    for (QChar c : v.serial)
        serial.push_back(static_cast<char>(c.unicode() & 0xFF));
    setSerialNumber(block, serial);
    setTestName(block, v.testName.toStdU16String());

    // Reads at most the first 20 characters leniently, then clamps to 1..largest: "abc" stores 1.
    long long n = leadingIntegerText(form.totalRecords.left(20));
    n = std::clamp<long long>(n, 1, largestEntry(devType));
    block.totalRecords = hasCycleRecording(devType) && form.cycleRecord ? 0xFFFF : static_cast<uint16_t>(n);

    block.intervalValue = static_cast<uint8_t>(v.interval);
    // No selection (-1) is stored as 0xFF, the same as in alarmMode below.
    block.intervalUnit = form.intervalUnit < 0 ? 0xFF : static_cast<uint8_t>(form.intervalUnit);
    // The clamp keeps the table index within its 7 entries.
    block.workLedPeriod = static_cast<uint8_t>(kWorkLedValues[std::clamp(form.workLed, 0, 6)]);
    const uint8_t alarmMode = form.alarmMode < 0 ? 0xFF : static_cast<uint8_t>(form.alarmMode);

    if (isSoundModel(devType)) {
        // Whole units times 10: 0..150 becomes 0..1500 tenths.
        block.alarmLow = static_cast<uint16_t>(v.soundLow * 10);
        block.alarmHigh = static_cast<uint16_t>(v.soundHigh * 10);
        if (hasSoundWeighting(devType)) {
            block.unitFlags = static_cast<uint8_t>(form.sampleLevel);
            // Replaces only the low byte, the noise weighting that loadForm reads.
            block.humidityAlarmLow =
                static_cast<uint16_t>((block.humidityAlarmLow & 0xFF00) | (form.noiseLevel & 0xFF));
            block.timeZoneMinutes = static_cast<int16_t>(hostZoneMinutes);
        } else {
            block.alarmMode = alarmMode;
        }
    } else {
        uint8_t flags = static_cast<uint8_t>(form.tempUnit & 0x0F);
        // Low nibble is the temperature unit, bits 4–5 the pressure unit, bits 6–7 the flow unit.
        // kQD315 leaves the upper bits zero, and no selection (-1) stores 0.
        if (devType != kQD315)
            flags |= static_cast<uint8_t>((std::max(form.pressureUnit, 0) & 3) << 4 |
                                          (std::max(form.flowUnit, 0) & 3) << 6);
        block.unitFlags = flags;
        const bool fahrenheit = form.tempUnit != 0;
        block.alarmLow = static_cast<uint16_t>(rawTemperature(celsiusOf(v.tempLow, fahrenheit)));
        block.alarmHigh = static_cast<uint16_t>(rawTemperature(celsiusOf(v.tempHigh, fahrenheit)));
        // A model without humidity keeps those bytes as loaded.
        if (groupShown(ParamGroup::HumidityAlarm, devType)) {
            // Whole percent times 10 into tenths.
            block.humidityAlarmLow = static_cast<uint16_t>(v.humLow * 10);
            block.humidityAlarmHigh = static_cast<uint16_t>(v.humHigh * 10);
        }
        if (devType == kQD315 || isGasModel(devType))
            block.timeZoneMinutes = static_cast<int16_t>(hostZoneMinutes);
        // Same branch order as loadForm. HCHO is stored in hundredths, truncated: 0.25 stores 25.
        if (measuresCo2(devType))
            block.setGasAlarmLimit(static_cast<uint16_t>(v.gasHigh));
        else if (measuresHcho(devType))
            block.setGasAlarmLimit(static_cast<uint16_t>(std::trunc(v.gasHigh * 100)));
        else if (isMultiChannelModel(devType))
            setFlowCoefficients(block, v.k1, v.k2, v.k3);
        else if (hasStartDelay(devType))
            block.modelWord1 = static_cast<uint16_t>(v.delay * 60);
        block.alarmMode = alarmMode;
    }
    block.startMode = form.startMode == 1 ? 1 : 0;
}

// Works on a copy of block. When an error returns, result.block is the unchanged input.
ApplyResult applyForm(const SetParamForm &form, const MeterParam &block, int devType, int hostZoneMinutes) {
    ApplyResult result{std::nullopt, block};
    SetParamValues values;
    result.error = exchangeOut(form, devType, values);
    if (!result.error)
        result.error = checkStorable(form, values, devType);
    if (!result.error)
        encodeForm(result.block, form, values, devType, hostZoneMinutes);
    return result;
}

} // namespace vl
