// The 31-byte live status block as the logger sends it, decoded for every model code and
// shown as reading texts. Input: the block's bytes.
#include "fuzz_support.h"

#include "model/meter_status.h"
#include "model/model_table.h"
#include "model/texts.h"
#include "model/utf.h"

#include <cstring>

using namespace vl;

namespace {

bool flag(int32_t v) {
    return v == 0 || v == 1;
}

// The readings panel draws these in fixed boxes: the clock and counter get 20 characters,
// every other reading 10.
void checkTexts(const ReadingTexts &r) {
    const struct {
        const std::string &text;
        size_t capacity;
    } fields[] = {
        {r.dateText, 21},        {r.recordText, 21},         {r.temperatureText, 11},
        {r.humidityText, 11},    {r.pressureText, 11},       {r.diffPressureText, 11},
        {r.soundText, 11},       {r.flowText, 11},           {r.co2Text, 11},
        {r.hchoText, 11},        {r.temperatureLowText, 11}, {r.temperatureHighText, 11},
        {r.humidityLowText, 11}, {r.humidityHighText, 11},   {r.co2LimitText, 11},
        {r.hchoLimitText, 11},   {r.soundLowText, 11},       {r.soundHighText, 11},
    };
    for (const auto &f : fields) {
        FUZZ_CHECK(vlfuzz::validUtf8(f.text));
        FUZZ_CHECK(utf16Length(f.text) < f.capacity);
    }
    FUZZ_CHECK(flag(r.temperatureLowAlarm) && flag(r.temperatureHighAlarm));
    FUZZ_CHECK(flag(r.humidityLowAlarm) && flag(r.humidityHighAlarm));
    FUZZ_CHECK(flag(r.co2Alarm) && flag(r.hchoAlarm));
    FUZZ_CHECK(flag(r.soundLowAlarm) && flag(r.soundHighAlarm));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    uint8_t wire[kMeterStatusSize] = {};
    std::memcpy(wire, data, std::min(size, sizeof wire));

    for (int model = -1; model <= kModelCount + 1; ++model) {
        const MeterStatus s = decodeStatusBlock(wire, model);
        // The emulator answers with encodeStatusBlock: it must give back the logger's bytes.
        uint8_t again[kMeterStatusSize];
        encodeStatusBlock(s, model, again);
        FUZZ_CHECK(std::memcmp(again, wire, kMeterStatusSize) == 0);
        // Fields no model converts arrive as they were sent.
        FUZZ_CHECK(s.unitFlags == wire[18] && s.blockFlags == wire[19] && s.recordingActive == wire[20] &&
                   s.externalFlag == wire[21]);

        const ReadingTexts r = formatReadingTexts(s, model);
        checkTexts(r);
        FUZZ_CHECK(r.unitFlags == s.unitFlags && r.externalFlag == s.externalFlag);
        if (model == 7)
            FUZZ_CHECK(r.sampleLevel == s.byteAt(14) && r.weighting == s.byteAt(15));
        if (!(channelMask(model) & kChHumidity))
            FUZZ_CHECK(r.humidityText.empty());
    }
    return 0;
}
