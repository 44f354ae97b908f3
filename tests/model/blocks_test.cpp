// Model table, parameter block and status block conversions.
#include "fixtures.h"
#include "model/byte_order.h"
#include "model/meter_param.h"
#include "model/meter_status.h"
#include "model/model_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace vl;

// Checks every per-model constant against one table row per known model, then the fallbacks for
// numbers outside 1 to 11: an empty name, sample size 3 and channel mask 0x01.
TEST(ModelTable, RowsPerModel) {
    struct Row {
        int model, size, perPage, mask, largest;
        const char *prefix;
    };
    const Row rows[] = {{1, 3, 20, 0x03, 21000, "QD310"}, {2, 3, 20, 0x03, 21000, "QD315"},
                        {3, 3, 20, 0x03, 21000, "QD311"}, {4, 2, 30, 0x01, 32512, "QD310B"},
                        {5, 5, 12, 0x07, 12700, "QD313"}, {6, 9, 6, 0x3F, 14224, "QD4899"},
                        {7, 2, 30, 0x10, 32512, "QD708"}, {8, 5, 12, 0x43, 12700, "QD4000"},
                        {9, 2, 30, 0x10, 32512, "QD308"}, {10, 2, 30, 0x01, 32512, "QD318"},
                        {11, 5, 12, 0x83, 12700, "QD520"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.model);
        EXPECT_EQ(sampleSize(r.model), r.size);
        EXPECT_EQ(samplesPerPage(r.model), r.perPage);
        EXPECT_EQ(channelMask(r.model), r.mask);
        EXPECT_EQ(largestRecordCount(r.model), r.largest);
        EXPECT_STREQ(modelPrefix(r.model), r.prefix);
        EXPECT_EQ(modelName(r.model), "Meter");
    }
    // Zero, 12, a negative and a large number all take the fallback path; per-page and
    // record-count fallbacks are not checked here.
    for (int unknown : {0, 12, -1, 1000}) {
        EXPECT_EQ(modelName(unknown), "");
        EXPECT_EQ(sampleSize(unknown), 3);
        EXPECT_EQ(channelMask(unknown), 0x01);
    }
}

// The count is replaced only for model 2, with modelWord1 set and totalRecords at 0xFFFF. The
// expected counts rise by one with testRecords and repeat with a period of 42 above 21336: 0 gives
// 21336, 1 and 43 give 21337, and 42 and 84 give 21378.
TEST(EffectiveRecordCount, CycleRecording) {
    MeterParam p;
    p.totalRecords = 0xFFFF;
    p.modelWord1 = 1;
    const struct {
        int testRecords, expected;
    } cases[] = {{42, 21378}, {43, 21337}, {0, 21336}, {1, 21337}, {84, 21378}};
    for (auto c : cases) {
        p.testRecords = static_cast<uint16_t>(c.testRecords);
        EXPECT_EQ(effectiveRecordCount(p, 2), c.expected) << c.testRecords;
        EXPECT_EQ(effectiveRecordCount(p, 1), c.testRecords) << "only model 2 cycles";
    }
    // Each of the two conditions is dropped in turn, first modelWord1 of 0 and then totalRecords
    // of 16000 instead of 0xFFFF, and both times the raw 42 comes back.
    p.modelWord1 = 0;
    p.testRecords = 42;
    EXPECT_EQ(effectiveRecordCount(p, 2), 42);
    p.modelWord1 = 1;
    p.totalRecords = 16000;
    EXPECT_EQ(effectiveRecordCount(p, 2), 42);
}

namespace {

// Offsets of the 16-bit fields (beyond the four common ones) each model converts.
std::set<int> readSwapped(int model) {
    // Models 0, 1, 3, 4, 5 and 6 fall to the default list, which is the only one holding offset
    // 85.
    switch (model) {
    case 7:
        return {49, 57, 59};
    case 9:
        return {57, 59};
    case 2:
        return {57, 59, 61, 63, 49, 81};
    case 10:
        return {57, 59, 61, 63, 81, 83};
    case 8:
    case 11:
        return {57, 59, 61, 63, 49, 79};
    default:
        return {57, 59, 61, 63, 81, 83, 85};
    }
}
// Models 0, 1, 3, 4 and 5 write back only the four offsets 57 to 63, fewer than they read. Every
// other model writes the same fields it reads.
std::set<int> writeSwapped(int model) {
    switch (model) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
        return {57, 59, 61, 63};
    default:
        return readSwapped(model);
    }
}

// Each byte holds its offset plus one, so neighbouring bytes differ and any swap or reversal
// shows.
ParamWire patternBlock() {
    ParamWire w;
    for (int i = 0; i < kMeterParamSize; ++i)
        w[i] = static_cast<uint8_t>(i + 1);
    return w;
}

} // namespace

