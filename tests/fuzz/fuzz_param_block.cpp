// The 88-byte parameter block as the logger sends it, decoded for every model code and
// shown as parameter texts; the same bytes also as a host-form block, as a record file
// carries it. Input: the block's bytes.
#include "fuzz_support.h"

#include "model/meter_param.h"
#include "model/model_table.h"
#include "model/record_table.h"
#include "model/recording_data.h"
#include "model/texts.h"
#include "model/utf.h"

#include <cmath>
#include <cstring>

using namespace vl;

namespace {

// Bytes that decoding converts but encoding leaves alone: the start time and test count are
// the logger's own and never written; models 0, 1, 3, 4 and 5 read their model words only.
bool oneWayByte(int offset, int model) {
    if (offset >= 71 && offset < 77)
        return true;
    const bool readOnlyWords =
        model != 2 && model != 6 && model != 7 && model != 8 && model != 9 && model != 10 && model != 11;
    return readOnlyWords && offset >= 81 && offset < 87;
}

size_t units(const std::string &text) {
    return utf16Length(text);
}

// Every text fits the field the lists and dialogs give it, counting the terminating NUL.
void checkTexts(const ParamTexts &t) {
    const struct {
        const std::string &text;
        size_t capacity;
    } fields[] = {
        {t.addressText, 4},
        {t.serialText, 11},
        {t.testNameText, 19},
        {t.totalRecordsText, 30},
        {t.testRecordsText, 30},
        {t.intervalText, 20},
        {t.workLedText, 12},
        {t.temperatureAlarmText, 30},
        {t.humidityAlarmText, 30},
        {t.noiseAlarmText, 30},
        {t.sampleLevelText, 10},
        {t.noiseLevelText, 10},
        {t.co2AlarmText, 30},
        {t.hchoAlarmText, 30},
        {t.alarmModeText, 15},
        {t.settingTimeText, 21},
        {t.startTimeText, 21},
        {t.startModeText, 40},
        {t.temperatureAlarmState, 20},
        {t.humidityAlarmState, 20},
        {t.noiseAlarmState, 20},
        {t.co2AlarmState, 20},
        {t.hchoAlarmState, 20},
        {t.flowParam1Text, 20},
        {t.flowParam2Text, 20},
        {t.flowParam3Text, 20},
        {t.startDelayText, 30},
        {t.firmwareText, 20},
    };
    for (const auto &f : fields) {
        FUZZ_CHECK(vlfuzz::validUtf8(f.text));
        FUZZ_CHECK(units(f.text) < f.capacity);
    }
}

void checkBlock(const MeterParam &p, int model) {
    const ParamTexts texts = formatParamTexts(&p, model);
    checkTexts(texts);
    const auto rows = paramRows(&texts, model);
    FUZZ_CHECK(model != 0 || rows.empty());
    for (const ParamRow &row : rows)
        FUZZ_CHECK(!row.name.empty());

    const int held = effectiveRecordCount(p, model);
    FUZZ_CHECK(held >= 0 && held <= 0xFFFF);
    if (model == 2 && p.totalRecords == 0xFFFF && p.modelWord1 != 0)
        FUZZ_CHECK(held <= kCycleRecordMax);

    const FlowCoefficients k = flowCoefficients(p);
    FUZZ_CHECK(std::isfinite(k.k1) && std::isfinite(k.k2) && std::isfinite(k.k3));
    // The dialog writes the coefficients back through setFlowCoefficients: they must survive.
    MeterParam copy = p;
    setFlowCoefficients(copy, k.k1, k.k2, k.k3);
    FUZZ_CHECK(copy.modelWord1 == p.modelWord1 && copy.modelWord2 == p.modelWord2 &&
               copy.modelWord3 == p.modelWord3 && copy.coefficientHighBits == p.coefficientHighBits);

    const AlarmLimits lim = alarmLimitsInDisplayUnit(p);
    FUZZ_CHECK(std::isfinite(lim.low) && std::isfinite(lim.high));

    // The first and last sample times wrap in 32 bits and never trap.
    (void)sampleTime(p, model, 0);
    (void)sampleTime(p, model, held > 0 ? held - 1 : 0);
    const ChannelTables tables = channelTablesFor(p, model);
    for (const std::string &s : tables.units)
        FUZZ_CHECK(vlfuzz::validUtf8(s));

    // The test name the set-up dialog starts from goes back into the block unchanged when
    // it holds no broken surrogate pairs.
    const std::string name = testNameUtf8(p);
    FUZZ_CHECK(vlfuzz::validUtf8(name));
    const std::u16string wide = utf8ToUtf16(name);
    FUZZ_CHECK(wide.size() <= 18);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    uint8_t wire[kMeterParamSize] = {};
    std::memcpy(wire, data, std::min(size, sizeof wire));

    for (int model = -1; model <= kModelCount + 1; ++model) {
        const MeterParam p = decodeParamBlock(wire, model);
        const ParamWire again = encodeParamBlock(p, model);
        for (int i = 0; i < kMeterParamSize; ++i)
            if (!oneWayByte(i, model))
                FUZZ_CHECK(again[i] == wire[i]);
        // Encoding never touches the host copy.
        FUZZ_CHECK(std::memcmp(paramBytes(p).data(), paramBytes(decodeParamBlock(wire, model)).data(),
                               kMeterParamSize) == 0);
        checkBlock(p, model);
    }

    // Host form, as it arrives in a record file's header.
    const MeterParam host = paramFromBytes(wire);
    FUZZ_CHECK(std::memcmp(paramBytes(host).data(), wire, kMeterParamSize) == 0);
    for (int model = 0; model <= kModelCount; ++model)
        checkBlock(host, model);
    return 0;
}