// For every model from 0 to 11, decodes the pattern block and walks it byte by byte. The 32-bit
// fields at 66 and 71 must come out reversed, listed 16-bit fields swapped, and every other byte
// untouched.
TEST(ParamBlock, ByteOrderTablesPerModel) {
    const ParamWire wire = patternBlock();
    for (int model = 0; model <= 11; ++model) {
        SCOPED_TRACE(model);
        const ParamWire host = paramBytes(decodeParamBlock(wire.data(), model));
        std::set<int> swapped = readSwapped(model);
        // Offsets 51 (totalRecords) and 75 (testRecords) are converted on read for every model, on
        // top of the per-model list.
        swapped.insert({51, 75});
        for (int i = 0; i < kMeterParamSize; ++i) {
            if (i == 66 || i == 71) { // 32-bit times are reversed whole
                EXPECT_EQ(readLE32(host.data() + i), readBE32(wire.data() + i));
                // Skips the other three bytes of the 32-bit field; the loop's ++i moves past the
                // last.
                i += 3;
            } else if (swapped.count(i)) {
                EXPECT_EQ(readLE16(host.data() + i), readBE16(wire.data() + i)) << "offset " << i;
                // Skips the second byte of the swapped pair.
                ++i;
            } else {
                EXPECT_EQ(host[i], wire[i]) << "offset " << i;
            }
        }
        // Writing back converts only what the write table lists; startTime and
        // testRecords go out in host order.
        const ParamWire back = encodeParamBlock(paramFromBytes(host.data()), model);
        // Only 51 is added here, not 75, and only the field at 66 is reversed. Bytes 71 to 74 and
        // 75 to 76 therefore fall through to the byte-for-byte branch.
        std::set<int> wswapped = writeSwapped(model);
        wswapped.insert(51);
        for (int i = 0; i < kMeterParamSize; ++i) {
            if (i == 66) {
                EXPECT_EQ(readBE32(back.data() + i), readLE32(host.data() + i));
                i += 3;
            } else if (wswapped.count(i)) {
                EXPECT_EQ(readBE16(back.data() + i), readLE16(host.data() + i)) << "offset " << i;
                ++i;
            } else {
                EXPECT_EQ(back[i], host[i]) << "offset " << i;
            }
        }
    }
}

// Places big-endian values at known offsets in a zeroed block and decodes it as model 8. That
// model's read list holds 49 and 79, so the signed time-zone word and the gas alarm limit are
// converted too.
TEST(ParamBlock, FieldOffsetsAndEncodings) {
    ParamWire w{};
    // The cast stores -480 as its two's-complement 16-bit pattern; decoding must give back the
    // signed minute count.
    writeBE16(w.data() + 49, static_cast<uint16_t>(-480));
    writeBE16(w.data() + 51, 16000);
    writeBE16(w.data() + 57, 400); // 0 degC
    writeBE16(w.data() + 59, 0);   // -40 degC
    writeBE16(w.data() + 61, 255); // 25.5 %RH
    writeBE32(w.data() + 66, 1434000000u);
    writeBE32(w.data() + 71, 1434003600u);
    writeBE16(w.data() + 75, 321);
    writeBE16(w.data() + 79, 1000);
    const MeterParam p = decodeParamBlock(w.data(), 8);
    EXPECT_EQ(vlt::field(p.timeZoneMinutes), -480);
    EXPECT_EQ(vlt::field(p.totalRecords), 16000);
    EXPECT_EQ(vlt::field(p.alarmLow), 400);
    EXPECT_EQ(vlt::field(p.alarmHigh), 0);
    EXPECT_EQ(vlt::field(p.humidityAlarmLow), 255);
    EXPECT_EQ(vlt::field(p.settingTime), 1434000000u);
    EXPECT_EQ(vlt::field(p.startTime), 1434003600u);
    EXPECT_EQ(vlt::field(p.testRecords), 321);
    EXPECT_EQ(p.gasAlarmLimit(), 1000);
    // Offset 49 is in model 8's write list, so the time-zone word goes out big-endian again,
    // identical to the input bytes.
    EXPECT_EQ(encodeParamBlock(p, 8)[49], w[49]);
    // The host copy is not changed by encoding.
    EXPECT_EQ(encodeParamBlock(p, 8), encodeParamBlock(p, 8));
    EXPECT_EQ(vlt::field(p.totalRecords), 16000);
}

// Each coefficient triple, including the range ends and the smallest negative step for k2, must
// survive setFlowCoefficients then flowCoefficients within 1e-9.
TEST(ParamBlock, FlowCoefficientsRoundTrip) {
    const struct {
        double k1, k2, k3;
    } cases[] = {{0, -0.0001, 0}, {9.999, 9.9999, 99.999}, {-9.999, -9.9999, -99.999}, {1.5, 0.25, -0.5}};
    for (auto c : cases) {
        MeterParam p;
        setFlowCoefficients(p, c.k1, c.k2, c.k3);
        const FlowCoefficients k = flowCoefficients(p);
        EXPECT_NEAR(k.k1, c.k1, 1e-9);
        EXPECT_NEAR(k.k2, c.k2, 1e-9);
        EXPECT_NEAR(k.k3, c.k3, 1e-9);
    }
    MeterParam p;
    // With k1 and k3 zero, a k2 of -0.0001 sets all bits of modelWord2 and of the low nibble of
    // coefficientHighBits, and leaves its high nibble clear.
    setFlowCoefficients(p, 0, -0.0001, 0);
    EXPECT_EQ(vlt::field(p.modelWord2), 0xFFFF);
    EXPECT_EQ(p.coefficientHighBits & 0x0F, 0x0F);
    EXPECT_EQ(p.coefficientHighBits >> 4, 0);
}

// Fills the status block with distinct bytes from 0x10 upward and decodes it per model. It then
// checks, word by word, which 16-bit fields came out swapped and which kept wire order.
TEST(StatusBlock, ConvertedFieldsPerModel) {
    uint8_t wire[kMeterStatusSize];
    for (int i = 0; i < kMeterStatusSize; ++i)
        wire[i] = static_cast<uint8_t>(0x10 + i);
    // Copies the decoded struct's raw bytes, which relies on MeterStatus occupying exactly
    // kMeterStatusSize bytes in wire layout.
    auto host = [&](int model) {
        const MeterStatus s = decodeStatusBlock(wire, model);
        std::vector<uint8_t> b(kMeterStatusSize);
        std::memcpy(b.data(), &s, kMeterStatusSize);
        return b;
    };
    auto swappedAt = [&](const std::vector<uint8_t> &b, int o) {
        // A swapped word holds the wire's two bytes in the opposite order; with distinct fill
        // bytes this cannot pass by chance.
        return b[o] == wire[o + 1] && b[o + 1] == wire[o];
    };
    auto keptAt = [&](const std::vector<uint8_t> &b, int o) {
        return b[o] == wire[o] && b[o + 1] == wire[o + 1];
    };

    const auto m7 = host(7);
    // Model 7 also reverses the 32-bit value at the block start.
    EXPECT_EQ(readLE32(m7.data()), readBE32(wire));
    for (int o : {4, 6, 10, 12})
        EXPECT_TRUE(swappedAt(m7, o)) << o;
    for (int o : {8, 14, 16, 23, 25, 27, 29})
        EXPECT_TRUE(keptAt(m7, o)) << o;

    // Model 10 swaps the words from 6 to 16 and leaves those from 23 to 29 alone. Models 2, 8 and
    // 1 differ in which of 23 to 29 they swap.
    const auto m10 = host(10);
    for (int o : {6, 8, 10, 12, 14, 16})
        EXPECT_TRUE(swappedAt(m10, o)) << o;
    for (int o : {23, 25, 27, 29})
        EXPECT_TRUE(keptAt(m10, o)) << o;

    const auto m2 = host(2);
    EXPECT_TRUE(swappedAt(m2, 29));
    EXPECT_TRUE(keptAt(m2, 23));

    const auto m8 = host(8);
    for (int o : {23, 25, 27})
        EXPECT_TRUE(swappedAt(m8, o)) << o;
    EXPECT_TRUE(keptAt(m8, 29));

    const auto m1 = host(1);
    for (int o : {23, 25, 27, 29})
        EXPECT_TRUE(swappedAt(m1, o)) << o;

    // The encoder is the decoder's inverse, for every model.
    for (int model = 0; model <= 11; ++model) {
        uint8_t back[kMeterStatusSize];
        // Decoding then encoding must reproduce every wire byte, including those no check above
        // inspected.
        encodeStatusBlock(decodeStatusBlock(wire, model), model, back);
        EXPECT_EQ(0, std::memcmp(back, wire, kMeterStatusSize)) << model;
    }
}

// The name lies at the block's odd offset 11; reading it must not go through a misaligned
// uint16_t reference (the sanitizer build stops on one).
TEST(ParamBlock, TestNameFromItsOddOffset) {
    struct Case {
        std::u16string stored;
        std::string shown;
    } cases[] = {
        {u"Cold room", "Cold room"},
        {u"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR"}, // all 18 units, no NUL
        {u"\u51b7\u5e93", "\xe5\x86\xb7\xe5\xba\x93"},
        {u"", ""},
    };
    // Stores each name with setTestName and reads it back as UTF-8, through paramFromBytes, from a
    // copy placed one byte into raw.
    for (const Case &c : cases) {
        MeterParam p;
        setTestName(p, c.stored);
        // One spare byte in front lets the block start at raw + 1 rather than at the array's
        // start.
        uint8_t raw[1 + kMeterParamSize];
        const ParamWire bytes = paramBytes(p);
        std::memcpy(raw + 1, bytes.data(), bytes.size());
        // The two non-ASCII units come out as their six UTF-8 bytes, and an empty name gives an
        // empty string.
        EXPECT_EQ(testNameUtf8(paramFromBytes(raw + 1)), c.shown);
    }
}
